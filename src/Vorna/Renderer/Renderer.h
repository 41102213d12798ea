#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/GraphicsState.h"
#include "Vorna/Renderer/RenderCommandQueue.h"
#include "Vorna/Renderer/RenderThread.h"

#include "Vorna/Core/Ref.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>

namespace Vorna {

class ComputePass;
class Environment;
class Image2D;
class IndexBuffer;
class Material;
class MaterialPass;
class MeshSource;
class Pipeline;
class RenderCommandBuffer;
class RenderPass;
struct FramebufferSpecification;
struct MeshDrawCommand;
class PipelineCompute;
class Sampler;
class Shader;
class ShaderLibrary;
class StorageBuffer;
class Texture2D;
class TextureCube;
class UniformBuffer;
class VertexBuffer;
struct SamplerSpecification;

struct RendererConfig
{
	// Frames the CPU may record ahead of the GPU; at most 3 (there are three release queues).
	uint32_t FramesInFlight = 3;
	bool ComputeEnvironmentMaps = true;
	uint32_t EnvironmentMapResolution = 1024; // pixels per cube face
	uint32_t IrradianceMapComputeSamples = 512;
	std::string ShaderPackPath;
};

// Who made the graphics device, what it is called, and the driver version as one decimal number.
struct RendererCapabilities
{
	std::string Vendor;
	std::string Device;
	std::string Version;
};

// GPU memory as the device tracks it (bytes and counts) and as the driver budgets it (bytes). Zero
// where a source is unavailable.
struct GPUMemoryStats
{
	uint64_t TotalBytes = 0;
	uint64_t TotalCount = 0;
	uint64_t BufferBytes = 0;
	uint64_t BufferCount = 0;
	uint64_t TextureBytes = 0;
	uint64_t TextureCount = 0;
	uint64_t OtherBytes = 0;
	uint64_t OtherCount = 0;
	uint64_t DeviceLocalBytes = 0;
	uint64_t HostVisibleBytes = 0;
	uint64_t DeviceLocalUsage = 0;
	uint64_t DeviceLocalBudget = 0;
	uint64_t SharedUsage = 0;
	uint64_t SharedBudget = 0;
	bool BudgetValid = false;
};

// The renderer front end: configuration, the two command queues (one recorded while the other is
// executed), immediate submission, releases held back until no frame in flight can use them, the
// transfer queue that hands work to the start of the next main-thread frame, the graphics-queue
// lock, GPU identity, memory and draw counts.
class Renderer
{
public:
	// Stores the configuration. Main thread, before Init.
	static void SetConfig(const RendererConfig& config);
	static RendererConfig& GetConfig();

	// Starts the command queues, lowers FramesInFlight to the swap chain's image count, loads the
	// shader pack and the "ImGui" shader, reads the GPU's identity and logs it. A configured pack
	// that cannot be loaded stops a start that shows the ImGui interface (a windowed start: nothing
	// could be drawn); a headless run logs it and goes on without the pack's shaders. Shaders come
	// only from a pack: without one configured the library stays empty. Main thread, after the window and its device exist.
	static void Init();
	// Waits for the device to finish, then runs every queued command and release. Main thread,
	// after the render thread has stopped.
	static void Shutdown();
	// Runs this frame index's held-back releases and the transfer work, and zeroes the draw counts.
	// Main thread, once the previous frame's commands have finished.
	static void BeginFrame();
	static void EndFrame() {}

	// The frame being recorded, 0 to FramesInFlight - 1. Any thread.
	static uint32_t GetCurrentFrameIndex();
	// The frame the executing side works on; what code inside render commands uses.
	static uint32_t RT_GetCurrentFrameIndex();
	// The one lock that guards use of the graphics queue; never held while recording. Any thread.
	static std::mutex& GetGraphicsQueueLock();

	// Records the closure for the render thread (moved once, never copied), or runs it at once when
	// the calling thread is in immediate-submission mode. A full queue is fatal. Any thread.
	template<typename Function>
	static void Submit(Function&& function)
	{
		if (s_ImmediateSubmissionMode)
		{
			function();
			return;
		}
		using Closure = std::remove_cvref_t<Function>;
		void* slot = AllocateCommand(CommandFunctionOf<Closure>(), uint32_t(sizeof(Closure)));
		ConstructCommand(slot, std::forward<Function>(function));
	}

