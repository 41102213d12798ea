#include "Vorna/Renderer/Renderer2D.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Math/AABB.h"
#include "Vorna/Renderer/Font.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialPass.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/UniformBuffer.h"
#include "Vorna/Renderer/UniformBufferSet.h"
#include "Vorna/Renderer/VertexBuffer.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Utilities/Utf8.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Vorna {

namespace {

constexpr glm::vec2 PlainTexCoords[4] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } };
// The texture's first row (its top) at the corners of positive y, as a billboard shows it.
constexpr glm::vec2 TopLeftTexCoords[4] = { { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f } };

Ref<Shader> GetShader(const std::string& name)
{
	const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary();
	VN_CORE_VERIFY(library, "The 2D renderer needs the renderer's shader library");
	if (!library->GetShaders().contains(name))
		library->Load("Resources/Shaders/" + name + ".glsl");
	return library->Get(name);
}

glm::mat4 PositionSizeTransform(const glm::vec3& position, const glm::vec2& size)
{
	return glm::scale(glm::translate(glm::mat4(1.0f), position), { size.x, size.y, 1.0f });
}

glm::mat4 RotatedTransform(const glm::vec3& position, const glm::vec2& size, float rotation)
{
	const glm::mat4 rotated = glm::rotate(glm::translate(glm::mat4(1.0f), position), rotation, { 0.0f, 0.0f, 1.0f });
	return glm::scale(rotated, { size.x, size.y, 1.0f });
}

// Two references to the same GPU image, or the same object.
bool SameImage(const Texture2D& slot, const Texture2D& texture)
{
	if (&slot == &texture)
		return true;
	const uint64_t hash = texture.GetHash();
	return hash != 0 && slot.GetHash() == hash;
}

// The same asset: the same object, or one registered asset handle. Textures made at run time
// all carry handle 0, which identifies nothing.
bool SameAsset(const Texture2D& slot, const Texture2D& texture)
{
	return &slot == &texture || (texture.Handle != 0 && slot == texture);
}

} // namespace

uint64_t Renderer2D::MemoryStatistics::GetAllocatedPerFrame() const
{
	return TotalAllocated / std::max(1u, Renderer::GetConfig().FramesInFlight);
}

Renderer2D::Renderer2D(const Renderer2DSpecification& specification)
	: m_Specification(specification)
{
	m_MaxVertices = specification.QuadsPerBuffer * 4;
	m_MaxIndices = specification.QuadsPerBuffer * 6;
	m_MaxLineVertices = specification.LinesPerBuffer * 2;
	m_MaxLineIndices = specification.LinesPerBuffer * 2;
	VN_CORE_VERIFY(m_MaxIndices > 0 && m_MaxLineIndices > 0, "A 2D renderer's buffers hold at least one quad and one line");
	Init();
}

Renderer2D::~Renderer2D()
{
	Shutdown();
}

// --- Set-up ---------------------------------------------------------------------------------------

Renderer2D::Stage Renderer2D::MakeStage(const PipelineSpecification& specification)
{
	Stage stage;
	stage.Pipeline = Ref<Pipeline>::Create(specification);
	stage.Pass = Ref<MaterialPass>::Create(MaterialPassSpecification { stage.Pipeline, specification.DebugName });
	stage.Pass->SetInput("Camera", m_CameraBuffer);
	VN_CORE_VERIFY(stage.Pass->Validate(), "The 2D renderer's pass {} lacks an input", specification.DebugName);
	stage.Pass->Bake();
	return stage;
}

