#pragma once

namespace Vorna {

// The graphics device of a window. Only what the frame loop and system information use is here; the
// Vulkan device layer derives its device manager from it. Main thread unless noted.
class DeviceManager
{
public:
	virtual ~DeviceManager() = default;

	// Frees device objects whose last use has finished. The frame loop calls it once per frame
	// under the renderer's graphics-queue lock, on the thread that executes render commands.
	virtual void RunGarbageCollection() = 0;
	// Name of the graphics device in use; empty when unknown.
	virtual const char* GetRendererString() const { return ""; }
	// Driver name and information; empty when the device reports neither.
	virtual const char* GetDriverString() const { return ""; }
};

} // namespace Vorna
