#include "Vorna/ImGui/ImGuiGLFWPlatformWindow.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"

#include <utility>

namespace Vorna {

void VerifyGLFWCallThread([[maybe_unused]] const char* call)
{
#ifndef NDEBUG
	VN_CORE_VERIFY(!Application::TryGet() || Application::IsMainThread(), "GLFW called off the main thread: {}", call);
#endif
}

ImGuiGLFWPlatformWindow::ImGuiGLFWPlatformWindow(Ref<GLFWWindow> window) : m_Window(std::move(window))
{
}

glm::vec2 ImGuiGLFWPlatformWindow::GetLiveLogicalWindowPos() const
{
	VerifyGLFWCallThread("GetLiveLogicalWindowPos");
	return m_Window->GetLiveLogicalWindowPos();
}

void ImGuiGLFWPlatformWindow::SetLogicalWindowPos(glm::vec2 position)
{
	VerifyGLFWCallThread("SetLogicalWindowPos");
	m_Window->SetLogicalWindowPos(position);
}

glm::vec2 ImGuiGLFWPlatformWindow::GetLogicalSize() const
{
	return m_Window->GetLogicalSize();
}

void ImGuiGLFWPlatformWindow::SetLogicalWindowSize(glm::vec2 size)
{
	VerifyGLFWCallThread("SetLogicalWindowSize");
	m_Window->SetLogicalWindowSize(size);
}

glm::vec2 ImGuiGLFWPlatformWindow::LogicalToOsSize(glm::vec2 size) const
{
	return m_Window->LogicalToOsSize(size);
}

float ImGuiGLFWPlatformWindow::GetAdditionalScalingFactor() const
{
	return m_Window->m_AdditionalScalingFactor;
}

std::pair<uint32_t, uint32_t> ImGuiGLFWPlatformWindow::GetFramebufferPixelSize() const
{
	return m_Window->GetFramebufferPixelSize();
}

void ImGuiGLFWPlatformWindow::Show()
{
	VerifyGLFWCallThread("Show");
	m_Window->Show();
}

void ImGuiGLFWPlatformWindow::DragWindow()
{
	VerifyGLFWCallThread("DragWindow");
	m_Window->DragWindow();
}

void ImGuiGLFWPlatformWindow::Focus()
{
	VerifyGLFWCallThread("Focus");
	m_Window->Focus();
}

bool ImGuiGLFWPlatformWindow::IsFocused() const
{
	VerifyGLFWCallThread("IsFocused");
	return m_Window->IsFocused();
}

bool ImGuiGLFWPlatformWindow::IsMinimized() const
{
	VerifyGLFWCallThread("IsMinimized");
	return m_Window->IsMinimized();
}

void ImGuiGLFWPlatformWindow::SetTitle(const std::string& title)
{
	VerifyGLFWCallThread("SetTitle");
	m_Window->SetTitle(title);
}

bool ImGuiGLFWPlatformWindow::IsMouseCaptured() const
{
	return m_Window->m_MouseCaptured;
}

void ImGuiGLFWPlatformWindow::SetPopupParent(ImGuiPlatformWindow* parent)
{
	VerifyGLFWCallThread("SetPopupParent");
	m_Window->SetPopupParent(parent ? static_cast<GLFWwindow*>(parent->GetPlatformHandle()) : nullptr);
}

void ImGuiGLFWPlatformWindow::ResizeSwapChain(uint32_t width, uint32_t height)
{
	if (VulkanSwapChain* swapChain = m_Window->GetSwapChain())
		swapChain->OnResize(width, height);
}

void* ImGuiGLFWPlatformWindow::GetPlatformHandle() const
{
	return m_Window->GetNativeWindow();
}

void ImGuiGLFWPlatformWindow::SetEventCallback(std::function<void(Event&)> callback)
{
	m_Window->SetEventCallback(callback);
}

void ImGuiGLFWPlatformWindow::SetCursorEnterCallback(std::function<void(bool)> callback)
{
	m_Window->m_CursorEnterCallback = std::move(callback);
}

VulkanSwapChain* ImGuiGLFWPlatformWindow::GetSwapChain() const
{
	return m_Window->GetSwapChain();
}

Window* ImGuiGLFWPlatformWindow::GetEngineWindow() const
{
	return m_Window.Raw();
}

ImGuiViewportWindowFactory MakeGLFWViewportWindowFactory(Ref<GLFWWindow> mainWindow)
{
	return [mainWindow](const WindowSpecification& specification, ImGuiPlatformWindow* dragParent) -> Ref<ImGuiPlatformWindow> {
		VerifyGLFWCallThread("CreateWindow");
		Ref<GLFWWindow> window = Ref<GLFWWindow>::Create(specification, mainWindow->GetDeviceManager());
		window->m_ParentWindow = dragParent ? Ref<Window>(dragParent->GetEngineWindow()) : Ref<Window>();
		window->Init();
		if (!window->GetSwapChain())
		{
			VN_CORE_ERROR_TAG("ImGui", "No platform window for an ImGui viewport: the graphics device cannot present to its surface");
			return nullptr;
		}
		return Ref<ImGuiGLFWPlatformWindow>::Create(window);
	};
}

} // namespace Vorna
