#include "Vorna/Platform/GLFW/GLFWWindow.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Events/MouseEvent.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/GLFW/GLFWAdditions.h"
#include "Vorna/Platform/GLFW/GLFWApi.h"
#include "Vorna/Platform/GLFW/GLFWWindowIcon.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Platform/Vulkan/SurfaceSwapChain.h"
#include "Vorna/Platform/Vulkan/VulkanDeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/Platform/WindowHelpers.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"
#include "Vorna/Renderer/RendererAPI.h"

#define GLFW_INCLUDE_VULKAN
#include <GLFW/glfw3.h>
#include <glm/common.hpp>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace Vorna {

// Keeps GLFW initialised while any window needs it.
class GLFWLifetime
{
public:
	GLFWLifetime();
	~GLFWLifetime() { glfwTerminate(); }
	GLFWLifetime(const GLFWLifetime&) = delete;
	GLFWLifetime& operator=(const GLFWLifetime&) = delete;
};

namespace {

std::unordered_set<GLFWWindow*> s_GLFWWindows;
std::weak_ptr<GLFWLifetime> s_GLFWLifetimeWeak;
std::array<GLFWcursor*, 13> s_StandardCursors{};
int s_PlatformHint = GLFW_ANY_PLATFORM;

// A validation message the engine knowingly triggers; the validation gate still counts it.
constexpr uint64_t IgnoredValidationLocation = 0xc81ad50e;

constexpr float TitleBarHeight = 40.0f;
constexpr int MinimumWidth = 480;
constexpr int MinimumHeight = 320;
constexpr int64_t LiveResizeIntervalMs = 16;

// A ratio whose divisor is not positive is 1: no NaN or infinity leaves the window.
float Ratio(float numerator, float divisor)
{
	return divisor > 0.0f ? numerator / divisor : 1.0f;
}

float PositiveOrOne(float divisor)
{
	return divisor > 0.0f ? divisor : 1.0f;
}

double Ratio(double numerator, double divisor)
{
	return divisor > 0.0 ? numerator / divisor : 1.0;
}

GLFWWindow* FromHandle(GLFWwindow* window)
{
	return static_cast<GLFWWindow*>(glfwGetWindowUserPointer(window));
}

void GLFWErrorCallback(int error, const char* description)
{
	VN_CORE_ERROR_TAG("GLFW", "GLFW Error ({0}): {1}", error, description);
}

void GLFWMonitorCallback(GLFWmonitor*, int)
{
	for (GLFWWindow* window : s_GLFWWindows)
	{
		if (window->GetNativeWindow())
			window->UpdateWindowSize();
	}
}

int StandardCursorShape(CursorShape shape)
{
	switch (shape)
	{
		case CursorShape::TextInput: return GLFW_IBEAM_CURSOR;
		case CursorShape::Crosshair: return GLFW_CROSSHAIR_CURSOR;
		case CursorShape::ResizeAll: return GLFW_RESIZE_ALL_CURSOR;
		case CursorShape::ResizeNS: return GLFW_RESIZE_NS_CURSOR;
		case CursorShape::ResizeEW: return GLFW_RESIZE_EW_CURSOR;
		case CursorShape::ResizeNESW: return GLFW_RESIZE_NESW_CURSOR;
		case CursorShape::ResizeNWSE: return GLFW_RESIZE_NWSE_CURSOR;
		case CursorShape::Hand: return GLFW_POINTING_HAND_CURSOR;
		case CursorShape::NotAllowed: return GLFW_NOT_ALLOWED_CURSOR;
		default: return GLFW_ARROW_CURSOR;
	}
}

std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	return file ? std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {}) : std::vector<unsigned char>();
}

int64_t SteadyMilliseconds()
{
	return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the main window's device is created with: its size and vsync, three images and three frames
// in flight in RGBA8, any adapter.
DeviceCreationParameters MakeDeviceParameters(const WindowSpecification& specification)
{
	DeviceCreationParameters parameters;
	parameters.backBufferWidth = uint32_t(specification.Width);
	parameters.backBufferHeight = uint32_t(specification.Height);
	parameters.refreshRate = 0;
	parameters.swapChainImageCount = 3;
	parameters.swapChainFormat = RHI::Format::RGBA8_UNORM;
	parameters.swapChainSampleCount = 1;
	parameters.maxFramesInFlight = 3;
	parameters.vsyncEnabled = specification.VSync;
	parameters.adapterIndex = -1;
	parameters.windowPositionX = -1;
	parameters.windowPositionY = -1;
	parameters.ignoredVulkanValidationMessageLocations = { IgnoredValidationLocation };
	return parameters;
}

} // namespace

