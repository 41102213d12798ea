#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/TextLayout.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Vorna {

class Font;
class Framebuffer;
class IndexBuffer;
class Material;
class MaterialPass;
class Pipeline;
class RenderCommandBuffer;
class RenderPass;
class Texture2D;
class UniformBufferSet;
class VertexBuffer;
struct AABB;
struct PipelineSpecification;

struct Renderer2DSpecification
{
	bool TargetFlag = false;        // stored only
	uint32_t QuadsPerBuffer = 5000; // quads one quad, circle or text buffer holds
	uint32_t LinesPerBuffer = 1000; // lines one line buffer holds
};

// The batched 2D and overlay renderer. Between BeginScene and EndScene the drawing members append
// vertices to per-frame CPU staging arrays of five streams (quads, circles, text, depth-tested
// lines, on-top lines); EndScene uploads every non-empty array to its GPU vertex buffer and draws
// it with one indexed draw into the target framebuffer, through the renderer's own command
// buffer. A stream grows by whole buffers when one fills; buffers are kept for the object's life.
// Textures and font atlases take one of 32 slots per batch; the 33rd distinct one starts a new
// batch. Needs a running renderer with its shader pack. One thread at a time (main thread).
class Renderer2D : public RefCounted
{
public:
	static constexpr uint32_t MaxTextureSlots = 32;

	struct QuadVertex
	{
		glm::vec3 Position;
		glm::vec4 Color;
		glm::vec2 TexCoord;
		float TexIndex;
		float TilingFactor;
	};
	struct LineVertex
	{
		glm::vec3 Position;
		glm::vec4 Color;
	};
	struct TextVertex
	{
		glm::vec3 Position;
		glm::vec4 Color;
		glm::vec2 TexCoord;
		float TexIndex;
	};
	struct CircleVertex
	{
		glm::vec3 WorldPosition;
		float Thickness;
		glm::vec2 LocalPosition;
		glm::vec4 Color;
	};

	struct DrawStatistics
	{
		uint32_t DrawCalls = 0;
		uint32_t QuadCount = 0;
		uint32_t LineCount = 0;
	};
	struct MemoryStatistics
	{
		uint64_t Used = 0;           // bytes uploaded by EndScene since the last reset
		uint64_t TotalAllocated = 0; // bytes of every GPU vertex and index buffer made
		// TotalAllocated divided by the frames in flight.
		uint64_t GetAllocatedPerFrame() const;
	};

	enum class Stream : uint32_t
	{
		Quads = 0,
		Circles = 1,
		Text = 2,
		Lines = 3,
		OnTopLines = 4
	};
	// One draw of the latest EndScene: which stream and buffer, and its index (or line vertex) count.
	struct DrawRecord
	{
		Stream Source = Stream::Quads;
		uint32_t Buffer = 0;
		uint32_t Count = 0;
		uint32_t Batch = 0; // the texture batch (quads and text)
	};

	explicit Renderer2D(const Renderer2DSpecification& specification = {});
	~Renderer2D() override;

	// Makes every GPU object and the first buffer of each stream; the constructor calls it.
	void Init();
	// Frees the staging arrays; the destructor calls it.
	void Shutdown();

	// Starts a frame of 2D drawing: uploads the view-projection as the camera, forgets what the
	// previous frame of this slot appended and frees the texture slots.
	void BeginScene(const glm::mat4& viewProjection = glm::mat4(1.0f), const glm::mat4& view = glm::mat4(1.0f), bool depthTest = true);
	// Uploads and draws, in this order, quads, circles, text, depth-tested lines and on-top lines.
	void EndScene();
	// Draws into this framebuffer from now on. The current target changes nothing; another one
	// replaces the render pass and the pipelines.
	void SetTargetFramebuffer(const Ref<Framebuffer>& framebuffer);

	void AddQuadBuffer();
	void AddLineBuffer(bool onTop);
	void AddTextBuffer();
	void AddCircleBuffer();
	// Where the next vertices of a stream go; adds a buffer when the current ones are full.
	QuadVertex*& GetWriteableQuadBuffer();
	LineVertex*& GetWriteableLineBuffer(bool onTop);
	TextVertex*& GetWriteableTextBuffer();
	CircleVertex*& GetWriteableCircleBuffer();

