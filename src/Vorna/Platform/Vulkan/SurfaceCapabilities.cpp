#include "Vorna/Platform/Vulkan/SurfaceCapabilities.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DeviceCreationParameters.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <algorithm>

namespace Vorna {

namespace {

constexpr uint32_t SurfaceDecidesExtent = 0xFFFFFFFFu;

void ClampImageCount(DeviceCreationParameters& parameters, const SurfaceCapabilityRecord& surface)
{
	const uint32_t requested = std::max(parameters.swapChainImageCount, 1u);
	uint32_t clamped = std::max(requested, surface.MinImageCount);
	if (surface.MaxImageCount != 0)
		clamped = std::min(clamped, surface.MaxImageCount);
	if (clamped != requested)
	{
		VN_CORE_WARN("[Renderer] Clamping swap chain image count from {} to {} to satisfy surface limits [{}..{}]", requested, clamped,
			surface.MinImageCount, surface.MaxImageCount);
	}
	parameters.swapChainImageCount = clamped;

	const uint32_t frames = std::max(parameters.maxFramesInFlight, 1u);
	if (frames > clamped)
	{
		VN_CORE_WARN("[Renderer] Clamping maxFramesInFlight from {} to {} based on swapchain image count", frames, clamped);
		parameters.maxFramesInFlight = clamped;
	}
}

void ClampExtent(DeviceCreationParameters& parameters, const SurfaceCapabilityRecord& surface)
{
	uint32_t width = surface.CurrentWidth;
	uint32_t height = surface.CurrentHeight;
	if (surface.CurrentWidth == SurfaceDecidesExtent)
	{
		width = std::clamp(parameters.backBufferWidth, surface.MinWidth, surface.MaxWidth);
		height = std::clamp(parameters.backBufferHeight, surface.MinHeight, surface.MaxHeight);
	}
	if (width == parameters.backBufferWidth && height == parameters.backBufferHeight)
		return;
	VN_CORE_WARN("[Renderer] Clamping back buffer size from {}x{} to {}x{} based on surface limits", parameters.backBufferWidth,
		parameters.backBufferHeight, width, height);
	parameters.backBufferWidth = width;
	parameters.backBufferHeight = height;
}

// Mesa's X11 surfaces list an sRGB format first; a UNORM fallback keeps the colours the engine
// writes exactly as written.
RHI::Format FallbackFormat(const SurfaceCapabilityRecord& surface)
{
	for (bool wantSrgb : { false, true })
	{
		for (const SurfaceCapabilityRecord::SurfaceFormat& format : surface.Formats)
		{
			const RHI::Format candidate = RHI::vulkan::convertSwapChainFormat(VkFormat(format.Format));
			const bool srgb = candidate == RHI::Format::SRGBA8_UNORM || candidate == RHI::Format::SBGRA8_UNORM;
			if (candidate != RHI::Format::UNKNOWN && srgb == wantSrgb)
				return candidate;
		}
	}
	return RHI::Format::UNKNOWN;
}

bool SettleFormat(DeviceCreationParameters& parameters, const SurfaceCapabilityRecord& surface)
{
	const uint32_t requested = uint32_t(RHI::vulkan::convertFormat(parameters.swapChainFormat));
	if (surface.Formats.size() == 1 && surface.Formats[0].Format == VK_FORMAT_UNDEFINED)
		return true;
	const auto offers = [&](const SurfaceCapabilityRecord::SurfaceFormat& format) { return format.Format == requested; };
	if (!surface.Formats.empty() && std::any_of(surface.Formats.begin(), surface.Formats.end(), offers))
		return true;

	const RHI::Format fallback = FallbackFormat(surface);
	if (fallback == RHI::Format::UNKNOWN)
	{
		VN_CORE_ERROR("[Renderer] Surface does not support the requested swap chain format and no compatible fallback is available");
		return false;
	}
	parameters.swapChainFormat = fallback;
	VN_CORE_WARN("[Renderer] Requested swap chain format is not supported by the surface. Falling back to a supported format");
	return true;
}

} // namespace

bool ApplySurfaceCapabilities(DeviceCreationParameters& parameters, const SurfaceCapabilityRecord& surface)
{
	ClampImageCount(parameters, surface);
	ClampExtent(parameters, surface);
	if (!SettleFormat(parameters, surface))
		return false;

	const bool immediateOffered =
		std::find(surface.PresentModes.begin(), surface.PresentModes.end(), uint32_t(VK_PRESENT_MODE_IMMEDIATE_KHR)) != surface.PresentModes.end();
	if (!parameters.vsyncEnabled && !immediateOffered)
	{
		VN_CORE_WARN("[Renderer] Immediate present mode is not supported; enabling vsync");
		parameters.vsyncEnabled = true;
	}

	if (!surface.PresentSupported)
	{
		VN_CORE_ERROR("[Renderer] Selected queue family cannot present to the current surface");
		return false;
	}
	return true;
}

} // namespace Vorna
