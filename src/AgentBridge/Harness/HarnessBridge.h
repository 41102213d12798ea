#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace PindoEditorAgent {
class IEditorAgentHost;
}

namespace Vorna {
class AgentChatPanel;
class AgentClient;
} // namespace Vorna

namespace Vorna::Bridge {

class McpServer;

// The "harness/" MCP tools with which an outside test harness drives the editor end to end:
// projects, scenes, play mode, the scene's state and the in-editor agent chat, plus undo and redo.
// Each tool reads its arguments on the calling thread (an MCP connection or HTTP worker) and does
// everything that touches the editor in one closure on the main thread (MainThreadDispatcher).
// Replies are JSON: {"ok":true,...} or {"ok":false,"error":"..."}; a main-thread step that did
// not run in time answers with the dispatcher's own text.
//
// The bridge keeps no editor state: the host, its chat panel and its scene are looked up on every
// call. The host must outlive the bridge; the server that owns the tools must be destroyed first.
class HarnessBridge
{
public:
	// Stores the host; null unbinds. Before the tools are registered.
	void Bind(PindoEditorAgent::IEditorAgentHost* host) { m_Host = host; }
	// The host's chat panel, or null without a host or panel. Main thread.
	AgentChatPanel* GetAgentPanel() const;
	// That panel's chat client, or null without a host or panel. Main thread.
	AgentClient* GetAgentClient() const;

	// Registers the tools on the stopped server, the fifteen harness tools in their fixed order,
	// then harness/undo, harness/redo, harness/enter_simulate_mode, harness/exit_simulate_mode and
	// harness/save_scene, harness/save_project_as, harness/export_project, harness/import_project
	// and harness/build_all;
	// a name the server already has keeps its first tool.
	void RegisterTools(McpServer& server);
	// Tells waiting tools that the server is stopping, so that harness/wait_for_agent_idle answers
	// at once instead of holding its connection. Any thread.
	void RequestStop() { m_Stopping.store(true, std::memory_order_release); }

	// One method per tool: the arguments JSON text in, the reply text out. Any thread but the
	// main one (they wait for the main thread; on it they run at once).
	std::string SubmitPrompt(const std::string& argumentsJson);
	std::string WaitForAgentIdle(const std::string& argumentsJson);
	std::string GetTranscript(const std::string& argumentsJson);
	std::string GetSceneState(const std::string& argumentsJson);
	std::string ResetAgentConversation(const std::string& argumentsJson);
	std::string OpenProject(const std::string& argumentsJson);
	std::string CreateProject(const std::string& argumentsJson);
	std::string DismissWelcome(const std::string& argumentsJson);
	std::string FrameScene(const std::string& argumentsJson);
	std::string EnterPlayMode(const std::string& argumentsJson);
	std::string ExitPlayMode(const std::string& argumentsJson);
	std::string EnterSimulateMode(const std::string& argumentsJson);
	std::string ExitSimulateMode(const std::string& argumentsJson);
	std::string GetSceneStateMode(const std::string& argumentsJson);
	std::string SetAutoApprove(const std::string& argumentsJson);
	std::string NewScene(const std::string& argumentsJson);
	std::string GetAgentStatus(const std::string& argumentsJson);
	std::string Undo(const std::string& argumentsJson);
	std::string Redo(const std::string& argumentsJson);
	std::string SaveScene(const std::string& argumentsJson);
	std::string SaveProjectAs(const std::string& argumentsJson);
	std::string ExportProject(const std::string& argumentsJson);
	std::string ImportProject(const std::string& argumentsJson);
	std::string BuildAll(const std::string& argumentsJson);

private:
	// Runs `start` on the main thread against the host; answers `started` when it accepted the job,
	// else `refused` (the editor logs why).
	std::string StartHostJob(std::function<bool(PindoEditorAgent::IEditorAgentHost&)> start, const std::string& refused, const std::string& started);

	PindoEditorAgent::IEditorAgentHost* m_Host = nullptr; // not owned; read on the main thread
	std::atomic<bool> m_Stopping = false;
};

} // namespace Vorna::Bridge