	// Holds a closure that releases GPU objects back until FramesInFlight frames later, when no
	// frame in flight can use them; immediate-submission mode runs it at once. Any thread.
	template<typename Function>
	static void SubmitResourceFree(Function&& function)
	{
		if (s_ImmediateSubmissionMode)
		{
			function();
			return;
		}
		if (RenderThread::IsCurrentThreadRT())
		{
			EnqueueRelease(RT_GetCurrentFrameIndex(), std::forward<Function>(function));
			return;
		}
		const uint32_t index = GetCurrentFrameIndex();
		Submit([index, release = std::forward<Function>(function)]() mutable { EnqueueRelease(index, std::move(release)); });
	}
	// The release queue of a frame index (below 3).
	static RenderCommandQueue& GetRenderResourceReleaseQueue(uint32_t index);
	// Runs both command queues, then every release queue in use.
	static void FlushPendingResourceFrees();
	// Work for the start of the next main-thread frame. Any thread.
	static void SubmitTransfer(std::function<void()> work);
	// Runs the transfer work queued so far now, in queue order, instead of at the next frame start.
	// Main thread.
	static void FlushTransfers();

	static const RendererCapabilities& GetCapabilities();
	static GPUMemoryStats GetGPUMemoryStats();
	static uint32_t GetDrawcallCount();
	static uint32_t GetInstanceCount();
	// Counted by draw commands as they run. Executing side.
	static void AddDrawCalls(uint32_t drawCalls, uint32_t instances);

	// The queue being recorded. Any thread.
	static RenderCommandQueue& GetRenderCommandQueue();
	static uint32_t GetRenderQueueSubmissionIndex();
	static uint32_t GetRenderQueueIndex();
	// Hands the recorded queue over for execution and starts recording into the other one. Takes the
	// handed-over queue's lock, so no thread reserves space in it meanwhile. Main thread.
	static void SwapQueues();
	// Executes the queue handed over by the latest SwapQueues. Render thread.
	static void RT_ExecuteHandedOverQueue();

	// While on, work submitted from the calling thread runs at once. Per thread; not nested.
	static void BeginImmediateSubmission() { s_ImmediateSubmissionMode = true; }
	static void EndImmediateSubmission() { s_ImmediateSubmissionMode = false; }

	static inline thread_local bool s_ImmediateSubmissionMode = false;

	// Pass, state and dispatch commands. Each records a closure (holding a reference to every
	// resource it names) that runs on the render thread, or at once in immediate submission, on the
	// command buffer's active list and pending states. Main thread.
	// Opens a graphics pass on the pass's framebuffer: clears what the framebuffer's load flags (or
	// explicitClear: every attachment) ask for and sets one viewport and scissor over it. A
	// framebuffer without a GPU framebuffer logs "Null framebuffer handle!" and the pass's clears
	// and draws are skipped.
	static void BeginRenderPass(Ref<RenderCommandBuffer> commandBuffer, Ref<RenderPass> renderPass, bool explicitClear = false);
	// Opens a graphics pass on the window's current swap-chain framebuffer (the offscreen chain's in
	// a headless run) with the pipeline made for it, after clearing the back buffer to transparent
	// black when asked. Without an acquired image only the debug-marker scope opens (EndRenderPass
	// closes it) and the pass's draws are skipped. Null arguments are fatal.
	static void BeginSwapchainRenderPass(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, bool clear);
	static void EndRenderPass(Ref<RenderCommandBuffer> commandBuffer);
	// Binds the material pass's pipeline and its pass-level binding sets (brought up to date).
	static void BindPipeline(Ref<RenderCommandBuffer> commandBuffer, Ref<MaterialPass> materialPass);
	// Replace the viewport (or scissor) list by one rectangle and commit the state.
	static void SetViewport(Ref<RenderCommandBuffer> commandBuffer, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
	static void SetScissor(Ref<RenderCommandBuffer> commandBuffer, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
	static void BeginComputePass(Ref<RenderCommandBuffer> commandBuffer, Ref<ComputePass> computePass);
	static void EndComputePass(Ref<RenderCommandBuffer> commandBuffer, Ref<ComputePass> computePass);
	// One dispatch in the open compute pass with the material's set 0 (material may be null) and
	// the constants (copied; may be empty) as push constants.
	static void DispatchCompute(Ref<RenderCommandBuffer> commandBuffer, Ref<ComputePass> computePass, Ref<Material> material, const glm::uvec3& workGroups, Buffer constants = {});
	// Image commands outside any graphics pass, recorded like the pass commands.
	// Clears the mips and layers of the set to the colour; sets no final state.
	static void ClearImage(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> image, RHI::Color clearColor, RHI::TextureSubresourceSet subresources);
	// Copies mip 0 of one layer into mip 0 of a layer of an image of the same format and size (fatal
	// otherwise, and for a layer past either image); the destination ends in ShaderResource.
	static void CopyImage(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> source, uint32_t sourceLayer, Ref<Image2D> destination, uint32_t destinationLayer);
	// Mip 0 of the source into mip 0 of the destination: a copy of layer 0 when format and size
	// agree, else a LinearSample resample into a storage destination (see Utils::PlanBlit).
	static void BlitImage(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> source, Ref<Image2D> destination);
	// A named GPU timer scope; the colour is not used.
	static void BeginGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer, const std::string& label, const glm::vec4& markerColor = {});
	static void EndGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer);
	static void RT_BeginGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer, const std::string& label, const glm::vec4& markerColor = {});
	static void RT_EndGPUPerfMarker(Ref<RenderCommandBuffer> commandBuffer);

