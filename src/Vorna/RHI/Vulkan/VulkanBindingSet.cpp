#include "Vorna/RHI/Vulkan/VulkanBackend.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna::RHI::vulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

namespace {

// Sets per pool and descriptors of each kind per pool: enough for a frame of editor panels, and a
// full pool only means one more.
constexpr uint32_t SetsPerPool = 256;

} // namespace

// --- Descriptor pools -----------------------------------------------------------------------------

DescriptorAllocator::~DescriptorAllocator()
{
	for (VkDescriptorPool pool : m_Pools)
		VK.vkDestroyDescriptorPool(m_Device, pool, nullptr);
}

VkDescriptorPool DescriptorAllocator::CreatePool() const
{
	const VkDescriptorPoolSize sizes[] = {
		{ VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, SetsPerPool * 2 },
		{ VK_DESCRIPTOR_TYPE_SAMPLER, SetsPerPool },
		{ VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, SetsPerPool },
		{ VK_DESCRIPTOR_TYPE_STORAGE_IMAGE, SetsPerPool / 4 },
		{ VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, SetsPerPool },
		{ VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC, SetsPerPool / 4 },
		{ VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, SetsPerPool },
	};
	VkDescriptorPoolCreateInfo createInfo{ VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO };
	createInfo.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
	createInfo.maxSets = SetsPerPool;
	createInfo.poolSizeCount = uint32_t(std::size(sizes));
	createInfo.pPoolSizes = sizes;
	VkDescriptorPool pool = VK_NULL_HANDLE;
	if (VK.vkCreateDescriptorPool(m_Device, &createInfo, nullptr, &pool) != VK_SUCCESS)
		return VK_NULL_HANDLE;
	return pool;
}

VkDescriptorSet DescriptorAllocator::Allocate(VkDescriptorSetLayout layout, VkDescriptorPool& pool)
{
	std::scoped_lock lock(m_Mutex);
	VkDescriptorSetAllocateInfo allocateInfo{ VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO };
	allocateInfo.descriptorSetCount = 1;
	allocateInfo.pSetLayouts = &layout;
	VkDescriptorSet set = VK_NULL_HANDLE;
	// Freed sets leave room in older pools, so every pool is tried, newest first.
	for (auto it = m_Pools.rbegin(); it != m_Pools.rend(); ++it)
	{
		allocateInfo.descriptorPool = *it;
		if (VK.vkAllocateDescriptorSets(m_Device, &allocateInfo, &set) == VK_SUCCESS)
		{
			pool = *it;
			return set;
		}
	}
	const VkDescriptorPool fresh = CreatePool();
	if (!fresh)
		return VK_NULL_HANDLE;
	m_Pools.push_back(fresh);
	allocateInfo.descriptorPool = fresh;
	if (VK.vkAllocateDescriptorSets(m_Device, &allocateInfo, &set) != VK_SUCCESS)
		return VK_NULL_HANDLE;
	pool = fresh;
	return set;
}

void DescriptorAllocator::Free(VkDescriptorPool pool, VkDescriptorSet set)
{
	std::scoped_lock lock(m_Mutex);
	VK.vkFreeDescriptorSets(m_Device, pool, 1, &set);
}

// --- Binding sets ---------------------------------------------------------------------------------

BindingSet::BindingSet(DescriptorAllocator& allocator, const BindingSetDesc& desc, BindingLayoutHandle layout, VkDescriptorPool pool, VkDescriptorSet set)
	: m_Allocator(allocator), m_Desc(desc), m_Layout(std::move(layout)), m_Pool(pool), m_Set(set)
{
	for (const BindingLayoutItem& item : m_Layout->getDesc().bindings)
	{
		if (item.type == ResourceType::VolatileConstantBuffer)
			m_DynamicBufferCount += item.size;
	}
	if (!desc.trackLiveness)
		return;
	for (const BindingSetItem& item : desc.bindings)
	{
		if (item.resource)
			m_Resources.emplace_back(item.resource);
	}
}

BindingSet::~BindingSet()
{
	if (m_Set)
		m_Allocator.Free(m_Pool, m_Set);
}

namespace {

bool IsBufferType(ResourceType type)
{
	return type == ResourceType::RawBuffer_SRV || type == ResourceType::RawBuffer_UAV || type == ResourceType::ConstantBuffer || type == ResourceType::VolatileConstantBuffer;
}

} // namespace

