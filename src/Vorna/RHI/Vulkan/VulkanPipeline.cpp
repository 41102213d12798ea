#include "Vorna/RHI/Vulkan/VulkanObjects.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanPipelineStates.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace Vorna::RHI::vulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

namespace {

struct VertexInput
{
	std::vector<VkVertexInputBindingDescription> Bindings;
	std::vector<VkVertexInputAttributeDescription> Attributes;
};

VertexInput ConvertInputLayout(const IInputLayout* layout)
{
	VertexInput input;
	if (!layout)
		return input;
	std::map<uint32_t, VkVertexInputBindingDescription> bindings;
	for (uint32_t index = 0; index < layout->getNumAttributes(); ++index)
	{
		const VertexAttributeDesc& attribute = *layout->getAttributeDesc(index);
		input.Attributes.push_back({ index, attribute.bufferIndex, convertFormat(attribute.format), attribute.offset });
		bindings[attribute.bufferIndex] = { attribute.bufferIndex, attribute.elementStride, attribute.isInstanced ? VK_VERTEX_INPUT_RATE_INSTANCE : VK_VERTEX_INPUT_RATE_VERTEX };
	}
	for (const auto& [slot, binding] : bindings)
		input.Bindings.push_back(binding);
	return input;
}

VkShaderModule ModuleOf(IShader* shader)
{
	return shader ? static_cast<ShaderModule*>(shader)->Module() : VK_NULL_HANDLE;
}

constexpr uint32_t MaxVertexAttributes = 16;
constexpr uint32_t MaxVertexBuffers = 2;

// The binding layouts in order plus the push-constant range of the one holding a PushConstants
// item. Null (reported) on failure.
VkPipelineLayout CreatePipelineLayout(const DeviceContext& context, const std::vector<BindingLayoutHandle>& bindingLayouts, VkShaderStageFlags& pushStages)
{
	std::vector<VkDescriptorSetLayout> setLayouts;
	VkPushConstantRange pushRange{};
	for (const BindingLayoutHandle& handle : bindingLayouts)
	{
		const auto* layout = static_cast<const BindingLayout*>(handle.Get());
		if (!layout)
		{
			context.Report(MessageSeverity::Error, "A pipeline was given a null binding layout");
			return VK_NULL_HANDLE;
		}
		setLayouts.push_back(layout->Layout());
		if (layout->PushConstantBytes() > 0)
			pushRange = { layout->Stages(), 0, layout->PushConstantBytes() };
	}
	VkPipelineLayoutCreateInfo layoutInfo{ VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO };
	layoutInfo.setLayoutCount = uint32_t(setLayouts.size());
	layoutInfo.pSetLayouts = setLayouts.data();
	layoutInfo.pushConstantRangeCount = pushRange.size > 0 ? 1 : 0;
	layoutInfo.pPushConstantRanges = &pushRange;
	VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
	if (const VkResult result = VK.vkCreatePipelineLayout(context.Device, &layoutInfo, nullptr, &pipelineLayout); result != VK_SUCCESS)
	{
		context.Report(MessageSeverity::Error, fmt::format("Creating a pipeline layout failed: {}", resultToString(result)));
		return VK_NULL_HANDLE;
	}
	pushStages = pushRange.stageFlags;
	return pipelineLayout;
}

} // namespace

GraphicsPipeline::~GraphicsPipeline()
{
	VK.vkDestroyPipeline(m_Context.Device, m_Pipeline, nullptr);
	VK.vkDestroyPipelineLayout(m_Context.Device, m_Layout, nullptr);
}

ComputePipeline::~ComputePipeline()
{
	VK.vkDestroyPipeline(m_Context.Device, m_Pipeline, nullptr);
	VK.vkDestroyPipelineLayout(m_Context.Device, m_Layout, nullptr);
}

