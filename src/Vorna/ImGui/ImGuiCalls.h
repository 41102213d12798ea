#pragma once

#include <cstdint>
#include <string_view>

namespace Vorna {

// The window class a panel or asset editor window is given before ImGui's Begin: which docking
// class it belongs to and which dock-node flags it forces.
struct WindowClassSpec
{
	uint32_t ClassId = 0;                  // 0: no class
	uint32_t DockNodeFlagsOverrideSet = 0; // ImGui dock-node flags forced on the hosting node
	bool DockingAllowUnclassed = true;     // may dock beside windows without a class
};

// A two-float size in pixels, as ImGui's window size constraints take it.
struct WindowSize
{
	float Width = 0.0f;
	float Height = 0.0f;

	bool operator==(const WindowSize&) const = default;
};

// An RGBA colour, each channel 0..1.
struct WindowColour
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	float A = 1.0f;

	bool operator==(const WindowColour&) const = default;
};

// The Dear ImGui window calls the panel framework makes, behind one interface: the ImGui layer
// installs the implementation that forwards to the library's current context, and the panel
// framework runs its logic (open flags, close notifications, docking requests) against a recording
// stand-in in tests and against nothing at all without a window. Main thread.
class ImGuiCalls
{
public:
	virtual ~ImGuiCalls() = default;

	// The calls of the current ImGui frame; null when nothing can be drawn (no window, no context).
	static ImGuiCalls* Get();
	// Installs the calls of the running ImGui context (null: none). Returns the previous ones.
	static ImGuiCalls* Set(ImGuiCalls* calls);

	virtual void SetNextWindowClass(const WindowClassSpec& windowClass) = 0;
	virtual void SetNextWindowFocus() = 0;
	// Docks the next window into the node, the first time it appears ("once").
	virtual void SetNextWindowDockIdOnce(uint32_t dockNodeId) = 0;
	virtual void SetNextWindowSizeConstraints(WindowSize minimum, WindowSize maximum) = 0;
	// Begins a window; a non-null `open` gives it a close button that clears the flag. True when
	// its content is visible. End must follow whatever it returns.
	virtual bool Begin(std::string_view name, bool* open, int32_t flags) = 0;
	virtual void End() = 0;
	// Attaches a tooltip to the last item (a window's title bar or tab right after Begin).
	virtual void SetItemTooltip(std::string_view text) = 0;
	// The dock node that holds the current window; 0 when it floats.
	virtual uint32_t GetWindowDockId() = 0;
	virtual void SetWindowFocus() = 0;
	// True on the first frame a window is shown.
	virtual bool IsWindowAppearing() = 0;
	// Fills the current window's content region with one colour.
	virtual void FillWindow(WindowColour colour) = 0;
};

// Installs calls for the life of a scope and puts the previous ones back. Main thread.
class ScopedImGuiCalls
{
public:
	explicit ScopedImGuiCalls(ImGuiCalls* calls) : m_Previous(ImGuiCalls::Set(calls)) {}
	~ScopedImGuiCalls() { ImGuiCalls::Set(m_Previous); }
	ScopedImGuiCalls(const ScopedImGuiCalls&) = delete;
	ScopedImGuiCalls& operator=(const ScopedImGuiCalls&) = delete;

private:
	ImGuiCalls* m_Previous;
};

} // namespace Vorna
