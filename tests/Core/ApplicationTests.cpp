#include "Vorna/Core/Application.h"

#include "Vorna/Core/Core.h"
#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/NullWindow.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/ImGui/SplashScreen.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/Renderer/RendererAPI.h"

#include <imgui.h>

#include "Support/LogFiles.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

// What the recording window, its swap chain and its device were asked to do. A pass is one
// ProcessEvents of the frame loop (the loop's event callback is set).
struct WindowLog
{
	WindowSpecification Specification;
	int Passes = 0;
	int ShownAtPass = 0;
	int MaximizedAtPass = 0;
	int CenteredAtPass = 0;
	int Acquires = 0;
	int Presents = 0;
	int GarbageCollections = 0;
	std::set<std::thread::id> CommandThreads; // threads that ran the per-frame device work
	std::vector<std::pair<uint32_t, uint32_t>> Resizes;
	// Called at each pass with the pass number, to send events as the window system would.
	std::function<void(int, const Window::EventCallbackFn&)> Script;
};

class RecordingSwapChain : public VulkanSwapChain
{
public:
	explicit RecordingSwapChain(WindowLog& log) : m_Log(log) {}
	bool BeginFrame() override
	{
		++m_Log.Acquires;
		return true;
	}
	void OnResize(uint32_t width, uint32_t height) override { m_Log.Resizes.emplace_back(width, height); }

private:
	WindowLog& m_Log;
};

class RecordingDevice : public DeviceManager
{
public:
	explicit RecordingDevice(WindowLog& log) : m_Log(log) {}
	bool InitSurfaceCapabilities(uint64_t) override { return true; }
	bool EnumerateAdapters(std::vector<AdapterInfo>&) override { return false; }
	RHI::IDevice* GetDevice() const override { return nullptr; }
	const char* GetRendererString() const override { return ""; }
	RHI::GraphicsAPI GetGraphicsAPI() const override { return RHI::GraphicsAPI::VULKAN; }
	bool CreateInstanceInternal() override { return false; }
	bool CreateDeviceInternal() override { return false; }
	void RunGarbageCollection() override
	{
		++m_Log.GarbageCollections;
		m_Log.CommandThreads.insert(std::this_thread::get_id());
	}

private:
	WindowLog& m_Log;
};

class RecordingWindow : public NullWindow
{
public:
	RecordingWindow(const WindowSpecification& specification, WindowLog& log)
		: NullWindow(specification), m_Log(log), m_SwapChain(log), m_Device(log)
	{
		m_Log.Specification = specification;
	}

	// The recording device stands in for the null window's own.
	void Init() override {}
	void ProcessEvents() override
	{
		if (!m_Callback)
			return;
		++m_Log.Passes;
		if (m_Log.Script)
			m_Log.Script(m_Log.Passes, m_Callback);
	}
	void SetEventCallback(const EventCallbackFn& callback) override { m_Callback = callback; }
	void Show() override
	{
		m_Visible = true;
		m_Log.ShownAtPass = m_Log.Passes + 1;
	}
	void Maximize() override { m_Log.MaximizedAtPass = m_Log.Passes + 1; }
	void CenterWindow() override { m_Log.CenteredAtPass = m_Log.Passes + 1; }
	bool IsVisible() const override { return m_Visible; }
	void Present() override { ++m_Log.Presents; }
	VulkanSwapChain* GetSwapChain() const override { return &m_SwapChain; }
	DeviceManager* GetDeviceManager() const override { return &m_Device; }

private:
	WindowLog& m_Log;
	mutable RecordingSwapChain m_SwapChain;
	mutable RecordingDevice m_Device;
	EventCallbackFn m_Callback;
	bool m_Visible = false;
};

// What the application and its layer saw.
struct AppLog
{
	int Inits = 0;
	int Shutdowns = 0;
	std::vector<float> TimeSteps;
	std::vector<uint32_t> FrameIndices;
	std::vector<std::string> Events;
};

