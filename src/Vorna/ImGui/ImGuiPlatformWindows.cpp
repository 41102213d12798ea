#include "Vorna/ImGui/ImGuiPlatformWindows.h"

#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/ImGuiInputForwarding.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace Vorna {

namespace {

Ref<ImGuiPlatformWindow> s_MainWindow;
ImGuiViewportWindowFactory s_WindowFactory;

glm::vec2 ToGlm(ImVec2 v)
{
	return { v.x, v.y };
}

ImVec2 ToImVec2(glm::vec2 v)
{
	return ImVec2(v.x, v.y);
}

bool IsMainViewport(const ImGuiViewport* viewport)
{
	return viewport == ImGui::GetMainViewport();
}

WindowSpecification MakeViewportWindowSpecification(const ImGuiViewport* viewport)
{
	WindowSpecification specification;
	specification.Title = "ImGui Viewport";
	const glm::vec2 size = s_MainWindow ? s_MainWindow->LogicalToOsSize(ToGlm(viewport->Size)) : ToGlm(viewport->Size);
	specification.Width = size.x;
	specification.Height = size.y;
	specification.ScalingFactor = s_MainWindow ? s_MainWindow->GetAdditionalScalingFactor() : 1.0f;
	specification.Decorated = !(viewport->Flags & ImGuiViewportFlags_NoDecoration);
	specification.Fullscreen = false;
	specification.VSync = true;
	// ImGui marks short-lived windows (popups, menus, tooltips) this way; they must not take focus.
	specification.NoFocusOnShow = (viewport->Flags & ImGuiViewportFlags_NoFocusOnClick) != 0;
	specification.NoFocusOnCreate = true;
	return specification;
}

// The window in which a mouse button went down and is still held: the drag that made the viewport.
ImGuiPlatformWindow* FindDragParent()
{
	for (ImGuiViewport* viewport : ImGui::GetPlatformIO().Viewports)
	{
		Ref<ImGuiPlatformWindow> window = GetWindowForViewport(viewport);
		if (window && window->IsMouseCaptured())
			return window.Raw();
	}
	return nullptr;
}

// The nearest ancestor ImGui window that lives in an extra platform window of its own.
ImGuiPlatformWindow* FindPopupParent(ImGuiViewport* viewport)
{
	const ImGuiWindow* owner = static_cast<ImGuiViewportP*>(viewport)->Window;
	for (const ImGuiWindow* parent = owner ? owner->ParentWindow : nullptr; parent; parent = parent->ParentWindow)
	{
		ImGuiViewport* parentViewport = parent->Viewport;
		if (!parentViewport || IsMainViewport(parentViewport) || !parentViewport->PlatformWindowCreated)
			continue;
		if (ImGuiViewportWindowData* data = GetViewportWindowData(parentViewport); data && data->Window)
			return data->Window.Raw();
	}
	return nullptr;
}

// The window a platform callback acts on: the main window for the main viewport, the record's
// window for an extra one. An extra viewport whose window could not be made has none, and must
// never move, resize or show the main window in its place.
Ref<ImGuiPlatformWindow> CallbackWindow(ImGuiViewport* viewport)
{
	if (IsMainViewport(viewport))
		return s_MainWindow;
	ImGuiViewportWindowData* data = GetViewportWindowData(viewport);
	return data ? data->Window : nullptr;
}

bool AnyMouseButtonDown()
{
	return ImGui::IsAnyMouseDown();
}

void OnViewportMoved(const WindowMovedEvent& event, ImGuiViewport* viewport, const ImGuiViewportWindowData& data)
{
	// During a drag ImGui moves the window itself; the move coming back is its own echo.
	if (AnyMouseButtonDown() && ImGui::GetFrameCount() <= data.LastPosFrame + 1)
		return;
	// Moves below one logical unit are rounding noise of the window system.
	auto axis = [](float moved, float current) { return std::fabs(moved - current) >= 1.0f ? std::round(moved) : current; };
	const ImVec2 position(axis(event.GetX(), viewport->Pos.x), axis(event.GetY(), viewport->Pos.y));
	if (position.x == viewport->Pos.x && position.y == viewport->Pos.y)
		return;
	viewport->Pos = position;
	viewport->PlatformRequestMove = true;
	if (ImGuiWindow* window = ImGui::FindWindowByID(viewport->ID))
		window->Pos = position;
}

} // namespace

