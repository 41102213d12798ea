#pragma once

#include "Vorna/RHI/RHITypes.h"

namespace Vorna::RHI {
class IDevice;
}

namespace Vorna::Utils {

// The main window's graphics device, asked afresh on every call; null before the window exists or
// without a GPU. Any thread.
RHI::IDevice* GetGraphicsDevice();
// Whether the device filters sampled images of the format linearly (lavapipe cannot for its depth
// formats); false without a device.
bool CanFilterLinearly(RHI::Format format);
// Whether the device timestamps graphics and compute work (what GPU timings are measured with);
// false without a device.
bool HasTimestampQueries();

} // namespace Vorna::Utils
