#pragma once

#include "Vorna/RHI/BindingLayout.h"
#include "Vorna/RHI/BindingSet.h"
#include "Vorna/RHI/ComputePipeline.h"
#include "Vorna/RHI/GraphicsPipeline.h"
#include "Vorna/RHI/InputLayout.h"
#include "Vorna/RHI/RHITypes.h"
#include "Vorna/RHI/ShaderModule.h"

#include <vulkan/vulkan_core.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>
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
	float MaxLineWidth = 1.0f; // pixels; 1 without the wideLines feature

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

// Descriptor sets from a growing list of pools: a pool that runs out is followed by a new one, and
// freed sets return to their pool. Any thread.
class DescriptorAllocator
{
public:
	~DescriptorAllocator();
	void Init(VkDevice device) { m_Device = device; }
	// VK_NULL_HANDLE when no pool can be made.
	VkDescriptorSet Allocate(VkDescriptorSetLayout layout, VkDescriptorPool& pool);
	void Free(VkDescriptorPool pool, VkDescriptorSet set);

private:
	VkDescriptorPool CreatePool() const;

	VkDevice m_Device = VK_NULL_HANDLE;
	std::mutex m_Mutex; // guards m_Pools
	std::vector<VkDescriptorPool> m_Pools; // the last one is tried first
};

class InputLayout final : public IInputLayout
{
public:
	explicit InputLayout(std::vector<VertexAttributeDesc> attributes) : m_Attributes(std::move(attributes)) {}
	uint32_t getNumAttributes() const override { return uint32_t(m_Attributes.size()); }
	const VertexAttributeDesc* getAttributeDesc(uint32_t index) const override { return index < m_Attributes.size() ? &m_Attributes[index] : nullptr; }

private:
	std::vector<VertexAttributeDesc> m_Attributes;
};

class BindingSet final : public IBindingSet
{
public:
	BindingSet(DescriptorAllocator& allocator, const BindingSetDesc& desc, BindingLayoutHandle layout, VkDescriptorPool pool, VkDescriptorSet set);
	~BindingSet() override;
	const BindingSetDesc& getDesc() const override { return m_Desc; }
	VkDescriptorSet Set() const { return m_Set; }
	// Descriptors of the layout's volatile uniform buffers: each takes a dynamic offset at binding.
	uint32_t DynamicBufferCount() const { return m_DynamicBufferCount; }

private:
	DescriptorAllocator& m_Allocator;
	BindingSetDesc m_Desc;
	BindingLayoutHandle m_Layout;
	std::vector<RefCountPtr<IResource>> m_Resources; // with liveness tracking: what the descriptors name
	VkDescriptorPool m_Pool;
	VkDescriptorSet m_Set;
	uint32_t m_DynamicBufferCount = 0;
};

class GraphicsPipeline final : public IGraphicsPipeline
{
public:
	GraphicsPipeline(const DeviceContext& context, const GraphicsPipelineDesc& desc, VkPipelineLayout layout, VkPipeline pipeline, VkShaderStageFlags pushStages)
		: m_Context(context), m_Desc(desc), m_Layout(layout), m_Pipeline(pipeline), m_PushStages(pushStages) {}
	~GraphicsPipeline() override;
	const GraphicsPipelineDesc& getDesc() const override { return m_Desc; }
	VkPipelineLayout Layout() const { return m_Layout; }
	VkPipeline Pipeline() const { return m_Pipeline; }
	VkShaderStageFlags PushStages() const { return m_PushStages; }

private:
	DeviceContext m_Context;
	GraphicsPipelineDesc m_Desc;
	VkPipelineLayout m_Layout;
	VkPipeline m_Pipeline;
	VkShaderStageFlags m_PushStages; // 0: no push constants
};

class ComputePipeline final : public IComputePipeline
{
public:
	ComputePipeline(const DeviceContext& context, const ComputePipelineDesc& desc, VkPipelineLayout layout, VkPipeline pipeline, VkShaderStageFlags pushStages)
		: m_Context(context), m_Desc(desc), m_Layout(layout), m_Pipeline(pipeline), m_PushStages(pushStages) {}
	~ComputePipeline() override;
	const ComputePipelineDesc& getDesc() const override { return m_Desc; }
	VkPipelineLayout Layout() const { return m_Layout; }
	VkPipeline Pipeline() const { return m_Pipeline; }
	VkShaderStageFlags PushStages() const { return m_PushStages; }

private:
	DeviceContext m_Context;
	ComputePipelineDesc m_Desc;
	VkPipelineLayout m_Layout;
	VkPipeline m_Pipeline;
	VkShaderStageFlags m_PushStages; // 0: no push constants
};

// Null (reported) for code that is empty, not whole words, or that the driver refuses.
ShaderHandle CreateShader(const DeviceContext& context, const ShaderDesc& desc, const void* binary, size_t binarySize);
// Null (reported) for a layout with two push-constant items or two items on one slot.
BindingLayoutHandle CreateBindingLayout(const DeviceContext& context, const BindingLayoutDesc& desc);

// Attribute i feeds vertex input location i. Null (reported) when the vertex shader given is not a
// vertex stage.
InputLayoutHandle CreateInputLayout(const DeviceContext& context, const VertexAttributeDesc* attributes, uint32_t count, IShader* vertexShader);
// Pipeline layout: the binding layouts in order plus the push-constant range of the one holding a
// PushConstants item. Drawn with dynamic rendering into framebuffers of the given one's formats.
// Viewports and scissors are dynamic with their count (more than one needs multiViewport). At most
// 16 vertex attributes, over vertex-buffer slots 0 and 1.
GraphicsPipelineHandle CreateGraphicsPipeline(const DeviceContext& context, const GraphicsPipelineDesc& desc, IFramebuffer* framebuffer);
ComputePipelineHandle CreateComputePipeline(const DeviceContext& context, const ComputePipelineDesc& desc);

} // namespace Vorna::RHI::vulkan