void SetImGuiMainPlatformWindow(Ref<ImGuiPlatformWindow> window)
{
	s_MainWindow = std::move(window);
}

void SetImGuiViewportWindowFactory(ImGuiViewportWindowFactory factory)
{
	s_WindowFactory = std::move(factory);
}

void InstallImGuiPlatformCallbacks()
{
	ImGuiPlatformIO& io = ImGui::GetPlatformIO();
	io.Platform_CreateWindow = &ImGuiPlatform_CreateWindow;
	io.Platform_ShowWindow = &ImGuiPlatform_ShowWindow;
	io.Platform_SetWindowPos = [](ImGuiViewport* viewport, ImVec2 position) { ImGuiPlatform_SetWindowPos(viewport, ToGlm(position)); };
	io.Platform_GetWindowPos = [](ImGuiViewport* viewport) { return ToImVec2(ImGuiPlatform_GetWindowPos(viewport)); };
	io.Platform_SetWindowSize = [](ImGuiViewport* viewport, ImVec2 size) { ImGuiPlatform_SetWindowSize(viewport, ToGlm(size)); };
	io.Platform_GetWindowSize = [](ImGuiViewport* viewport) { return ToImVec2(ImGuiPlatform_GetWindowSize(viewport)); };
	io.Platform_GetWindowFramebufferScale = [](ImGuiViewport* viewport) { return ToImVec2(ImGuiPlatform_GetWindowFramebufferScale(viewport)); };
	io.Platform_SetWindowFocus = [](ImGuiViewport* viewport) {
		if (Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport))
			window->Focus();
	};
	io.Platform_GetWindowFocus = [](ImGuiViewport* viewport) {
		Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport);
		return window && window->IsFocused();
	};
	io.Platform_GetWindowMinimized = [](ImGuiViewport* viewport) {
		Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport);
		return window && window->IsMinimized();
	};
	io.Platform_SetWindowTitle = [](ImGuiViewport* viewport, const char* title) {
		// Popups, menus and combos carry hidden "##" names, which ImGui passes on as empty titles:
		// their windows keep "ImGui Viewport" rather than show no name at all.
		if (!title || !*title)
			return;
		if (Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport))
			window->SetTitle(title);
	};
	io.Renderer_CreateWindow = &ImGuiRenderer_CreateWindow;
	io.Renderer_DestroyWindow = &ImGuiRenderer_DestroyWindow;
	io.Renderer_SetWindowSize = [](ImGuiViewport* viewport, ImVec2) { ImGuiRenderer_SetWindowSize(viewport); };
	io.Renderer_RenderWindow = [](ImGuiViewport* viewport, void*) { ImGuiRenderer_RenderWindow(viewport); };
	io.Renderer_SwapBuffers = [](ImGuiViewport* viewport, void*) { ImGuiRenderer_SwapBuffers(viewport); };
}

void ImGuiRendererDelete::operator()(ImGuiRenderer* renderer) const
{
	renderer->Shutdown();
	delete renderer;
}

ImGuiViewportWindowData* GetViewportWindowData(ImGuiViewport* viewport)
{
	return viewport ? static_cast<ImGuiViewportWindowData*>(viewport->RendererUserData) : nullptr;
}

Ref<ImGuiPlatformWindow> GetWindowForViewport(ImGuiViewport* viewport)
{
	if (ImGuiViewportWindowData* data = GetViewportWindowData(viewport); data && data->Window)
		return data->Window;
	return s_MainWindow;
}

void ImGuiPlatform_CreateWindow(ImGuiViewport* viewport)
{
	const WindowSpecification specification = MakeViewportWindowSpecification(viewport);
	ImGuiPlatformWindow* dragParent = FindDragParent();
	Ref<ImGuiPlatformWindow> window;
	if (s_WindowFactory)
		window = s_WindowFactory(specification, dragParent);
	if (!window)
		return; // the factory said why; ImGui draws the viewport nowhere

	auto* data = new ImGuiViewportWindowData();
	data->Window = window;
	data->WindowOwned = true;
	if (specification.NoFocusOnShow)
		window->SetPopupParent(FindPopupParent(viewport));
	viewport->RendererUserData = data;
	viewport->PlatformHandle = window->GetPlatformHandle();
	// The extra window's events feed ImGui only; the application's layers never see them.
	window->SetEventCallback([viewport](Event& event) { OnImGuiViewportWindowEvent(event, viewport); });
	window->SetCursorEnterCallback([](bool entered) {
		if (!entered)
			ForwardCursorLeftToImGui();
	});
}

