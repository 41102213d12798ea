#pragma once

#include <cstdint>

typedef struct VkSemaphore_T* VkSemaphore;

namespace Vorna {

namespace RHI {
class IFramebuffer;
class ITexture;
} // namespace RHI

// A window's chain of presentable images, or the offscreen chain of a headless run. Called on the
// thread that executes render commands.
class VulkanSwapChain
{
public:
	virtual ~VulkanSwapChain() = default;

	// Acquires the next back buffer, re-creating the chain first when it was asked to or the
	// surface changed. False when no image was acquired (no chain, zero size, a lost surface): the
	// caller then draws nothing and does not present this frame.
	virtual bool BeginFrame() = 0;
	// Presents the acquired image and fences the frame slot.
	virtual void Present() {}
	// Records the new back-buffer size in pixels and re-creates the chain when it changed.
	virtual void OnResize(uint32_t width, uint32_t height) = 0;
	// Number of back buffers; 0 before the chain exists.
	virtual uint32_t GetBackBufferCount() const { return 0; }
	// The acquired back buffer and its framebuffer; null when none is acquired.
	virtual RHI::ITexture* GetCurrentBackBuffer() const { return nullptr; }
	virtual RHI::IFramebuffer* GetCurrentFramebuffer() const { return nullptr; }
	virtual uint32_t GetCurrentBackBufferIndex() const { return 0; }
	// What the first submission drawing into the acquired image waits on; null when nothing needs
	// waiting for (offscreen).
	virtual VkSemaphore GetCurrentAcquireSemaphore() const { return nullptr; }
};

} // namespace Vorna
