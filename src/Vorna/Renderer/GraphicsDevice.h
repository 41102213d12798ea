#pragma once

namespace Vorna::RHI {
class IDevice;
}

namespace Vorna::Utils {

// The main window's graphics device, asked afresh on every call; null before the window exists or
// without a GPU. Any thread.
RHI::IDevice* GetGraphicsDevice();

} // namespace Vorna::Utils
