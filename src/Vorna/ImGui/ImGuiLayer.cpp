#include "Vorna/ImGui/ImGuiLayer.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/ImGuiConfiguration.h"
#include "Vorna/ImGui/ImGuiExUndo.h"
#include "Vorna/ImGui/ImGuiFonts.h"
#include "Vorna/ImGui/ImGuiFrameSteps.h"
#include "Vorna/ImGui/ImGuiGLFWPlatformWindow.h"
#include "Vorna/ImGui/ImGuiInputForwarding.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/ImGui/ImGuiSettingsFile.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Renderer/RenderThread.h"
#include "Vorna/Utilities/FileSystem.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_internal.h>
#if __has_include(<implot.h>)
#include <implot.h>
#define VORNA_HAS_IMPLOT 1
#endif

#include <vector>

// ImGui's GLFW back end translates GLFW key codes but its header does not declare the function.
ImGuiKey ImGui_ImplGlfw_KeyToImGuiKey(int keycode, int scancode);

namespace Vorna {

namespace {

constexpr const char* LogTag = "ImGui";

GLFWWindow* MainGLFWWindow()
{
	Application* application = Application::TryGet();
	return application ? dynamic_cast<GLFWWindow*>(application->GetWindow().Raw()) : nullptr;
}

bool ImGuiRunsOnMainThread()
{
	return Application::Get().GetSpecification().CoreThreadingPolicy != ThreadingPolicy::MultiThreaded;
}

bool ViewportsEnabled()
{
	return (ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_ViewportsEnable) != 0;
}

// The engine windows of the extra viewports that have one.
std::vector<Window*> ExtraViewportWindows()
{
	std::vector<Window*> windows;
	const ImGuiPlatformIO& platform = ImGui::GetPlatformIO();
	for (int i = 1; i < platform.Viewports.Size; ++i)
	{
		const ImGuiViewportWindowData* data = GetViewportWindowData(platform.Viewports[i]);
		if (data && data->Window && data->Window->GetEngineWindow())
			windows.push_back(data->Window->GetEngineWindow());
	}
	return windows;
}

void ShowImGuiCursorOnWindows()
{
	std::vector<Window*> windows = ExtraViewportWindows();
	windows.insert(windows.begin(), Application::Get().GetWindow().Raw());
	ApplyImGuiCursor(windows);
}

// The back end's own alpha callback reads platform data that the engine's windows do not carry.
void SetViewportWindowAlpha(ImGuiViewport* viewport, float alpha)
{
	if (!viewport->PlatformHandle)
		return;
	VerifyGLFWCallThread("SetWindowAlpha");
	glfwSetWindowOpacity(static_cast<GLFWwindow*>(viewport->PlatformHandle), alpha);
}

// Fonts come from the engine root; a program without one (tests of the frame loop) keeps ImGui's
// built-in font rather than stopping.
void LoadEditorFonts()
{
	ImGuiEx::Fonts::Clear();
	const std::filesystem::path engineRoot = FileSystem::TryGetEngineRoot();
	if (engineRoot.empty())
	{
		VN_CORE_WARN_TAG(LogTag, "No engine root: ImGui keeps its built-in font");
		return;
	}
	LoadVornaFontsFrom(engineRoot / "Resources" / "Fonts");
}

void PrepareSettingsFile()
{
	const std::filesystem::path settings = PrepareImGuiSettingsFile(FileSystem::GetPersistentStoragePath(), FileSystem::TryGetEngineRoot());
	ImGui::GetIO().IniFilename = KeepImGuiSettingsPath(settings);
}

} // namespace

ImGuiLayer::ImGuiLayer() : Layer("Layer")
{
}

ImGuiLayer::~ImGuiLayer()
{
	if (m_ImGuiRenderer)
		m_ImGuiRenderer->Shutdown();
}

void ImGuiLayer::OnAttach()
{
	IMGUI_CHECKVERSION();
	ImGui::CreateContext();
#ifdef VORNA_HAS_IMPLOT
	ImPlot::CreateContext();
#endif
	GLFWWindow* mainWindow = MainGLFWWindow();

	PrepareSettingsFile();
	ConfigureImGuiForEditor(ImGuiRunsOnMainThread());
	ImGuiIO& io = ImGui::GetIO();
	// Without a desktop window (the offscreen target) there is nothing to put platform windows beside.
	if (!mainWindow)
		io.ConfigFlags &= ~ImGuiConfigFlags_ViewportsEnable;

	if (mainWindow)
	{
		// The back end claims GLFW's one monitor callback for itself; the window's own stays.
		const GLFWmonitorfun windowMonitorCallback = glfwSetMonitorCallback(nullptr);
		ImGui_ImplGlfw_InitForVulkan(mainWindow->GetNativeWindow(), false);
		glfwSetMonitorCallback(windowMonitorCallback);
		m_BackendInitialised = true;
		io.BackendFlags &= ~ImGuiBackendFlags_HasMouseHoveredViewport;
		ImGui::GetPlatformIO().Platform_SetWindowAlpha = &SetViewportWindowAlpha;
		SetImGuiKeyTranslator([](int keyCode, int scanCode) { return int(ImGui_ImplGlfw_KeyToImGuiKey(keyCode, scanCode)); });
		RefreshImGuiMonitors();
		mainWindow->SetMonitorChangeCallback([] { RefreshImGuiMonitors(); });
	}

	LoadEditorFonts();
	ApplyEditorStyle(ViewportsEnabled());
	if (io.IniFilename)
		ImGui::LoadIniSettingsFromDisk(io.IniFilename);

	m_ImGuiRenderer = std::make_unique<ImGuiRenderer>();
	if (!m_ImGuiRenderer->Init())
	{
		VN_CORE_ERROR_TAG(LogTag, "The ImGui layer runs without a renderer: nothing is drawn");
		m_ImGuiRenderer.reset();
		// With no renderer to take ImGui's texture requests, the atlas must be built before the first frame.
		io.Fonts->Build();
	}

	if (mainWindow)
	{
		SetImGuiMainPlatformWindow(Ref<ImGuiGLFWPlatformWindow>::Create(Ref<GLFWWindow>(mainWindow)));
		SetImGuiViewportWindowFactory(MakeGLFWViewportWindowFactory(Ref<GLFWWindow>(mainWindow)));
		InstallImGuiPlatformCallbacks();
		mainWindow->m_CursorEnterCallback = [](bool entered) {
			if (!entered)
				ForwardCursorLeftToImGui();
		};
	}
}

void ImGuiLayer::OnDetach()
{
	if (ImGui::GetCurrentContext() && ViewportsEnabled())
		ImGui::DestroyPlatformWindows();
	if (m_ImGuiRenderer)
	{
		m_ImGuiRenderer->Shutdown();
		m_ImGuiRenderer.reset();
	}
	ImGuiRenderer::StaticShutdown();

	if (GLFWWindow* mainWindow = MainGLFWWindow())
	{
		mainWindow->m_CursorEnterCallback = nullptr;
		mainWindow->SetMonitorChangeCallback(nullptr);
	}
	SetImGuiMainPlatformWindow(nullptr);
	SetImGuiViewportWindowFactory(nullptr);
	SetImGuiKeyTranslator(nullptr);
	if (m_BackendInitialised)
	{
		ImGui_ImplGlfw_Shutdown();
		m_BackendInitialised = false;
	}
#ifdef VORNA_HAS_IMPLOT
	ImPlot::DestroyContext();
#endif
	ImGui::DestroyContext();
}

void ImGuiLayer::OnEvent(Event& event)
{
	if (!ImGui::GetCurrentContext())
		return;
	if (GLFWWindow* mainWindow = MainGLFWWindow())
		ForwardInputToImGui(event, *mainWindow);
	else
		ForwardInputToImGui(event, nullptr);
	// ImGui reads the main window's position again after the window moved.
	if (event.GetEventType() == EventType::WindowMoved && !event.Handled)
		ImGui::GetMainViewport()->PlatformRequestMove = true;
}

void ImGuiLayer::Begin()
{
	Application& application = Application::Get();
	Window& window = *application.GetWindow();
	// GLFW may only be called from the main thread: on the render thread the shape waits for
	// ApplyDeferredWindowPositions.
	if (Application::IsMainThread())
		ShowImGuiCursorOnWindows();
	if (m_ImGuiRenderer)
		m_ImGuiRenderer->BeginFrame();

	UpdateImGuiDisplay(window.GetLogicalSize(), window.GetFramebufferPixelSize());
	const float pixelScale = window.GetPixelScale();
	// Glyphs at the window's pixel density need a renderer that takes ImGui's texture requests;
	// without one the atlas built at attach is all there is.
	if (ImGui::GetIO().BackendFlags & ImGuiBackendFlags_RendererHasTextures)
		ImGui::SetFontRasterizerDensity(pixelScale);
	ImGui::GetIO().DeltaTime = ImGuiDeltaTime(application.GetFrametime());
	if (pixelScale != m_LastPixelScale)
	{
		m_LastPixelScale = pixelScale;
		if (GLFWWindow* mainWindow = MainGLFWWindow())
		{
			for (Window* extra : ExtraViewportWindows())
				extra->SetAdditionalScalingFactor(mainWindow->m_AdditionalScalingFactor);
			RefreshImGuiMonitors();
		}
	}

	ImGuiEx::BeginUndoFrame();
	ImGui::NewFrame();
	// Anti-aliased edges one physical pixel wide.
	ImGui::GetCurrentContext()->DrawListSharedData.InitialFringeScale = pixelScale > 0.0f ? 1.0f / pixelScale : 1.0f;
}

void ImGuiLayer::End(bool skipMainViewport)
{
	ImGui::Render();
	if (!skipMainViewport && m_ImGuiRenderer)
	{
		// The application acquired the image; drawing waits for that acquire, and the application presents.
		if (VulkanSwapChain* swapChain = Application::Get().GetWindow()->GetSwapChain())
			m_ImGuiRenderer->RenderToSwapchain(ImGui::GetMainViewport(), swapChain);
	}
	RenderViewports();
}

void ImGuiLayer::RenderViewports()
{
	if (!ViewportsEnabled())
		return;
	ImGui::UpdatePlatformWindows();
	ImGui::RenderPlatformWindowsDefault();
}

void ImGuiLayer::ApplyDeferredWindowPositions()
{
	ApplyImGuiDeferredWindowPositions();
	if (ImGui::GetCurrentContext() && !ImGuiRunsOnMainThread())
		ShowImGuiCursorOnWindows();
}

void ForwardInputToImGui(Event& event, GLFWWindow& window)
{
	ForwardInputToImGui(event, static_cast<void*>(window.GetNativeWindow()));
}

std::vector<ImGuiMonitorSource> ToImGuiMonitorSources(const std::vector<MonitorInfo>& monitors)
{
	std::vector<ImGuiMonitorSource> sources;
	sources.reserve(monitors.size());
	for (const MonitorInfo& monitor : monitors)
		sources.push_back({ monitor.MainPos, monitor.MainSize, monitor.WorkPos, monitor.WorkSize, monitor.DpiScale, monitor.PlatformHandle });
	return sources;
}

void RefreshImGuiMonitors()
{
	GLFWWindow* mainWindow = MainGLFWWindow();
	if (!mainWindow || !ImGui::GetCurrentContext())
		return;
	const std::vector<ImGuiMonitorSource> sources = ToImGuiMonitorSources(GLFWWindow::GetMonitorInfos());
	RefreshImGuiMonitors(sources, mainWindow->m_AdditionalScalingFactor, GLFWWindow::MonitorPosUsesPhysicalPixels());
}

} // namespace Vorna
