#include "AgentBridge/EditorAgent.h"

#include "AgentBridge/Harness/HarnessBridge.h"
#include "AgentBridge/IEditorAgentHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/McpHttpConfig.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Tools/ToolBridge.h"
#include "Vorna/Core/Log.h"

#include <chrono>
#include <future>

namespace PindoEditorAgent {

using Vorna::MainThreadDispatcher;
using Vorna::Bridge::McpHttpConfig;

namespace {

constexpr int64_t SessionIdleTimeoutSeconds = 300;
// Each open keep-alive connection holds a worker, so four idle clients would starve every request.
constexpr int32_t HttpWorkerThreads = 32;
// How often Detach looks whether the server has stopped while it drains main-thread work.
constexpr auto StopPollInterval = std::chrono::milliseconds(5);

} // namespace

EditorAgent::EditorAgent() = default;

EditorAgent::~EditorAgent()
{
	Detach();
}

uint16_t EditorAgent::ChooseHttpPort(const EditorAgentConfig& config)
{
	if (config.EphemeralPorts)
		return 0;
	return config.HttpPort != 0 ? config.HttpPort : Vorna::Bridge::HttpPortForTcpPort(config.TcpPort);
}

McpHttpConfig EditorAgent::MakeHttpConfig(uint16_t httpPort, const EditorAgentConfig& config)
{
	McpHttpConfig http;
	http.port = httpPort;
	http.bindScope = Vorna::Bridge::BindScope::Loopback;
	http.authMode = config.BearerToken.empty() ? Vorna::Bridge::AuthMode::None : Vorna::Bridge::AuthMode::BearerToken;
	http.bearerToken = config.BearerToken;
	http.sessionIdleTimeoutSeconds = SessionIdleTimeoutSeconds;
	http.workerThreads = HttpWorkerThreads;
	return http;
}

void EditorAgent::Attach(IEditorAgentHost& host, const EditorAgentConfig& config)
{
	if (config.AutoDismissWelcome)
		host.SetAutoDismissWelcome(true);
	if (config.TcpPort == 0 && !config.EphemeralPorts)
		return;

	const uint16_t tcpPort = config.EphemeralPorts ? 0 : config.TcpPort;
	const uint16_t httpPort = ChooseHttpPort(config);

	// A second attach replaces the first; the old server stops before the new one binds.
	Detach();
	m_HarnessBridge = std::make_unique<Vorna::Bridge::HarnessBridge>();
	m_HarnessBridge->Bind(&host);
	m_ToolBridge = std::make_unique<Vorna::Bridge::ToolBridge>();
	m_ToolBridge->Bind(&host);
	m_Server = std::make_unique<Vorna::Bridge::McpServer>();
	// Harness tools first: a registry tool of the same name is dropped, the first registration wins.
	m_HarnessBridge->RegisterTools(*m_Server);
	m_ToolBridge->RegisterTools(*m_Server);

	if (!m_Server->Start(tcpPort, MakeHttpConfig(httpPort, config)))
	{
		VN_CORE_ERROR("[PindoEditor-Agent] failed to start MCP server (TCP {} / HTTP {})", tcpPort, httpPort);
		m_Server.reset();
		m_HarnessBridge.reset();
		m_ToolBridge.reset();
		return;
	}
	// The ports actually bound, so a client of an ephemeral run can find them in the log.
	VN_CORE_INFO("[PindoEditor-Agent] MCP server listening on 127.0.0.1: TCP {} + HTTP {}", m_Server->GetPort(), m_Server->GetHttpPort());
}

void EditorAgent::Detach()
{
	if (!m_Server)
		return;
	m_HarnessBridge->RequestStop();
	StopServer();
	m_Server.reset();
	m_HarnessBridge.reset();
	m_ToolBridge.reset();
	VN_CORE_INFO("[PindoEditor-Agent] MCP bridge detached");
}

void EditorAgent::StopServer()
{
	if (!MainThreadDispatcher::IsMainThread())
	{
		m_Server->Stop();
		return;
	}
	// A connection may be waiting for this very thread to run its tool's work: Stop joins the
	// connections, so it runs elsewhere while this thread keeps serving the queue.
	std::future<void> stopped = std::async(std::launch::async, [this] { m_Server->Stop(); });
	while (stopped.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
	{
		if (MainThreadDispatcher::WaitForOperations(std::chrono::steady_clock::now() + StopPollInterval))
			MainThreadDispatcher::ProcessPendingOperations();
	}
	stopped.get();
}

std::unique_ptr<IEditorAgent> CreateEditorAgent()
{
	return std::make_unique<EditorAgent>();
}

} // namespace PindoEditorAgent