InputLayoutHandle CreateInputLayout(const DeviceContext& context, const VertexAttributeDesc* attributes, uint32_t count, IShader* vertexShader)
{
	if (vertexShader && vertexShader->getDesc().shaderType != ShaderType::Vertex)
	{
		context.Report(MessageSeverity::Error, fmt::format("Input layout given shader '{}', which is no vertex stage", vertexShader->getDesc().debugName));
		return nullptr;
	}
	return InputLayoutHandle(new InputLayout(std::vector<VertexAttributeDesc>(attributes, attributes + count)));
}

GraphicsPipelineHandle CreateGraphicsPipeline(const DeviceContext& context, const GraphicsPipelineDesc& desc, IFramebuffer* framebuffer)
{
	if (!framebuffer || !desc.VS)
	{
		context.Report(MessageSeverity::Error, "A graphics pipeline needs a framebuffer and a vertex shader");
		return nullptr;
	}

	if (const IInputLayout* layout = desc.inputLayout.Get())
	{
		if (layout->getNumAttributes() > MaxVertexAttributes)
		{
			context.Report(MessageSeverity::Error, fmt::format("A graphics pipeline takes at most {} vertex attributes, not {}", MaxVertexAttributes, layout->getNumAttributes()));
			return nullptr;
		}
		for (uint32_t index = 0; index < layout->getNumAttributes(); ++index)
		{
			if (layout->getAttributeDesc(index)->bufferIndex >= MaxVertexBuffers)
			{
				context.Report(MessageSeverity::Error, fmt::format("Vertex attribute '{}' reads vertex buffer {}; a pipeline has {}", layout->getAttributeDesc(index)->name, layout->getAttributeDesc(index)->bufferIndex, MaxVertexBuffers));
				return nullptr;
			}
		}
	}

	VkShaderStageFlags pushStages = 0;
	const VkPipelineLayout pipelineLayout = CreatePipelineLayout(context, desc.bindingLayouts, pushStages);
	if (!pipelineLayout)
		return nullptr;

	std::vector<VkPipelineShaderStageCreateInfo> stages;
	for (IShader* shader : { desc.VS.Get(), desc.PS.Get() })
	{
		if (!shader)
			continue;
		VkPipelineShaderStageCreateInfo& stage = stages.emplace_back(VkPipelineShaderStageCreateInfo{ VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO });
		stage.stage = VkShaderStageFlagBits(convertShaderType(shader->getDesc().shaderType));
		stage.module = ModuleOf(shader);
		stage.pName = shader->getDesc().entryName.c_str();
	}

	const VertexInput input = ConvertInputLayout(desc.inputLayout.Get());
	VkPipelineVertexInputStateCreateInfo vertexInput{ VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO };
	vertexInput.vertexBindingDescriptionCount = uint32_t(input.Bindings.size());
	vertexInput.pVertexBindingDescriptions = input.Bindings.data();
	vertexInput.vertexAttributeDescriptionCount = uint32_t(input.Attributes.size());
	vertexInput.pVertexAttributeDescriptions = input.Attributes.data();

	VkPipelineInputAssemblyStateCreateInfo inputAssembly{ VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO };
	inputAssembly.topology = convertPrimitiveType(desc.primType);

	// Viewports and scissors, with their count, come with each draw's graphics state.
	VkPipelineViewportStateCreateInfo viewport{ VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO };
	const VkDynamicState dynamicStates[] = { VK_DYNAMIC_STATE_VIEWPORT_WITH_COUNT, VK_DYNAMIC_STATE_SCISSOR_WITH_COUNT };
	VkPipelineDynamicStateCreateInfo dynamic{ VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO };
	dynamic.dynamicStateCount = 2;
	dynamic.pDynamicStates = dynamicStates;

	VkPipelineRasterizationStateCreateInfo raster = convertRasterState(desc.renderState.rasterState);
	raster.lineWidth = std::clamp(desc.renderState.rasterState.lineWidth, 1.0f, context.MaxLineWidth);
	VkPipelineDepthStencilStateCreateInfo depthStencil = convertDepthStencilState(desc.renderState.depthStencilState);
	VkPipelineMultisampleStateCreateInfo multisample{ VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO };
	const FramebufferInfo& info = framebuffer->getFramebufferInfo();
	multisample.rasterizationSamples = VkSampleCountFlagBits(info.sampleCount);
	multisample.alphaToCoverageEnable = desc.renderState.blendState.alphaToCoverageEnable;

	const auto blendTargets = convertBlendState(desc.renderState.blendState);
	VkPipelineColorBlendStateCreateInfo blend{ VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO };
	blend.attachmentCount = info.colorFormatCount;
	blend.pAttachments = blendTargets.data();

	std::vector<VkFormat> colorFormats;
	for (uint32_t index = 0; index < info.colorFormatCount; ++index)
		colorFormats.push_back(convertFormat(info.colorFormats[index]));
	VkPipelineRenderingCreateInfo rendering{ VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO };
	rendering.colorAttachmentCount = uint32_t(colorFormats.size());
	rendering.pColorAttachmentFormats = colorFormats.data();
	rendering.depthAttachmentFormat = convertFormat(info.depthFormat);
	if (formatHasStencil(info.depthFormat))
		rendering.stencilAttachmentFormat = rendering.depthAttachmentFormat;

	VkGraphicsPipelineCreateInfo createInfo{ VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO };
	createInfo.pNext = &rendering;
	createInfo.stageCount = uint32_t(stages.size());
	createInfo.pStages = stages.data();
	createInfo.pVertexInputState = &vertexInput;
	createInfo.pInputAssemblyState = &inputAssembly;
	createInfo.pViewportState = &viewport;
	createInfo.pRasterizationState = &raster;
	createInfo.pMultisampleState = &multisample;
	createInfo.pDepthStencilState = info.depthFormat != Format::UNKNOWN ? &depthStencil : nullptr;
	createInfo.pColorBlendState = &blend;
	createInfo.pDynamicState = &dynamic;
	createInfo.layout = pipelineLayout;
	VkPipeline pipeline = VK_NULL_HANDLE;
	if (const VkResult result = VK.vkCreateGraphicsPipelines(context.Device, VK_NULL_HANDLE, 1, &createInfo, nullptr, &pipeline); result != VK_SUCCESS)
	{
		VK.vkDestroyPipelineLayout(context.Device, pipelineLayout, nullptr);
		context.Report(MessageSeverity::Error, fmt::format("Creating a graphics pipeline failed: {}", resultToString(result)));
		return nullptr;
	}
	return GraphicsPipelineHandle(new GraphicsPipeline(context, desc, pipelineLayout, pipeline, pushStages));
}

