#pragma once

#include "Vorna/Core/ApplicationSettings.h"
#include "Vorna/Core/Events/Event.h"
#include "Vorna/Core/LayerStack.h"
#include "Vorna/Core/PerformanceProfiler.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/Timestep.h"
#include "Vorna/Renderer/RenderThread.h"
#include "Vorna/Renderer/Renderer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Vorna {

class DeviceManager;
class FramebufferResizeEvent;
class ImGuiLayer;
class Layer;
class SplashScreen;
class Window;
class WindowCloseEvent;
class WindowMinimizeEvent;

// Creation parameters of an application; copied into it.
struct ApplicationSpecification
{
	std::string Name = "Vorna";    // title of the main window
	float WindowWidth = 1600.0f;   // logical units
	float WindowHeight = 900.0f;   // logical units
	bool WindowDecorated = false;  // keep the system title bar (false: the custom title bar)
	bool Fullscreen = false;
	bool VSync = true;
	std::string WorkingDirectory;  // when set, the process moves there during construction
	bool StartMaximized = true;    // on the third loop pass the window is maximised, else centred
	bool StartHidden = false;      // the loop never shows the window
	bool Resizable = true;
	bool EnableImGui = true;       // create the ImGui overlay and run the ImGui frame
	RendererConfig RenderConfig;
	ThreadingPolicy CoreThreadingPolicy = ThreadingPolicy::MultiThreaded;
	std::string IconPath;
	bool ShowSplashScreen = false; // needs EnableImGui
	bool InitPhysics = true;       // MuJoCo version check and plugin registration at start-up
	bool InitScriptEngine = true;
	bool InitAudioEngine = true;
	bool InitFonts = true;
	// Frames per second the loop is held to; 0 leaves it unpaced (a window waits for vertical sync).
	uint32_t FrameRateLimit = 0;
	// The editor settings file this application loads at construction and saves at destruction.
	// Empty (the default): it neither reads nor writes it, so a second application in the editor's
	// process (a report dialog) never overwrites the editor's settings.
	std::filesystem::path EditorSettingsPath;
};

// Milliseconds spent per frame, for the statistics panel and script timers.
struct PerformanceTimings
{
	float MainThreadWorkTime = 0.0f;
	float MainThreadWaitTime = 0.0f;
	float RenderThreadWorkTime = 0.0f;
	float RenderThreadWaitTime = 0.0f;
};

// The process-wide application: owns the main window, the layer stack, the render-thread hand-over
// and the main-thread event queue, and runs the frame loop. Exactly one exists at a time. A subclass
// pushes its layers in OnInit; everything per frame happens in layers. Main thread unless noted.
class Application
{
public:
	using EventCallbackFn = std::function<void(Event&)>;
	using CloseCallbackFn = std::function<bool()>;

	// Builds the application: settings file, render thread, main window, renderer, ImGui overlay.
	// A second living application is a broken invariant (fatal).
	explicit Application(const ApplicationSpecification& specification);
	// Shuts the subsystems down, detaches and deletes every layer; queued events are dropped.
	virtual ~Application();

	Application(const Application&) = delete;
	Application& operator=(const Application&) = delete;

	// Pushes the subclass's layers; runs on the main thread after start-up.
	virtual void OnInit() {}
	// Runs once at the end of Run, also after a failed start-up.
	virtual void OnShutdown() {}
	// Not called by the frame loop.
	virtual void OnUpdate(Timestep) {}
	// Routes an event: the application's own handlers, then the layers from the top down while it
	// is not handled, then the extra callbacks while it is not handled.
	virtual void OnEvent(Event& event);

	// Start-up, then the frame loop until Close, a window close nobody refuses, or a failed start-up.
	void Run();
	// Ends the loop after the current pass.
	void Close();
	// What the program reports when it ends (0 unless set). Main thread.
	void SetExitCode(int exitCode) { m_ExitCode = exitCode; }
	int GetExitCode() const { return m_ExitCode; }

	// Pushes onto the layer stack and attaches; the application deletes its layers at destruction.
	void PushLayer(Layer* layer);
	void PushOverlay(Layer* layer);
	// Removes and detaches a layer without deleting it; false when it is not on the stack.
	bool PopLayer(Layer* layer);
	bool PopOverlay(Layer* layer);

	// Adds a receiver of events that no layer handled.
	void AddEventCallback(EventCallbackFn callback);
	// Adds a function asked before the application closes; returning false keeps it running.
	void AddCloseCallback(CloseCallbackFn callback);

	// Builds the event. Immediate: routes it now on the calling thread. Otherwise queues it for the
	// main thread, where it is routed at the first ProcessEvents after a SyncEvents that covers
	// it. Any thread may queue.
	template<typename TEvent, bool Immediate = false, typename... Args>
	void DispatchEvent(Args&&... args)
	{
		auto event = std::make_shared<TEvent>(std::forward<Args>(args)...);
		if constexpr (Immediate)
		{
			OnEvent(*event);
		}
		else
		{
			std::scoped_lock lock(m_EventQueueMutex);
			m_EventQueue.push_back({ false, [event] { Application::Get().OnEvent(*event); } });
		}
	}