	// Draw commands, inside a pass with a material pass bound; each commits the graphics state once.
	// Render thread: the mesh source's vertex buffer at slot 0 (and its bone influences at slot 1)
	// and its index buffer.
	static void RT_BindMeshBuffers(RHI::GraphicsState& state, Ref<MeshSource> meshSource, bool bindBoneInfluences);
	// A submesh with its material from the command's table or the mesh's slots; a missing material
	// draws the error material. A submesh index outside the mesh is skipped with an error line.
	static void RenderMesh(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, const MeshDrawCommand& command);
	static void RenderMesh(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, const MeshDrawCommand& command, Ref<Material> material, int viewIndex);
	static void RenderQuad(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, Ref<Material> material, const glm::mat4& transform);
	static void RenderGeometry(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, Ref<Material> material, Ref<VertexBuffer> vertexBuffer, Ref<IndexBuffer> indexBuffer,
							   const glm::mat4& transform, uint32_t indexCount);
	static void SubmitFullscreenQuad(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, Ref<Material> material);
	static void SubmitFullscreenQuadWithOverrides(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, Ref<Material> material, Buffer firstOverrides, Buffer secondOverrides);

	// Shared state: objects every client may take without making them again. Each getter returns a
	// new reference; null while the slot is empty (before Init fills it, after Shutdown). Any thread.
	static Ref<ShaderLibrary> GetShaderLibrary();
	static Ref<Texture2D> GetWhiteTexture();
	static Ref<Texture2D> GetBlackTexture();
	static Ref<Texture2D> GetBRDFLutTexture();
	static Ref<Texture2D> GetLTCMatTexture();
	static Ref<Texture2D> GetLTCAmpTexture();
	static Ref<Texture2D> GetHilbertLut();
	// The value that stands for no environment.
	static Ref<TextureCube> GetBlackCubeTexture();
	// Both maps the black cube; asset handle 0.
	static Ref<Environment> GetEmptyEnvironment();
	static Ref<VertexBuffer> GetQuadVertexBuffer();
	static Ref<IndexBuffer> GetQuadIndexBuffer();
	// 16 KiB of zeros each: what uniform and storage buffer inputs bind until something is set.
	// Shaders must not write to the storage one (it is shared by every unset input).
	static Ref<UniformBuffer> GetZeroUniformBuffer();
	static Ref<StorageBuffer> GetZeroStorageBuffer();

	// Shadow-map depth images shared by every scene renderer: one per kind, resolution and layer
	// count, made on the first request, kept until Shutdown. Main or render thread.
	static Ref<Image2D> GetOrCreateShadowCascadeImage(uint32_t resolution, uint32_t cascadeCount);
	static Ref<Image2D> GetOrCreateSpotShadowAtlas(uint32_t resolution);
	static Ref<Image2D> GetOrCreatePointShadowCube(uint32_t resolution);