ComputePipelineHandle CreateComputePipeline(const DeviceContext& context, const ComputePipelineDesc& desc)
{
	if (!desc.CS || desc.CS->getDesc().shaderType != ShaderType::Compute)
	{
		context.Report(MessageSeverity::Error, "A compute pipeline needs a compute shader");
		return nullptr;
	}
	VkShaderStageFlags pushStages = 0;
	const VkPipelineLayout pipelineLayout = CreatePipelineLayout(context, desc.bindingLayouts, pushStages);
	if (!pipelineLayout)
		return nullptr;
	VkComputePipelineCreateInfo createInfo{ VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO };
	createInfo.stage = { VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO };
	createInfo.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
	createInfo.stage.module = ModuleOf(desc.CS.Get());
	createInfo.stage.pName = desc.CS->getDesc().entryName.c_str();
	createInfo.layout = pipelineLayout;
	VkPipeline pipeline = VK_NULL_HANDLE;
	if (const VkResult result = VK.vkCreateComputePipelines(context.Device, VK_NULL_HANDLE, 1, &createInfo, nullptr, &pipeline); result != VK_SUCCESS)
	{
		VK.vkDestroyPipelineLayout(context.Device, pipelineLayout, nullptr);
		context.Report(MessageSeverity::Error, fmt::format("Creating a compute pipeline failed: {}", resultToString(result)));
		return nullptr;
	}
	return ComputePipelineHandle(new ComputePipeline(context, desc, pipelineLayout, pipeline, pushStages));
}

#undef VK

} // namespace Vorna::RHI::vulkan
