#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/ImGui/ImGuiBindingSetCache.h"
#include "Vorna/ImGui/ImGuiGeometry.h"
#include "Vorna/ImGui/ImGuiPipelineCache.h"
#include "Vorna/RHI/BindingLayout.h"
#include "Vorna/RHI/Buffer.h"
#include "Vorna/RHI/GraphicsPipeline.h"
#include "Vorna/RHI/Resources.h"
#include "Vorna/RHI/Sampler.h"

#include <cstdint>

struct ImDrawData;
struct ImGuiViewport;
typedef struct VkSemaphore_T* VkSemaphore;

namespace Vorna {

class ImGuiTextureRegistry;
class ImGuiTextureRequests;
class RenderCommandBuffer;
class VulkanSwapChain;

// Draws Dear ImGui's draw data into a swap chain. Each instance (one per ImGui window) has its own
// command buffer, geometry buffers, pipelines and binding sets. The texture registries are shared by
// every renderer of the process: the ids ImGui carries and the textures ImGui asked for. Only the
// thread that runs the ImGui frame touches any of it, so nothing is locked.
class ImGuiRenderer : private ImGuiBindingSetFactory, private ImGuiPipelineFactory
{
public:
	ImGuiRenderer();
	~ImGuiRenderer() override;
	ImGuiRenderer(const ImGuiRenderer&) = delete;
	ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

	// Creates the GPU objects from the renderer's "ImGui" shader and announces the back end to ImGui
	// (renderer name, vertex offsets, textures, viewports). False, with ImGui left alone, when the
	// sampler cannot be made.
	bool Init();
	// Drops the caches and the instance's GPU objects.
	void Shutdown();

	// Draws the viewport's draw data into the swap chain's acquired back buffer, waiting for its
	// acquire. False when nothing was drawn.
	bool RenderToSwapchain(ImGuiViewport* viewport, VulkanSwapChain* swapChain);
	// Records and submits one viewport: ImGui's texture requests, the clear to opaque black, the
	// geometry and the draws. No framebuffer (no image acquired): nothing is recorded, submitted or
	// waited on. A frame whose geometry or pipeline cannot be had is still cleared and submitted with
	// the wait, so the acquired image is presented black. False unless the draws were recorded.
	bool Render(ImGuiViewport* viewport, RHI::IGraphicsPipeline* pipeline, RHI::IFramebuffer* framebuffer, VkSemaphore waitSemaphore);
	// The pipeline for the swap chain's current back buffer, built again when its framebuffer changed.
	RHI::IGraphicsPipeline* GetOrCreatePipeline(VulkanSwapChain* swapChain);
	// Grows and fills the geometry buffers for the draw data. False when a buffer cannot be made.
	bool UpdateGeometry(ImDrawData* drawData);
	// Keeps a buffer of at least `required` bytes, else makes one of `reallocate` bytes.
	bool ReallocateBuffer(RHI::BufferHandle& buffer, size_t required, size_t reallocate, bool isIndexBuffer);
	// Drops the pipelines and binding sets (built again on the next frame).
	void BackbufferResizing();
	// Announces the back end to ImGui as Init does.
	static bool UpdateFontTexture();

	// Ends the previous frame's per-frame ids and starts a new frame number.
	void BeginFrame();

	// Puts a texture view in a persistent slot (the one `requestedId` names when it exists) and
	// returns its id, valid until released; 0 when all 511 slots are in use.
	static uint64_t RegisterPersistentTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, uint64_t requestedId);
	// Frees a persistent slot; ids that name no slot in use are ignored.
	static void ReleasePersistentTexture(uint64_t id);
	// The ImGui texture id of a view for the current frame, valid until the next BeginFrame.
	static uint64_t CreateFrameTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, bool displayFlag0, bool displayFlag1);
	// Releases every shared texture and slot; the frame number keeps counting.
	static void StaticShutdown();

	static ImGuiTextureRegistry& GetTextureRegistry();
	static ImGuiTextureRequests& GetTextureRequests();

	// How many GPU objects this renderer has made since Init, and how many textures all renderers
	// made for ImGui's requests: what a steady frame must not add to.
	struct Counters
	{
		uint64_t Pipelines = 0;
		uint64_t BindingSets = 0;
		uint64_t Textures = 0;
	};
	Counters GetCounters() const;
	size_t GetBindingSetCount() const { return m_BindingSetCache.GetSize(); }
	// Render calls since Init (0 again after Shutdown).
	uint64_t GetFrameIndex() const { return m_BindingSetCache.GetFrameIndex(); }

private:
	RHI::BindingSetHandle CreateBindingSet(const ImGuiBindingKey& key) override;
	RHI::GraphicsPipelineHandle CreatePipeline(RHI::IFramebuffer* framebuffer) override;

	Ref<RenderCommandBuffer> m_CommandBuffer;
	RHI::ShaderHandle m_VertexShader;
	RHI::ShaderHandle m_PixelShader;
	RHI::InputLayoutHandle m_InputLayout;
	RHI::SamplerHandle m_Sampler;
	RHI::BufferHandle m_VertexBuffer;
	RHI::BufferHandle m_IndexBuffer;
	RHI::BindingLayoutHandle m_BindingLayout;
	RHI::GraphicsPipelineDesc m_BasePipelineDesc;
	ImGuiBindingSetCache m_BindingSetCache{ *this };
	ImGuiGeometry m_Geometry;
	ImGuiPipelineCache m_PipelineCache{ *this };
	uint64_t m_PipelinesCreated = 0;
	uint64_t m_BindingSetsCreated = 0;
};

} // namespace Vorna
