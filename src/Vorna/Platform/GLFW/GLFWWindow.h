#pragma once

#include "Vorna/Core/Window.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;
struct GLFWmonitor;
typedef struct VkSurfaceKHR_T* VkSurfaceKHR;

namespace Vorna {

class GLFWLifetime;
class SurfaceSwapChain;
struct DeviceCreationParameters;

// One monitor as the window layer sees it; positions and sizes in OS units.
struct MonitorInfo
{
	glm::vec2 MainPos{ 0.0f };
	glm::vec2 MainSize{ 0.0f };   // current video mode
	glm::vec2 WorkPos{ 0.0f };    // the monitor position when the work area is empty
	glm::vec2 WorkSize{ 0.0f };   // the video mode when the work area is empty
	float DpiScale = 1.0f;        // horizontal content scale
	GLFWmonitor* PlatformHandle = nullptr;
};

// The desktop window over GLFW. Keeps three sizes apart: OS units (GLFW screen coordinates, pixels
// on X11), logical units (OS ÷ (content scale × additional factor) on X11 and Win32, OS ÷ factor
// elsewhere) in which events and ImGui measure, and framebuffer pixels. Main thread only.
class GLFWWindow : public Window
{
public:
	// A null device manager makes the window create and own one in Init (under the Vulkan renderer
	// API; under None the window has no graphics). Creates nothing in GLFW.
	GLFWWindow(const WindowSpecification& specification, DeviceManager* deviceManager);
	~GLFWWindow() override;

	// Creates the hidden GLFW window, its icon, device (or surface on the given device), swap chain
	// and callbacks. A window GLFW cannot create is fatal; a device that cannot be created is logged
	// and leaves a bare window without swap chain or callbacks.
	void Init() override;
	// Pressed keys become held, GLFW's events run, a monitor change is passed on, controllers polled.
	void ProcessEvents() override;
	void Present() override;
	void Show() override;
	void Hide() override;
	bool IsVisible() const override;
	glm::vec2 GetLogicalSize() const override { return m_LogicalSize; }
	glm::vec2 GetOsSize() const override { return m_OsSize; }
	std::pair<uint32_t, uint32_t> GetFramebufferPixelSize() const override { return { m_FramebufferPixelSize.x, m_FramebufferPixelSize.y }; }
	glm::vec2 GetOsPos() const override;
	float GetPixelScale() const override { return m_PixelScale; }
	void SetEventCallback(const EventCallbackFn& callback) override { m_EventCallback = callback; }
	void SetVSync(bool enabled) override;
	bool IsVSync() const override { return m_Specification.VSync; }
	void SetResizable(bool resizable) override;
	void SetAdditionalScalingFactor(float factor) override;
	// Hidden hides the cursor; every other shape shows its standard cursor (unknown: the arrow).
	void SetCursorShape(CursorShape shape) override;
	void SetCursorMode(CursorMode mode) override;
	CursorMode GetCursorMode() const override;
	// The cursor in logical units of the content area, converted with the conversion size.
	glm::vec2 GetLogicalCursorPos() const override;
	// Toggles between the primary monitor's work area and three quarters of it, centred.
	void Maximize() override;
	void Restore() override;
	void Minimize() override;
	bool IsMaximized() const override;
	bool IsMinimized() const override;
	bool IsFocused() const override;
	void Focus() override;
	void RequestAttention() override;
	// Centres the window in the primary monitor's work area.
	void CenterWindow() override;
	const std::string& GetTitle() const override { return m_Title; }
	void SetTitle(const std::string& title) override;
	DeviceManager* GetDeviceManager() const override { return m_DeviceManager; }
	VulkanSwapChain* GetSwapChain() const override;
	void SetLiveResizePump(std::function<void()> pump) override { m_LiveResizeCallback = std::move(pump); }

	GLFWwindow* GetNativeWindow() const { return m_Window; }

