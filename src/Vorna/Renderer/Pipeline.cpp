#include "Vorna/Renderer/Pipeline.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Renderer.h"

namespace Vorna {

RHI::Format ShaderDataTypeFormat(ShaderDataType type)
{
	using RHI::Format;
	switch (type)
	{
		case ShaderDataType::Float: return Format::R32_FLOAT;
		case ShaderDataType::Float2: return Format::RG32_FLOAT;
		case ShaderDataType::Float3: return Format::RGB32_FLOAT;
		case ShaderDataType::Float4: return Format::RGBA32_FLOAT;
		case ShaderDataType::Int: return Format::R32_SINT;
		case ShaderDataType::Int2: return Format::RG32_SINT;
		case ShaderDataType::Int3: return Format::RGB32_SINT;
		case ShaderDataType::Int4: return Format::RGBA32_SINT;
		case ShaderDataType::Float4Alias: return Format::RGBA32_FLOAT;
		case ShaderDataType::Byte4Norm: return Format::RGBA8_SNORM;
		case ShaderDataType::Short4Norm: return Format::RGBA16_SNORM;
		default: return Format::UNKNOWN;
	}
}

uint32_t ShaderDataTypeSize(ShaderDataType type)
{
	using RHI::Format;
	switch (ShaderDataTypeFormat(type))
	{
		case Format::R32_FLOAT:
		case Format::R32_SINT:
		case Format::RGBA8_SNORM: return 4;
		case Format::RG32_FLOAT:
		case Format::RG32_SINT:
		case Format::RGBA16_SNORM: return 8;
		case Format::RGB32_FLOAT:
		case Format::RGB32_SINT: return 12;
		case Format::RGBA32_FLOAT:
		case Format::RGBA32_SINT: return 16;
		default: return 0;
	}
}

VertexBufferLayout::VertexBufferLayout(std::initializer_list<VertexBufferElement> elements, bool instanced)
	: m_Elements(elements), m_Instanced(instanced)
{
	for (VertexBufferElement& element : m_Elements)
	{
		element.Offset = m_Stride;
		m_Stride += element.Size;
	}
}

RHI::PrimitiveType PrimitiveTopologyToRHI(PrimitiveTopology topology)
{
	switch (topology)
	{
		case PrimitiveTopology::Lines: return RHI::PrimitiveType::LineList;
		case PrimitiveTopology::Triangles: return RHI::PrimitiveType::TriangleList;
		case PrimitiveTopology::TriangleStrip: return RHI::PrimitiveType::TriangleStrip;
		case PrimitiveTopology::TriangleFan: return RHI::PrimitiveType::TriangleFan;
		default: return RHI::PrimitiveType::PointList;
	}
}

RHI::ComparisonFunc DepthCompareOperatorToRHI(DepthCompareOperator op)
{
	using RHI::ComparisonFunc;
	switch (op)
	{
		case DepthCompareOperator::NotEqual: return ComparisonFunc::NotEqual;
		case DepthCompareOperator::Less: return ComparisonFunc::Less;
		case DepthCompareOperator::LessOrEqual: return ComparisonFunc::LessOrEqual;
		case DepthCompareOperator::Greater: return ComparisonFunc::Greater;
		case DepthCompareOperator::GreaterOrEqual: return ComparisonFunc::GreaterOrEqual;
		case DepthCompareOperator::Equal: return ComparisonFunc::Equal;
		case DepthCompareOperator::Always: return ComparisonFunc::Always;
		default: return ComparisonFunc::Never;
	}
}

RHI::GraphicsPipelineDesc MakeGraphicsPipelineDesc(const PipelineSpecification& specification)
{
	RHI::GraphicsPipelineDesc desc;
	desc.primType = PrimitiveTopologyToRHI(specification.Topology);
	RHI::RasterState& raster = desc.renderState.rasterState;
	raster.fillMode = specification.Wireframe ? RHI::RasterFillMode::Wireframe : RHI::RasterFillMode::Solid;
	raster.cullMode = specification.BackfaceCulling ? RHI::RasterCullMode::Back : RHI::RasterCullMode::None;
	raster.frontCounterClockwise = true;
	// Depth stays clipped: clamping needs a device feature the renderer does not ask for.
	raster.depthClipEnable = true;
	raster.scissorEnable = false;
	raster.depthBias = specification.DepthBias;
	raster.depthBiasClamp = specification.DepthBiasClamp;
	raster.slopeScaledDepthBias = specification.SlopeScaledDepthBias;
	raster.lineWidth = specification.LineWidth;
	RHI::DepthStencilState& depth = desc.renderState.depthStencilState;
	depth.depthTestEnable = specification.DepthTest;
	depth.depthWriteEnable = specification.DepthWrite;
	depth.depthFunc = DepthCompareOperatorToRHI(specification.DepthOperator);
	depth.stencilEnable = false;
	return desc;
}

RHI::BlendState MakeFramebufferBlendState(const FramebufferSpecification& specification, uint32_t colorAttachmentCount)
{
	using RHI::BlendFactor;
	RHI::BlendState blend;
	if (specification.SwapChainTarget)
	{
		RHI::BlendState::RenderTarget& target = blend.targets[0];
		target.blendEnable = true;
		target.srcBlend = BlendFactor::SrcAlpha;
		target.destBlend = BlendFactor::InvSrcAlpha;
		target.srcBlendAlpha = BlendFactor::One;
		target.destBlendAlpha = BlendFactor::Zero;
		return blend;
	}
	if (!specification.Blend)
		return blend;
	const uint32_t count = std::min(colorAttachmentCount, RHI::BlendState::MaxRenderTargets);
	for (uint32_t index = 0; index < count; ++index)
	{
		const FramebufferTextureSpecification& attachment = specification.Attachments[index];
		RHI::BlendState::RenderTarget& target = blend.targets[index];
		target.blendEnable = attachment.Blend;
		const FramebufferBlendMode mode = specification.BlendMode != FramebufferBlendMode::None ? specification.BlendMode : attachment.BlendMode;
		switch (mode)
		{
			case FramebufferBlendMode::OneZero:
				target.srcBlend = BlendFactor::One;
				target.destBlend = BlendFactor::Zero;
				break;
			case FramebufferBlendMode::SrcAlphaOneMinusSrcAlpha:
				target.srcBlend = BlendFactor::SrcAlpha;
				target.destBlend = BlendFactor::InvSrcAlpha;
				target.srcBlendAlpha = BlendFactor::SrcAlpha;
				target.destBlendAlpha = BlendFactor::InvSrcAlpha;
				break;
			case FramebufferBlendMode::ZeroSrcColor:
				target.srcBlend = BlendFactor::Zero;
				target.destBlend = BlendFactor::SrcColor;
				break;
			default: VN_CORE_VERIFY(false); break;
		}
	}
	return blend;
}

std::vector<RHI::VertexAttributeDesc> MakeVertexAttributes(const VertexBufferLayout& layout, const VertexBufferLayout& boneInfluenceLayout)
{
	std::vector<RHI::VertexAttributeDesc> attributes;
	uint32_t bufferIndex = 0;
	for (const VertexBufferLayout* source : { &layout, &boneInfluenceLayout })
	{
		for (const VertexBufferElement& element : *source)
		{
			RHI::VertexAttributeDesc& attribute = attributes.emplace_back();
			attribute.name = element.Name;
			attribute.format = ShaderDataTypeFormat(element.Type);
			attribute.arraySize = 1;
			attribute.bufferIndex = bufferIndex;
			attribute.offset = element.Offset;
			attribute.elementStride = source->GetStride();
			attribute.isInstanced = source->IsInstanced();
		}
		++bufferIndex;
	}
	return attributes;
}

Pipeline::Pipeline(const PipelineSpecification& specification)
	: m_Specification(specification)
{
	RT_Invalidate();
	// A reference to this object during construction would delete it when dropped; the registry
	// holds a weak one.
	if (m_Specification.Shader)
		Renderer::RegisterShaderDependency(m_Specification.Shader, WeakRef<Pipeline>(this));
}

void Pipeline::Invalidate()
{
	++m_InvalidationCount;
	RT_Invalidate();
}

RHI::GraphicsPipelineHandle Pipeline::CreateFor(RHI::IFramebuffer* framebuffer, const RHI::BlendState& blend) const
{
	DeviceManager* deviceManager = Application::GetGraphicsDeviceManager();
	if (!deviceManager || !m_Specification.Shader)
		return nullptr;
	RHI::IDevice* device = deviceManager->GetDevice();
	RHI::GraphicsPipelineDesc desc = MakeGraphicsPipelineDesc(m_Specification);
	desc.renderState.blendState = blend;
	const std::map<RHI::ShaderType, RHI::ShaderHandle>& stages = m_Specification.Shader->GetHandles();
	if (const auto vertex = stages.find(RHI::ShaderType::Vertex); vertex != stages.end())
		desc.VS = vertex->second;
	if (const auto pixel = stages.find(RHI::ShaderType::Pixel); pixel != stages.end())
		desc.PS = pixel->second;
	if (const auto* vulkanShader = dynamic_cast<const VulkanShader*>(m_Specification.Shader.Raw()))
	{
		const auto& layouts = vulkanShader->GetBindingLayouts();
		desc.bindingLayouts.assign(layouts.begin(), layouts.begin() + std::min(layouts.size(), VulkanShader::MaxDescriptorSets));
	}
	const std::vector<RHI::VertexAttributeDesc> attributes = MakeVertexAttributes(m_Specification.Layout, m_Specification.BoneInfluenceLayout);
	desc.inputLayout = device->createInputLayout(attributes.data(), uint32_t(attributes.size()), desc.VS.Get());
	return device->createGraphicsPipeline(desc, framebuffer);
}

void Pipeline::RT_Invalidate()
{
	if (!m_Specification.Shader)
		return;
	VN_CORE_INFO_TAG("Renderer", "[Pipeline] Creating graphics pipeline: {}", m_Specification.Shader->GetName());
	const Ref<Framebuffer>& target = m_Specification.TargetFramebuffer;
	VN_CORE_VERIFY(target && target->GetHandle(), "A pipeline needs a target framebuffer with a GPU framebuffer");
	const uint32_t colorImages = target->GetSpecification().SwapChainTarget ? 1u : target->GetColorAttachmentCount();
	m_Handle = CreateFor(target->GetHandle(), MakeFramebufferBlendState(target->GetSpecification(), colorImages));
	m_FramebufferPipelines.clear();
}

RHI::GraphicsPipelineHandle Pipeline::GetHandleForFramebuffer(RHI::IFramebuffer* framebuffer)
{
	VN_CORE_VERIFY(framebuffer);
	if (m_Specification.TargetFramebuffer && m_Specification.TargetFramebuffer->GetHandle() == framebuffer)
		return m_Handle;
	if (const auto cached = m_FramebufferPipelines.find(framebuffer); cached != m_FramebufferPipelines.end())
		return cached->second.Pipeline;
	RHI::GraphicsPipelineHandle pipeline = CreateFor(framebuffer, RHI::BlendState{});
	m_FramebufferPipelines[framebuffer] = { RHI::FramebufferHandle(framebuffer), pipeline };
	return pipeline;
}

} // namespace Vorna
