#pragma once

#include "Vorna/Core/Layer.h"
#include "Vorna/ImGui/ImGuiPlatformWindows.h"

#include <memory>
#include <vector>

namespace Vorna {

class GLFWWindow;
class ImGuiRenderer;
struct MonitorInfo;

// The overlay that owns the process's ImGui and ImPlot contexts and brackets every ImGui frame:
// attach configures ImGui for the editor, loads the fonts and theme, starts the main window's ImGui
// renderer and, on a GLFW main window, ImGui's GLFW back end and the platform windows of extra
// viewports. Attach, detach and events on the main thread; Begin and End on the thread that runs the
// ImGui frame.
class ImGuiLayer : public Layer
{
public:
	ImGuiLayer();
	~ImGuiLayer() override;

	void OnAttach() override;
	void OnDetach() override;
	void OnEvent(Event& event) override;

	// Starts an ImGui frame.
	void Begin();
	// Renders the ImGui frame, into the main window's swap chain unless `skipMainViewport`, then
	// updates and draws the extra platform windows.
	void End(bool skipMainViewport);
	// Only the platform-window part of End.
	void RenderViewports();
	// Applies the platform-window positions ImGui asked for during the previous frame and, when
	// ImGui runs on the render thread, the cursor shape it chose. Main thread, while ImGui is idle.
	static void ApplyDeferredWindowPositions();

	// The renderer of the main window's draw data; null outside attach..detach.
	ImGuiRenderer* GetImGuiRenderer() const { return m_ImGuiRenderer.get(); }
	// Accepted and ignored: input always flows through OnEvent.
	void AllowInputEvents(bool) {}

	// The editor's dark grey palette and sizes, written into the current ImGui style. A context must
	// exist. Thread that runs ImGui.
	static void SetDarkThemeV2Colors();
	// The older bluish-grey palette (colours only). Nothing applies it; kept for panels that offer it.
	static void SetDarkThemeColors();
	// The style the editor runs with: ImGui's dark style, the V2 palette, square opaque windows when
	// viewports are on, and a window background of 0.15 grey.
	static void ApplyEditorStyle(bool viewportsEnabled);

private:
	std::unique_ptr<ImGuiRenderer> m_ImGuiRenderer;
	float m_LastPixelScale = 1.0f;
	bool m_BackendInitialised = false;
};

// Offers a main-window or platform-window event to ImGui (positions in desktop coordinates).
void ForwardInputToImGui(Event& event, GLFWWindow& window);

// The window layer's monitors in the form ImGui's monitor list is built from.
std::vector<ImGuiMonitorSource> ToImGuiMonitorSources(const std::vector<MonitorInfo>& monitors);
// Rebuilds ImGui's monitor list from the window system's monitors and the main window's factor.
// Main thread.
void RefreshImGuiMonitors();

} // namespace Vorna
