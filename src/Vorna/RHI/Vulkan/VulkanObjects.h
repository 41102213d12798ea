#pragma once

#include "Vorna/RHI/BindingLayout.h"
#include "Vorna/RHI/RHITypes.h"
#include "Vorna/RHI/ShaderModule.h"

#include <vulkan/vulkan_core.h>

#include <string>
#include <vector>

// The Vulkan objects behind shaders and binding layouts, shared by the device's files. Internal to
// the RHI's Vulkan back end.
namespace Vorna::RHI::vulkan {

// What an object needs of the device that made it: the Vulkan device (which outlives every
// object) and where diagnostics go.
struct DeviceContext
{
	VkDevice Device = VK_NULL_HANDLE;
	IMessageCallback* Messages = nullptr;

	void Report(MessageSeverity severity, const std::string& text) const
	{
		if (Messages)
			Messages->message(severity, text.c_str());
	}
};

VkShaderStageFlags convertShaderType(ShaderType type);
// VK_DESCRIPTOR_TYPE_MAX_ENUM for None and PushConstants, which are no descriptors.
VkDescriptorType convertResourceType(ResourceType type);

class ShaderModule final : public IShader
{
public:
	ShaderModule(const DeviceContext& context, const ShaderDesc& desc, VkShaderModule module) : m_Context(context), m_Desc(desc), m_Module(module) {}
	~ShaderModule() override;

	const ShaderDesc& getDesc() const override { return m_Desc; }
	VkShaderModule Module() const { return m_Module; }

private:
	DeviceContext m_Context;
	ShaderDesc m_Desc;
	VkShaderModule m_Module;
};

class BindingLayout final : public IBindingLayout
{
public:
	BindingLayout(const DeviceContext& context, const BindingLayoutDesc& desc, VkDescriptorSetLayout layout);
	~BindingLayout() override;

	const BindingLayoutDesc& getDesc() const override { return m_Desc; }
	VkDescriptorSetLayout Layout() const { return m_Layout; }
	// The push-constant bytes of the layout (0: none) and the stages that see them.
	uint32_t PushConstantBytes() const { return m_PushConstantBytes; }
	VkShaderStageFlags Stages() const { return convertShaderType(m_Desc.visibility); }

private:
	DeviceContext m_Context;
	BindingLayoutDesc m_Desc;
	VkDescriptorSetLayout m_Layout;
	uint32_t m_PushConstantBytes = 0;
};

// Null (reported) for code that is empty, not whole words, or that the driver refuses.
ShaderHandle CreateShader(const DeviceContext& context, const ShaderDesc& desc, const void* binary, size_t binarySize);
// Null (reported) for a layout with two push-constant items or two items on one slot.
BindingLayoutHandle CreateBindingLayout(const DeviceContext& context, const BindingLayoutDesc& desc);

} // namespace Vorna::RHI::vulkan