void Renderer2D::MakeStages(const Ref<Framebuffer>& target)
{
	m_RenderPass = Ref<RenderPass>::Create(RenderPassSpecification { target, "Renderer2D" });

	PipelineSpecification quad;
	quad.Shader = GetShader("Renderer2D");
	quad.TargetFramebuffer = target;
	quad.Layout = { { ShaderDataType::Float3, "a_Position" }, { ShaderDataType::Float4, "a_Color" }, { ShaderDataType::Float2, "a_TexCoord" },
					{ ShaderDataType::Float, "a_TexIndex" }, { ShaderDataType::Float, "a_TilingFactor" } };
	quad.Topology = PrimitiveTopology::Triangles;
	quad.DepthOperator = DepthCompareOperator::GreaterOrEqual;
	quad.BackfaceCulling = false;
	quad.DebugName = "Renderer2D-Quad";
	m_QuadStage = MakeStage(quad);

	// Depth-tested and on-top lines are two pipelines, so neither is rebuilt between the groups.
	PipelineSpecification line = quad;
	line.Shader = GetShader("Renderer2D_Line");
	line.Layout = { { ShaderDataType::Float3, "a_Position" }, { ShaderDataType::Float4, "a_Color" } };
	line.Topology = PrimitiveTopology::Lines;
	line.BackfaceCulling = true;
	line.LineWidth = std::clamp(m_LineStage.Pipeline ? m_LineStage.Pipeline->GetSpecification().LineWidth : m_LineWidth, 1.0f, m_MaxLineWidth);
	line.DebugName = "Renderer2D-Line";
	m_LineStage = MakeStage(line);
	line.DepthTest = false;
	line.DepthWrite = false;
	line.DebugName = "Renderer2D-LineOnTop";
	m_OnTopLineStage = MakeStage(line);

	PipelineSpecification text = quad;
	text.Shader = GetShader("Renderer2D_Text");
	text.Layout = { { ShaderDataType::Float3, "a_Position" }, { ShaderDataType::Float4, "a_Color" }, { ShaderDataType::Float2, "a_TexCoord" },
					{ ShaderDataType::Float, "a_TexIndex" } };
	text.DebugName = "Renderer2D-Text";
	m_TextStage = MakeStage(text);

	PipelineSpecification circle = quad;
	circle.Shader = GetShader("Renderer2D_Circle");
	circle.Layout = { { ShaderDataType::Float3, "a_WorldPosition" }, { ShaderDataType::Float, "a_Thickness" }, { ShaderDataType::Float2, "a_LocalPosition" },
					  { ShaderDataType::Float4, "a_Color" } };
	circle.DebugName = "Renderer2D-Circle";
	m_CircleStage = MakeStage(circle);
}

Ref<IndexBuffer> Renderer2D::MakeIndexBuffer(uint32_t count, bool quads)
{
	std::vector<uint32_t> indices(count);
	if (quads)
	{
		static constexpr uint32_t QuadPattern[6] = { 0, 1, 2, 2, 3, 0 };
		for (uint32_t index = 0; index < count; ++index)
			indices[index] = 4 * (index / 6) + QuadPattern[index % 6];
	}
	else
	{
		for (uint32_t index = 0; index < count; ++index)
			indices[index] = index;
	}
	const uint64_t bytes = uint64_t(count) * sizeof(uint32_t);
	m_MemoryStats.TotalAllocated += bytes;
	return Ref<IndexBuffer>::Create(Buffer(indices.data(), bytes));
}

void Renderer2D::Init()
{
	m_FramesInFlight = std::max(1u, Renderer::GetConfig().FramesInFlight);
	m_FrameIndex = Renderer::GetCurrentFrameIndex() % m_FramesInFlight;
	m_CommandBuffer = Ref<RenderCommandBuffer>::Create(0u, false, "Renderer2D");
	m_CameraBuffer = Ref<UniformBufferSet>::Create(uint32_t(sizeof(glm::mat4)), 0u);
	m_MemoryStats = {};

	RHI::IDevice* device = Utils::GetGraphicsDevice();
	VN_CORE_VERIFY(device, "The 2D renderer needs a graphics device");
	m_MaxLineWidth = device->getMaxLineWidth();
	if (m_MaxLineWidth < 2.0f)
		VN_CORE_WARN_TAG("Renderer", "Renderer2D: the device draws no wide lines (wideLines); lines are 1 pixel wide");

	FramebufferSpecification framebuffer;
	framebuffer.Scale = 1.0f;
	framebuffer.ClearColor[0] = 0.1f;
	framebuffer.ClearColor[1] = 0.5f;
	framebuffer.ClearColor[2] = 0.5f;
	framebuffer.ClearColor[3] = 1.0f;
	framebuffer.ClearColorOnLoad = false;
	framebuffer.ClearDepthOnLoad = true;
	FramebufferTextureSpecification color(ImageFormat::RGBA16F);
	color.Blend = true;
	color.BlendMode = FramebufferBlendMode::SrcAlphaOneMinusSrcAlpha;
	FramebufferTextureSpecification depth(ImageFormat::DEPTH32F);
	depth.Blend = true;
	depth.BlendMode = FramebufferBlendMode::SrcAlphaOneMinusSrcAlpha;
	framebuffer.Attachments = { color, depth };
	framebuffer.DebugName = "Renderer2D Framebuffer";
	m_Framebuffer = Ref<Framebuffer>::Create(framebuffer);
	MakeStages(m_Framebuffer);

	m_Quads.PerBuffer = m_MaxIndices;
	m_Circles.PerBuffer = m_MaxIndices;
	m_Text.PerBuffer = m_MaxIndices;
	m_Lines.PerBuffer = m_MaxLineIndices;
	m_OnTopLines.PerBuffer = m_MaxLineIndices;
	AddQuadBuffer();
	m_QuadIndexBuffer = MakeIndexBuffer(m_MaxIndices, true);
	m_WhiteTexture = Renderer::GetWhiteTexture();
	m_TextureSlots.FirstSlot = 1;
	m_FontAtlasSlots.FirstSlot = 0;
	ResetSlots(m_TextureSlots);
	ResetSlots(m_FontAtlasSlots);

	AddLineBuffer(false);
	AddLineBuffer(true);
	m_LineIndexBuffer = MakeIndexBuffer(m_MaxLineIndices, false);
	m_OnTopLineIndexBuffer = MakeIndexBuffer(m_MaxLineIndices, false);

	AddTextBuffer();
	m_TextIndexBuffer = MakeIndexBuffer(m_MaxIndices, true);
	AddCircleBuffer();

	m_CircleMaterial = Ref<Material>::Create(m_CircleStage.Pipeline->GetSpecification().Shader, "");
	m_LineMaterial = Ref<Material>::Create(m_LineStage.Pipeline->GetSpecification().Shader, "LineMaterial");
}