GLFWLifetime::GLFWLifetime()
{
	glfwInitHint(GLFW_PLATFORM, ChooseGLFWPlatform(s_PlatformHint));
	glfwInit();
	glfwSetMonitorCallback(GLFWMonitorCallback);
}

GLFWWindow::GLFWWindow(const WindowSpecification& specification, DeviceManager* deviceManager)
	: m_DeviceManager(deviceManager), m_Specification(specification)
{
	s_GLFWWindows.insert(this);
}

GLFWWindow::~GLFWWindow()
{
	s_GLFWWindows.erase(this);
	// The swap chain owns the surface; both go before the device and the window.
	if (m_SwapChain)
	{
		m_SwapChain->Destroy(true, false);
		m_SwapChain.reset();
	}
	m_Surface = VK_NULL_HANDLE;
	m_OwnedDeviceManager.reset();
	if (m_Window)
	{
		glfwSetTitlebarHitTestCallback(m_Window, nullptr);
		glfwDestroyWindow(m_Window);
	}
	// The last window to let go of the lifetime terminates GLFW (with the cursors it owned).
	if (m_GLFWLifetime.use_count() == 1)
		s_StandardCursors.fill(nullptr);
}

void GLFWWindow::Init()
{
	glfwSetErrorCallback(GLFWErrorCallback);
	m_AdditionalScalingFactor = m_Specification.ScalingFactor;
	m_Title = m_Specification.Title;
	const DeviceCreationParameters parameters = MakeDeviceParameters(m_Specification);

	VN_CORE_INFO_TAG("GLFW", "Creating window {0} ({1}, {2})", m_Specification.Title, m_Specification.Width, m_Specification.Height);

	m_GLFWLifetime = s_GLFWLifetimeWeak.lock();
	if (!m_GLFWLifetime)
	{
		// Hats stay hats; they are not reported as extra buttons too.
		glfwInitHint(GLFW_JOYSTICK_HAT_BUTTONS, GLFW_FALSE);
		m_GLFWLifetime = std::make_shared<GLFWLifetime>();
		s_GLFWLifetimeWeak = m_GLFWLifetime;
	}

	glfwDefaultWindowHints();
	glfwWindowHint(GLFW_RED_BITS, 8);
	glfwWindowHint(GLFW_GREEN_BITS, 8);
	glfwWindowHint(GLFW_BLUE_BITS, 8);
	glfwWindowHint(GLFW_ALPHA_BITS, 8);
	glfwWindowHint(GLFW_DEPTH_BITS, 0);
	glfwWindowHint(GLFW_STENCIL_BITS, 0);
	glfwWindowHint(GLFW_SAMPLES, 1);
	glfwWindowHint(GLFW_REFRESH_RATE, 0);
	glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
	glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
	if (m_Specification.NoFocusOnCreate)
		glfwWindowHint(GLFW_FOCUSED, GLFW_FALSE);
	if (m_Specification.NoFocusOnShow)
		glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_FALSE);
	const bool secondary = m_Specification.NoFocusOnCreate || m_Specification.NoFocusOnShow;
	// X11 has no transparent native title bar: the editor's own title bar needs an undecorated
	// window, and secondary borderless windows are undecorated too.
	if (!m_Specification.Decorated)
		glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
	glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);

	GLFWmonitor* monitor = m_Specification.Fullscreen ? glfwGetPrimaryMonitor() : nullptr;
	m_Window = glfwCreateWindow(int(m_Specification.Width), int(m_Specification.Height), m_Title.c_str(), monitor, nullptr);
	VN_CORE_VERIFY(m_Window, "Failed to create window");

	glfwSetWindowUserPointer(m_Window, this);

	if (!m_Specification.Decorated && !secondary)
	{
		ConfigureWindowForCustomTitleBar(m_Window, TitleBarHeight);
		glfwSetWindowSizeLimits(m_Window, MinimumWidth, MinimumHeight, GLFW_DONT_CARE, GLFW_DONT_CARE);
	}

	if (m_Specification.Fullscreen)
		glfwSetWindowMonitor(m_Window, glfwGetPrimaryMonitor(), 0, 0, int(m_Specification.Width), int(m_Specification.Height), 0);

	// Wayland has no window icons; asking would only log GLFW's refusal.
	if (!IsWayland())
	{
		const std::vector<unsigned char> icon = m_Specification.IconPath.empty() ? std::vector<unsigned char>() : ReadFileBytes(m_Specification.IconPath);
		if (icon.empty() || !SetWindowIcon(m_Window, icon.data(), icon.size()))
			SetWindowIcon(m_Window, g_WindowIconPNG, g_WindowIconPNGSize);
	}

	if (!CreateDeviceAndSurface(parameters))
		return;
	UpdateWindowSize();
	CreateSwapChain();

	if (glfwRawMouseMotionSupported())
		glfwSetInputMode(m_Window, GLFW_RAW_MOUSE_MOTION, GLFW_TRUE);
	else
		VN_CORE_WARN_TAG("Platform", "Raw mouse motion not supported.");

	glfwSetWindowSizeCallback(m_Window, [](GLFWwindow* w, int, int) { FromHandle(w)->OnWindowSize(); });
	glfwSetFramebufferSizeCallback(m_Window, [](GLFWwindow* w, int, int) { FromHandle(w)->OnFramebufferSize(); });
	glfwSetWindowPosCallback(m_Window, [](GLFWwindow* w, int x, int y) { FromHandle(w)->OnWindowPos(x, y); });
	glfwSetWindowContentScaleCallback(m_Window, [](GLFWwindow* w, float, float) { FromHandle(w)->OnContentScale(); });
	glfwSetWindowCloseCallback(m_Window, [](GLFWwindow* w) { FromHandle(w)->OnClose(); });
	glfwSetKeyCallback(m_Window, [](GLFWwindow* w, int key, int scancode, int action, int mods) { FromHandle(w)->OnKey(key, scancode, action, mods); });
	glfwSetCharCallback(m_Window, [](GLFWwindow* w, unsigned int codePoint) { FromHandle(w)->OnChar(codePoint); });
	glfwSetMouseButtonCallback(m_Window, [](GLFWwindow* w, int button, int action, int mods) { FromHandle(w)->OnMouseButton(button, action, mods); });
	glfwSetScrollCallback(m_Window, [](GLFWwindow* w, double x, double y) { FromHandle(w)->OnScroll(x, y); });
	glfwSetCursorPosCallback(m_Window, [](GLFWwindow* w, double x, double y) { FromHandle(w)->OnCursorPos(x, y); });
	glfwSetTitlebarHitTestCallback(m_Window, [](GLFWwindow* w, int x, int y, int* hit) { FromHandle(w)->OnTitlebarHitTest(x, y, hit); });
	glfwSetWindowIconifyCallback(m_Window, [](GLFWwindow* w, int iconified) { FromHandle(w)->OnIconify(iconified); });
	glfwSetCursorEnterCallback(m_Window, [](GLFWwindow* w, int entered) { FromHandle(w)->OnCursorEnter(entered); });
}

