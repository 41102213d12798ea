#pragma once

#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/RHI/Device.h"

#include <vulkan/vulkan_core.h>

#include <atomic>
#include <vector>

namespace Vorna {

class VulkanDeviceManager;

// The swap chain of one window surface: its images as RHI textures with one framebuffer each, an
// acquire semaphore per frame slot, a present semaphore per image, and an event query per slot that
// keeps the CPU at most the slot count ahead of the GPU. Re-created on resize, on request (vsync
// change, suboptimal present) and when an acquire finds the surface out of date. A zero size never
// makes a swap chain; BeginFrame then answers false and the frame is neither drawn nor presented.
// Render thread (main thread when single-threaded); calls never overlap.
class SurfaceSwapChain : public VulkanSwapChain
{
public:
	SurfaceSwapChain(VulkanDeviceManager& deviceManager, VkSurfaceKHR surface);
	~SurfaceSwapChain() override;

	// Creates the swap chain at a size in pixels (the surface may decide another). False, logged,
	// when Vulkan refuses; false without a message for a zero size.
	bool Create(uint32_t width, uint32_t height, VkSwapchainKHR oldSwapChain, bool respectVSync);
	// Releases the swap chain and its per-image and per-slot objects (and the surface when asked).
	void Destroy(bool destroySurface, bool skipWaitIdle);
	void OnResize(uint32_t width, uint32_t height) override;
	// Re-creates at the current size from the old swap chain.
	virtual void Resize();
	// Re-creates unless the size is zero.
	void Recreate();
	// The next BeginFrame re-creates first. Any thread.
	void RequestRecreate() { m_RecreateRequested.store(true, std::memory_order_release); }

	bool BeginFrame() override;
	void Present() override;

	uint32_t GetBackBufferCount() const override { return uint32_t(m_Images.size()); }
	RHI::ITexture* GetBackBuffer(uint32_t index) const;
	RHI::ITexture* GetCurrentBackBuffer() const override;
	RHI::IFramebuffer* GetFramebuffer(uint32_t index) const;
	RHI::IFramebuffer* GetCurrentFramebuffer() const override;
	uint32_t GetCurrentBackBufferIndex() const override { return m_CurrentBackBufferIndex; }
	VkSemaphore GetCurrentAcquireSemaphore() const override { return m_CurrentAcquireSemaphore; }
	uint32_t GetWidth() const { return m_Width; }
	uint32_t GetHeight() const { return m_Height; }
	uint32_t GetFrameSlotCount() const { return m_FrameSlotCount; }
	VkSwapchainKHR GetHandle() const { return m_SwapChain; }

protected:
	// For test doubles, which replace the Vulkan calls below.
	explicit SurfaceSwapChain(VulkanDeviceManager* deviceManager) : m_DeviceManager(deviceManager) {}

	virtual VkResult AcquireNextImage(VkSemaphore semaphore, uint32_t& imageIndex);
	virtual VkResult QueuePresent(VkSemaphore waitSemaphore, uint32_t imageIndex);
	// The surface's current extent; false when it lets the swap chain decide.
	virtual bool ReadCurrentExtent(uint32_t& width, uint32_t& height);
	virtual void WaitForFrameSlot(uint32_t slot);
	virtual void FenceFrameSlot(uint32_t slot);
	void BackBufferResizing();
	void BackBufferResized();
	// Whether an acquire can be attempted at all.
	virtual bool HasSwapChain() const { return m_SwapChain != VK_NULL_HANDLE; }

	VulkanDeviceManager* m_DeviceManager = nullptr;
	VkSurfaceKHR m_Surface = VK_NULL_HANDLE;
	uint32_t m_Width = 0;  // pixels
	uint32_t m_Height = 0; // pixels
	std::vector<VkSemaphore> m_AcquireSemaphores;
	std::vector<VkSemaphore> m_PresentSemaphores;
	VkSemaphore m_CurrentAcquireSemaphore = VK_NULL_HANDLE;
	std::vector<RHI::FramebufferHandle> m_Framebuffers;
	VkSurfaceFormatKHR m_SurfaceFormat{};
	VkSwapchainKHR m_SwapChain = VK_NULL_HANDLE;
	uint32_t m_NextFrameSlot = 0;
	uint32_t m_FrameSlotCount = 1;
	uint32_t m_CurrentFrameSlot = 0;
	struct SwapChainImage
	{
		VkImage Image = VK_NULL_HANDLE;
		RHI::TextureHandle Texture;
	};
	std::vector<SwapChainImage> m_Images;
	uint32_t m_CurrentBackBufferIndex = 0xFFFFFFFFu;
	bool m_Acquired = false;
	std::vector<RHI::EventQueryHandle> m_FrameQueries;
	std::vector<bool> m_FrameQueryPending;
	bool m_RespectVSync = true;
	std::atomic<bool> m_RecreateRequested = false;
};

} // namespace Vorna