void Renderer2D::Shutdown()
{
	auto release = [](auto& stream) {
		for (auto& frames : stream.Buffers)
		{
			for (auto& frame : frames)
				frame.Staging.reset();
		}
		std::fill(stream.WritePointers.begin(), stream.WritePointers.end(), nullptr);
	};
	release(m_Quads);
	release(m_Circles);
	release(m_Text);
	release(m_Lines);
	release(m_OnTopLines);
}

// --- Streams --------------------------------------------------------------------------------------

template<typename Vertex>
void Renderer2D::AddBuffer(VertexStream<Vertex>& stream, uint32_t vertexCount)
{
	auto& frames = stream.Buffers.emplace_back(m_FramesInFlight);
	const uint64_t bytes = uint64_t(vertexCount) * sizeof(Vertex);
	for (FrameBuffer<Vertex>& frame : frames)
	{
		frame.Gpu = Ref<VertexBuffer>::Create(bytes);
		frame.Staging = std::make_unique_for_overwrite<Vertex[]>(vertexCount);
		m_MemoryStats.TotalAllocated += bytes;
	}
	stream.WritePointers.push_back(frames[m_FrameIndex].Staging.get());
}

void Renderer2D::AddQuadBuffer() { AddBuffer(m_Quads, m_MaxVertices); }
void Renderer2D::AddLineBuffer(bool onTop) { AddBuffer(onTop ? m_OnTopLines : m_Lines, m_MaxLineVertices); }
void Renderer2D::AddTextBuffer() { AddBuffer(m_Text, m_MaxVertices); }
void Renderer2D::AddCircleBuffer() { AddBuffer(m_Circles, m_MaxVertices); }

template<typename Vertex>
Vertex*& Renderer2D::Writeable(VertexStream<Vertex>& stream, uint32_t vertexCount)
{
	stream.WriteIndex = stream.Count / stream.PerBuffer;
	while (stream.WriteIndex >= stream.Buffers.size())
		AddBuffer(stream, vertexCount);
	return stream.WritePointers[stream.WriteIndex];
}

Renderer2D::QuadVertex*& Renderer2D::GetWriteableQuadBuffer() { return Writeable(m_Quads, m_MaxVertices); }
Renderer2D::LineVertex*& Renderer2D::GetWriteableLineBuffer(bool onTop) { return Writeable(onTop ? m_OnTopLines : m_Lines, m_MaxLineVertices); }
Renderer2D::TextVertex*& Renderer2D::GetWriteableTextBuffer() { return Writeable(m_Text, m_MaxVertices); }
Renderer2D::CircleVertex*& Renderer2D::GetWriteableCircleBuffer() { return Writeable(m_Circles, m_MaxVertices); }

template<typename Vertex>
void Renderer2D::ResetStream(VertexStream<Vertex>& stream)
{
	stream.Count = 0;
	for (size_t buffer = 0; buffer < stream.Buffers.size(); ++buffer)
		stream.WritePointers[buffer] = stream.Buffers[buffer][m_FrameIndex].Staging.get();
}

template<typename Vertex>
std::span<const Vertex> Renderer2D::Appended(const VertexStream<Vertex>& stream, uint32_t buffer) const
{
	if (buffer >= stream.Buffers.size() || !stream.WritePointers[buffer])
		return {};
	const Vertex* start = stream.Buffers[buffer][m_FrameIndex].Staging.get();
	return { start, size_t(stream.WritePointers[buffer] - start) };
}

std::span<const Renderer2D::QuadVertex> Renderer2D::GetQuadVertices(uint32_t buffer) const { return Appended(m_Quads, buffer); }
std::span<const Renderer2D::CircleVertex> Renderer2D::GetCircleVertices(uint32_t buffer) const { return Appended(m_Circles, buffer); }
std::span<const Renderer2D::TextVertex> Renderer2D::GetTextVertices(uint32_t buffer) const { return Appended(m_Text, buffer); }
std::span<const Renderer2D::LineVertex> Renderer2D::GetLineVertices(bool onTop, uint32_t buffer) const { return Appended(onTop ? m_OnTopLines : m_Lines, buffer); }

