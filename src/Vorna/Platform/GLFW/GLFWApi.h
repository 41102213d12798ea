#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct GLFWwindow;

namespace Vorna {

// A work area or video mode of a monitor, in OS units.
struct MonitorRect
{
	int X = 0, Y = 0, Width = 0, Height = 0;
};

// The few GLFW queries whose answers decide the window's sizes, positions and controller state.
// The window and the input state go through it so that their rules can be checked against a
// scripted desktop; everything else calls GLFW directly. Main thread.
class GLFWApi
{
public:
	virtual ~GLFWApi() = default;

	// The installed facade: the real GLFW unless a test installed its own.
	static GLFWApi& Get();
	// Installs a facade (not owned); null restores the real GLFW.
	static void Set(GLFWApi* api);

	// GLFW_PLATFORM_* of the initialised library; 0 (and GLFW's error) when it is not initialised.
	virtual int GetPlatform() const = 0;
	virtual glm::vec2 GetWindowContentScale(GLFWwindow* window) const = 0;
	virtual glm::ivec2 GetFramebufferSize(GLFWwindow* window) const = 0;
	virtual glm::ivec2 GetWindowSize(GLFWwindow* window) const = 0;
	virtual glm::ivec2 GetWindowPos(GLFWwindow* window) const = 0;
	virtual glm::dvec2 GetCursorPos(GLFWwindow* window) const = 0;
	virtual void SetWindowPos(GLFWwindow* window, int x, int y) = 0;
	virtual void SetWindowSize(GLFWwindow* window, int width, int height) = 0;
	// The primary monitor's work area and video mode; empty without a primary monitor (or mode).
	virtual std::optional<MonitorRect> GetPrimaryWorkArea() const = 0;
	virtual std::optional<MonitorRect> GetPrimaryVideoMode() const = 0;

	virtual bool JoystickPresent(int id) const = 0;
	virtual std::string GetJoystickName(int id) const = 0;
	virtual std::span<const unsigned char> GetJoystickButtons(int id) const = 0;
	virtual std::span<const float> GetJoystickAxes(int id) const = 0;
	virtual std::span<const unsigned char> GetJoystickHats(int id) const = 0;
};

} // namespace Vorna