void ImGuiPlatform_ShowWindow(ImGuiViewport* viewport)
{
	Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport);
	if (!window)
		return;
	if (ImGuiViewportWindowData* data = GetViewportWindowData(viewport); data && data->HasPendingPos)
	{
		window->SetLogicalWindowPos(data->PendingPos);
		data->HasPendingPos = false;
	}
	window->Show();
	// A window torn off while a button is held goes on moving with the mouse.
	if (!(viewport->Flags & ImGuiViewportFlags_NoFocusOnClick) && AnyMouseButtonDown())
		window->DragWindow();
}

void ImGuiPlatform_SetWindowPos(ImGuiViewport* viewport, glm::vec2 position)
{
	Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport);
	if (ImGuiViewportWindowData* data = GetViewportWindowData(viewport))
	{
		// The window system is only called from the main thread: the move waits for it.
		data->LastPosFrame = ImGui::GetFrameCount();
		data->HasPendingPos = true;
		data->PendingPos = position;
	}
	else if (window)
	{
		window->SetLogicalWindowPos(position);
	}
	if (window && AnyMouseButtonDown() && !IsMainViewport(viewport))
		window->DragWindow();
}

glm::vec2 ImGuiPlatform_GetWindowPos(ImGuiViewport* viewport)
{
	if (ImGuiViewportWindowData* data = GetViewportWindowData(viewport); data && data->HasPendingPos)
		return data->PendingPos;
	Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport);
	return window ? window->GetLiveLogicalWindowPos() : glm::vec2(0.0f);
}

void ImGuiPlatform_SetWindowSize(ImGuiViewport* viewport, glm::vec2 size)
{
	if (ImGuiViewportWindowData* data = GetViewportWindowData(viewport))
		data->LastSizeFrame = ImGui::GetFrameCount();
	if (Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport))
		window->SetLogicalWindowSize(size);
}

glm::vec2 ImGuiPlatform_GetWindowSize(ImGuiViewport* viewport)
{
	Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport);
	return window ? window->GetLogicalSize() : glm::vec2(0.0f);
}

glm::vec2 ImGuiPlatform_GetWindowFramebufferScale(ImGuiViewport* viewport)
{
	Ref<ImGuiPlatformWindow> window = CallbackWindow(viewport);
	if (!window)
		return { 1.0f, 1.0f };
	const glm::vec2 logical = window->GetLogicalSize();
	const auto [width, height] = window->GetFramebufferPixelSize();
	return { logical.x > 0.0f ? float(width) / logical.x : 1.0f, logical.y > 0.0f ? float(height) / logical.y : 1.0f };
}

void ImGuiRenderer_CreateWindow(ImGuiViewport* viewport)
{
	ImGuiViewportWindowData* data = GetViewportWindowData(viewport);
	if (!data || !data->Window || !data->Window->GetSwapChain())
		return;
	data->Renderer.reset(new ImGuiRenderer());
	if (!data->Renderer->Init())
	{
		VN_CORE_ERROR_TAG("ImGui", "A platform window got no ImGui renderer; its viewport stays blank");
		data->Renderer.reset();
	}
}

void ImGuiRenderer_RenderWindow(ImGuiViewport* viewport)
{
	ImGuiViewportWindowData* data = GetViewportWindowData(viewport);
	if (!data || !data->Renderer || !data->Window)
		return;
	VulkanSwapChain* swapChain = data->Window->GetSwapChain();
	data->FrameAcquired = swapChain && swapChain->BeginFrame();
	if (data->FrameAcquired)
		data->Renderer->RenderToSwapchain(viewport, swapChain);
}

