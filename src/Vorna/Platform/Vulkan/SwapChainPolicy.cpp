#include "Vorna/Platform/Vulkan/SwapChainPolicy.h"

#include <vulkan/vulkan_core.h>

#include <algorithm>

namespace Vorna::SwapChainPolicy {

uint32_t ChoosePresentMode(bool vsyncEnabled, bool respectVSync, const std::vector<uint32_t>& offeredModes)
{
	for (const VkPresentModeKHR mode : { VK_PRESENT_MODE_MAILBOX_KHR, VK_PRESENT_MODE_IMMEDIATE_KHR, VK_PRESENT_MODE_FIFO_KHR })
	{
		if (mode == VK_PRESENT_MODE_IMMEDIATE_KHR && respectVSync && vsyncEnabled)
			continue;
		if (std::find(offeredModes.begin(), offeredModes.end(), uint32_t(mode)) != offeredModes.end())
			return uint32_t(mode);
	}
	return uint32_t(VK_PRESENT_MODE_FIFO_KHR);
}

uint32_t ChooseImageCount(uint32_t presentMode, uint32_t surfaceMinimum, uint32_t surfaceMaximum)
{
	uint32_t wanted = 2;
	if (presentMode == VK_PRESENT_MODE_MAILBOX_KHR)
		wanted = 3;
	else if (presentMode == VK_PRESENT_MODE_IMMEDIATE_KHR)
		wanted = 1;
	uint32_t count = std::max(wanted, surfaceMinimum);
	if (surfaceMaximum != 0 && surfaceMaximum < count)
		count = surfaceMaximum;
	return count;
}

std::pair<uint32_t, uint32_t> ChooseExtent(uint32_t requestedWidth, uint32_t requestedHeight, uint32_t currentWidth, uint32_t currentHeight,
	uint32_t minWidth, uint32_t minHeight, uint32_t maxWidth, uint32_t maxHeight)
{
	if (currentWidth == 0xFFFFFFFFu || currentWidth > maxWidth || currentHeight > maxHeight)
		return { std::min(maxWidth, std::max(minWidth, requestedWidth)), std::min(maxHeight, std::max(minHeight, requestedHeight)) };
	return { currentWidth, currentHeight };
}

uint32_t FrameSlotCount(uint32_t maxFramesInFlight, uint32_t imageCount)
{
	return std::max(1u, std::min(maxFramesInFlight, imageCount));
}

} // namespace Vorna::SwapChainPolicy