bool GLFWWindow::CreateDeviceAndSurface(const DeviceCreationParameters& parameters)
{
	// Without a renderer API (tests, tools) the window stays a bare GLFW window.
	if (RendererAPI::Current() != RendererAPIType::Vulkan)
		return true;
	if (m_DeviceManager)
	{
		// A secondary window on the main window's device: only a surface of its own, and only one
		// the device's present queue can present to; otherwise the window gets no swap chain.
		if (CreateWindowSurface() && !DeviceCanPresentToSurface())
		{
			VN_CORE_ERROR("The graphics device cannot present to the surface of window {}", m_Title);
			VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroySurfaceKHR(static_cast<VulkanDeviceManager*>(m_DeviceManager)->m_Instance, m_Surface, nullptr);
			m_Surface = VK_NULL_HANDLE;
		}
		return true;
	}

	m_OwnedDeviceManager.reset(DeviceManager::Create(RHI::GraphicsAPI::VULKAN, m_Window));
	m_DeviceManager = m_OwnedDeviceManager.get();
	if (m_DeviceManager)
		m_DeviceManager->SetOwnerWindow(this);
	if (!m_DeviceManager || !m_DeviceManager->CreateDevice(parameters, m_Title.c_str()))
	{
		VN_CORE_ERROR("Cannot initialize a {} graphics device.", "VULKAN");
		return false;
	}
	VN_CORE_INFO("Successfully created {} device!", "VULKAN");
	if (CreateWindowSurface())
		m_DeviceManager->InitSurfaceCapabilities(reinterpret_cast<uint64_t>(m_Surface));
	return true;
}