uint32_t Renderer2D::GetBufferCount(Stream stream) const
{
	switch (stream)
	{
		case Stream::Quads: return uint32_t(m_Quads.Buffers.size());
		case Stream::Circles: return uint32_t(m_Circles.Buffers.size());
		case Stream::Text: return uint32_t(m_Text.Buffers.size());
		case Stream::Lines: return uint32_t(m_Lines.Buffers.size());
		case Stream::OnTopLines: return uint32_t(m_OnTopLines.Buffers.size());
	}
	return 0;
}

Ref<MaterialPass> Renderer2D::GetTargetMaterialPass() const { return nullptr; }

const Ref<Pipeline>& Renderer2D::GetQuadPipeline() const { return m_QuadStage.Pipeline; }
const Ref<Pipeline>& Renderer2D::GetCirclePipeline() const { return m_CircleStage.Pipeline; }
const Ref<Pipeline>& Renderer2D::GetTextPipeline() const { return m_TextStage.Pipeline; }
const Ref<Pipeline>& Renderer2D::GetLinePipeline(bool onTop) const { return onTop ? m_OnTopLineStage.Pipeline : m_LineStage.Pipeline; }

// --- Texture slots --------------------------------------------------------------------------------

void Renderer2D::ResetSlots(SlotBatches& slots)
{
	slots.Batches.resize(1);
	slots.FirstBuffer.assign(1, 0);
	slots.Batches[0].fill(nullptr);
	if (slots.FirstSlot == 1)
		slots.Batches[0][0] = m_WhiteTexture;
	slots.NextFree = slots.FirstSlot;
}

template<typename Matches>
uint32_t Renderer2D::TakeSlot(SlotBatches& slots, uint32_t& streamCount, uint32_t perBuffer, const Ref<Texture2D>& texture, Matches matches)
{
	auto& current = slots.Batches.back();
	for (uint32_t slot = slots.FirstSlot; slot < slots.NextFree; ++slot)
	{
		if (current[slot] && matches(*current[slot], *texture))
			return slot;
	}
	if (slots.NextFree == MaxTextureSlots)
	{
		// Every slot is taken: the next batch starts in a buffer of its own, so each draw binds
		// one batch's slots.
		if (streamCount % perBuffer != 0)
			streamCount += perBuffer - streamCount % perBuffer;
		slots.FirstBuffer.push_back(streamCount / perBuffer);
		auto& next = slots.Batches.emplace_back();
		if (slots.FirstSlot == 1)
			next[0] = m_WhiteTexture;
		slots.NextFree = slots.FirstSlot;
	}
	const uint32_t slot = slots.NextFree++;
	slots.Batches.back()[slot] = texture;
	return slot;
}

uint32_t Renderer2D::TextureSlotByHash(const Ref<Texture2D>& texture)
{
	if (!texture)
		return 0;
	return TakeSlot(m_TextureSlots, m_Quads.Count, m_Quads.PerBuffer, texture, SameImage);
}

uint32_t Renderer2D::TextureSlotByAsset(const Ref<Texture2D>& texture)
{
	if (!texture)
		return 0;
	return TakeSlot(m_TextureSlots, m_Quads.Count, m_Quads.PerBuffer, texture, SameAsset);
}

void Renderer2D::BindSlots(SlotBatches& slots, uint32_t batch, const char* input, const std::string& materialName, const Ref<Pipeline>& pipeline)
{
	while (slots.Materials.size() <= batch)
	{
		const size_t index = slots.Materials.size();
		slots.Materials.push_back(Ref<Material>::Create(pipeline->GetSpecification().Shader, index == 0 ? materialName : fmt::format("{} {}", materialName, index)));
	}
	Material& material = *slots.Materials[batch];
	DescriptorSetManager& inputs = material.GetDescriptorSetManager();
	for (uint32_t slot = 0; slot < MaxTextureSlots; ++slot)
	{
		const Ref<Texture2D>& texture = slots.Batches[batch][slot];
		inputs.SetInput(input, texture ? texture : m_WhiteTexture, slot);
	}
	// One linear, clamped sampler for every slot; a texture's own would otherwise win by order.
	inputs.SetInput("u_Sampler", Renderer::GetClampSampler());
}

// --- Frame ----------------------------------------------------------------------------------------

