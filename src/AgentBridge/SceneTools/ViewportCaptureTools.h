#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Viewport;

// Images of the scene for an agent, as base64 PNG text. Main thread.
class ViewportQueryTools
{
public:
	// The viewport's current image; "ERROR: Viewport not available" for a null viewport.
	static std::string CaptureScreenshot(Ref<Viewport> viewport);
};

class CameraCaptureTool
{
public:
	// A 1280 x 720 view rendered through `viewport` from the position toward the look-at point.
	static std::string CaptureFromPosition(Ref<Viewport> viewport, float x, float y, float z, float lookAtX, float lookAtY, float lookAtZ);
};

} // namespace Vorna