bool GLFWWindow::CreateWindowSurface()
{
	auto* vulkan = dynamic_cast<VulkanDeviceManager*>(m_DeviceManager);
	if (!vulkan || !vulkan->m_Instance)
		return false;
	const VkResult result = glfwCreateWindowSurface(vulkan->m_Instance, m_Window, nullptr, &m_Surface);
	if (result != VK_SUCCESS)
	{
		m_Surface = VK_NULL_HANDLE;
		VN_CORE_ERROR("Failed to create a GLFW window surface, error code = {}", RHI::vulkan::resultToString(result));
		return false;
	}
	return true;
}

bool GLFWWindow::DeviceCanPresentToSurface() const
{
	auto* vulkan = dynamic_cast<VulkanDeviceManager*>(m_DeviceManager);
	if (!vulkan || !m_Surface || !vulkan->m_PhysicalDevice || vulkan->m_PresentQueueFamily < 0)
		return false;
	VkBool32 supported = VK_FALSE;
	const VkResult result = VULKAN_HPP_DEFAULT_DISPATCHER.vkGetPhysicalDeviceSurfaceSupportKHR(vulkan->m_PhysicalDevice, uint32_t(vulkan->m_PresentQueueFamily), m_Surface, &supported);
	return result == VK_SUCCESS && supported == VK_TRUE;
}

void GLFWWindow::CreateSwapChain()
{
	// No surface, no swap chain: a chain over a null surface would fail in the driver, not here.
	auto* vulkan = dynamic_cast<VulkanDeviceManager*>(m_DeviceManager);
	if (!vulkan || !m_Surface)
		return;
	auto swapChain = std::make_unique<SurfaceSwapChain>(*vulkan, m_Surface);
	swapChain->Create(m_FramebufferPixelSize.x, m_FramebufferPixelSize.y, VK_NULL_HANDLE, true);
	m_SwapChain = std::move(swapChain);
}

void GLFWWindow::ProcessEvents()
{
	Input::TransitionPressedKeys();
	Input::TransitionPressedButtons();
	glfwPollEvents();
	if (m_MonitorChangePending)
	{
		m_MonitorChangePending = false;
		if (m_MonitorChangeCallback)
			m_MonitorChangeCallback();
	}
	Input::Update();
}

VulkanSwapChain* GLFWWindow::GetSwapChain() const
{
	return m_SwapChain.get();
}

void GLFWWindow::Present()
{
	if (m_SwapChain)
		m_SwapChain->Present();
}

void GLFWWindow::Show()
{
	glfwShowWindow(m_Window);
	UpdateWindowSize();
	if (m_SwapChain)
		m_SwapChain->OnResize(m_FramebufferPixelSize.x, m_FramebufferPixelSize.y);
}

void GLFWWindow::Hide()
{
	glfwHideWindow(m_Window);
}

bool GLFWWindow::IsVisible() const
{
	return glfwGetWindowAttrib(m_Window, GLFW_VISIBLE) != 0;
}

glm::vec2 GLFWWindow::GetOsPos() const
{
	return glm::vec2(GLFWApi::Get().GetWindowPos(m_Window));
}

void GLFWWindow::SetVSync(bool enabled)
{
	if (enabled == m_Specification.VSync)
		return;
	m_Specification.VSync = enabled;
	if (!m_DeviceManager)
		return;
	m_DeviceManager->SetVsyncEnabled(enabled);
	if (m_SwapChain)
		m_SwapChain->RequestRecreate();
}