	// Quads. Positions given as vec2 lie at z = 0; angles are radians.
	void DrawQuad(const glm::mat4& transform, const glm::vec4& color);
	void DrawQuad(const glm::mat4& transform, const Ref<Texture2D>& texture, float tilingFactor = 1.0f, const glm::vec4& tintColor = glm::vec4(1.0f),
				  glm::vec2 uv0 = glm::vec2(0.0f), glm::vec2 uv1 = glm::vec2(1.0f));
	void DrawQuad(const glm::vec2& position, const glm::vec2& size, const glm::vec4& color);
	void DrawQuad(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color);
	void DrawQuad(const glm::vec2& position, const glm::vec2& size, const Ref<Texture2D>& texture, float tilingFactor = 1.0f, const glm::vec4& tintColor = glm::vec4(1.0f),
				  glm::vec2 uv0 = glm::vec2(0.0f), glm::vec2 uv1 = glm::vec2(1.0f));
	void DrawQuad(const glm::vec3& position, const glm::vec2& size, const Ref<Texture2D>& texture, float tilingFactor = 1.0f, const glm::vec4& tintColor = glm::vec4(1.0f),
				  glm::vec2 uv0 = glm::vec2(0.0f), glm::vec2 uv1 = glm::vec2(1.0f));
	// Facing the camera of BeginScene's view matrix.
	void DrawQuadBillboard(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color);
	void DrawQuadBillboard(const glm::vec3& position, const glm::vec2& size, const Ref<Texture2D>& texture, float tilingFactor = 1.0f, const glm::vec4& tintColor = glm::vec4(1.0f));
	void DrawRotatedQuad(const glm::vec2& position, const glm::vec2& size, float rotation, const glm::vec4& color);
	void DrawRotatedQuad(const glm::vec3& position, const glm::vec2& size, float rotation, const glm::vec4& color);
	void DrawRotatedQuad(const glm::vec2& position, const glm::vec2& size, float rotation, const Ref<Texture2D>& texture, float tilingFactor = 1.0f,
						 const glm::vec4& tintColor = glm::vec4(1.0f));
	void DrawRotatedQuad(const glm::vec3& position, const glm::vec2& size, float rotation, const Ref<Texture2D>& texture, float tilingFactor = 1.0f,
						 const glm::vec4& tintColor = glm::vec4(1.0f));

