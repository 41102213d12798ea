#pragma once

#include "Vorna/Core/Layer.h"

namespace Vorna {

// The overlay that runs the ImGui frame. The ImGui context, fonts and renderer back end come with
// the window system; until then the frame calls exist and draw nothing. Main thread.
class ImGuiLayer : public Layer
{
public:
	ImGuiLayer() : Layer("Layer") {}

	// Starts an ImGui frame.
	void Begin() {}
	// Renders the ImGui frame, into the main window's swap chain unless `skipMainViewport`.
	void End(bool skipMainViewport) { (void)skipMainViewport; }
	// Applies the platform-window positions ImGui asked for during the previous frame.
	void ApplyDeferredWindowPositions() {}
};

} // namespace Vorna
