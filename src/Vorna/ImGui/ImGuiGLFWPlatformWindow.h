#pragma once

#include "Vorna/ImGui/ImGuiPlatformWindows.h"

namespace Vorna {

class GLFWWindow;

// An ImGui platform window over an engine GLFW window: the main window (not owned by ImGui) or the
// window made for an extra viewport, which goes when ImGui drops the last reference. Every call
// reaches GLFW, so every call must come from the main thread; debug builds verify it.
class ImGuiGLFWPlatformWindow : public ImGuiPlatformWindow
{
public:
	explicit ImGuiGLFWPlatformWindow(Ref<GLFWWindow> window);

	glm::vec2 GetLiveLogicalWindowPos() const override;
	void SetLogicalWindowPos(glm::vec2 position) override;
	glm::vec2 GetLogicalSize() const override;
	void SetLogicalWindowSize(glm::vec2 size) override;
	glm::vec2 LogicalToOsSize(glm::vec2 size) const override;
	float GetAdditionalScalingFactor() const override;
	std::pair<uint32_t, uint32_t> GetFramebufferPixelSize() const override;
	void Show() override;
	void DragWindow() override;
	void Focus() override;
	bool IsFocused() const override;
	bool IsMinimized() const override;
	void SetTitle(const std::string& title) override;
	bool IsMouseCaptured() const override;
	void SetPopupParent(ImGuiPlatformWindow* parent) override;
	void ResizeSwapChain(uint32_t width, uint32_t height) override;
	void* GetPlatformHandle() const override;
	void SetEventCallback(std::function<void(Event&)> callback) override;
	void SetCursorEnterCallback(std::function<void(bool)> callback) override;
	VulkanSwapChain* GetSwapChain() const override;
	Window* GetEngineWindow() const override;

private:
	Ref<GLFWWindow> m_Window;
};

// Makes each extra viewport's window: a GLFW window on the main window's device with a surface and
// swap chain of its own. A window whose surface the device cannot present to is not made (logged).
ImGuiViewportWindowFactory MakeGLFWViewportWindowFactory(Ref<GLFWWindow> mainWindow);

// Debug builds stop the program when a GLFW call of the ImGui layer comes from another thread than
// the main one: GLFW allows no other.
void VerifyGLFWCallThread(const char* call);

} // namespace Vorna