// Records updates and events, and closes the application after a number of frames.
class RecordingLayer : public Layer
{
public:
	RecordingLayer(AppLog& log, size_t closeAfterFrames) : Layer("Recording"), m_Log(log), m_CloseAfterFrames(closeAfterFrames) {}

	void OnUpdate(Timestep timestep) override
	{
		m_Log.TimeSteps.push_back(timestep);
		m_Log.FrameIndices.push_back(Application::Get().GetCurrentFrameIndex());
		if (m_Log.TimeSteps.size() == m_CloseAfterFrames)
			Application::Get().Close();
	}

	void OnEvent(Event& event) override
	{
		m_Log.Events.push_back(event.ToString());
		// A handler that queues another event must not wait on the queue it is run from.
		if (auto* moved = dynamic_cast<WindowMovedEvent*>(&event); moved && moved->GetX() == 1.0f)
			Application::Get().DispatchEvent<WindowMovedEvent>(10.0f, 0.0f);
	}

private:
	AppLog& m_Log;
	size_t m_CloseAfterFrames;
};

class TestApplication : public Application
{
public:
	TestApplication(const ApplicationSpecification& specification, AppLog& log) : Application(specification), m_Log(log) {}

	void OnInit() override
	{
		++m_Log.Inits;
		PushLayer(new RecordingLayer(m_Log, CloseAfterFrames));
		if (InitAction)
			InitAction();
	}
	void OnShutdown() override { ++m_Log.Shutdowns; }

	// The injected clock: one reading per frame; past the list, 16 ms per frame.
	float GetTime() const override
	{
		const size_t reading = m_Readings++;
		if (Clock.empty())
			return 0.016f * float(reading + 1);
		return reading < Clock.size() ? Clock[reading] : Clock.back() + 0.016f * float(reading + 1 - Clock.size());
	}

	size_t CloseAfterFrames = 5;
	std::vector<float> Clock;
	std::function<void()> StartupAction;
	std::function<void()> InitAction;

protected:
	void OnStartup(SplashScreen* splash) override
	{
		if (StartupAction)
			StartupAction();
		Application::OnStartup(splash);
	}

private:
	AppLog& m_Log;
	mutable size_t m_Readings = 0;
};

} // namespace

// Applications on a recording window, with every optional subsystem off unless a test turns it on.
class ApplicationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		RendererAPI::SetAPI(RendererAPIType::Vulkan);
		Window::SetWindowSystemFactory([this](const WindowSpecification& specification) { return Ref<RecordingWindow>::Create(specification, m_WindowLog); });
		m_Specification.CoreThreadingPolicy = ThreadingPolicy::SingleThreaded;
		m_Specification.EnableImGui = false;
		m_Specification.InitPhysics = false;
		m_Specification.InitScriptEngine = false;
		m_Specification.InitAudioEngine = false;
		m_Specification.InitFonts = false;
		m_StartDirectory = std::filesystem::current_path();
	}

	void TearDown() override
	{
		std::filesystem::current_path(m_StartDirectory);
		Window::SetWindowSystemFactory({});
		EditorApplicationSettings::Get() = {};
		g_ApplicationRunning = true;
		Log::Shutdown();
	}

	std::unique_ptr<TestApplication> MakeApplication() { return std::make_unique<TestApplication>(m_Specification, m_AppLog); }

	// Runs a whole application life: construct, run, destroy (which hands over the last frame).
	void RunApplication(const std::function<void(TestApplication&)>& configure = {})
	{
		auto application = MakeApplication();
		if (configure)
			configure(*application);
		application->Run();
	}

	std::filesystem::path MakeFolder(const std::string& name)
	{
		const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name() / name;
		std::filesystem::remove_all(folder);
		std::filesystem::create_directories(folder);
		return std::filesystem::canonical(folder);
	}

	ApplicationSpecification m_Specification;
	WindowLog m_WindowLog;
	AppLog m_AppLog;
	std::filesystem::path m_StartDirectory;
};

