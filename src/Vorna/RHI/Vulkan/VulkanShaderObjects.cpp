#include "Vorna/RHI/Vulkan/VulkanObjects.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <fmt/format.h>

#include <set>

namespace Vorna::RHI::vulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

VkShaderStageFlags convertShaderType(ShaderType type)
{
	// Our stage values are Vulkan's stage bits.
	return VkShaderStageFlags(uint16_t(type));
}

VkDescriptorType convertResourceType(ResourceType type)
{
	switch (type)
	{
		case ResourceType::Texture_SRV: return VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
		case ResourceType::Texture_UAV: return VK_DESCRIPTOR_TYPE_STORAGE_IMAGE;
		case ResourceType::RawBuffer_SRV:
		case ResourceType::RawBuffer_UAV: return VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
		case ResourceType::ConstantBuffer: return VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
		case ResourceType::VolatileConstantBuffer: return VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC;
		case ResourceType::Sampler: return VK_DESCRIPTOR_TYPE_SAMPLER;
		case ResourceType::CombinedImageSampler: return VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
		case ResourceType::None:
		case ResourceType::PushConstants: break;
	}
	return VK_DESCRIPTOR_TYPE_MAX_ENUM;
}

ShaderModule::~ShaderModule()
{
	VK.vkDestroyShaderModule(m_Context.Device, m_Module, nullptr);
}

BindingLayout::BindingLayout(const DeviceContext& context, const BindingLayoutDesc& desc, VkDescriptorSetLayout layout)
	: m_Context(context), m_Desc(desc), m_Layout(layout)
{
	for (const BindingLayoutItem& item : desc.bindings)
	{
		if (item.type == ResourceType::PushConstants)
			m_PushConstantBytes = item.size;
	}
}

BindingLayout::~BindingLayout()
{
	VK.vkDestroyDescriptorSetLayout(m_Context.Device, m_Layout, nullptr);
}

ShaderHandle CreateShader(const DeviceContext& context, const ShaderDesc& desc, const void* binary, size_t binarySize)
{
	if (!binary || binarySize == 0 || binarySize % 4 != 0)
	{
		context.Report(MessageSeverity::Error, fmt::format("Shader '{}' has no SPIR-V code ({} bytes)", desc.debugName, binarySize));
		return nullptr;
	}
	VkShaderModuleCreateInfo createInfo{ VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO };
	createInfo.codeSize = binarySize;
	createInfo.pCode = static_cast<const uint32_t*>(binary);
	VkShaderModule module = VK_NULL_HANDLE;
	if (const VkResult result = VK.vkCreateShaderModule(context.Device, &createInfo, nullptr, &module); result != VK_SUCCESS)
	{
		context.Report(MessageSeverity::Error, fmt::format("Creating shader '{}' failed: {}", desc.debugName, resultToString(result)));
		return nullptr;
	}
	return ShaderHandle(new ShaderModule(context, desc, module));
}

BindingLayoutHandle CreateBindingLayout(const DeviceContext& context, const BindingLayoutDesc& desc)
{
	std::vector<VkDescriptorSetLayoutBinding> bindings;
	std::set<uint32_t> slots;
	bool pushConstants = false;
	for (const BindingLayoutItem& item : desc.bindings)
	{
		if (item.type == ResourceType::PushConstants)
		{
			// A pipeline has one push-constant range, so a layout may carry one.
			if (pushConstants)
			{
				context.Report(MessageSeverity::Error, "A binding layout holds more than one push-constant item");
				return nullptr;
			}
			pushConstants = true;
			continue;
		}
		const VkDescriptorType type = convertResourceType(item.type);
		if (type == VK_DESCRIPTOR_TYPE_MAX_ENUM || !slots.insert(item.slot).second)
		{
			context.Report(MessageSeverity::Error, fmt::format("Binding layout item at slot {} has no resource type or shares its slot", item.slot));
			return nullptr;
		}
		VkDescriptorSetLayoutBinding& binding = bindings.emplace_back();
		binding.binding = item.slot;
		binding.descriptorType = type;
		binding.descriptorCount = item.size;
		binding.stageFlags = convertShaderType(desc.visibility);
	}
	VkDescriptorSetLayoutCreateInfo createInfo{ VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO };
	createInfo.bindingCount = uint32_t(bindings.size());
	createInfo.pBindings = bindings.data();
	VkDescriptorSetLayout layout = VK_NULL_HANDLE;
	if (const VkResult result = VK.vkCreateDescriptorSetLayout(context.Device, &createInfo, nullptr, &layout); result != VK_SUCCESS)
	{
		context.Report(MessageSeverity::Error, fmt::format("Creating a binding layout failed: {}", resultToString(result)));
		return nullptr;
	}
	return BindingLayoutHandle(new BindingLayout(context, desc, layout));
}

#undef VK

} // namespace Vorna::RHI::vulkan