	// Marks every queued event ready for the next ProcessEvents. Any thread.
	void SyncEvents();
	// Lets the window dispatch its events, then routes the ready queued events in queue order.
	// The ready entries are taken out first and run without the queue lock, so a handler may queue.
	void ProcessEvents();
	// One frame: hand-over to the render thread, layer updates, ImGui, presentation (skipped when
	// `skipPresent`), device garbage collection, next frame index.
	void SubmitFrame(bool skipPresent);
	// The ImGui frame: every layer's OnImGuiRender from the bottom up. Thread that executes render commands.
	void RenderImGui();
	// Records the swap-chain resize task (runs it at once in immediate-submission mode).
	void QueueSwapchainResize();
	// Draws a frame while the window system blocks the loop; nothing while a frame is in progress.
	void PumpFrameForResize();

	Ref<Window> GetWindow() const;
	// Seconds since the platform clock started. Subclasses may drive their own clock.
	virtual float GetTime() const;

	// The application. Any thread while it lives.
	static Application& Get() { return *s_Instance; }
	// The application, or null when none exists (tools and tests that run engine parts without
	// one). Any thread.
	static Application* TryGet() { return s_Instance; }
	// The main window's graphics device manager; null for a window without graphics.
	static DeviceManager* GetGraphicsDeviceManager();
	static const char* GetConfigurationName() { return "Dist"; }
	static const char* GetPlatformName() { return "Linux"; }
	// The thread that constructed the application, and whether the caller is it. Any thread.
	static std::thread::id GetMainThreadID() { return s_MainThreadID; }
	static bool IsMainThread() { return std::this_thread::get_id() == s_MainThreadID; }
	// Whether the caller is the thread that ran start-up. Any thread.
	static bool IsStartupThread() { return std::this_thread::get_id() == s_StartupThreadID.load(); }

	const ApplicationSpecification& GetSpecification() const { return m_Specification; }
	RenderThread& GetRenderThread() { return m_RenderThread; }
	ImGuiLayer* GetImGuiLayer() const { return m_ImGuiLayer; }
	const LayerStack& GetLayerStack() const { return m_LayerStack; }
	PerformanceProfiler* GetProfiler() const { return m_Profiler.get(); }
	const PerformanceProfiler::PerFrameDataMap& GetProfilerPreviousFrameData() const { return m_ProfilerPreviousFrameData; }
	// Last frame's duration in seconds, unclamped.
	float GetFrametime() const { return m_Frametime; }
	// Last frame's duration clamped to 0.333 s: what layers receive.
	Timestep GetTimeStep() const { return m_TimeStep; }
	// 0 to FramesInFlight - 1. Any thread.
	uint32_t GetCurrentFrameIndex() const { return m_CurrentFrameIndex; }
	PerformanceTimings GetPerformanceTimings() const;
	ApplicationSettings& GetAppSettings() { return m_AppSettings; }
	bool IsRunning() const { return m_Running; }

protected:
	// Starts the script host, checks MuJoCo and registers its plugins, starts audio and fonts, as
	// the application specification enables them, reporting to the splash screen when one is given. Runs on the start-up
	// thread while the main thread pumps events; an exception ends the run before OnInit.
	virtual void OnStartup(SplashScreen* splash);
	// With a frame rate limit, the pause between frames: sleeps until `nextFrame`. A subclass may
	// do work that arrives meanwhile, as long as it returns by then.
	virtual void WaitUntilNextFrame(std::chrono::steady_clock::time_point nextFrame);

private:
	struct QueuedEvent
	{
		bool Ready = false;
		std::function<void()> Deliver;
	};

	void RunStartupSplash();
	// Waits for the start-up task while pumping; returns whether it succeeded.
	bool RunStartupTask(bool drawSplashFrames);
	bool OnWindowClose(WindowCloseEvent& event);
	bool OnWindowMinimize(WindowMinimizeEvent& event);
	bool OnFramebufferResize(FramebufferResizeEvent& event);
	void RunSwapchainResize();
	// The splash screen's frame pump during OnInit.
	static void PumpSplashFrame();

private:
	// Destroyed last (the window last but one).
	ApplicationSpecification m_Specification;
	Ref<Window> m_Window;

	RenderThread m_RenderThread;
	ApplicationSettings m_AppSettings;
	std::unique_ptr<SplashScreen> m_SplashScreen;
	std::unique_ptr<PerformanceProfiler> m_Profiler;
	PerformanceProfiler::PerFrameDataMap m_ProfilerPreviousFrameData;
	LayerStack m_LayerStack;
	ImGuiLayer* m_ImGuiLayer = nullptr;

	bool m_Running = true;
	int m_ExitCode = 0;
	bool m_Minimized = false;
	bool m_FrameInProgress = false;
	float m_Frametime = 0.0f;
	float m_TimeStep = 0.0f;
	float m_LastFrameTime = 0.0f;
	std::atomic<uint32_t> m_CurrentFrameIndex = 0;
	PerformanceTimings m_PerformanceTimings;

	std::mutex m_EventQueueMutex; // guards m_EventQueue
	std::deque<QueuedEvent> m_EventQueue;
	std::vector<EventCallbackFn> m_EventCallbacks;
	std::vector<CloseCallbackFn> m_WindowCloseCallbacks;

	// Written on the main thread, read by the resize task wherever render commands execute.
	std::atomic<uint32_t> m_PendingResizeWidth = 0;
	std::atomic<uint32_t> m_PendingResizeHeight = 0;
	std::atomic<bool> m_ResizeQueued = false;

	static inline Application* s_Instance = nullptr;
	static inline std::thread::id s_MainThreadID;
	static inline std::atomic<std::thread::id> s_StartupThreadID;
};

} // namespace Vorna
