#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The choices a swap chain makes from what its surface offers, as pure functions (Vulkan values).
namespace Vorna::SwapChainPolicy {

// Mailbox, then Immediate (skipped when vsync is on and respected), then FIFO, the first offered.
uint32_t ChoosePresentMode(bool vsyncEnabled, bool respectVSync, const std::vector<uint32_t>& offeredModes);
// Images the mode wants (Mailbox 3, Immediate 1, others 2) raised to the surface minimum and
// lowered to its maximum (0: none).
uint32_t ChooseImageCount(uint32_t presentMode, uint32_t surfaceMinimum, uint32_t surfaceMaximum);
// The surface's current extent, unless it lets the swap chain decide (width 0xFFFFFFFF) or exceeds
// the maximum: then the request clamped per dimension.
std::pair<uint32_t, uint32_t> ChooseExtent(uint32_t requestedWidth, uint32_t requestedHeight, uint32_t currentWidth, uint32_t currentHeight,
	uint32_t minWidth, uint32_t minHeight, uint32_t maxWidth, uint32_t maxHeight);
// max(1, min(frames in flight, images)).
uint32_t FrameSlotCount(uint32_t maxFramesInFlight, uint32_t imageCount);

} // namespace Vorna::SwapChainPolicy