void Renderer2D::BeginScene(const glm::mat4& viewProjection, const glm::mat4& view, bool depthTest)
{
	m_FrameIndex = Renderer::GetCurrentFrameIndex() % m_FramesInFlight;
	Renderer::UpdateDirtyShaders();
	m_ViewProjection = viewProjection;
	m_View = view;
	m_DepthTest = depthTest;

	m_CommandBuffer->Begin();
	Renderer::Submit([camera = m_CameraBuffer, viewProjection, commandBuffer = m_CommandBuffer]() {
		camera->RT_Get()->RT_SetData(commandBuffer, &viewProjection, sizeof(viewProjection));
	});
	m_CommandBuffer->End();
	m_CommandBuffer->Submit();
	VN_CORE_TRACE_TAG("Renderer", "Renderer2D::BeginScene frame {}", m_FrameIndex);

	ResetStream(m_Quads);
	ResetStream(m_Circles);
	ResetStream(m_Text);
	ResetStream(m_Lines);
	ResetStream(m_OnTopLines);
	m_Text.WriteIndex = 0;
	ResetSlots(m_TextureSlots);
	ResetSlots(m_FontAtlasSlots);
}

template<typename Vertex>
void Renderer2D::DrawStream(Stream source, VertexStream<Vertex>& stream, const Stage& stage, const Ref<IndexBuffer>& indexBuffer, SlotBatches* slots,
							const Ref<Material>& material, bool indexPerQuad)
{
	uint32_t boundBatch = UINT32_MAX;
	uint32_t batch = 0;
	for (uint32_t buffer = 0; buffer < stream.Buffers.size(); ++buffer)
	{
		FrameBuffer<Vertex>& frame = stream.Buffers[buffer][m_FrameIndex];
		const uint32_t vertices = uint32_t(stream.WritePointers[buffer] - frame.Staging.get());
		if (vertices == 0)
			continue;
		const uint32_t count = indexPerQuad ? vertices / 4 * 6 : vertices;
		const uint64_t bytes = uint64_t(vertices) * sizeof(Vertex);
		frame.Gpu->SetData(frame.Staging.get(), bytes);

		Ref<Material> drawMaterial = material;
		if (slots)
		{
			while (batch + 1 < slots->FirstBuffer.size() && slots->FirstBuffer[batch + 1] <= buffer)
				++batch;
			if (batch != boundBatch)
			{
				BindSlots(*slots, batch, slots == &m_TextureSlots ? "u_Textures" : "u_FontAtlases", slots == &m_TextureSlots ? "QuadMaterial" : "TextMaterial",
						  stage.Pipeline);
				boundBatch = batch;
			}
			drawMaterial = slots->Materials[batch];
		}
		Renderer::BindPipeline(m_CommandBuffer, stage.Pass);
		Renderer::RenderGeometry(m_CommandBuffer, stage.Pipeline, drawMaterial, frame.Gpu, indexBuffer, glm::mat4(1.0f), count);
		m_LastDraws.push_back({ source, buffer, count, batch });
		m_DrawStats.DrawCalls++;
		m_MemoryStats.Used += bytes;
	}
}

void Renderer2D::UpdateLineWidth()
{
	const float width = std::clamp(m_LineWidth, 1.0f, m_MaxLineWidth);
	if (m_LineStage.Pipeline->GetSpecification().LineWidth == width)
		return;
	PipelineSpecification line = m_LineStage.Pipeline->GetSpecification();
	line.LineWidth = width;
	m_LineStage = MakeStage(line);
	line = m_OnTopLineStage.Pipeline->GetSpecification();
	line.LineWidth = width;
	m_OnTopLineStage = MakeStage(line);
}

void Renderer2D::EndScene()
{
	m_CommandBuffer->Begin();
	VN_CORE_TRACE_TAG("Renderer", "Renderer2D::EndScene frame {}", m_FrameIndex);
	m_LastDraws.clear();

	const bool anything = m_Quads.Count + m_Circles.Count + m_Text.Count + m_Lines.Count + m_OnTopLines.Count > 0;
	if (anything)
	{
		if (m_Lines.Count + m_OnTopLines.Count > 0)
			UpdateLineWidth();
		Renderer::BeginRenderPass(m_CommandBuffer, m_RenderPass);
		DrawStream(Stream::Quads, m_Quads, m_QuadStage, m_QuadIndexBuffer, &m_TextureSlots, nullptr, true);
		// Circles have no index buffer of their own: their quads share the quads' indices.
		DrawStream(Stream::Circles, m_Circles, m_CircleStage, m_QuadIndexBuffer, nullptr, m_CircleMaterial, true);
		DrawStream(Stream::Text, m_Text, m_TextStage, m_TextIndexBuffer, &m_FontAtlasSlots, nullptr, true);
		DrawStream(Stream::Lines, m_Lines, m_LineStage, m_LineIndexBuffer, nullptr, m_LineMaterial, false);
		DrawStream(Stream::OnTopLines, m_OnTopLines, m_OnTopLineStage, m_OnTopLineIndexBuffer, nullptr, m_LineMaterial, false);
		Renderer::EndRenderPass(m_CommandBuffer);
	}
	m_CommandBuffer->End();
	m_CommandBuffer->Submit();
}