	// Re-reads the sizes from GLFW and raises the pixel-scale, resize, framebuffer and moved events
	// that follow. Needs the GLFW window (a broken invariant otherwise).
	void UpdateWindowSize();
	// The window position in logical units with the current sizes.
	glm::vec2 GetLiveLogicalWindowPos() const;
	// The window position in logical units with the conversion size (stable during a drag).
	glm::vec2 GetLogicalWindowPos() const;
	void SetLogicalWindowPos(glm::vec2 position);
	glm::vec2 LogicalToOsSize(glm::vec2 size) const;
	void SetLogicalWindowSize(glm::vec2 size);
	// OS units, truncated toward zero.
	void SetWindowPos(glm::vec2 position);
	void SetWindowSize(glm::vec2 size);
	// Keeps this window above parent (null: no parent).
	void SetPopupParent(GLFWwindow* parent);
	// Lets the window manager move the window with the pointer.
	void DragWindow();
	void SetMonitorChangeCallback(std::function<void()> callback) { m_MonitorChangeCallback = std::move(callback); }
	// Calls the live-resize callback at most once per 16 ms, with a non-empty framebuffer.
	void TryPumpLiveResize();
	bool IsFullscreen() const;
	glm::vec2 GetConversionSize() const { return m_ConversionSize; }

	static std::vector<MonitorInfo> GetMonitorInfos();
	// True where monitor positions are physical pixels (X11, Win32).
	static bool MonitorPosUsesPhysicalPixels();
	static bool IsWayland();
	static bool IsX11();
	// The GLFW platform the next GLFW initialisation asks for. GLFW_ANY_PLATFORM (the default)
	// takes X11 when only an X display is named and lets GLFW choose otherwise.
	static void SetPlatformHint(int platform);

	// --- The GLFW callbacks, after the window was found through GLFW's user pointer ---
	void OnWindowSize();
	void OnFramebufferSize();
	void OnWindowPos(int x, int y);
	void OnContentScale();
	void OnClose();
	void OnKey(int key, int scancode, int action, int mods);
	void OnChar(unsigned int codePoint);
	void OnMouseButton(int button, int action, int mods);
	void OnScroll(double xOffset, double yOffset);
	void OnCursorPos(double x, double y);
	void OnTitlebarHitTest(int x, int y, int* hit);
	void OnIconify(int iconified);
	void OnCursorEnter(int entered);

public:
	int64_t m_LastLiveResizePumpMs = 0;
	bool m_MonitorChangePending = false;
	std::function<void()> m_LiveResizeCallback;
	std::function<void(bool)> m_CursorEnterCallback;
	std::function<void()> m_MonitorChangeCallback;
	// A button went down in this window while none was down, and some button still is.
	bool m_MouseCaptured = false;
	// Converts this window's sizes while a drag that began in another window goes on.
	Ref<Window> m_ParentWindow;
	float m_AdditionalScalingFactor = 1.0f;

private:
	void RaiseEvent(Event& event);
	// False only when the window was to own a device and could not create it.
	bool CreateDeviceAndSurface(const DeviceCreationParameters& parameters);
	// False, logged, when GLFW cannot make the surface.
	bool CreateWindowSurface();
	// Whether the device's present queue family can present to the window's surface.
	bool DeviceCanPresentToSurface() const;
	void CreateSwapChain();

	DeviceManager* m_DeviceManager = nullptr;
	std::unique_ptr<DeviceManager> m_OwnedDeviceManager;
	std::shared_ptr<GLFWLifetime> m_GLFWLifetime;
	GLFWwindow* m_Window = nullptr;
	WindowSpecification m_Specification;
	std::string m_Title;
	glm::vec2 m_OsSize{ 0.0f };
	glm::vec2 m_LogicalSize{ 0.0f };
	glm::vec2 m_ConversionSize{ 0.0f };
	glm::uvec2 m_FramebufferPixelSize{ 0 };
	float m_PixelScale = 1.0f;
	EventCallbackFn m_EventCallback;
	VkSurfaceKHR m_Surface = nullptr; // owned by the swap chain once it exists
	std::unique_ptr<SurfaceSwapChain> m_SwapChain;
};

// The platform to hand glfwInitHint(GLFW_PLATFORM, ...) before glfwInit: a hint other than
// GLFW_ANY_PLATFORM stays; otherwise X11 when DISPLAY is set and WAYLAND_DISPLAY is not, else any.
int ChooseGLFWPlatform(int hint);

// Makes Window::Create build GLFW windows for the Vulkan renderer. Main thread, before windows exist.
void RegisterGLFWWindowSystem();

} // namespace Vorna
