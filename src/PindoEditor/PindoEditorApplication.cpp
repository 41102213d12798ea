#include "PindoEditor/PindoEditorApplication.h"

#include "AgentBridge/IEditorAgent.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/McpTokenFile.h"
#include "EditorLayer/EditorLayer.h"
#include "Hub/AuthService.h"
#include "PindoEditor/CloseRequestLayer.h"
#include "PindoEditor/GateWatchdogLayer.h"
#include "PindoEditor/StartupProject.h"
#include "Vorna/CrashReporter/CrashReporterClient.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Editor/UserPreferencesSerializer.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Utilities/FileSystem.h"

#include <optional>
#include <system_error>
#include <utility>

namespace Vorna {

namespace {

constexpr const char* LogTag = "PindoEditor";

} // namespace

PindoEditorApplication::PindoEditorApplication(const ApplicationSpecification& specification, EditorCommandLine commandLine)
	: Application(specification), m_CommandLine(std::move(commandLine)), m_UserPreferences(Ref<UserPreferences>::Create()),
	  m_EditorAgent(PindoEditorAgent::CreateEditorAgent())
{
}

// Members go in reverse order: the agent bridge first, then the preferences and the texts; the
// base application, which deletes the layers, after them.
PindoEditorApplication::~PindoEditorApplication() = default;

std::filesystem::path PindoEditorApplication::EnsureEditorStorageFolder()
{
	std::filesystem::path folder;
	try
	{
		folder = FileSystem::GetPersistentStoragePath() / "PindoEditor";
		FileSystem::CreateDirectory(folder);
	}
	catch (const std::filesystem::filesystem_error& error)
	{
		VN_CORE_ERROR_TAG(LogTag, "Could not create the editor's storage folder: {}", error.what());
	}
	return folder;
}

void PindoEditorApplication::OnInit()
{
	m_EditorStoragePath = EnsureEditorStorageFolder();
	AuthService::Get().Init(m_EditorStoragePath);
	if (!m_CommandLine.PendingDeepLink.empty())
		AuthService::Get().HandleDeepLink(std::exchange(m_CommandLine.PendingDeepLink, {}));
	InitUserPreferences();
	InitVornaDirEnv();
	// Before anything can queue main-thread work: work queued from this thread runs at once.
	MainThreadDispatcher::RecordMainThread();
	PindoEditorAgent::EditorAgentConfig agentConfig = ChooseAgentConfig();
	if (!m_CommandLine.McpTokenFile.empty() && !ReadBearerToken(agentConfig))
		return EndStartup("the MCP token file cannot be used");

	auto* editorLayer = new EditorLayer(m_UserPreferences, EditorLayerSpecification{ m_CommandLine.Headless });
	// Attached before the push: the layer reads the auto-dismiss flag while it attaches.
	m_EditorAgent->Attach(*editorLayer, agentConfig);
	if (m_CommandLine.Headless && IsAgentBridgeAsked() && !m_EditorAgent->IsAttached())
	{
		delete editorLayer;
		return EndStartup("a headless run serves only through its MCP bridge, which did not start");
	}
	PushLayer(editorLayer);
	PushOverlay(new CloseRequestLayer(m_CommandLine.FrameLimit));
	// A client that went silent in lock-step leaves a scene that would never step again: stop it.
	PushOverlay(new GateWatchdogLayer([editorLayer] { editorLayer->StopSceneAndSimulation(); }));
	// A run without a window that was told which project to serve must not serve another one; a
	// person at a window instead gets the untitled project to go on from.
	if (m_CommandLine.Headless && !m_CommandLine.ProjectPath.empty() && editorLayer->IsStartupProjectMissing())
	{
		VN_CORE_ERROR_TAG(LogTag, "Not running: the project '{}' did not open", m_CommandLine.ProjectPath);
		SetExitCode(ProjectNotOpenedExitCode);
		Close();
	}
}

bool PindoEditorApplication::ReadBearerToken(PindoEditorAgent::EditorAgentConfig& config) const
{
	std::optional<std::string> token = Bridge::ReadMcpTokenFile(m_CommandLine.McpTokenFile);
	if (!token)
		return false;
	config.BearerToken = std::move(*token);
	return true;
}

bool PindoEditorApplication::IsAgentBridgeAsked() const
{
	return m_CommandLine.TcpPort != 0 || m_CommandLine.EphemeralPorts || !m_CommandLine.McpTokenFile.empty();
}

void PindoEditorApplication::EndStartup(const char* reason)
{
	VN_CORE_ERROR_TAG(LogTag, "Not starting: {}", reason);
	SetExitCode(1);
	Close();
}

void PindoEditorApplication::WaitUntilNextFrame(std::chrono::steady_clock::time_point nextFrame)
{
	if (!m_CommandLine.Headless)
	{
		Application::WaitUntilNextFrame(nextFrame);
		return;
	}
	// An agent's call waits for the main thread: without a frame to draw, it is served the moment
	// it arrives rather than at the next frame.
	while (MainThreadDispatcher::WaitForOperations(nextFrame))
		MainThreadDispatcher::ProcessPendingOperations();
}

void PindoEditorApplication::OnShutdown()
{
	if (CrashReporterClient* crashReporter = CrashReporterClient::s_Current)
		crashReporter->NotifyShuttingDown();
	m_EditorAgent->Detach();
	AuthService::Get().Shutdown();
}

void PindoEditorApplication::InitUserPreferences()
{
	const std::filesystem::path preferencesFile = m_EditorStoragePath / "UserPreferences.yaml";
	UserPreferencesSerializer serializer(m_UserPreferences);
	if (FileSystem::Exists(preferencesFile))
		serializer.Deserialize(preferencesFile);
	else
		serializer.Serialize(preferencesFile);

	m_UserPreferences->StartupProject = ChooseStartupProject(m_CommandLine.ProjectPath, *m_UserPreferences, FileSystem::GetEngineRoot());
}

void PindoEditorApplication::InitVornaDirEnv()
{
	const std::filesystem::path engineRoot = FileSystem::GetEngineRoot();
	VN_CORE_INFO_TAG(LogTag, "Resolved engine root: {}", engineRoot.string());
	Platform::SetProcessEnvironmentVariable("VORNA_DIR", engineRoot.string());
}

PindoEditorAgent::EditorAgentConfig PindoEditorApplication::ChooseAgentConfig() const
{
	PindoEditorAgent::EditorAgentConfig config;
	// Whoever names the port is a tool driving the editor, not a person at the welcome screen.
	config.AutoDismissWelcome = m_CommandLine.TcpPort != 0 || m_CommandLine.EphemeralPorts;
	config.EphemeralPorts = m_CommandLine.EphemeralPorts;
	if (m_CommandLine.TcpPort == 0 && !m_CommandLine.EphemeralPorts)
	{
		config.TcpPort = DefaultTcpPort;
		config.HttpPort = DefaultHttpPort;
		VN_CORE_INFO_TAG(LogTag, "auto-starting MCP on TCP {} / HTTP {} (loopback default)", config.TcpPort, config.HttpPort);
	}
	else
	{
		config.TcpPort = m_CommandLine.TcpPort;
		config.HttpPort = m_CommandLine.HttpPort;
	}
	return config;
}

} // namespace Vorna