// --- Frame loop ----------------------------------------------------------------------------------

struct ShowCase
{
	bool StartHidden;
	bool StartMaximized;
	int ShownAtPass;
	int MaximizedAtPass;
	int CenteredAtPass;
	int Presents; // of 5 frames
};

void PrintTo(const ShowCase& c, std::ostream* stream)
{
	*stream << (c.StartHidden ? "hidden" : c.StartMaximized ? "maximized" : "centered");
}

class WindowShowTest : public ApplicationTest, public ::testing::WithParamInterface<ShowCase>
{
};

TEST_P(WindowShowTest, WindowAppearsOnlyAtTheThirdPass)
{
	const ShowCase& c = GetParam();
	m_Specification.StartHidden = c.StartHidden;
	m_Specification.StartMaximized = c.StartMaximized;
	RunApplication();

	EXPECT_EQ(m_WindowLog.Passes, 5);
	EXPECT_EQ(m_WindowLog.ShownAtPass, c.ShownAtPass);
	EXPECT_EQ(m_WindowLog.MaximizedAtPass, c.MaximizedAtPass);
	EXPECT_EQ(m_WindowLog.CenteredAtPass, c.CenteredAtPass);
	EXPECT_EQ(m_WindowLog.Presents, c.Presents);
}

INSTANTIATE_TEST_SUITE_P(Starts, WindowShowTest,
	::testing::Values(
		ShowCase{ false, true, 3, 3, 0, 3 },
		ShowCase{ false, false, 3, 0, 3, 3 },
		ShowCase{ true, true, 0, 0, 0, 0 }));

void PrintTo(ThreadingPolicy policy, std::ostream* stream)
{
	*stream << (policy == ThreadingPolicy::SingleThreaded ? "single-threaded" : "multi-threaded");
}

class ThreadingPolicyTest : public ApplicationTest, public ::testing::WithParamInterface<ThreadingPolicy>
{
};

TEST_P(ThreadingPolicyTest, MinimisedFramesSkipAcquireAndPresentButStillRun)
{
	m_Specification.CoreThreadingPolicy = GetParam();
	m_WindowLog.Script = [](int pass, const Window::EventCallbackFn& send) {
		if (pass == 5 || pass == 7)
		{
			WindowMinimizeEvent minimized(pass == 5);
			send(minimized);
		}
	};
	RunApplication([](TestApplication& application) { application.CloseAfterFrames = 8; });

	// Visible from pass 3, minimised during passes 5 and 6.
	EXPECT_EQ(m_AppLog.TimeSteps.size(), 8u);
	EXPECT_EQ(m_WindowLog.Acquires, 4);
	EXPECT_EQ(m_WindowLog.Presents, 4);
	EXPECT_EQ(m_WindowLog.GarbageCollections, 8);
	ASSERT_EQ(m_WindowLog.CommandThreads.size(), 1u);
	const bool ranOnMainThread = *m_WindowLog.CommandThreads.begin() == std::this_thread::get_id();
	EXPECT_EQ(ranOnMainThread, GetParam() == ThreadingPolicy::SingleThreaded);
}

INSTANTIATE_TEST_SUITE_P(Policies, ThreadingPolicyTest, ::testing::Values(ThreadingPolicy::SingleThreaded, ThreadingPolicy::MultiThreaded));

TEST_F(ApplicationTest, InjectedClockClampsTheTimeStepAndFrameIndexCyclesThroughFramesInFlight)
{
	RunApplication([](TestApplication& application) {
		application.Clock = { 0.5f, 0.625f, 1.125f, 1.25f, 1.3125f };
	});

	const std::vector<float> expected = { 0.333f, 0.125f, 0.333f, 0.125f, 0.0625f };
	EXPECT_THAT(m_AppLog.TimeSteps, ::testing::Pointwise(::testing::FloatEq(), expected));
	EXPECT_THAT(m_AppLog.FrameIndices, ::testing::ElementsAre(0u, 1u, 2u, 0u, 1u));
}