	// Environment maps, built on the GPU by recorded compute passes (the returned cubes exist at
	// once; their contents are written when the commands run). Main or render thread.
	// An equirectangular HDR file into (radiance, irradiance) cubes of the configured resolution:
	// the radiance cube's mips pre-filtered for roughness 0 to 1, irradiance 32 x 32. Switched off
	// (ComputeEnvironmentMaps), or a file that yields no GPU image ("Failed to load environment
	// map: <path>"), gives the black cube twice.
	static std::pair<Ref<TextureCube>, Ref<TextureCube>> CreateEnvironmentMap(const std::string& filepath);
	// A Preetham daylight sky cube of the configured resolution, whatever the switch.
	static Ref<TextureCube> CreatePreethamSky(float turbidity, float azimuth, float inclination);

	// The one shared sampler of a specification (cached until Shutdown; made uncached when the
	// renderer is not running). Any thread.
	static Ref<Sampler> GetOrCreateSampler(const SamplerSpecification& specification);
	// Depth comparison, clamped; for shadow maps. Linear where the device filters D32 linearly,
	// else the nearest texel.
	static Ref<Sampler> GetShadowSampler();
	// Point filtering, clamped, anisotropy 8.
	static Ref<Sampler> GetPointSampler();
	// Linear filtering, clamped, anisotropy 8; for sampler inputs left empty.
	static Ref<Sampler> GetClampSampler();

	// Records a user of a shader, rebuilt when the shader is reloaded; users that no longer live
	// are dropped from the registry on each registration. Any thread.
	static void RegisterShaderDependency(const Ref<Shader>& shader, WeakRef<PipelineCompute> computePipeline);
	static void RegisterShaderDependency(const Ref<Shader>& shader, WeakRef<Pipeline> pipeline);
	static void RegisterShaderDependency(const Ref<Shader>& shader, WeakRef<Material> material);
	// Rebuilds the live users of a reloaded shader: graphics pipelines, then compute pipelines, then
	// materials.
	static void OnShaderReloaded(uint64_t shaderHash);
	// How many users are registered for a shader (live or not). Any thread.
	static size_t GetShaderDependencyCount(uint64_t shaderHash);

	// A value for a macro in every shader; marks the shaders that use the macro dirty. Logs "No
	// shaders with {} macro found" when none does. Main thread.
	static void SetGlobalMacroInShaders(const std::string& name, const std::string& value);
	// Records that the shader's source uses these macros.
	static void AcknowledgeParsedGlobalMacros(const std::unordered_set<std::string>& macros, const Ref<Shader>& shader);
	// Sets a macro in one shader and marks it dirty.
	static void SetMacroInShader(const Ref<Shader>& shader, const std::string& name, const std::string& value);
	// Asks every live dirty shader to recompile and empties the set. Programs come only from the
	// shader pack and nothing recompiles at run time, so this reports false: no shader changed.
	static bool UpdateDirtyShaders();
	static const std::map<std::string, std::string>& GetGlobalShaderMacros();

private:
	// Reserves space in the fill queue as it is at that moment; verifies it fitted.
	static void* AllocateCommand(RenderCommandQueue::CommandFn function, uint32_t size);
	static void VerifyQueued(bool queued);

	template<typename Function>
	static void EnqueueRelease(uint32_t index, Function&& function)
	{
		VerifyQueued(EnqueueCommand(GetRenderResourceReleaseQueue(index), std::forward<Function>(function)));
	}
};

// What BeginRenderPass clears.
struct PassClears
{
	bool Color = false;
	bool Depth = false;
};
PassClears DecidePassClears(bool explicitClear, const FramebufferSpecification& specification, bool hasDepthAttachment);
// The viewport of SetViewport: x to x + width, y to y + height (unsigned sums), z 0 to 1.
RHI::Viewport MakeViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height);

namespace Utils {

// "AMD", "NVIDIA", "ARM", "INTEL" for their PCI vendor ids, "Unknown" for any other.
const char* VendorIDToString(uint32_t vendorID);
// Logs the capabilities Renderer::Init read ("[Renderer] GPU Info:" and three lines).
void DumpGPUInfo();

} // namespace Utils

} // namespace Vorna
