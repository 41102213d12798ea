#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

struct ImGuiViewport;

namespace Vorna {

class Event;
class ImGuiRenderer;
class VulkanSwapChain;
class Window;
struct WindowSpecification;

// What ImGui's extra platform windows need of an engine window. The GLFW window provides it in the
// editor; tests provide a recording stand-in. Positions and sizes in logical units. Main thread,
// except where ImGui's platform callbacks call it on the thread that runs ImGui (see
// ImGuiPlatform_SetWindowPos for why moves are deferred).
class ImGuiPlatformWindow : public RefCounted
{
public:
	~ImGuiPlatformWindow() override = default;

	// The position the window has now, asked of the window system.
	virtual glm::vec2 GetLiveLogicalWindowPos() const = 0;
	virtual void SetLogicalWindowPos(glm::vec2 position) = 0;
	virtual glm::vec2 GetLogicalSize() const = 0;
	virtual void SetLogicalWindowSize(glm::vec2 size) = 0;
	// A logical size in the window system's units (the size a new window is asked for in).
	virtual glm::vec2 LogicalToOsSize(glm::vec2 size) const = 0;
	virtual float GetAdditionalScalingFactor() const = 0;
	virtual std::pair<uint32_t, uint32_t> GetFramebufferPixelSize() const = 0;
	virtual void Show() = 0;
	// Hands the mouse drag in progress to the window system, which then moves the window.
	virtual void DragWindow() = 0;
	virtual void Focus() = 0;
	virtual bool IsFocused() const = 0;
	virtual bool IsMinimized() const = 0;
	virtual void SetTitle(const std::string& title) = 0;
	// True while a mouse button that went down in the window is held.
	virtual bool IsMouseCaptured() const = 0;
	// Makes `parent` the window a popup belongs to (null: none).
	virtual void SetPopupParent(ImGuiPlatformWindow* parent) = 0;
	// Resizes the window's swap chain to the framebuffer size given.
	virtual void ResizeSwapChain(uint32_t width, uint32_t height) = 0;
	// The window system's handle, which ImGui keeps as the viewport's platform handle.
	virtual void* GetPlatformHandle() const = 0;
	// Where the window's events go instead of the application's layers.
	virtual void SetEventCallback(std::function<void(Event&)> callback) = 0;
	// Called with false when the cursor leaves the window, true when it enters.
	virtual void SetCursorEnterCallback(std::function<void(bool)> callback) = 0;
	// The swap chain the viewport is drawn into; null when the window has none (no drawing).
	virtual VulkanSwapChain* GetSwapChain() const { return nullptr; }
	// The engine window behind it, for cursor shapes and scaling; null for a window without one.
	virtual Window* GetEngineWindow() const { return nullptr; }
};

// Shuts a viewport's renderer down before deleting it.
struct ImGuiRendererDelete
{
	void operator()(ImGuiRenderer* renderer) const;
};

// The record of one extra viewport, owned by the viewport (RendererUserData); the main viewport has
// none.
struct ImGuiViewportWindowData
{
	Ref<ImGuiPlatformWindow> Window;
	bool WindowOwned = false;      // the window was made for the viewport
	int32_t LastPosFrame = -1;     // ImGui frame of ImGui's last position request
	int32_t LastSizeFrame = -1;    // ImGui frame of ImGui's last size request
	bool HasPendingPos = false;    // a requested position waits for the main thread
	glm::vec2 PendingPos{ 0.0f };  // that position, logical units
	std::unique_ptr<ImGuiRenderer, ImGuiRendererDelete> Renderer; // draws the viewport into the window's swap chain
	bool FrameAcquired = false;    // this frame's image was acquired, so it is presented
};

// Makes the window of a new viewport from its specification; `dragParent` is the window in which
// the drag that made the viewport goes on (null when none). Null when no window can be made.
using ImGuiViewportWindowFactory = std::function<Ref<ImGuiPlatformWindow>(const WindowSpecification& specification, ImGuiPlatformWindow* dragParent)>;

// The main window (the main viewport's, and the fallback of every lookup) and how extra windows
// are made. Main thread, before the platform callbacks are installed.
void SetImGuiMainPlatformWindow(Ref<ImGuiPlatformWindow> window);
void SetImGuiViewportWindowFactory(ImGuiViewportWindowFactory factory);
// Installs the platform callbacks below in the current context's platform interface; ImGui's own
// back end keeps the ones not listed (destroy, alpha, surface). Renderer callbacks are the
// renderer's.
void InstallImGuiPlatformCallbacks();

// The viewport's record window, else the main window.
Ref<ImGuiPlatformWindow> GetWindowForViewport(ImGuiViewport* viewport);
ImGuiViewportWindowData* GetViewportWindowData(ImGuiViewport* viewport);

// The platform callbacks, in logical units.
void ImGuiPlatform_CreateWindow(ImGuiViewport* viewport);
void ImGuiPlatform_ShowWindow(ImGuiViewport* viewport);
void ImGuiPlatform_SetWindowPos(ImGuiViewport* viewport, glm::vec2 position);
glm::vec2 ImGuiPlatform_GetWindowPos(ImGuiViewport* viewport);
void ImGuiPlatform_SetWindowSize(ImGuiViewport* viewport, glm::vec2 size);
glm::vec2 ImGuiPlatform_GetWindowSize(ImGuiViewport* viewport);
glm::vec2 ImGuiPlatform_GetWindowFramebufferScale(ImGuiViewport* viewport);
// Gives the viewport a renderer of its own when its window has a swap chain to draw into.
void ImGuiRenderer_CreateWindow(ImGuiViewport* viewport);
// Releases the viewport's record, renderer and window; a viewport without a record is only cleared.
void ImGuiRenderer_DestroyWindow(ImGuiViewport* viewport);
// Acquires the window's next image and draws the viewport into it; SwapBuffers presents it.
void ImGuiRenderer_RenderWindow(ImGuiViewport* viewport);
void ImGuiRenderer_SwapBuffers(ImGuiViewport* viewport);
// Resizes the viewport's swap chain to its window's framebuffer size.
void ImGuiRenderer_SetWindowSize(ImGuiViewport* viewport);

// The event callback of an extra window: input goes to ImGui in desktop coordinates, close, resize
// and move become the viewport's requests; ImGui's own resizes and moves echoed back are ignored.
void OnImGuiViewportWindowEvent(Event& event, ImGuiViewport* viewport);

// Moves the extra windows to the positions ImGui asked for. Main thread, while ImGui is idle.
void ApplyImGuiDeferredWindowPositions();

// One monitor as the window system reports it, in OS units.
struct ImGuiMonitorSource
{
	glm::vec2 MainPos{ 0.0f };
	glm::vec2 MainSize{ 0.0f };
	glm::vec2 WorkPos{ 0.0f };
	glm::vec2 WorkSize{ 0.0f };
	float DpiScale = 1.0f; // content scale
	void* PlatformHandle = nullptr;
};

// Rebuilds ImGui's monitor list in logical units: each size divided by the additional scaling
// factor (and by the content scale where monitor positions are physical pixels), the work area kept
// inside the monitor. Monitors with a zero content scale or a divisor not above 0 are left out; an
// empty list keeps ImGui's previous monitors.
void RefreshImGuiMonitors(std::span<const ImGuiMonitorSource> monitors, float additionalScalingFactor, bool positionsArePhysical);

} // namespace Vorna