TEST_F(ApplicationTest, FrametimeStaysUnclamped)
{
	auto application = MakeApplication();
	application->Clock = { 0.5f };
	application->SubmitFrame(true);
	EXPECT_FLOAT_EQ(application->GetFrametime(), 0.5f);
	EXPECT_FLOAT_EQ(application->GetTimeStep(), 0.333f);
}

// --- Events --------------------------------------------------------------------------------------

TEST_F(ApplicationTest, QueuedEventsWaitForSyncEventsAndRunInOrderWithoutTheQueueLock)
{
	auto application = MakeApplication();
	application->PushLayer(new RecordingLayer(m_AppLog, 0));

	std::thread([&] { application->DispatchEvent<WindowMovedEvent>(1.0f, 0.0f); }).join();
	application->ProcessEvents();
	EXPECT_TRUE(m_AppLog.Events.empty()) << "not delivered before SyncEvents";

	application->SyncEvents();
	application->DispatchEvent<WindowMovedEvent>(2.0f, 0.0f); // after the sync: waits for the next
	application->ProcessEvents();
	EXPECT_THAT(m_AppLog.Events, ::testing::ElementsAre("WindowMovedEvent: Logical(1, 0)"));

	application->DispatchEvent<WindowMovedEvent, true>(5.0f, 0.0f);
	EXPECT_EQ(m_AppLog.Events.back(), "WindowMovedEvent: Logical(5, 0)") << "immediate events need no sync";

	application->SyncEvents();
	application->ProcessEvents();
	EXPECT_THAT(m_AppLog.Events, ::testing::ElementsAre("WindowMovedEvent: Logical(1, 0)", "WindowMovedEvent: Logical(5, 0)",
		"WindowMovedEvent: Logical(2, 0)", "WindowMovedEvent: Logical(10, 0)"));
}

struct CloseCase
{
	const char* Name;
	std::vector<bool> CallbackAnswers;
	int Passes;        // the window sends the close at pass 2; the layer closes at pass 4
	bool LayerSawClose;
	int CallbacksAsked;
};

void PrintTo(const CloseCase& c, std::ostream* stream)
{
	*stream << c.Name;
}

class CloseEventTest : public ApplicationTest, public ::testing::WithParamInterface<CloseCase>
{
};

// A close callback that refuses handles the event: the application keeps running and no layer
// sees the close.
TEST_P(CloseEventTest, CloseCallbacksDecideWhetherTheLoopEnds)
{
	const CloseCase& c = GetParam();
	m_WindowLog.Script = [](int pass, const Window::EventCallbackFn& send) {
		if (pass == 2)
		{
			WindowCloseEvent close;
			send(close);
		}
	};
	int asked = 0;
	RunApplication([&](TestApplication& application) {
		application.CloseAfterFrames = 4;
		for (bool answer : c.CallbackAnswers)
			application.AddCloseCallback([&asked, answer] { ++asked; return answer; });
	});

	EXPECT_EQ(m_WindowLog.Passes, c.Passes);
	EXPECT_EQ(std::count(m_AppLog.Events.begin(), m_AppLog.Events.end(), "WindowClose") == 1, c.LayerSawClose);
	EXPECT_EQ(asked, c.CallbacksAsked);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, CloseEventTest,
	::testing::Values(
		CloseCase{ "None", {}, 2, true, 0 },
		CloseCase{ "AllAccept", { true, true }, 2, true, 2 },
		CloseCase{ "SecondRefuses", { true, false, true }, 4, false, 2 }));

TEST_F(ApplicationTest, FramebufferResizesCoalesceIntoOneSwapChainResize)
{
	auto application = MakeApplication();
	const auto resize = [&](uint32_t width, uint32_t height) {
		FramebufferResizeEvent event(width, height);
		application->OnEvent(event);
	};
	resize(800, 600);
	resize(1024, 768);
	resize(0, 500); // minimised: ignored
	application->GetRenderThread().Pump();

	resize(640, 480);
	application->GetRenderThread().Pump();

	using Size = std::pair<uint32_t, uint32_t>;
	EXPECT_EQ(m_WindowLog.Resizes, (std::vector<Size>{ { 1024, 768 }, { 640, 480 } }));
}