void GLFWWindow::SetResizable(bool resizable)
{
	glfwSetWindowAttrib(m_Window, GLFW_RESIZABLE, resizable ? GLFW_TRUE : GLFW_FALSE);
}

void GLFWWindow::SetAdditionalScalingFactor(float factor)
{
	if (IsWayland())
	{
		const glm::vec2 position = GetLiveLogicalWindowPos();
		m_AdditionalScalingFactor = factor;
		UpdateWindowSize();
		SetLogicalWindowPos(position);
		return;
	}
	m_AdditionalScalingFactor = factor;
	UpdateWindowSize();
}

void GLFWWindow::SetCursorShape(CursorShape shape)
{
	if (shape == CursorShape::Hidden)
	{
		glfwSetInputMode(m_Window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
		return;
	}
	const size_t index = size_t(shape) < s_StandardCursors.size() ? size_t(shape) : 0;
	if (!s_StandardCursors[index])
		s_StandardCursors[index] = glfwCreateStandardCursor(StandardCursorShape(CursorShape(index)));
	glfwSetCursor(m_Window, s_StandardCursors[index]);
	glfwSetInputMode(m_Window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}

void GLFWWindow::SetCursorMode(CursorMode mode)
{
	glfwSetInputMode(m_Window, GLFW_CURSOR, GLFW_CURSOR_NORMAL + int(mode));
}

CursorMode GLFWWindow::GetCursorMode() const
{
	return CursorMode(glfwGetInputMode(m_Window, GLFW_CURSOR) - GLFW_CURSOR_NORMAL);
}

glm::vec2 GLFWWindow::GetLogicalCursorPos() const
{
	const glm::dvec2 cursor = GLFWApi::Get().GetCursorPos(m_Window);
	const double ratio = Ratio(double(m_ConversionSize.x), double(m_OsSize.x));
	return glm::vec2(cursor * ratio);
}

void GLFWWindow::Maximize()
{
	GLFWApi& api = GLFWApi::Get();
	const std::optional<MonitorRect> area = api.GetPrimaryWorkArea();
	if (!area)
		return;
	const glm::ivec2 position = api.GetWindowPos(m_Window);
	const glm::ivec2 size = api.GetWindowSize(m_Window);
	if (position.x == area->X && position.y == area->Y && size.x == area->Width && size.y == area->Height)
	{
		const int width = 3 * size.x / 4;
		const int height = 3 * size.y / 4;
		api.SetWindowPos(m_Window, position.x + (size.x - width) / 2, position.y + (size.y - height) / 2);
		api.SetWindowSize(m_Window, width, height);
		return;
	}
	api.SetWindowPos(m_Window, area->X, area->Y);
	api.SetWindowSize(m_Window, area->Width, area->Height);
}

void GLFWWindow::Restore()
{
	glfwRestoreWindow(m_Window);
}

void GLFWWindow::Minimize()
{
	glfwIconifyWindow(m_Window);
}

bool GLFWWindow::IsMaximized() const
{
	return glfwGetWindowAttrib(m_Window, GLFW_MAXIMIZED) != 0;
}

bool GLFWWindow::IsMinimized() const
{
	return glfwGetWindowAttrib(m_Window, GLFW_ICONIFIED) != 0;
}

bool GLFWWindow::IsFocused() const
{
	return glfwGetWindowAttrib(m_Window, GLFW_FOCUSED) != 0;
}

void GLFWWindow::Focus()
{
	glfwFocusWindow(m_Window);
}

void GLFWWindow::RequestAttention()
{
	glfwRequestWindowAttention(m_Window);
}

void GLFWWindow::CenterWindow()
{
	// The work area, position included: a monitor to the right of the primary one, or a panel at
	// the top, must not push the window off centre.
	GLFWApi& api = GLFWApi::Get();
	const std::optional<MonitorRect> area = api.GetPrimaryWorkArea();
	if (!area || area->Width < 1 || area->Height < 1)
		return;
	api.SetWindowPos(m_Window, int(float(area->X) + float(area->Width / 2) - m_OsSize.x * 0.5f),
		int(float(area->Y) + float(area->Height / 2) - m_OsSize.y * 0.5f));
}

void GLFWWindow::SetTitle(const std::string& title)
{
	m_Title = title;
	glfwSetWindowTitle(m_Window, m_Title.c_str());
}

void GLFWWindow::RaiseEvent(Event& event)
{
	if (m_EventCallback)
		m_EventCallback(event);
}

void GLFWWindow::UpdateWindowSize()
{
	VN_CORE_VERIFY(m_Window);
	GLFWApi& api = GLFWApi::Get();
	const glm::vec2 scale = api.GetWindowContentScale(m_Window);
	const glm::uvec2 framebuffer = glm::uvec2(glm::max(api.GetFramebufferSize(m_Window), glm::ivec2(0)));
	const glm::vec2 osSize = glm::vec2(api.GetWindowSize(m_Window));

	glm::vec2 points = osSize;
	if (MonitorPosUsesPhysicalPixels())
		points = { osSize.x / PositiveOrOne(scale.x), osSize.y / PositiveOrOne(scale.y) };
	const glm::vec2 logical = points / PositiveOrOne(m_AdditionalScalingFactor);
	const float oldPixelScale = Ratio(float(m_FramebufferPixelSize.x), m_LogicalSize.x);
	const float pixelScale = Ratio(float(framebuffer.x), logical.x);
	const bool pixelScaleChanged = oldPixelScale != pixelScale;

	if (m_EventCallback)
	{
		if (pixelScaleChanged)
		{
			VN_CORE_INFO_TAG("GLFW", "Pixel scale changed: PixelScale={}", pixelScale);
			WindowPixelScaleChangedEvent event(pixelScale);
			RaiseEvent(event);
		}
		if (m_LogicalSize != logical)
		{
			WindowResizeEvent event(logical.x, logical.y);
			RaiseEvent(event);
		}
		if (m_FramebufferPixelSize != framebuffer)
		{
			FramebufferResizeEvent event(framebuffer.x, framebuffer.y);
			RaiseEvent(event);
		}
	}

	const glm::vec2 oldOsSize = m_OsSize;
	m_OsSize = osSize;
	m_LogicalSize = logical;
	m_FramebufferPixelSize = framebuffer;
	m_PixelScale = pixelScale;

	const bool buttonDown = Input::AnyMouseButtonDown();
	const bool osUnchanged = buttonDown && m_OsSize == oldOsSize;
	const bool useParent = buttonDown && !m_MouseCaptured && m_ParentWindow;
	if (!osUnchanged)
	{
		if (useParent)
		{
			const glm::vec2 parentLogical = m_ParentWindow->GetLogicalSize();
			const glm::vec2 parentOs = m_ParentWindow->GetOsSize();
			m_ConversionSize = { m_OsSize.x * Ratio(parentLogical.x, parentOs.x), m_OsSize.y * Ratio(parentLogical.y, parentOs.y) };
		}
		else
			m_ConversionSize = m_LogicalSize;
	}

	if (m_EventCallback && pixelScaleChanged && !osUnchanged && !useParent)
	{
		const glm::vec2 position = GetLiveLogicalWindowPos();
		WindowMovedEvent event(position.x, position.y);
		RaiseEvent(event);
	}
	if (m_MonitorChangeCallback)
		m_MonitorChangePending = true;
}

glm::vec2 GLFWWindow::GetLiveLogicalWindowPos() const
{
	const glm::vec2 position = GetOsPos();
	return { position.x * Ratio(m_LogicalSize.x, m_OsSize.x), position.y * Ratio(m_LogicalSize.y, m_OsSize.y) };
}

glm::vec2 GLFWWindow::GetLogicalWindowPos() const
{
	const glm::vec2 position = GetOsPos();
	return { position.x * Ratio(m_ConversionSize.x, m_OsSize.x), position.y * Ratio(m_ConversionSize.y, m_OsSize.y) };
}

glm::vec2 GLFWWindow::LogicalToOsSize(glm::vec2 size) const
{
	return { size.x * Ratio(m_OsSize.x, m_ConversionSize.x), size.y * Ratio(m_OsSize.y, m_ConversionSize.y) };
}

void GLFWWindow::SetLogicalWindowPos(glm::vec2 position)
{
	const glm::ivec2 target = glm::ivec2(LogicalToOsSize(position));
	if (GLFWApi::Get().GetWindowPos(m_Window) != target)
		GLFWApi::Get().SetWindowPos(m_Window, target.x, target.y);
}

void GLFWWindow::SetLogicalWindowSize(glm::vec2 size)
{
	const glm::ivec2 target = glm::ivec2(LogicalToOsSize(size));
	GLFWApi::Get().SetWindowSize(m_Window, target.x, target.y);
}

void GLFWWindow::SetWindowPos(glm::vec2 position)
{
	GLFWApi::Get().SetWindowPos(m_Window, int(position.x), int(position.y));
}

void GLFWWindow::SetWindowSize(glm::vec2 size)
{
	GLFWApi::Get().SetWindowSize(m_Window, int(size.x), int(size.y));
}

void GLFWWindow::SetPopupParent(GLFWwindow* parent)
{
	glfwSetPopupParent(m_Window, parent);
}

void GLFWWindow::DragWindow()
{
	glfwDragWindow(m_Window);
}

void GLFWWindow::TryPumpLiveResize()
{
	if (!m_LiveResizeCallback || m_FramebufferPixelSize.x == 0 || m_FramebufferPixelSize.y == 0)
		return;
	const int64_t now = SteadyMilliseconds();
	if (m_LastLiveResizePumpMs != 0 && now - m_LastLiveResizePumpMs < LiveResizeIntervalMs)
		return;
	m_LastLiveResizePumpMs = now;
	m_LiveResizeCallback();
}

bool GLFWWindow::IsFullscreen() const
{
	return IsWindowFullscreen(m_Window);
}

std::vector<MonitorInfo> GLFWWindow::GetMonitorInfos()
{
	std::vector<MonitorInfo> infos;
	int count = 0;
	GLFWmonitor** monitors = glfwGetMonitors(&count);
	for (int i = 0; i < count; ++i)
	{
		const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
		if (!mode)
			continue;
		MonitorInfo info;
		float scaleX = 0.0f, scaleY = 0.0f;
		glfwGetMonitorContentScale(monitors[i], &scaleX, &scaleY);
		int x = 0, y = 0, workX = 0, workY = 0, workWidth = 0, workHeight = 0;
		glfwGetMonitorPos(monitors[i], &x, &y);
		glfwGetMonitorWorkarea(monitors[i], &workX, &workY, &workWidth, &workHeight);
		info.MainPos = { float(x), float(y) };
		info.MainSize = { float(mode->width), float(mode->height) };
		const bool emptyWorkArea = workWidth < 1 || workHeight < 1;
		info.WorkPos = emptyWorkArea ? info.MainPos : glm::vec2(float(workX), float(workY));
		info.WorkSize = emptyWorkArea ? info.MainSize : glm::vec2(float(workWidth), float(workHeight));
		info.DpiScale = scaleX;
		info.PlatformHandle = monitors[i];
		infos.push_back(info);
	}
	return infos;
}

bool GLFWWindow::MonitorPosUsesPhysicalPixels()
{
	const int platform = GLFWApi::Get().GetPlatform();
	return platform == GLFW_PLATFORM_WIN32 || platform == GLFW_PLATFORM_X11;
}

bool GLFWWindow::IsWayland()
{
	return GLFWApi::Get().GetPlatform() == GLFW_PLATFORM_WAYLAND;
}

bool GLFWWindow::IsX11()
{
	return GLFWApi::Get().GetPlatform() == GLFW_PLATFORM_X11;
}

// --- Callbacks ---

void GLFWWindow::OnWindowSize()
{
	UpdateWindowSize();
}

void GLFWWindow::OnFramebufferSize()
{
	UpdateWindowSize();
	if (IsWindowInLiveResize(m_Window))
		TryPumpLiveResize();
}

void GLFWWindow::OnWindowPos(int x, int y)
{
	WindowMovedEvent event(float(x) * Ratio(m_LogicalSize.x, m_OsSize.x), float(y) * Ratio(m_LogicalSize.y, m_OsSize.y));
	RaiseEvent(event);
}

void GLFWWindow::OnContentScale()
{
	UpdateWindowSize();
}

void GLFWWindow::OnClose()
{
	WindowCloseEvent event;
	RaiseEvent(event);
}

void GLFWWindow::OnKey(int key, int, int action, int mods)
{
	Input::UpdateKeyMods(mods >= 1 && mods <= 63 ? std::optional<KeyMods>(KeyMods(mods)) : std::nullopt);
	const KeyCode code = KeyCode(uint16_t(key));
	switch (action)
	{
		case GLFW_PRESS:
		{
			Input::UpdateKeyState(code, KeyState::Pressed);
			KeyPressedEvent event(code, 0);
			RaiseEvent(event);
			break;
		}
		case GLFW_REPEAT:
		{
			Input::UpdateKeyState(code, KeyState::Held);
			KeyPressedEvent event(code, 1);
			RaiseEvent(event);
			break;
		}
		case GLFW_RELEASE:
		{
			Input::UpdateKeyState(code, KeyState::Released);
			KeyReleasedEvent event(code);
			RaiseEvent(event);
			break;
		}
		default: break;
	}
}

void GLFWWindow::OnChar(unsigned int codePoint)
{
	KeyTypedEvent event(codePoint);
	RaiseEvent(event);
}

void GLFWWindow::OnMouseButton(int button, int action, int)
{
	const MouseButton code = MouseButton(uint16_t(button));
	if (action == GLFW_PRESS)
	{
		if (!Input::AnyMouseButtonDown())
		{
			m_MouseCaptured = true;
			m_ConversionSize = m_LogicalSize;
		}
		Input::UpdateButtonState(code, KeyState::Pressed);
		MouseButtonPressedEvent event(code);
		RaiseEvent(event);
	}
	else if (action == GLFW_RELEASE)
	{
		Input::UpdateButtonState(code, KeyState::Released);
		if (!Input::AnyMouseButtonDown())
			m_MouseCaptured = false;
		MouseButtonReleasedEvent event(code);
		RaiseEvent(event);
	}
}

void GLFWWindow::OnScroll(double xOffset, double yOffset)
{
	Input::SetMouseScroll(float(xOffset), float(yOffset));
	MouseScrolledEvent event{ float(xOffset), float(yOffset) };
	RaiseEvent(event);
}

void GLFWWindow::OnCursorPos(double x, double y)
{
	if (!Input::AnyMouseButtonDown() && m_ConversionSize != m_LogicalSize)
	{
		// The drag is over: convert with this window's own sizes again.
		m_ConversionSize = m_LogicalSize;
		m_ParentWindow = nullptr;
		const glm::vec2 position = GetLiveLogicalWindowPos();
		WindowMovedEvent event(position.x, position.y);
		RaiseEvent(event);
	}
	const double ratio = Ratio(double(m_ConversionSize.x), double(m_OsSize.x));
	MouseMovedEvent event{ float(x * ratio), float(y * ratio) };
	RaiseEvent(event);
}

void GLFWWindow::OnTitlebarHitTest(int x, int y, int* hit)
{
	const float ratio = Ratio(m_LogicalSize.x, m_OsSize.x);
	WindowTitleBarHitTestEvent event(float(x) * ratio, float(y) * ratio, *hit);
	RaiseEvent(event);
}

void GLFWWindow::OnIconify(int iconified)
{
	WindowMinimizeEvent event(iconified != 0);
	RaiseEvent(event);
}

void GLFWWindow::OnCursorEnter(int entered)
{
	if (m_CursorEnterCallback)
		m_CursorEnterCallback(entered != 0);
}

void GLFWWindow::SetPlatformHint(int platform)
{
	s_PlatformHint = platform;
}

int ChooseGLFWPlatform(int hint)
{
	if (hint != GLFW_ANY_PLATFORM)
		return hint;
	// With only an X display named, probing Wayland first can only fail, and libwayland says so on
	// stderr before any window exists. A Wayland session keeps GLFW's own choice.
	const bool x11Only = !Platform::GetEnvironmentVariable("DISPLAY").empty() && Platform::GetEnvironmentVariable("WAYLAND_DISPLAY").empty();
	return x11Only ? GLFW_PLATFORM_X11 : GLFW_ANY_PLATFORM;
}

void RegisterGLFWWindowSystem()
{
	Window::SetWindowSystemFactory([](const WindowSpecification& specification) -> Ref<Window> {
		return Ref<GLFWWindow>::Create(specification, nullptr);
	});
}

} // namespace Vorna
