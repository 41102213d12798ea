#include "PindoEditor/CreateApplication.h"

#include "Hub/AuthService.h"
#include "PindoEditor/EditorCommandLine.h"
#include "PindoEditor/PindoEditorApplication.h"
#include "Vorna/CrashReporter/CrashDetection.h"
#include "Vorna/CrashReporter/CrashReporterClient.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/ProblemReport.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Utilities/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace Vorna {

namespace {

constexpr const char* LogTag = "PindoEditor";
constexpr uint32_t HeadlessFrameRate = 60; // frames per second of a run without a window

// The report the user just made, shown in the file manager so it can be attached to an issue. Runs
// in the supervisor, after the dialog.
// Built before the core starts (the supervisor never starts it): nothing here may log.
CrashReportingConfig MakeCrashReportingConfig()
{
	const std::filesystem::path exeFolder = FileSystem::GetExePath().parent_path();
	const std::filesystem::path bundledHandler = exeFolder / "Data" / "crashpad_handler";

	CrashReportingConfig config;
	try
	{
		config.StorageDirectory = FileSystem::GetPersistentStoragePath() / "PindoEditor";
	}
	catch (const std::filesystem::filesystem_error&)
	{
		// Never an empty (relative) folder: dumps would land in whatever the working directory is.
		config.StorageDirectory = FileSystem::GetTempStoragePath() / "PindoEditor";
	}
	config.ProductName = "PindoEditor";
	config.DisplayName = "Pindo Editor";
	config.HandlerPath = FileSystem::Exists(bundledHandler) ? bundledHandler : exeFolder / "crashpad_handler";
	// Long scene loads and builds block the main thread legitimately; a hang report would be noise.
	config.HangDetection = false;
	// The report becomes a prefilled issue on the tracker; the file is shown for attaching.
	config.ReportCallback = &OpenProblemReport;
	return config;
}

// Once per process: a restart of the application keeps the client and its handlers.
void StartCrashReporterClient()
{
	static bool s_Started = false;
	if (s_Started)
		return;
	s_Started = true;
	CrashReporterClient& client = CrashReporterClient::Get();
	client.InitReporter(MakeCrashReportingConfig());
	client.InitDumpCapture();
}

// A running editor that takes the link finishes the sign-in; this process has nothing more to do.
void ForwardDeepLinkOrKeep(const std::string& deepLink)
{
	if (deepLink.empty() || !AuthService::TryForwardDeepLink(deepLink))
		return;
	VN_CORE_INFO_TAG(LogTag, "Deep link handed to the running editor");
	ShutdownCore();
	std::exit(0);
}

void EnterWorkingDirectory(const std::string& folder)
{
	if (folder.empty())
		return;
	try
	{
		FileSystem::SetWorkingDirectory(folder);
	}
	catch (const std::filesystem::filesystem_error& error)
	{
		VN_CORE_ERROR_TAG(LogTag, "Could not enter working directory '{}' given with -C ({}); staying in '{}'", folder, error.code().message(),
			FileSystem::GetWorkingDirectory().string());
	}
}

bool HasDisplay()
{
	return !Platform::GetEnvironmentVariable("DISPLAY").empty() || !Platform::GetEnvironmentVariable("WAYLAND_DISPLAY").empty();
}

ApplicationSpecification MakeSpecification(bool headless, uint32_t frameRate)
{
	ApplicationSpecification specification;
	specification.Name = "Pindo Editor";
	specification.WindowWidth = 1600.0f;
	specification.WindowHeight = 900.0f;
	specification.VSync = true;
	specification.StartMaximized = true;
	specification.RenderConfig.ShaderPackPath = (FileSystem::GetEngineRoot() / "Resources" / "ShaderPack.vsp").string();
	// Render work runs on the main thread when the frame is pumped: no separate render thread.
	specification.CoreThreadingPolicy = ThreadingPolicy::SingleThreaded;
	if (const std::filesystem::path storageFolder = PindoEditorApplication::EnsureEditorStorageFolder(); !storageFolder.empty())
		specification.EditorSettingsPath = storageFolder / "EditorApplicationSettings.yaml";

	specification.ShowSplashScreen = !headless;
	specification.EnableImGui = !headless;
	specification.StartHidden = headless;
	// Nothing waits for vertical sync without a window, so the loop sleeps between frames instead.
	specification.FrameRateLimit = headless ? (frameRate != 0 ? frameRate : HeadlessFrameRate) : 0;
	return specification;
}

} // namespace

void StartCrashSupervision(int argc, char** argv)
{
	DetectCrashesIfNeeded(argc, argv, MakeCrashReportingConfig());
}

Application* CreateApplication(int argc, char** argv)
{
	StartCrashReporterClient();

	EditorCommandLine commandLine = ParseEditorCommandLine(argc, argv);
	ForwardDeepLinkOrKeep(commandLine.PendingDeepLink);
	EnterWorkingDirectory(commandLine.WorkingDirectory);

	commandLine.Headless = commandLine.Headless || !HasDisplay();
	if (commandLine.Headless)
		VN_CORE_INFO_TAG(LogTag, "Running headless (no window)");
	else
		RegisterGLFWWindowSystem();
	if (commandLine.NoGpu)
	{
		RendererAPI::SetAPI(RendererAPIType::None);
		VN_CORE_INFO_TAG(LogTag, "Running without a graphics device");
	}

	const ApplicationSpecification specification = MakeSpecification(commandLine.Headless, commandLine.FrameRate);
	if (!commandLine.Headless)
		VN_CORE_VERIFY(FileSystem::Exists(specification.RenderConfig.ShaderPackPath), "ShaderPack not found at {}!", specification.RenderConfig.ShaderPackPath);

	return new PindoEditorApplication(specification, std::move(commandLine));
}

} // namespace Vorna
