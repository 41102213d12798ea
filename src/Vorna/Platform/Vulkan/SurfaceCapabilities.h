#pragma once

#include <cstdint>
#include <vector>

namespace Vorna {

struct DeviceCreationParameters;

// What a window surface allows, as Vulkan reports it (formats, colour spaces and present modes as
// their Vulkan values).
struct SurfaceCapabilityRecord
{
	uint32_t MinImageCount = 1;
	uint32_t MaxImageCount = 0; // 0: no maximum
	uint32_t CurrentWidth = 0;  // pixels; 0xFFFFFFFF lets the swap chain decide
	uint32_t CurrentHeight = 0;
	uint32_t MinWidth = 1;
	uint32_t MinHeight = 1;
	uint32_t MaxWidth = 16384;
	uint32_t MaxHeight = 16384;
	struct SurfaceFormat
	{
		uint32_t Format = 0;
		uint32_t ColorSpace = 0;
	};
	std::vector<SurfaceFormat> Formats;
	std::vector<uint32_t> PresentModes;
	bool PresentSupported = true; // the present queue family can present to the surface
};

// Corrects image count, frames in flight, back-buffer size, format and vsync to what the surface
// allows, logging each correction as a warning. False, with an error, when no usable format exists
// or the surface cannot be presented to; corrections made before stay. A requested format the
// surface lacks falls back to a UNORM swap-chain format when one is offered, else an sRGB one.
bool ApplySurfaceCapabilities(DeviceCreationParameters& parameters, const SurfaceCapabilityRecord& surface);

} // namespace Vorna