void Renderer2D::SetTargetFramebuffer(const Ref<Framebuffer>& framebuffer)
{
	if (!framebuffer || m_TextStage.Pipeline->GetSpecification().TargetFramebuffer == framebuffer)
		return;
	MakeStages(framebuffer);
}

void Renderer2D::ResetStats()
{
	m_DrawStats = {};
	m_MemoryStats.Used = 0;
}

// --- Quads ----------------------------------------------------------------------------------------

void Renderer2D::AppendQuad(const glm::mat4& transform, const glm::vec4& color, const glm::vec2 (&texCoords)[4], float texIndex, float tilingFactor)
{
	QuadVertex*& vertex = GetWriteableQuadBuffer();
	for (uint32_t corner = 0; corner < 4; ++corner)
	{
		*vertex++ = { glm::vec3(transform * s_QuadVertexPositions[corner]), color, texCoords[corner], texIndex, tilingFactor };
	}
	m_Quads.Count += 6;
	m_DrawStats.QuadCount++;
}

void Renderer2D::AppendBillboard(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color, const glm::vec2 (&texCoords)[4], float texIndex, float tilingFactor)
{
	const glm::vec3 right(m_View[0][0], m_View[1][0], m_View[2][0]);
	const glm::vec3 up(m_View[0][1], m_View[1][1], m_View[2][1]);
	QuadVertex*& vertex = GetWriteableQuadBuffer();
	for (uint32_t corner = 0; corner < 4; ++corner)
	{
		const glm::vec4& c = s_QuadVertexPositions[corner];
		*vertex++ = { position + right * c.x * size.x + up * c.y * size.y, color, texCoords[corner], texIndex, tilingFactor };
	}
	m_Quads.Count += 6;
	m_DrawStats.QuadCount++;
}

void Renderer2D::DrawQuad(const glm::mat4& transform, const glm::vec4& color)
{
	AppendQuad(transform, color, PlainTexCoords, 0.0f, 1.0f);
}

void Renderer2D::DrawQuad(const glm::mat4& transform, const Ref<Texture2D>& texture, float tilingFactor, const glm::vec4& tintColor, glm::vec2 uv0, glm::vec2 uv1)
{
	const glm::vec2 texCoords[4] = { { uv0.x, uv1.y }, { uv0.x, uv0.y }, { uv1.x, uv0.y }, { uv1.x, uv1.y } };
	const float slot = float(TextureSlotByHash(texture));
	AppendQuad(transform, tintColor, texCoords, slot, tilingFactor);
}

void Renderer2D::DrawQuad(const glm::vec2& position, const glm::vec2& size, const glm::vec4& color)
{
	DrawQuad(glm::vec3(position, 0.0f), size, color);
}

void Renderer2D::DrawQuad(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color)
{
	AppendQuad(PositionSizeTransform(position, size), color, PlainTexCoords, 0.0f, 1.0f);
}

void Renderer2D::DrawQuad(const glm::vec2& position, const glm::vec2& size, const Ref<Texture2D>& texture, float tilingFactor, const glm::vec4& tintColor, glm::vec2 uv0, glm::vec2 uv1)
{
	DrawQuad(glm::vec3(position, 0.0f), size, texture, tilingFactor, tintColor, uv0, uv1);
}

void Renderer2D::DrawQuad(const glm::vec3& position, const glm::vec2& size, const Ref<Texture2D>& texture, float tilingFactor, const glm::vec4& tintColor, glm::vec2 uv0, glm::vec2 uv1)
{
	const glm::vec2 texCoords[4] = { { uv0.x, uv1.y }, { uv0.x, uv0.y }, { uv1.x, uv0.y }, { uv1.x, uv1.y } };
	const float slot = float(TextureSlotByAsset(texture));
	AppendQuad(PositionSizeTransform(position, size), tintColor, texCoords, slot, tilingFactor);
}

void Renderer2D::DrawQuadBillboard(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color)
{
	AppendBillboard(position, size, color, PlainTexCoords, 0.0f, 1.0f);
}

void Renderer2D::DrawQuadBillboard(const glm::vec3& position, const glm::vec2& size, const Ref<Texture2D>& texture, float tilingFactor, const glm::vec4& tintColor)
{
	const float slot = float(TextureSlotByHash(texture));
	AppendBillboard(position, size, tintColor, TopLeftTexCoords, slot, tilingFactor);
}

void Renderer2D::DrawRotatedQuad(const glm::vec2& position, const glm::vec2& size, float rotation, const glm::vec4& color)
{
	DrawRotatedQuad(glm::vec3(position, 0.0f), size, rotation, color);
}

