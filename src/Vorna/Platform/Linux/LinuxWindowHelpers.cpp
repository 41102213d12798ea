#include "Vorna/Platform/WindowHelpers.h"

#include "Vorna/Core/Log.h"

#include <GLFW/glfw3.h>
#include <stb_image.h>

#include <climits>
#include <memory>

namespace Vorna {

bool SetWindowIcon(void* glfwWindow, const uint8_t* data, uint64_t size)
{
	if (!glfwWindow || !data || size == 0)
		return false;
	if (size > uint64_t(INT_MAX))
	{
		VN_CORE_WARN_TAG("Window", "Window icon of {} bytes is too large", size);
		return false;
	}

	int width = 0;
	int height = 0;
	int channels = 0;
	std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(stbi_load_from_memory(data, int(size), &width, &height, &channels, 4), stbi_image_free);
	if (!pixels)
	{
		VN_CORE_WARN_TAG("Window", "Window icon could not be decoded: {}", stbi_failure_reason());
		return false;
	}
	const GLFWimage image{ width, height, pixels.get() };
	glfwSetWindowIcon(static_cast<GLFWwindow*>(glfwWindow), 1, &image);
	return true;
}

void ConfigureWindowForCustomTitleBar(void*, float)
{
}

bool IsWindowInLiveResize(void*)
{
	return false;
}

bool IsWindowFullscreen(void* glfwWindow)
{
	return glfwWindow && glfwGetWindowMonitor(static_cast<GLFWwindow*>(glfwWindow)) != nullptr;
}

} // namespace Vorna