// --- Start-up ------------------------------------------------------------------------------------

struct StartupFailureCase
{
	const char* Name;
	std::function<void()> Throw;
	const char* Logged;
};

void PrintTo(const StartupFailureCase& c, std::ostream* stream)
{
	*stream << c.Name;
}

class StartupFailureTest : public ApplicationTest, public ::testing::WithParamInterface<StartupFailureCase>
{
};

TEST_P(StartupFailureTest, EndsTheRunBeforeOnInitAndStillShutsDown)
{
	RunApplication([](TestApplication& application) { application.StartupAction = GetParam().Throw; });

	EXPECT_EQ(m_AppLog.Inits, 0);
	EXPECT_EQ(m_AppLog.Shutdowns, 1);
	EXPECT_TRUE(m_AppLog.TimeSteps.empty());
	EXPECT_FALSE(g_ApplicationRunning);
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr(std::string("[error] VORNA: ") + GetParam().Logged));
}

INSTANTIATE_TEST_SUITE_P(Exceptions, StartupFailureTest,
	::testing::Values(
		StartupFailureCase{ "Standard", [] { throw std::runtime_error("no audio device"); }, "Startup failed: no audio device" },
		StartupFailureCase{ "Other", [] { throw 42; }, "Startup failed with unknown exception" }));

TEST_F(ApplicationTest, StartupRunsOnItsOwnThreadAndInitOnTheMainThread)
{
	bool startupOnStartupThread = false;
	bool initOnMainThread = false;
	RunApplication([&](TestApplication& application) {
		application.StartupAction = [&] { startupOnStartupThread = Application::IsStartupThread() && !Application::IsMainThread(); };
		application.InitAction = [&] { initOnMainThread = Application::IsMainThread(); };
	});
	EXPECT_TRUE(startupOnStartupThread);
	EXPECT_TRUE(initOnMainThread);
	EXPECT_EQ(m_AppLog.Inits, 1);
}

TEST_F(ApplicationTest, SplashProgressReportsDuringInitDrawFrames)
{
	m_Specification.EnableImGui = true;
	m_Specification.ShowSplashScreen = true;
	size_t framesDuringInit = 0;
	RunApplication([&](TestApplication& application) {
		application.InitAction = [&] {
			for (float progress : { 0.4f, 0.7f, 1.0f })
				SplashScreen::ReportProgress(progress, "Loading project...");
			framesDuringInit = m_AppLog.TimeSteps.size();
		};
		application.CloseAfterFrames = 5;
		application.StartupAction = [&] { EXPECT_EQ(application.GetLayerStack().Size(), 2u) << "ImGui and splash overlays"; };
	});

	EXPECT_EQ(framesDuringInit, 3u);
}

// The ImGui layer on a window that is not a desktop window and a device without the ImGui shader:
// the editor's configuration and style, no platform windows, frames that run without a renderer.
TEST_F(ApplicationTest, ImGuiLayerAttachesWithTheEditorSettingsOnANonDesktopWindow)
{
	m_Specification.EnableImGui = true;
	ImVec4 windowBg;
	std::string settingsFile;
	ImGuiConfigFlags flags = 0;
	RunApplication([&](TestApplication& application) {
		application.InitAction = [&] {
			windowBg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
			settingsFile = ImGui::GetIO().IniFilename ? ImGui::GetIO().IniFilename : "";
			flags = ImGui::GetIO().ConfigFlags;
		};
		application.CloseAfterFrames = 4;
	});

	EXPECT_FLOAT_EQ(windowBg.x, 0.15f);
	EXPECT_FLOAT_EQ(windowBg.y, 0.15f);
	EXPECT_FLOAT_EQ(windowBg.z, 0.15f);
	EXPECT_FLOAT_EQ(windowBg.w, 1.0f);
	EXPECT_TRUE(settingsFile.ends_with("PindoEditor/imgui.ini")) << settingsFile;
	EXPECT_TRUE(flags & ImGuiConfigFlags_DockingEnable);
	EXPECT_FALSE(flags & ImGuiConfigFlags_ViewportsEnable);
	EXPECT_EQ(m_AppLog.TimeSteps.size(), 4u);
}

