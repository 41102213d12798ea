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

BindingSetHandle Device::createBindingSet(const BindingSetDesc& desc, IBindingLayout* layout)
{
	auto* bindingLayout = static_cast<BindingLayout*>(layout);
	if (!bindingLayout)
	{
		Report(MessageSeverity::Error, "A binding set needs a binding layout");
		return nullptr;
	}
	// Every item must match a layout item of its slot and type; a set holding only push
	// constants has no descriptors to write.
	std::vector<VkDescriptorImageInfo> images(desc.bindings.size());
	std::vector<VkWriteDescriptorSet> writes;
	for (size_t index = 0; index < desc.bindings.size(); ++index)
	{
		const BindingSetItem& item = desc.bindings[index];
		const auto& items = bindingLayout->getDesc().bindings;
		const bool declared = std::any_of(items.begin(), items.end(), [&](const BindingLayoutItem& declaredItem) { return declaredItem.slot == item.slot && declaredItem.type == item.type; });
		if (!declared)
		{
			Report(MessageSeverity::Error, fmt::format("Binding set item at slot {} does not match its binding layout", item.slot));
			return nullptr;
		}
		if (item.type == ResourceType::PushConstants)
			continue;
		VkWriteDescriptorSet write{ VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET };
		write.dstBinding = item.slot;
		write.descriptorCount = 1;
		write.descriptorType = convertResourceType(item.type);
		if (item.type == ResourceType::Texture_SRV && item.resource)
		{
			auto* texture = static_cast<Texture*>(static_cast<ITexture*>(item.resource));
			images[index].imageView = texture->GetView(item.format, item.subresources, TextureDimension::Unknown, false);
			images[index].imageLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
		}
		else if (item.type == ResourceType::Sampler && item.resource)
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
