#include "Vorna/Platform/GLFW/GLFWApi.h"

#include <GLFW/glfw3.h>

namespace Vorna {

namespace {

class RealGLFWApi final : public GLFWApi
{
public:
	int GetPlatform() const override
	{
		return glfwGetPlatform();
	}

	glm::vec2 GetWindowContentScale(GLFWwindow* window) const override
	{
		glm::vec2 scale{ 1.0f };
		glfwGetWindowContentScale(window, &scale.x, &scale.y);
		return scale;
	}

	glm::ivec2 GetFramebufferSize(GLFWwindow* window) const override
	{
		glm::ivec2 size{ 0 };
		glfwGetFramebufferSize(window, &size.x, &size.y);
		return size;
	}

	glm::ivec2 GetWindowSize(GLFWwindow* window) const override
	{
		glm::ivec2 size{ 0 };
		glfwGetWindowSize(window, &size.x, &size.y);
		return size;
	}

	glm::ivec2 GetWindowPos(GLFWwindow* window) const override
	{
		glm::ivec2 position{ 0 };
		glfwGetWindowPos(window, &position.x, &position.y);
		return position;
	}

	glm::dvec2 GetCursorPos(GLFWwindow* window) const override
	{
		glm::dvec2 position{ 0.0 };
		glfwGetCursorPos(window, &position.x, &position.y);
		return position;
	}

	void SetWindowPos(GLFWwindow* window, int x, int y) override { glfwSetWindowPos(window, x, y); }
	void SetWindowSize(GLFWwindow* window, int width, int height) override { glfwSetWindowSize(window, width, height); }

	std::optional<MonitorRect> GetPrimaryWorkArea() const override
	{
		GLFWmonitor* monitor = glfwGetPrimaryMonitor();
		if (!monitor)
			return std::nullopt;
		MonitorRect area;
		glfwGetMonitorWorkarea(monitor, &area.X, &area.Y, &area.Width, &area.Height);
		return area;
	}

	std::optional<MonitorRect> GetPrimaryVideoMode() const override
	{
		GLFWmonitor* monitor = glfwGetPrimaryMonitor();
		const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
		if (!mode)
			return std::nullopt;
		return MonitorRect{ 0, 0, mode->width, mode->height };
	}

	bool JoystickPresent(int id) const override { return glfwJoystickPresent(id) == GLFW_TRUE; }

	std::string GetJoystickName(int id) const override
	{
		const char* name = glfwGetJoystickName(id);
		return name ? name : "";
	}

	std::span<const unsigned char> GetJoystickButtons(int id) const override
	{
		int count = 0;
		const unsigned char* buttons = glfwGetJoystickButtons(id, &count);
		return buttons ? std::span(buttons, size_t(count)) : std::span<const unsigned char>();
	}

	std::span<const float> GetJoystickAxes(int id) const override
	{
		int count = 0;
		const float* axes = glfwGetJoystickAxes(id, &count);
		return axes ? std::span(axes, size_t(count)) : std::span<const float>();
	}

	std::span<const unsigned char> GetJoystickHats(int id) const override
	{
		int count = 0;
		const unsigned char* hats = glfwGetJoystickHats(id, &count);
		return hats ? std::span(hats, size_t(count)) : std::span<const unsigned char>();
	}

};

RealGLFWApi s_RealApi;
GLFWApi* s_Api = &s_RealApi;

} // namespace

GLFWApi& GLFWApi::Get()
{
	return *s_Api;
}

void GLFWApi::Set(GLFWApi* api)
{
	s_Api = api ? api : &s_RealApi;
}

} // namespace Vorna