	// Lines; `onTop` picks the stream drawn without depth test.
	void DrawRotatedRect(const glm::vec2& position, const glm::vec2& size, float rotation, const glm::vec4& color, bool onTop = false);
	void DrawRotatedRect(const glm::vec3& position, const glm::vec2& size, float rotation, const glm::vec4& color, bool onTop = false);
	// A disc of the radius; a thickness below 1 leaves a ring of that fraction of the radius.
	void FillCircle(const glm::vec2& position, float radius, const glm::vec4& color, float thickness = 1.0f);
	void FillCircle(const glm::vec3& position, float radius, const glm::vec4& color, float thickness = 1.0f);
	void DrawLine(const glm::vec3& start, const glm::vec3& end, const glm::vec4& color = glm::vec4(1.0f), bool onTop = false);
	// The transform's three axes from its origin, `length` long, red X, green Y and blue Z.
	void DrawTransform(const glm::mat4& transform, float length = 1.0f, bool onTop = false);
	// A circle outline of 32 segments; rotation in radians about x, then y, then z.
	void DrawCircle(const glm::vec3& position, const glm::vec3& rotation, float radius, const glm::vec4& color = glm::vec4(1.0f), bool onTop = false);
	// The unit circle of the transform's x-y plane.
	void DrawCircle(const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f), bool onTop = false);
	void DrawAABB(const AABB& box, const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f), bool onTop = false);

	// Text in UTF-8 (ill-formed parts become U+FFFD, drawn when the font has it), laid out with
	// the font's geometry; see TextLayout. Without a font the default font; a font without atlas
	// draws nothing. Never throws.
	void DrawString(const std::string& string, const glm::vec3& position, float maxWidth, const glm::vec4& color = glm::vec4(1.0f));
	void DrawString(const std::string& string, const Ref<Font>& font, const glm::vec3& position, float maxWidth, const glm::vec4& color = glm::vec4(1.0f));
	void DrawString(const std::string& string, const Ref<Font>& font, const glm::mat4& transform, float maxWidth, const glm::vec4& color = glm::vec4(1.0f),
					float lineSpacing = 0.0f, float kerning = 0.0f);

	// Pixels, 2 until set; lines are drawn with the width in effect at EndScene. Without the
	// device's wideLines feature every width draws as 1.
	void SetLineWidth(float width) { m_LineWidth = width; }
	float GetLineWidth() const { return m_LineWidth; }

	void ResetStats();
	DrawStatistics GetDrawStats() const { return m_DrawStats; }
	MemoryStatistics GetMemoryStats() const { return m_MemoryStats; }

	void Flush() {}
	void OnRecreateSwapchain() {}
	Ref<MaterialPass> GetTargetMaterialPass() const;

	const Renderer2DSpecification& GetSpecification() const { return m_Specification; }
	// What the current frame appended to a buffer of a stream so far (empty past the last buffer).
	std::span<const QuadVertex> GetQuadVertices(uint32_t buffer = 0) const;
	std::span<const CircleVertex> GetCircleVertices(uint32_t buffer = 0) const;
	std::span<const TextVertex> GetTextVertices(uint32_t buffer = 0) const;
	std::span<const LineVertex> GetLineVertices(bool onTop, uint32_t buffer = 0) const;
	uint32_t GetBufferCount(Stream stream) const;
	// The draws of the latest EndScene, in order.
	const std::vector<DrawRecord>& GetLastDraws() const { return m_LastDraws; }
	// Texture batches of the current frame's quads (at least 1), and a slot of the latest one.
	uint32_t GetQuadBatchCount() const { return uint32_t(m_TextureSlots.Batches.size()); }
	const Ref<Texture2D>& GetTextureSlot(uint32_t slot) const { return m_TextureSlots.Batches.back()[slot]; }
	const Ref<Texture2D>& GetFontAtlasSlot(uint32_t slot) const { return m_FontAtlasSlots.Batches.back()[slot]; }
	const Ref<RenderPass>& GetRenderPass() const { return m_RenderPass; }
	const Ref<Pipeline>& GetQuadPipeline() const;
	const Ref<Pipeline>& GetCirclePipeline() const;
	const Ref<Pipeline>& GetTextPipeline() const;
	const Ref<Pipeline>& GetLinePipeline(bool onTop) const;
	const Ref<Framebuffer>& GetFramebuffer() const { return m_Framebuffer; }

