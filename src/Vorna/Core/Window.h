#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace Vorna {

class DeviceManager;
class Event;
class VulkanSwapChain;

enum class CursorMode : uint8_t
{
	Normal = 0,
	Hidden = 1,
	Locked = 2
};

enum class CursorShape : uint8_t
{
	Arrow = 0,
	TextInput = 1,
	Crosshair = 2,
	ResizeAll = 3,
	ResizeNS = 4,
	ResizeEW = 5,
	ResizeNESW = 6,
	ResizeNWSE = 7,
	Hand = 8,
	Wait = 9,
	Progress = 10,
	NotAllowed = 11,
	Hidden = 12
};

struct WindowSpecification
{
	std::string Title = "Vorna";
	float Width = 1600.0f;        // system window units
	float Height = 900.0f;        // system window units
	float ScalingFactor = 1.0f;   // additional scaling: logical size = system size / ScalingFactor
	bool Decorated = true;        // keep the system title bar (false: the custom title bar)
	bool Fullscreen = false;      // full screen on the primary monitor
	bool VSync = true;
	bool NoFocusOnShow = false;
	bool NoFocusOnCreate = false;
	std::string IconPath;
};

// The engine's main window, whatever system (or none) is behind it. Main thread.
class Window : public RefCounted
{
public:
	using EventCallbackFn = std::function<void(Event&)>;
	using Factory = std::function<Ref<Window>(const WindowSpecification&)>;

	~Window() override = default;

	// Creates the system window and its graphics device.
	virtual void Init() = 0;
	// Polls the system and sends the resulting events through the event callback.
	virtual void ProcessEvents() = 0;
	// Presents the swap chain.
	virtual void Present() = 0;
	virtual void Show() = 0;
	virtual void Hide() = 0;
	virtual bool IsVisible() const = 0;
	// Size in logical units (system units divided by the additional scaling factor).
	virtual glm::vec2 GetLogicalSize() const = 0;
	// Size in system window units.
	virtual glm::vec2 GetOsSize() const = 0;
	// Size in pixels.
	virtual std::pair<uint32_t, uint32_t> GetFramebufferPixelSize() const = 0;
	// Position in system units.
	virtual glm::vec2 GetOsPos() const = 0;
	virtual float GetPixelScale() const = 0;
	// Where the window sends its events; a function that does nothing silences it.
	virtual void SetEventCallback(const EventCallbackFn& callback) = 0;
	virtual void SetVSync(bool enabled) = 0;
	virtual bool IsVSync() const = 0;
	virtual void SetResizable(bool resizable) = 0;
	virtual void SetAdditionalScalingFactor(float factor) = 0;
	virtual void SetCursorShape(CursorShape shape) = 0;
	virtual void SetCursorMode(CursorMode mode) = 0;
	virtual CursorMode GetCursorMode() const = 0;
	// Cursor position in logical units.
	virtual glm::vec2 GetLogicalCursorPos() const = 0;
	virtual void Maximize() = 0;
	// Restores from maximised or minimised.
	virtual void Restore() = 0;
	virtual void Minimize() = 0;
	virtual bool IsMaximized() const = 0;
	virtual bool IsMinimized() const = 0;
	virtual bool IsFocused() const = 0;
	virtual void Focus() = 0;
	virtual void RequestAttention() = 0;
	// Centres the window on its monitor.
	virtual void CenterWindow() = 0;
	virtual const std::string& GetTitle() const = 0;
	virtual void SetTitle(const std::string& title) = 0;

	// The graphics device the window created in Init; null for a window without graphics.
	virtual DeviceManager* GetDeviceManager() const { return nullptr; }
	// The window's swap chain; null for a window without graphics.
	virtual VulkanSwapChain* GetSwapChain() const { return nullptr; }
	// A function to call while the system resizes the window live and the frame loop is blocked.
	// Window systems whose resizing never blocks the loop (X11) keep it and never call it.
	virtual void SetLiveResizePump(std::function<void()> pump) { (void)pump; }

	// The window for the renderer API in use: the window system's for Vulkan (a null window, with a
	// warning, when no window system is in the build), a null window for None. An unknown API is a
	// broken invariant. Init is left to the caller. Main thread.
	static Ref<Window> Create(const WindowSpecification& specification);
	// Registers how the window system makes its windows for Vulkan; an empty factory removes it.
	// Main thread, before windows are created.
	static void SetWindowSystemFactory(Factory factory);
};

} // namespace Vorna
