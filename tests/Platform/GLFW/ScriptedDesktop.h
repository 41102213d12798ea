#pragma once

#include "Vorna/Core/Events/Event.h"
#include "Vorna/Platform/GLFW/GLFWApi.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Renderer/RendererAPI.h"

#include <GLFW/glfw3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

struct ScriptedJoystick
{
	std::string Name = "Pad";
	std::vector<unsigned char> Buttons;
	std::vector<float> Axes;
	std::vector<unsigned char> Hats;
};

// A desktop whose answers the test writes: one window's sizes, the primary monitor and the
// joysticks. Moves and resizes the window asks for land in the script.
class ScriptedDesktop final : public GLFWApi
{
public:
	int Platform = GLFW_PLATFORM_X11;
	glm::vec2 ContentScale{ 1.0f };
	glm::ivec2 WindowSize{ 1600, 900 };
	glm::ivec2 FramebufferSize{ 1600, 900 };
	glm::ivec2 WindowPos{ 0, 0 };
	glm::dvec2 Cursor{ 0.0 };
	std::optional<MonitorRect> WorkArea = MonitorRect{ 0, 0, 1920, 1080 };
	std::optional<MonitorRect> VideoMode = MonitorRect{ 0, 0, 1920, 1080 };
	std::map<int, ScriptedJoystick> Joysticks;

	ScriptedDesktop() { GLFWApi::Set(this); }
	~ScriptedDesktop() override { GLFWApi::Set(nullptr); }

	int GetPlatform() const override { return Platform; }
	glm::vec2 GetWindowContentScale(GLFWwindow*) const override { return ContentScale; }
	glm::ivec2 GetFramebufferSize(GLFWwindow*) const override { return FramebufferSize; }
	glm::ivec2 GetWindowSize(GLFWwindow*) const override { return WindowSize; }
	glm::ivec2 GetWindowPos(GLFWwindow*) const override { return WindowPos; }
	glm::dvec2 GetCursorPos(GLFWwindow*) const override { return Cursor; }
	void SetWindowPos(GLFWwindow*, int x, int y) override { WindowPos = { x, y }; }
	void SetWindowSize(GLFWwindow*, int width, int height) override { WindowSize = { width, height }; }
	std::optional<MonitorRect> GetPrimaryWorkArea() const override { return WorkArea; }
	std::optional<MonitorRect> GetPrimaryVideoMode() const override { return VideoMode; }

	bool JoystickPresent(int id) const override { return Joysticks.contains(id); }
	std::string GetJoystickName(int id) const override { return Joysticks.at(id).Name; }
	std::span<const unsigned char> GetJoystickButtons(int id) const override { return Joysticks.at(id).Buttons; }
	std::span<const float> GetJoystickAxes(int id) const override { return Joysticks.at(id).Axes; }
	std::span<const unsigned char> GetJoystickHats(int id) const override { return Joysticks.at(id).Hats; }
};

// Every event a window raised, as its type and text.
struct RecordedEvent
{
	EventType Type;
	std::string Text;
};

// A GLFW window on GLFW's null platform (no display needed) whose sizes come from a scripted
// desktop; no graphics device (renderer API None while it lives). Each test starts with fresh
// input state.
class NullPlatformWindow
{
public:
	explicit NullPlatformWindow(ScriptedDesktop& desktop, WindowSpecification specification = {})
		: m_PreviousAPI(RendererAPI::Current())
	{
		(void)desktop;
		Input::ResetState();
		RendererAPI::SetAPI(RendererAPIType::None);
		GLFWWindow::SetPlatformHint(GLFW_PLATFORM_NULL);
		Window = Ref<GLFWWindow>::Create(specification, nullptr);
		Window->Init();
	}
	~NullPlatformWindow()
	{
		Window = nullptr;
		GLFWWindow::SetPlatformHint(GLFW_ANY_PLATFORM);
		RendererAPI::SetAPI(m_PreviousAPI);
	}
	NullPlatformWindow(const NullPlatformWindow&) = delete;
	NullPlatformWindow& operator=(const NullPlatformWindow&) = delete;

	// Records events from now on.
	void Record()
	{
		Window->SetEventCallback([this](Event& event) { Events.push_back({ event.GetEventType(), event.ToString() }); });
	}

	Ref<GLFWWindow> Window;
	std::vector<RecordedEvent> Events;

private:
	RendererAPIType m_PreviousAPI;
};

} // namespace Vorna::TestSupport
