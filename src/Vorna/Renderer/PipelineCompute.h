#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/ComputePipeline.h"
#include "Vorna/RHI/Resources.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Shader.h"

#include <cstdint>

namespace Vorna {

class Image2D;
class StorageBuffer;

// Kinds of memory access before and after a barrier; the bits are Vulkan's access-flag bits.
enum class ResourceAccessFlags : uint32_t
{
	None = 0,
	IndirectCommandRead = 0x1,
	IndexRead = 0x2,
	VertexAttributeRead = 0x4,
	UniformRead = 0x8,
	InputAttachmentRead = 0x10,
	ShaderRead = 0x20,
	ShaderWrite = 0x40,
	ColorAttachmentRead = 0x80,
	ColorAttachmentWrite = 0x100,
	DepthStencilAttachmentRead = 0x200,
	DepthStencilAttachmentWrite = 0x400,
	TransferRead = 0x800,
	TransferWrite = 0x1000,
	HostRead = 0x2000,
	HostWrite = 0x4000,
	MemoryRead = 0x8000,
	MemoryWrite = 0x10000
};
inline constexpr ResourceAccessFlags operator|(ResourceAccessFlags a, ResourceAccessFlags b) { return ResourceAccessFlags(uint32_t(a) | uint32_t(b)); }

// Pipeline stages with Vulkan's pipeline-stage bits; barriers accept them and do not use them.
enum class PipelineStage : uint32_t
{
	None = 0,
	TopOfPipe = 0x1,
	DrawIndirect = 0x2,
	VertexInput = 0x4,
	VertexShader = 0x8,
	FragmentShader = 0x80,
	EarlyFragmentTests = 0x100,
	LateFragmentTests = 0x200,
	ColorAttachmentOutput = 0x400,
	ComputeShader = 0x800,
	Transfer = 0x1000,
	BottomOfPipe = 0x2000
};

// The device state an access moves a resource into: the union over the access bits; no mapped
// bit means ShaderResource.
RHI::ResourceStates ResourceStateOfAccess(ResourceAccessFlags access);

// The compute pipeline of one compute shader, with buffer and image barriers and a standalone
// dispatch on a command buffer of its own. Rebuilt when its shader is reloaded.
class PipelineCompute : public RefCounted
{
public:
	// Builds the pipeline at once and registers with the shader.
	explicit PipelineCompute(const Ref<Shader>& shader);
	// An empty pipeline (no shader, no device pipeline); CreatePipeline only counts.
	PipelineCompute() = default;
	~PipelineCompute() override = default;

	// Re-creates the device pipeline and command buffer on the render thread.
	void CreatePipeline();
	void RT_CreatePipeline();

	const Ref<Shader>& GetShader() const { return m_Shader; }
	RHI::IComputePipeline* GetHandle() const { return m_Handle.Get(); }
	uint32_t GetCreationCount() const { return m_CreationCount; }

	void Begin(Ref<RenderCommandBuffer>) {}
	void RT_Begin(Ref<RenderCommandBuffer>) {}
	void End() {}
	void SetPushConstants(Buffer) const {}

	// Dispatches the shader without binding sets or push constants on the own command buffer and
	// executes it at once. The first two arguments are not used. Render thread or immediate mode.
	void Execute(void* data, uint32_t size, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ);

	// Move a storage buffer, or every subresource of an image, into the state of the destination
	// access, on the command buffer's active list while it records.
	static void BufferMemoryBarrier(Ref<RenderCommandBuffer> commandBuffer, Ref<StorageBuffer> buffer, PipelineStage fromStage, ResourceAccessFlags fromAccess, PipelineStage toStage, ResourceAccessFlags toAccess);
	static void BufferMemoryBarrier(Ref<RenderCommandBuffer> commandBuffer, Ref<StorageBuffer> buffer, ResourceAccessFlags fromAccess, ResourceAccessFlags toAccess);
	static void ImageMemoryBarrier(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> image, PipelineStage fromStage, ResourceAccessFlags fromAccess, PipelineStage toStage, ResourceAccessFlags toAccess);
	static void ImageMemoryBarrier(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> image, ResourceAccessFlags fromAccess, ResourceAccessFlags toAccess);

private:
	Ref<Shader> m_Shader;
	RHI::ComputePipelineHandle m_Handle;
	Ref<RenderCommandBuffer> m_CommandBuffer;
	uint32_t m_CreationCount = 0;
};

} // namespace Vorna
