#pragma once

#include "Vorna/RHI/RHITypes.h"

#include <vulkan/vulkan_core.h>

namespace Vorna::RHI::vulkan {

// The Vulkan format of an RHI format; VK_FORMAT_UNDEFINED for UNKNOWN.
VkFormat convertFormat(Format format);
// Whether a depth format has a stencil aspect too.
inline bool formatHasStencil(Format format) { return format == Format::D24S8 || format == Format::D32S8; }
// The RHI format of one of the four swap-chain formats; UNKNOWN for any other.
Format convertSwapChainFormat(VkFormat format);
// The name of a Vulkan result ("VK_ERROR_DEVICE_LOST"), or "Unknown VkResult" for a value Vulkan
// does not define.
const char* resultToString(VkResult result);

} // namespace Vorna::RHI::vulkan