void Renderer2D::DrawRotatedQuad(const glm::vec3& position, const glm::vec2& size, float rotation, const glm::vec4& color)
{
	AppendQuad(RotatedTransform(position, size, rotation), color, PlainTexCoords, 0.0f, 1.0f);
}

void Renderer2D::DrawRotatedQuad(const glm::vec2& position, const glm::vec2& size, float rotation, const Ref<Texture2D>& texture, float tilingFactor, const glm::vec4& tintColor)
{
	DrawRotatedQuad(glm::vec3(position, 0.0f), size, rotation, texture, tilingFactor, tintColor);
}

void Renderer2D::DrawRotatedQuad(const glm::vec3& position, const glm::vec2& size, float rotation, const Ref<Texture2D>& texture, float tilingFactor, const glm::vec4& tintColor)
{
	const float slot = float(TextureSlotByHash(texture));
	AppendQuad(RotatedTransform(position, size, rotation), tintColor, TopLeftTexCoords, slot, tilingFactor);
}

// --- Lines and circles ----------------------------------------------------------------------------

void Renderer2D::DrawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color, bool onTop)
{
	LineVertex*& vertex = GetWriteableLineBuffer(onTop);
	*vertex++ = { start, color };
	*vertex++ = { end, color };
	(onTop ? m_OnTopLines : m_Lines).Count += 2;
	m_DrawStats.LineCount++;
}

void Renderer2D::DrawRotatedRect(const glm::vec2& position, const glm::vec2& size, float rotation, const glm::vec4& color, bool onTop)
{
	DrawRotatedRect(glm::vec3(position, 0.0f), size, rotation, color, onTop);
}

void Renderer2D::DrawRotatedRect(const glm::vec3& position, const glm::vec2& size, float rotation, const glm::vec4& color, bool onTop)
{
	const glm::mat4 transform = RotatedTransform(position, size, rotation);
	glm::vec3 corners[4];
	for (uint32_t corner = 0; corner < 4; ++corner)
		corners[corner] = transform * s_QuadVertexPositions[corner];
	for (uint32_t corner = 0; corner < 4; ++corner)
		DrawLine(corners[corner], corners[(corner + 1) % 4], color, onTop);
}

void Renderer2D::FillCircle(const glm::vec2& position, float radius, const glm::vec4& color, float thickness)
{
	FillCircle(glm::vec3(position, 0.0f), radius, color, thickness);
}

void Renderer2D::FillCircle(const glm::vec3& position, float radius, const glm::vec4& color, float thickness)
{
	const glm::mat4 transform = glm::scale(glm::translate(glm::mat4(1.0f), position), { 2.0f * radius, 2.0f * radius, 1.0f });
	CircleVertex*& vertex = GetWriteableCircleBuffer();
	for (uint32_t corner = 0; corner < 4; ++corner)
	{
		const glm::vec4& c = s_QuadVertexPositions[corner];
		*vertex++ = { glm::vec3(transform * c), thickness, 2.0f * glm::vec2(c), color };
	}
	m_Circles.Count += 6;
	m_DrawStats.QuadCount++;
}

void Renderer2D::DrawTransform(const glm::mat4& transform, float length, bool onTop)
{
	const glm::vec3 origin = transform * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
	DrawLine(origin, transform * glm::vec4(length, 0.0f, 0.0f, 1.0f), { 1.0f, 0.0f, 0.0f, 1.0f }, onTop);
	DrawLine(origin, transform * glm::vec4(0.0f, length, 0.0f, 1.0f), { 0.0f, 1.0f, 0.0f, 1.0f }, onTop);
	DrawLine(origin, transform * glm::vec4(0.0f, 0.0f, length, 1.0f), { 0.0f, 0.0f, 1.0f, 1.0f }, onTop);
}

void Renderer2D::DrawCircle(const glm::vec3& position, const glm::vec3& rotation, float radius, const glm::vec4& color, bool onTop)
{
	glm::mat4 transform = glm::translate(glm::mat4(1.0f), position);
	transform = glm::rotate(transform, rotation.x, { 1.0f, 0.0f, 0.0f });
	transform = glm::rotate(transform, rotation.y, { 0.0f, 1.0f, 0.0f });
	transform = glm::rotate(transform, rotation.z, { 0.0f, 0.0f, 1.0f });
	DrawCircle(glm::scale(transform, glm::vec3(radius)), color, onTop);
}

