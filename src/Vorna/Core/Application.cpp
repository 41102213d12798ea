#include "Vorna/Core/Application.h"

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/FramePacer.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Physics/Mujoco/MujocoErrorGuard.h"
#include "Vorna/ImGui/ImGuiLayer.h"
#include "Vorna/ImGui/SplashScreen.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Font.h"
#include "Vorna/Script/ScriptEngine.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <future>
#include <optional>

namespace Vorna {

namespace {

constexpr float MaxTimeStep = 0.333f; // seconds

// Whether this frame's swap-chain image was acquired; written and read by render commands.
std::atomic<bool> s_ImageAcquired = true;
constexpr int RequiredMujocoVersion = 3007000;
static_assert(mjVERSION_HEADER == RequiredMujocoVersion, "The engine is built against MuJoCo 3.7.0 headers");

float MillisecondsSince(std::chrono::steady_clock::time_point start)
{
	return float(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count()) / 1000.0f;
}

void ReportStartup(SplashScreen* splash, const char* status, float progress)
{
	if (!splash)
		return;
	splash->SetStatus(status);
	splash->SetProgress(progress);
}

// A library that does not match the headers would corrupt every model silently, so a mismatch is
// fatal. The plugin libraries register the signed-distance-field shapes (bolt, bottle, nut, ...)
// that robot descriptions may use. MuJoCo's messages go to our log from the start.
void InitializeMujoco()
{
	MujocoErrorGuard::Install();
	VN_CORE_INFO_TAG("Physics", "MuJoCo version {}", mj_versionString());
	if (mj_version() != RequiredMujocoVersion)
		VN_CORE_ERROR_TAG("Physics", "Mujoco Headers and library have different versions");
	VN_CORE_VERIFY(mj_version() == RequiredMujocoVersion, "MuJoCo library {} does not match its headers", mj_version());

	mj_loadAllPluginLibraries(VORNA_MUJOCO_PLUGIN_DIR, nullptr);
	const int pluginCount = mjp_pluginCount();
	if (pluginCount == 0)
		return;
	VN_CORE_INFO_TAG("Physics", "Built-in plugins:");
	for (int slot = 0; slot < pluginCount; ++slot)
		VN_CORE_INFO_TAG("Physics", "    {}", mjp_getPluginAtSlot(slot)->name);
}

} // namespace

Application::Application(const ApplicationSpecification& specification)
	: m_Specification(specification), m_RenderThread(specification.CoreThreadingPolicy), m_AppSettings("App.vsettings")
{
	VN_CORE_VERIFY(s_Instance == nullptr, "Only one application may exist at a time");
	VN_CORE_VERIFY(specification.RenderConfig.FramesInFlight > 0, "FramesInFlight must be at least 1");
	s_Instance = this;
	s_MainThreadID = std::this_thread::get_id();

	m_AppSettings.Deserialize();
	m_SplashScreen = std::make_unique<SplashScreen>();
	m_RenderThread.Run();

	if (!m_Specification.WorkingDirectory.empty())
	{
		std::error_code error;
		std::filesystem::current_path(m_Specification.WorkingDirectory, error);
		if (error)
			VN_CORE_ERROR_TAG("Core", "Could not enter working directory '{}': {}", m_Specification.WorkingDirectory, error.message());
	}

	m_Profiler = std::make_unique<PerformanceProfiler>();
	Renderer::SetConfig(m_Specification.RenderConfig);
	if (!m_Specification.EditorSettingsPath.empty())
		EditorApplicationSettingsSerializer::Init(m_Specification.EditorSettingsPath);

	WindowSpecification windowSpecification;
	windowSpecification.Title = m_Specification.Name;
	windowSpecification.Width = m_Specification.WindowWidth;
	windowSpecification.Height = m_Specification.WindowHeight;
	windowSpecification.ScalingFactor = EditorApplicationSettings::Get().UiScale;
	windowSpecification.Decorated = m_Specification.WindowDecorated;
	windowSpecification.Fullscreen = m_Specification.Fullscreen;
	windowSpecification.VSync = m_Specification.VSync;
	windowSpecification.IconPath = m_Specification.IconPath;
	m_Window = Window::Create(windowSpecification);
	m_Window->Init();

	Renderer::Init();
	m_RenderThread.Pump();

	m_Window->SetResizable(m_Specification.Resizable);
	if (m_Specification.EnableImGui)
	{
		m_ImGuiLayer = new ImGuiLayer();
		PushOverlay(m_ImGuiLayer);
		m_RenderThread.Pump();
	}
	m_Window->SetLiveResizePump([this] { PumpFrameForResize(); });
}

Application::~Application()
{
	if (m_Specification.InitScriptEngine)
		ScriptEngine::ShutdownHost();
	if (!m_Specification.EditorSettingsPath.empty())
		EditorApplicationSettingsSerializer::SaveSettings();

	m_Window->SetEventCallback([](Event&) {});
	m_RenderThread.Terminate();

	for (Layer* layer : m_LayerStack)
	{
		layer->OnDetach();
		delete layer;
	}

	Input::SetHostWindow(nullptr);
	Project::SetActive(nullptr);
	AssetImporter::Shutdown();
	if (m_Specification.InitFonts)
		Font::Shutdown();
	if (m_Specification.InitAudioEngine)
		MiniAudioEngine::Shutdown();
	Renderer::Shutdown();

	s_Instance = nullptr;
}

void Application::Run()
{
	RunStartupSplash();
	m_Window->SetEventCallback([this](Event& event) { OnEvent(event); });

	std::optional<FramePacer> pacer;
	if (m_Specification.FrameRateLimit > 0)
		pacer.emplace(m_Specification.FrameRateLimit);

	// The first two passes draw into a hidden window, so the window appears with content.
	for (uint64_t pass = 1; m_Running; ++pass)
	{
		if (pass == 3 && !m_Specification.StartHidden)
		{
			if (m_Specification.StartMaximized)
				m_Window->Maximize();
			else
				m_Window->CenterWindow();
			m_Window->Show();
		}
		ProcessEvents();
		SubmitFrame(m_Minimized || !m_Window->IsVisible());
		if (pacer && m_Running)
			WaitUntilNextFrame(pacer->AdvanceDeadline());
	}

	m_EventCallbacks.clear();
	g_ApplicationRunning = false;
	OnShutdown();
}

void Application::Close()
{
	m_Running = false;
}

void Application::WaitUntilNextFrame(std::chrono::steady_clock::time_point nextFrame)
{
	std::this_thread::sleep_until(nextFrame);
}

void Application::RunStartupSplash()
{
	const bool showSplash = m_Specification.ShowSplashScreen && m_Specification.EnableImGui;
	Layer* splashLayer = nullptr;
	if (showSplash)
	{
		m_SplashScreen->SetProgress(0.0f);
		m_SplashScreen->SetStatus("Initializing...");
		splashLayer = m_SplashScreen->CreateLayer();
		m_LayerStack.PushOverlay(splashLayer);
	}

	if (!RunStartupTask(showSplash))
		m_Running = false;
	else if (m_Running)
	{
		// Each progress report made during OnInit draws a splash frame.
		if (showSplash)
			m_SplashScreen->SetFramePump(&Application::PumpSplashFrame);
		OnInit();
		m_SplashScreen->SetFramePump(nullptr);
	}

	if (showSplash)
	{
		m_RenderThread.Pump();
		m_LayerStack.PopOverlay(splashLayer);
		delete splashLayer;
	}
}

bool Application::RunStartupTask(bool drawSplashFrames)
{
	std::atomic<bool> done = false;
	std::exception_ptr failure;
	auto task = std::async(std::launch::async, [&] {
		s_StartupThreadID = std::this_thread::get_id();
		try
		{
			OnStartup(drawSplashFrames ? m_SplashScreen.get() : nullptr);
		}
		catch (...)
		{
			failure = std::current_exception();
		}
		done.store(true, std::memory_order_release);
	});

	// The main thread keeps the window responsive while start-up runs.
	while (m_Running && !done.load(std::memory_order_acquire))
	{
		ProcessEvents();
		if (drawSplashFrames)
			SubmitFrame(true);
		else
			std::this_thread::yield();
	}
	task.wait();

	if (!failure)
		return true;
	try
	{
		std::rethrow_exception(failure);
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR("Startup failed: {}", exception.what());
	}
	catch (...)
	{
		VN_CORE_ERROR("Startup failed with unknown exception");
	}
	return false;
}

void Application::OnStartup(SplashScreen* splash)
{
	if (m_Specification.InitScriptEngine)
	{
		ReportStartup(splash, "Initializing Script Engine...", 0.1f);
		ScriptEngine::InitializeHost();
	}
	if (m_Specification.InitPhysics)
	{
		ReportStartup(splash, "Initializing systems...", 0.2f);
		InitializeMujoco();
	}
	if (m_Specification.InitAudioEngine)
		MiniAudioEngine::Init();
	if (m_Specification.InitFonts)
		Font::Init();
	ReportStartup(splash, "Initializing application...", 0.3f);
}

void Application::PumpSplashFrame()
{
	Application& application = Get();
	if (application.m_FrameInProgress)
		return;
	application.ProcessEvents();
	application.SubmitFrame(true);
}

void Application::PushLayer(Layer* layer)
{
	m_LayerStack.PushLayer(layer);
	layer->OnAttach();
}

void Application::PushOverlay(Layer* layer)
{
	m_LayerStack.PushOverlay(layer);
	layer->OnAttach();
}

bool Application::PopLayer(Layer* layer)
{
	if (!m_LayerStack.PopLayer(layer))
		return false;
	layer->OnDetach();
	return true;
}

bool Application::PopOverlay(Layer* layer)
{
	if (!m_LayerStack.PopOverlay(layer))
		return false;
	layer->OnDetach();
	return true;
}

void Application::AddEventCallback(EventCallbackFn callback)
{
	m_EventCallbacks.push_back(std::move(callback));
}

void Application::AddCloseCallback(CloseCallbackFn callback)
{
	m_WindowCloseCallbacks.push_back(std::move(callback));
}

void Application::SyncEvents()
{
	std::scoped_lock lock(m_EventQueueMutex);
	for (QueuedEvent& entry : m_EventQueue)
		entry.Ready = true;
}

void Application::ProcessEvents()
{
	m_Window->ProcessEvents();

	std::vector<std::function<void()>> ready;
	{
		std::scoped_lock lock(m_EventQueueMutex);
		while (!m_EventQueue.empty() && m_EventQueue.front().Ready)
		{
			ready.push_back(std::move(m_EventQueue.front().Deliver));
			m_EventQueue.pop_front();
		}
	}
	for (const auto& deliver : ready)
		deliver();
}

void Application::SubmitFrame(bool skipPresent)
{
	m_FrameInProgress = true;
	m_Profiler->RollOver(m_ProfilerPreviousFrameData);

	// Commands recorded during the previous frame execute now (on this thread when single-threaded).
	m_RenderThread.NextFrame();
	m_RenderThread.Kick();
	const auto waitStart = std::chrono::steady_clock::now();
	m_RenderThread.BlockUntilRenderComplete();
	m_PerformanceTimings.MainThreadWaitTime = MillisecondsSince(waitStart);

	if (m_Specification.EnableImGui && m_ImGuiLayer)
		m_ImGuiLayer->ApplyDeferredWindowPositions();

	const auto frameStart = std::chrono::steady_clock::now();
	const float time = GetTime();
	m_Frametime = time - m_LastFrameTime;
	m_TimeStep = std::min(m_Frametime, MaxTimeStep);
	m_LastFrameTime = time;

	Window* window = m_Window.Raw();
	if (!skipPresent)
	{
		// A frame whose image could not be acquired is neither drawn into nor presented.
		Renderer::Submit([window] {
			VulkanSwapChain* swapChain = window->GetSwapChain();
			s_ImageAcquired = !swapChain || swapChain->BeginFrame();
		});
	}
	Renderer::BeginFrame();

	{
		ScopePerfTimer timer("Application Layer::OnUpdate", m_Profiler.get());
		for (Layer* layer : m_LayerStack)
			layer->OnUpdate(m_TimeStep);
	}

	if (m_Specification.EnableImGui && m_ImGuiLayer)
	{
		Renderer::Submit([this] {
			ScopePerfTimer timer("Application::RenderImGui", m_Profiler.get());
			RenderImGui();
		});
		Renderer::Submit([this, skipPresent] { m_ImGuiLayer->End(skipPresent); });
	}
	Renderer::EndFrame();

	if (!skipPresent)
	{
		Renderer::Submit([window] {
			if (s_ImageAcquired)
				window->Present();
		});
	}
	Renderer::Submit([window] {
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		if (DeviceManager* device = window->GetDeviceManager())
			device->RunGarbageCollection();
	});

	Input::ClearReleasedKeys();
	m_CurrentFrameIndex = (m_CurrentFrameIndex + 1) % Renderer::GetConfig().FramesInFlight;
	m_PerformanceTimings.MainThreadWorkTime = MillisecondsSince(frameStart);
	m_FrameInProgress = false;
}

void Application::RenderImGui()
{
	m_ImGuiLayer->Begin();
	// OnImGuiRender may push layers, so the size is read on every pass.
	for (size_t i = 0; i < m_LayerStack.Size(); ++i)
		m_LayerStack[i]->OnImGuiRender();
}

void Application::OnEvent(Event& event)
{
	EventDispatcher dispatcher(event);
	dispatcher.Dispatch<FramebufferResizeEvent>([this](FramebufferResizeEvent& e) { return OnFramebufferResize(e); });
	dispatcher.Dispatch<WindowMinimizeEvent>([this](WindowMinimizeEvent& e) { return OnWindowMinimize(e); });
	dispatcher.Dispatch<WindowCloseEvent>([this](WindowCloseEvent& e) { return OnWindowClose(e); });

	// An event the application already handled (a refused close) reaches no layer.
	for (auto it = m_LayerStack.rbegin(); it != m_LayerStack.rend() && !event.Handled; ++it)
		(*it)->OnEvent(event);

	for (auto it = m_EventCallbacks.begin(); it != m_EventCallbacks.end() && !event.Handled; ++it)
		(*it)(event);
}

bool Application::OnWindowClose(WindowCloseEvent&)
{
	for (const CloseCallbackFn& mayClose : m_WindowCloseCallbacks)
	{
		if (!mayClose())
			return true;
	}
	m_Running = false;
	return false;
}

bool Application::OnWindowMinimize(WindowMinimizeEvent& event)
{
	m_Minimized = event.IsMinimized();
	return false;
}

bool Application::OnFramebufferResize(FramebufferResizeEvent& event)
{
	if (event.GetWidth() == 0 || event.GetHeight() == 0)
		return false;

	m_PendingResizeWidth = event.GetWidth();
	m_PendingResizeHeight = event.GetHeight();
	// A task already queued reads the newest size when it runs.
	if (!m_ResizeQueued.exchange(true))
		QueueSwapchainResize();
	return false;
}

void Application::QueueSwapchainResize()
{
	Renderer::Submit([this] { RunSwapchainResize(); });
}

void Application::RunSwapchainResize()
{
	const uint32_t width = m_PendingResizeWidth;
	const uint32_t height = m_PendingResizeHeight;
	if (width == 0 || height == 0)
	{
		m_ResizeQueued = false;
		return;
	}

	if (VulkanSwapChain* swapChain = m_Window->GetSwapChain())
		swapChain->OnResize(width, height);
	m_ResizeQueued.store(false, std::memory_order_release);

	const bool sizeChanged = width != m_PendingResizeWidth || height != m_PendingResizeHeight;
	if (sizeChanged && !m_ResizeQueued.exchange(true))
		QueueSwapchainResize();
}

void Application::PumpFrameForResize()
{
	if (m_FrameInProgress)
		return;
	SubmitFrame(false);
	m_RenderThread.Pump();
}

Ref<Window> Application::GetWindow() const
{
	return m_Window;
}

float Application::GetTime() const
{
	return float(Platform::GetTime());
}

DeviceManager* Application::GetGraphicsDeviceManager()
{
	return s_Instance && s_Instance->m_Window ? s_Instance->m_Window->GetDeviceManager() : nullptr;
}

PerformanceTimings Application::GetPerformanceTimings() const
{
	PerformanceTimings timings = m_PerformanceTimings;
	timings.RenderThreadWorkTime = m_RenderThread.GetWorkTime();
	timings.RenderThreadWaitTime = m_RenderThread.GetWaitTime();
	return timings;
}

} // namespace Vorna
