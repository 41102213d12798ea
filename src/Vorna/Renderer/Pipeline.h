#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/GraphicsPipeline.h"
#include "Vorna/RHI/Resources.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Shader.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorna {

// The type of one vertex attribute.
enum class ShaderDataType : uint32_t
{
	None = 0,
	Float = 1,
	Float2 = 2,
	Float3 = 3,
	Float4 = 4,
	Mat3 = 5, // not a vertex type
	Mat4 = 6, // not a vertex type
	Int = 7,
	Int2 = 8,
	Int3 = 9,
	Int4 = 10,
	Float4Alias = 11, // read as four floats
	Byte4Norm = 12,
	Short4Norm = 13
};

// The device vertex format of a type (UNKNOWN for the non-vertex values and anything above 13).
RHI::Format ShaderDataTypeFormat(ShaderDataType type);
// Bytes of one attribute of the type: the size of its vertex format (0 without one).
uint32_t ShaderDataTypeSize(ShaderDataType type);

struct VertexBufferElement
{
	std::string Name; // as the vertex shader declares it
	ShaderDataType Type = ShaderDataType::None;
	uint32_t Size = 0;   // bytes
	uint32_t Offset = 0; // bytes into one vertex; set by the layout
	bool Normalized = false;

	VertexBufferElement() = default;
	VertexBufferElement(ShaderDataType type, std::string name, bool normalized = false)
		: Name(std::move(name)), Type(type), Size(ShaderDataTypeSize(type)), Normalized(normalized) {}
};

// The attributes of one vertex buffer, in order; offsets and stride are laid out at construction.
class VertexBufferLayout
{
public:
	VertexBufferLayout() = default;
	VertexBufferLayout(std::initializer_list<VertexBufferElement> elements, bool instanced = false);

	uint32_t GetStride() const { return m_Stride; }
	const std::vector<VertexBufferElement>& GetElements() const { return m_Elements; }
	uint32_t GetElementCount() const { return uint32_t(m_Elements.size()); }
	bool IsInstanced() const { return m_Instanced; }
	std::vector<VertexBufferElement>::const_iterator begin() const { return m_Elements.begin(); }
	std::vector<VertexBufferElement>::const_iterator end() const { return m_Elements.end(); }

private:
	std::vector<VertexBufferElement> m_Elements;
	uint32_t m_Stride = 0;
	bool m_Instanced = false;
};

enum class PrimitiveTopology : uint32_t
{
	None = 0,
	Points = 1,
	Lines = 2,
	Triangles = 3,
	LineStrip = 4, // drawn as points
	TriangleStrip = 5,
	TriangleFan = 6
};
RHI::PrimitiveType PrimitiveTopologyToRHI(PrimitiveTopology topology);

enum class DepthCompareOperator : uint32_t
{
	None = 0,
	Never = 1,
	NotEqual = 2,
	Less = 3,
	LessOrEqual = 4,
	Greater = 5,
	GreaterOrEqual = 6,
	Equal = 7,
	Always = 8
};
RHI::ComparisonFunc DepthCompareOperatorToRHI(DepthCompareOperator op);

struct PipelineSpecification
{
	Ref<Vorna::Shader> Shader;          // required
	Ref<Framebuffer> TargetFramebuffer; // required: the main pipeline and its blending are made for it
	VertexBufferLayout Layout;               // vertex buffer slot 0
	VertexBufferLayout InstanceLayout;       // carried
	VertexBufferLayout BoneInfluenceLayout;  // vertex buffer slot 1
	PrimitiveTopology Topology = PrimitiveTopology::Triangles;
	DepthCompareOperator DepthOperator = DepthCompareOperator::GreaterOrEqual; // reversed depth
	bool BackfaceCulling = true;
	bool DepthTest = true;
	bool DepthWrite = true;
	bool Wireframe = false;
	float LineWidth = 1.0f; // pixels, fixed when the pipeline is made (clamped to the device's widest)
	int32_t DepthBias = 0;
	float DepthBiasClamp = 0.0f;
	float SlopeScaledDepthBias = 0.0f;
	std::string DebugName;
};

// The device description of a PipelineSpecification's pipeline, without its input layout and shaders:
// topology, rasterizer, depth and default blending (off, every channel written).
RHI::GraphicsPipelineDesc MakeGraphicsPipelineDesc(const PipelineSpecification& specification);
// The blending a framebuffer's FramebufferSpecification asks of the pipelines drawing into it, over its
// `colorAttachmentCount` colour images. A blend mode other than OneZero, SrcAlphaOneMinusSrcAlpha
// and ZeroSrcColor is a broken invariant.
RHI::BlendState MakeFramebufferBlendState(const FramebufferSpecification& specification, uint32_t colorAttachmentCount);
// The vertex attributes of the two layouts: slot 0's first, then slot 1's.
std::vector<RHI::VertexAttributeDesc> MakeVertexAttributes(const VertexBufferLayout& layout, const VertexBufferLayout& boneInfluenceLayout);

// A graphics pipeline: one device pipeline for the target framebuffer (with its blending) and
// more, made on demand without blending, for any other framebuffer it draws into. Rebuilt when its
// shader is reloaded.
class Pipeline : public RefCounted
{
public:
	// Builds the main pipeline at once and registers with the shader.
	explicit Pipeline(const PipelineSpecification& specification);
	// An empty pipeline (no shader, no device pipelines); Invalidate only counts.
	Pipeline() = default;
	~Pipeline() override = default;

	// Re-creates the device pipelines now, on the calling thread.
	void Invalidate();
	void RT_Invalidate();
	// The device pipeline for a framebuffer (not null). The cache holds each framebuffer it saw, so
	// a framebuffer made later at a recycled address never meets a pipeline of another layout.
	RHI::GraphicsPipelineHandle GetHandleForFramebuffer(RHI::IFramebuffer* framebuffer);
	bool IsDynamicLineWidth() const { return false; }

	RHI::IGraphicsPipeline* GetHandle() const { return m_Handle.Get(); }
	const PipelineSpecification& GetSpecification() const { return m_Specification; }
	// For settings read when the pipeline is next made (the wireframe line width).
	PipelineSpecification& GetSpecification() { return m_Specification; }
	uint32_t GetInvalidationCount() const { return m_InvalidationCount; }
	size_t GetCachedPipelineCount() const { return m_FramebufferPipelines.size(); }

private:
	struct CachedPipeline
	{
		RHI::FramebufferHandle Framebuffer; // held: its address cannot be reused while cached
		RHI::GraphicsPipelineHandle Pipeline;
	};
	RHI::GraphicsPipelineHandle CreateFor(RHI::IFramebuffer* framebuffer, const RHI::BlendState& blend) const;

	RHI::GraphicsPipelineHandle m_Handle;
	std::unordered_map<RHI::IFramebuffer*, CachedPipeline> m_FramebufferPipelines;
	PipelineSpecification m_Specification;
	uint32_t m_InvalidationCount = 0;
};

} // namespace Vorna