void ImGuiRenderer_SwapBuffers(ImGuiViewport* viewport)
{
	ImGuiViewportWindowData* data = GetViewportWindowData(viewport);
	if (!data || !data->FrameAcquired || !data->Window)
		return;
	// An image that was acquired is always presented, or the next acquire would wait for ever.
	data->FrameAcquired = false;
	if (VulkanSwapChain* swapChain = data->Window->GetSwapChain())
		swapChain->Present();
}

void ImGuiRenderer_DestroyWindow(ImGuiViewport* viewport)
{
	ImGuiViewportWindowData* data = GetViewportWindowData(viewport);
	if (data && data->Window)
	{
		// A window kept alive elsewhere must not send events to a viewport that is gone.
		data->Window->SetEventCallback([](Event&) {});
		data->Window->SetCursorEnterCallback([](bool) {});
	}
	// The window closes when its last reference goes.
	delete data;
	viewport->RendererUserData = nullptr;
}

void ImGuiRenderer_SetWindowSize(ImGuiViewport* viewport)
{
	if (ImGuiViewportWindowData* data = GetViewportWindowData(viewport); data && data->Window)
	{
		const auto [width, height] = data->Window->GetFramebufferPixelSize();
		data->Window->ResizeSwapChain(width, height);
	}
}

void OnImGuiViewportWindowEvent(Event& event, ImGuiViewport* viewport)
{
	ForwardInputToImGui(event, viewport->PlatformHandle);
	ImGuiViewportWindowData* data = GetViewportWindowData(viewport);
	switch (event.GetEventType())
	{
		case EventType::WindowClose:
			if (!event.Handled)
				viewport->PlatformRequestClose = true;
			break;
		case EventType::WindowResize:
			// ImGui's own resize comes back within a frame; only later ones are the user's.
			if (!data || ImGui::GetFrameCount() > data->LastSizeFrame + 1)
				viewport->PlatformRequestResize = true;
			break;
		case EventType::FramebufferResize:
			if (data && data->Window)
			{
				auto& resized = static_cast<FramebufferResizeEvent&>(event);
				data->Window->ResizeSwapChain(resized.GetWidth(), resized.GetHeight());
			}
			break;
		case EventType::WindowMoved:
			if (data)
				OnViewportMoved(static_cast<WindowMovedEvent&>(event), viewport, *data);
			break;
		default:
			break;
	}
}

void ApplyImGuiDeferredWindowPositions()
{
	if (!ImGui::GetCurrentContext())
		return;
	for (ImGuiViewport* viewport : ImGui::GetPlatformIO().Viewports)
	{
		ImGuiViewportWindowData* data = GetViewportWindowData(viewport);
		if (!data || !data->HasPendingPos || !data->Window)
			continue;
		data->Window->SetLogicalWindowPos(data->PendingPos);
		data->HasPendingPos = false;
	}
}

void RefreshImGuiMonitors(std::span<const ImGuiMonitorSource> monitors, float additionalScalingFactor, bool positionsArePhysical)
{
	if (monitors.empty())
		return;
	ImVector<ImGuiPlatformMonitor>& list = ImGui::GetPlatformIO().Monitors;
	list.resize(0);
	for (const ImGuiMonitorSource& source : monitors)
	{
		if (source.DpiScale == 0.0f)
			continue;
		const float divisor = additionalScalingFactor * (positionsArePhysical ? source.DpiScale : 1.0f);
		if (!(divisor > 0.0f))
			continue;
		ImGuiPlatformMonitor monitor;
		monitor.MainPos = ToImVec2(source.MainPos / divisor);
		monitor.MainSize = ToImVec2(source.MainSize / divisor);
		const glm::vec2 mainEnd = (source.MainPos + source.MainSize) / divisor;
		const glm::vec2 workPos = glm::max(source.WorkPos / divisor, source.MainPos / divisor);
		const glm::vec2 workSize = glm::min(source.WorkSize / divisor, mainEnd - workPos);
		monitor.WorkPos = ToImVec2(workPos);
		monitor.WorkSize = ToImVec2(workSize);
		monitor.DpiScale = source.DpiScale;
		monitor.PlatformHandle = source.PlatformHandle;
		list.push_back(monitor);
	}
}

} // namespace Vorna