private:
	// One buffer of a stream for one frame in flight: the GPU vertex buffer and its staging array.
	template<typename Vertex>
	struct FrameBuffer
	{
		Ref<VertexBuffer> Gpu;
		std::unique_ptr<Vertex[]> Staging;
	};
	template<typename Vertex>
	struct VertexStream
	{
		std::vector<std::vector<FrameBuffer<Vertex>>> Buffers; // [buffer][frame]
		std::vector<Vertex*> WritePointers;                    // per buffer, into this frame's array
		uint32_t Count = 0;      // indices (quads, circles, text) or vertices (lines) this frame
		uint32_t WriteIndex = 0; // the buffer being filled
		uint32_t PerBuffer = 0;  // Count one buffer holds
	};
	// The texture or atlas slots of each batch of a stream this frame; a batch's draws begin at a
	// buffer of their own.
	struct SlotBatches
	{
		std::vector<std::array<Ref<Texture2D>, MaxTextureSlots>> Batches;
		std::vector<uint32_t> FirstBuffer; // per batch
		std::vector<Ref<Material>> Materials; // per batch, kept for the object's life
		uint32_t FirstSlot = 0;               // slot 0 of textures holds the white texture
		uint32_t NextFree = 0;
	};
	// A pipeline with the pass holding its "Camera" input.
	struct Stage
	{
		Ref<Vorna::Pipeline> Pipeline;
		Ref<MaterialPass> Pass;
	};

	template<typename Vertex>
	void AddBuffer(VertexStream<Vertex>& stream, uint32_t vertexCount);
	template<typename Vertex>
	Vertex*& Writeable(VertexStream<Vertex>& stream, uint32_t vertexCount);
	template<typename Vertex>
	void ResetStream(VertexStream<Vertex>& stream);
	template<typename Vertex>
	std::span<const Vertex> Appended(const VertexStream<Vertex>& stream, uint32_t buffer) const;
	template<typename Vertex>
	void DrawStream(Stream source, VertexStream<Vertex>& stream, const Stage& stage, const Ref<IndexBuffer>& indexBuffer, SlotBatches* slots, const Ref<Material>& material,
					bool indexPerQuad);

	Stage MakeStage(const PipelineSpecification& specification);
	void MakeStages(const Ref<Framebuffer>& target);
	Ref<IndexBuffer> MakeIndexBuffer(uint32_t count, bool quads);
	// The slot of a texture in the current batch, starting a new batch when all are taken.
	// `streamCount` and `perBuffer` are the count and buffer size of the stream the slots serve.
	template<typename Matches>
	uint32_t TakeSlot(SlotBatches& slots, uint32_t& streamCount, uint32_t perBuffer, const Ref<Texture2D>& texture, Matches matches);
	void ResetSlots(SlotBatches& slots);
	void BindSlots(SlotBatches& slots, uint32_t batch, const char* input, const std::string& materialName, const Ref<Pipeline>& pipeline);
	void UpdateLineWidth();

	void AppendQuad(const glm::mat4& transform, const glm::vec4& color, const glm::vec2 (&texCoords)[4], float texIndex, float tilingFactor);
	void AppendBillboard(const glm::vec3& position, const glm::vec2& size, const glm::vec4& color, const glm::vec2 (&texCoords)[4], float texIndex, float tilingFactor);
	uint32_t TextureSlotByHash(const Ref<Texture2D>& texture);
	uint32_t TextureSlotByAsset(const Ref<Texture2D>& texture);

	Renderer2DSpecification m_Specification;
	uint32_t m_MaxVertices = 0;
	uint32_t m_MaxIndices = 0;
	uint32_t m_MaxLineVertices = 0;
	uint32_t m_MaxLineIndices = 0;
	uint32_t m_FramesInFlight = 1;
	uint32_t m_FrameIndex = 0; // the frame BeginScene opened

	VertexStream<QuadVertex> m_Quads;
	VertexStream<CircleVertex> m_Circles;
	VertexStream<TextVertex> m_Text;
	VertexStream<LineVertex> m_Lines;
	VertexStream<LineVertex> m_OnTopLines;
	Ref<IndexBuffer> m_QuadIndexBuffer;
	Ref<IndexBuffer> m_TextIndexBuffer;
	Ref<IndexBuffer> m_LineIndexBuffer;
	Ref<IndexBuffer> m_OnTopLineIndexBuffer;

	SlotBatches m_TextureSlots;
	SlotBatches m_FontAtlasSlots;
	Ref<Texture2D> m_WhiteTexture;
	static constexpr glm::vec4 s_QuadVertexPositions[4] = { { -0.5f, -0.5f, 0.0f, 1.0f }, { -0.5f, 0.5f, 0.0f, 1.0f }, { 0.5f, 0.5f, 0.0f, 1.0f }, { 0.5f, -0.5f, 0.0f, 1.0f } };

	glm::mat4 m_ViewProjection { 1.0f };
	glm::mat4 m_View { 1.0f };
	bool m_DepthTest = true;
	float m_LineWidth = 2.0f; // what the line pipelines are first made with
	float m_MaxLineWidth = 1.0f; // the device's; 1 without wide lines

	Ref<RenderCommandBuffer> m_CommandBuffer;
	Ref<UniformBufferSet> m_CameraBuffer;
	Ref<Framebuffer> m_Framebuffer; // "Renderer2D Framebuffer", the target until SetTargetFramebuffer
	Ref<RenderPass> m_RenderPass;
	Stage m_QuadStage;
	Stage m_LineStage;
	Stage m_OnTopLineStage;
	Stage m_TextStage;
	Stage m_CircleStage;
	Ref<Material> m_CircleMaterial;
	Ref<Material> m_LineMaterial;

	TextLayout m_TextLayout;
	std::u32string m_CodePoints;

	DrawStatistics m_DrawStats;
	MemoryStatistics m_MemoryStats;
	std::vector<DrawRecord> m_LastDraws;
};

static_assert(sizeof(Renderer2D::QuadVertex) == 44);
static_assert(sizeof(Renderer2D::LineVertex) == 28);
static_assert(sizeof(Renderer2D::TextVertex) == 40);
static_assert(sizeof(Renderer2D::CircleVertex) == 40);

} // namespace Vorna