void Renderer2D::DrawCircle(const glm::mat4& transform, const glm::vec4& color, bool onTop)
{
	constexpr uint32_t Segments = 32;
	auto point = [&](uint32_t index) {
		const float angle = float(index) * 6.2831855f * 0.03125f;
		return glm::vec3(transform * glm::vec4(std::cos(angle), std::sin(angle), 0.0f, 1.0f));
	};
	glm::vec3 start = point(0);
	const glm::vec3 first = start;
	for (uint32_t index = 0; index < Segments; ++index)
	{
		const glm::vec3 end = index + 1 == Segments ? first : point(index + 1);
		DrawLine(start, end, color, onTop);
		start = end;
	}
}

void Renderer2D::DrawAABB(const AABB& box, const glm::mat4& transform, const glm::vec4& color, bool onTop)
{
	const glm::vec3& a = box.Min;
	const glm::vec3& b = box.Max;
	auto at = [&](float x, float y, float z) { return glm::vec3(transform * glm::vec4(x, y, z, 1.0f)); };
	const glm::vec3 p[8] = { at(a.x, a.y, b.z), at(a.x, b.y, b.z), at(b.x, b.y, b.z), at(b.x, a.y, b.z),
							 at(a.x, a.y, a.z), at(a.x, b.y, a.z), at(b.x, b.y, a.z), at(b.x, a.y, a.z) };
	for (uint32_t index = 0; index < 4; ++index)
		DrawLine(p[index], p[(index + 1) % 4], color, onTop);
	for (uint32_t index = 0; index < 4; ++index)
		DrawLine(p[4 + index], p[4 + (index + 1) % 4], color, onTop);
	for (uint32_t index = 0; index < 4; ++index)
		DrawLine(p[index], p[4 + index], color, onTop);
}

// --- Text -----------------------------------------------------------------------------------------

void Renderer2D::DrawString(const std::string& string, const glm::vec3& position, float maxWidth, const glm::vec4& color)
{
	DrawString(string, Font::GetDefaultFont(), glm::translate(glm::mat4(1.0f), position), maxWidth, color);
}

void Renderer2D::DrawString(const std::string& string, const Ref<Font>& font, const glm::vec3& position, float maxWidth, const glm::vec4& color)
{
	DrawString(string, font, glm::translate(glm::mat4(1.0f), position), maxWidth, color);
}

void Renderer2D::DrawString(const std::string& string, const Ref<Font>& font, const glm::mat4& transform, float maxWidth, const glm::vec4& color, float lineSpacing, float kerning)
{
	if (string.empty())
		return;
	const Ref<Font> drawn = font ? font : Font::GetDefaultFont();
	const Ref<Texture2D> atlas = drawn ? drawn->GetAtlasTexture() : nullptr;
	const FontGeometryData* data = drawn ? drawn->GetGeometryData() : nullptr;
	if (!atlas || !data || atlas->GetWidth() == 0 || atlas->GetHeight() == 0)
		return;

	m_CodePoints.clear();
	DecodeUtf8(string, m_CodePoints);
	const float slot = float(TakeSlot(m_FontAtlasSlots, m_Text.Count, m_Text.PerBuffer, atlas, SameAsset));
	m_TextLayout.Layout(m_CodePoints, data->Geometry, maxWidth, lineSpacing, kerning);

	const double scale = m_TextLayout.GetScale();
	const double texelWidth = 1.0 / double(atlas->GetWidth());
	const double texelHeight = 1.0 / double(atlas->GetHeight());
	for (const PlacedGlyph& placed : m_TextLayout.GetGlyphs())
	{
		const FontGlyphBounds& plane = placed.Glyph->PlaneBounds;
		const FontGlyphBounds& texels = placed.Glyph->AtlasBounds;
		const float left = float(plane.Left * scale + placed.X);
		const float right = float(plane.Right * scale + placed.X);
		const float bottom = float(plane.Bottom * scale + placed.Y);
		const float top = float(plane.Top * scale + placed.Y);
		const glm::vec2 atlasLow(float(texels.Left * texelWidth), float(texels.Bottom * texelHeight));
		const glm::vec2 atlasHigh(float(texels.Right * texelWidth), float(texels.Top * texelHeight));

		TextVertex*& vertex = GetWriteableTextBuffer();
		*vertex++ = { glm::vec3(transform * glm::vec4(left, bottom, 0.0f, 1.0f)), color, atlasLow, slot };
		*vertex++ = { glm::vec3(transform * glm::vec4(left, top, 0.0f, 1.0f)), color, { atlasLow.x, atlasHigh.y }, slot };
		*vertex++ = { glm::vec3(transform * glm::vec4(right, top, 0.0f, 1.0f)), color, atlasHigh, slot };
		*vertex++ = { glm::vec3(transform * glm::vec4(right, bottom, 0.0f, 1.0f)), color, { atlasHigh.x, atlasLow.y }, slot };
		m_Text.Count += 6;
		m_DrawStats.QuadCount++;
	}
}

} // namespace Vorna