TEST_F(ApplicationTest, PhysicsStartupReportsMujocoAndItsPlugins)
{
	m_Specification.InitPhysics = true;
	RunApplication();

	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, ::testing::HasSubstr("[Physics] MuJoCo version 3.7.0"));
	EXPECT_THAT(log, ::testing::HasSubstr("[Physics] Built-in plugins:"));
	EXPECT_THAT(log, ::testing::HasSubstr("[Physics]     mujoco.sdf.bolt"));
}

// --- Settings files ------------------------------------------------------------------------------

struct SettingsFileCase
{
	const char* Name;
	const char* Text;
	const char* Volume; // what the application reads, "" for nothing
};

void PrintTo(const SettingsFileCase& c, std::ostream* stream)
{
	*stream << c.Name;
}

class AppSettingsFileTest : public ApplicationTest, public ::testing::WithParamInterface<SettingsFileCase>
{
};

// The file is read from the directory the process started in, before the application moves to its
// own working directory; a malformed file is ignored, never thrown out of the constructor.
TEST_P(AppSettingsFileTest, IsReadFromTheStartingDirectory)
{
	const std::filesystem::path start = MakeFolder("start");
	const std::filesystem::path work = MakeFolder("work");
	std::ofstream(start / "App.vsettings") << GetParam().Text;
	std::ofstream(work / "App.vsettings") << "Vorna Application Settings:\n  Volume: 0.9\n";
	std::filesystem::current_path(start);
	m_Specification.WorkingDirectory = work.string();

	auto application = MakeApplication();
	EXPECT_EQ(application->GetAppSettings().Get("Volume"), GetParam().Volume);
	EXPECT_EQ(std::filesystem::current_path(), work);
}

INSTANTIATE_TEST_SUITE_P(Files, AppSettingsFileTest,
	::testing::Values(
		SettingsFileCase{ "WellFormed", "Vorna Application Settings:\n  Volume: 0.5\n", "0.5" },
		SettingsFileCase{ "Malformed", "Vorna Application Settings: {Volume: [\n", "" }));

TEST_F(ApplicationTest, OnlyTheApplicationGivenTheEditorSettingsFileLoadsAndSavesIt)
{
	const std::filesystem::path path = MakeFolder("config") / "EditorApplicationSettings.yaml";
	std::ofstream(path) << "EditorApplicationSettings:\n  PindoEditor:\n    UiScale: 2\n    SimpleUX: false\n  Agent:\n    Model: local\n";

	m_Specification.EditorSettingsPath = path;
	{
		auto editor = MakeApplication();
		EXPECT_FLOAT_EQ(m_WindowLog.Specification.ScalingFactor, 2.0f);
		EditorApplicationSettings::Get().UiScale = 1.5f;
	}
	const std::string saved = TestSupport::ReadTextFile(path);
	EXPECT_THAT(saved, ::testing::HasSubstr("UiScale: 1.5"));
	EXPECT_THAT(saved, ::testing::HasSubstr("SimpleUX: false")) << "keys this build does not model are kept";
	EXPECT_THAT(saved, ::testing::HasSubstr("Model: local"));

	// A second application in the same process, such as a report dialog, leaves the file alone.
	m_Specification.EditorSettingsPath.clear();
	{
		auto dialog = MakeApplication();
		EditorApplicationSettings::Get().UiScale = 3.0f;
	}
	EXPECT_EQ(TestSupport::ReadTextFile(path), saved);
}

} // namespace Vorna
