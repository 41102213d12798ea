#pragma once

#include <cstdint>

namespace Vorna {

// A window's chain of presentable images. Only what the frame loop uses is here; the Vulkan device
// layer implements it. Called on the thread that executes render commands.
class VulkanSwapChain
{
public:
	virtual ~VulkanSwapChain() = default;

	// Acquires the next back buffer, re-creating the chain first when it was asked to or the
	// surface changed.
	virtual void BeginFrame() = 0;
	// Records the new back-buffer size in pixels and re-creates the chain when it changed.
	virtual void OnResize(uint32_t width, uint32_t height) = 0;
	// Number of back buffers; 0 before the chain exists.
	virtual uint32_t GetBackBufferCount() const { return 0; }
};

} // namespace Vorna