BindingSetHandle Device::createBindingSet(const BindingSetDesc& desc, IBindingLayout* layout)
{
	auto* bindingLayout = static_cast<BindingLayout*>(layout);
	if (!bindingLayout)
	{
		Report(MessageSeverity::Error, "A binding set needs a binding layout");
		return nullptr;
	}
	// Every item must match a layout item of its slot and type, at an element inside the item's
	// array; a set holding only push constants has no descriptors to write.
	std::vector<VkDescriptorImageInfo> images(desc.bindings.size());
	std::vector<VkDescriptorBufferInfo> buffers(desc.bindings.size());
	std::vector<VkWriteDescriptorSet> writes;
	for (size_t index = 0; index < desc.bindings.size(); ++index)
	{
		const BindingSetItem& item = desc.bindings[index];
		const auto& items = bindingLayout->getDesc().bindings;
		const auto declared = std::find_if(items.begin(), items.end(), [&](const BindingLayoutItem& declaredItem) { return declaredItem.slot == item.slot && declaredItem.type == item.type; });
		if (declared == items.end())
		{
			Report(MessageSeverity::Error, fmt::format("Binding set item at slot {} does not match its binding layout", item.slot));
			return nullptr;
		}
		if (item.type == ResourceType::PushConstants)
			continue;
		if (item.arrayElement >= declared->size)
		{
			Report(MessageSeverity::Error, fmt::format("Binding set item at slot {} names element {} of {}", item.slot, item.arrayElement, declared->size));
			return nullptr;
		}
		VkWriteDescriptorSet write{ VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET };
		write.dstBinding = item.slot;
		write.dstArrayElement = item.arrayElement;
		write.descriptorCount = 1;
		write.descriptorType = convertResourceType(item.type);
		if (!item.resource)
		{
			Report(MessageSeverity::Error, fmt::format("Binding set item at slot {} has no resource", item.slot));
			return nullptr;
		}
		if (IsBufferType(item.type))
		{
			auto* buffer = static_cast<Buffer*>(static_cast<IBuffer*>(item.resource));
			const uint64_t size = buffer->m_Desc.byteSize;
			const uint64_t offset = std::min(item.range.byteOffset, size);
			buffers[index] = { buffer->m_Buffer, offset, item.range.byteSize == 0 || item.range.byteSize > size - offset ? size - offset : item.range.byteSize };
			write.pBufferInfo = &buffers[index];
			writes.push_back(write);
			continue;
		}
		if (item.type == ResourceType::Texture_SRV || item.type == ResourceType::Texture_UAV)
		{
			const bool storage = item.type == ResourceType::Texture_UAV;
			auto* texture = static_cast<Texture*>(static_cast<ITexture*>(item.resource));
			if (storage && !texture->m_Desc.isUAV)
			{
				Report(MessageSeverity::Error, fmt::format("Texture '{}' at slot {} is no storage image", texture->m_Desc.debugName, item.slot));
				return nullptr;
			}
			TextureSubresourceSet subresources = item.subresources;
			if (storage)
				subresources.numMipLevels = 1; // a storage view addresses one mip level
			images[index].imageView = texture->GetView(item.format, subresources, item.dimension, storage);
			images[index].imageLayout = storage ? VK_IMAGE_LAYOUT_GENERAL : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
		}
		else if (item.type == ResourceType::Sampler)
		{
			images[index].sampler = static_cast<Sampler*>(static_cast<ISampler*>(item.resource))->m_Sampler;
		}
		else
		{
			Report(MessageSeverity::Error, fmt::format("Binding set item at slot {} has no resource this device can bind", item.slot));
			return nullptr;
		}
		if (!images[index].imageView && !images[index].sampler)
		{
			Report(MessageSeverity::Error, fmt::format("No image view for the texture at slot {}", item.slot));
			return nullptr;
		}
		write.pImageInfo = &images[index];
		writes.push_back(write);
	}

	VkDescriptorPool pool = VK_NULL_HANDLE;
	const VkDescriptorSet set = m_Descriptors.Allocate(bindingLayout->Layout(), pool);
	if (!set)
	{
		Report(MessageSeverity::Error, "No descriptor pool could hold another binding set");
		return nullptr;
	}
	for (VkWriteDescriptorSet& write : writes)
		write.dstSet = set;
	VK.vkUpdateDescriptorSets(Handle(), uint32_t(writes.size()), writes.data(), 0, nullptr);
	return BindingSetHandle(new BindingSet(m_Descriptors, desc, bindingLayout, pool, set));
}

#undef VK

} // namespace Vorna::RHI::vulkan
