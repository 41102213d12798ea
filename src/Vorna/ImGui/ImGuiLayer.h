#pragma once

#include "Vorna/Core/Layer.h"
#include "Vorna/ImGui/ImGuiPlatformWindows.h"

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
	// Applies the platform-window positions ImGui asked for during the previous frame. Main thread,
	// while ImGui is idle.
	static void ApplyDeferredWindowPositions() { ApplyImGuiDeferredWindowPositions(); }

	// The editor's dark grey palette and sizes, written into the current ImGui style. A context must
	// exist. Thread that runs ImGui.
	static void SetDarkThemeV2Colors();
	// The older bluish-grey palette (colours only). Nothing applies it; kept for panels that offer it.
	static void SetDarkThemeColors();
	// The style the editor runs with: ImGui's dark style, the V2 palette, square opaque windows when
	// viewports are on, and a window background of 0.15 grey.
	static void ApplyEditorStyle(bool viewportsEnabled);
};

} // namespace Vorna
