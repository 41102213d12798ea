#include "AgentBridge/Harness/HarnessBridge.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "AgentBridge/Harness/HarnessArguments.h"
#include "AgentBridge/IEditorAgentHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/JsonRpc.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Mcp/McpTool.h"
#include "Panels/Viewport.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace Vorna::Bridge {

namespace {

using Handler = std::string (HarnessBridge::*)(const std::string&);

constexpr const char* NoHost = "no agent host";
constexpr const char* NoClient = "no AgentClient";
constexpr auto IdlePollInterval = std::chrono::milliseconds(100);

// One harness tool as the server owns it: a fixed name and descriptor, and the bridge method
// that serves it.
class HarnessTool final : public McpTool
{
public:
	HarnessTool(std::string name, std::string descriptor, HarnessBridge& bridge, Handler handler)
		: m_Name(std::move(name)), m_Descriptor(std::move(descriptor)), m_Bridge(bridge), m_Handler(handler)
	{
	}

	std::string_view GetName() const override { return m_Name; }
	std::string GetDescriptorJson() const override { return m_Descriptor; }
	std::string Invoke(const std::string& argumentsJson) override { return (m_Bridge.*m_Handler)(argumentsJson); }

private:
	std::string m_Name;
	std::string m_Descriptor;
	HarnessBridge& m_Bridge;
	Handler m_Handler;
};

struct ToolEntry
{
	const char* Name;
	Handler Serve;
	const char* Description;
	const char* Schema;
};

constexpr const char* NoArguments = R"({"type":"object","properties":{}})";

// The harness's vocabulary, in registration order; clients see these texts as they stand.
const ToolEntry s_Tools[] = {
	{ "harness/submit_prompt", &HarnessBridge::SubmitPrompt, "Inject a user message into the in-editor agent as if typed into the chat panel.",
		R"({"type":"object","properties":{"text":{"type":"string"}},"required":["text"]})" },
	{ "harness/wait_for_agent_idle", &HarnessBridge::WaitForAgentIdle, "Block until the agent finishes streaming and all pending tool calls resolve.",
		R"({"type":"object","properties":{"timeout_s":{"type":"integer","default":120}}})" },
	{ "harness/get_transcript", &HarnessBridge::GetTranscript, "Return the full agent conversation transcript. format=json|markdown.",
		R"({"type":"object","properties":{"format":{"type":"string","enum":["json","markdown"],"default":"json"}}})" },
	{ "harness/get_scene_state", &HarnessBridge::GetSceneState, "Export current scene. format=yaml|entity_list.",
		R"({"type":"object","properties":{"format":{"type":"string","enum":["yaml","entity_list"],"default":"yaml"}}})" },
	{ "harness/reset_agent_conversation", &HarnessBridge::ResetAgentConversation, "Clear the agent's in-memory conversation.", NoArguments },
	{ "harness/open_project", &HarnessBridge::OpenProject, "Load a project (.vproj file) for testing.",
		R"({"type":"object","properties":{"path":{"type":"string"}},"required":["path"]})" },
	{ "harness/create_project", &HarnessBridge::CreateProject,
		"Create a new project from the NewProjectTemplate and open it. project_directory must be an absolute path that either doesn't exist or is empty.",
		R"({"type":"object","properties":{"project_name":{"type":"string"},"project_directory":{"type":"string"}},"required":["project_name","project_directory"]})" },
	{ "harness/dismiss_welcome", &HarnessBridge::DismissWelcome, "Dismiss the startup welcome screen on the main viewport.", NoArguments },
	{ "harness/frame_scene", &HarnessBridge::FrameScene,
		"Reframe the main viewport camera to fit the whole scene. Call right before capture_viewport_screenshot so the result actually shows the scene contents regardless of their bounds.",
		NoArguments },
	{ "harness/enter_play_mode", &HarnessBridge::EnterPlayMode,
		"Enter play mode (runtime scene, physics + scripts active). Transition is async: state goes Edit -> Preparing -> Play. Poll harness/get_scene_state_mode to wait for Play.",
		NoArguments },
	{ "harness/exit_play_mode", &HarnessBridge::ExitPlayMode, "Exit play mode and return to edit scene.", NoArguments },
	{ "harness/get_scene_state_mode", &HarnessBridge::GetSceneStateMode,
		"Returns {mode:int, name:string} where mode is one of Edit=0 / Play=1 / Pause=2 / Simulate=3 / Preparing=4 / Loading=5.", NoArguments },
	{ "harness/set_auto_approve", &HarnessBridge::SetAutoApprove,
		"Toggle the agent's auto-approve flag. When true, tool calls execute without waiting for human review. Required for unattended harness runs - default is false in interactive UX.",
		R"({"type":"object","properties":{"enabled":{"type":"boolean","default":true}}})" },
	{ "harness/new_scene", &HarnessBridge::NewScene, "Create and open a fresh empty scene in the current project.",
		R"({"type":"object","properties":{"name":{"type":"string","default":"HarnessScene"}}})" },
	{ "harness/get_agent_status", &HarnessBridge::GetAgentStatus, "Non-blocking snapshot of agent state.", NoArguments },
	{ "harness/undo", &HarnessBridge::Undo, "Undo the editor's most recent edit, as Edit > Undo does.", NoArguments },
	{ "harness/redo", &HarnessBridge::Redo, "Redo the editor's most recently undone edit, as Edit > Redo does.", NoArguments },
	{ "harness/enter_simulate_mode", &HarnessBridge::EnterSimulateMode,
		"Enter simulate mode (simulation copy of the scene, physics only). Transition is async: state goes Edit -> Preparing -> Simulate. Poll harness/get_scene_state_mode to wait for Simulate.",
		NoArguments },
	{ "harness/exit_simulate_mode", &HarnessBridge::ExitSimulateMode, "Exit simulate mode and return to edit scene.", NoArguments },
	{ "harness/save_scene", &HarnessBridge::SaveScene, "Save the current scene to its file, as File > Save does.", NoArguments },
	{ "harness/save_project_as", &HarnessBridge::SaveProjectAs,
		"Copy the open project to a new folder, as File > Save Project As does. path: the new absolute .vproj path; the copy goes to its folder joined with its stem and opens when done. The editor log reports the result.",
		R"({"type":"object","properties":{"path":{"type":"string"}},"required":["path"]})" },
	{ "harness/export_project", &HarnessBridge::ExportProject,
		"Pack the open project into a zip archive in the background, as File > Export Project does. path: the absolute archive path (.zip appended when it has no extension).",
		R"({"type":"object","properties":{"path":{"type":"string"}},"required":["path"]})" },
	{ "harness/import_project", &HarnessBridge::ImportProject,
		"Unpack a project archive into folder/name in the background and open it when done.",
		R"({"type":"object","properties":{"archive":{"type":"string"},"name":{"type":"string"},"folder":{"type":"string"}},"required":["archive","name","folder"]})" },
	{ "harness/build_all", &HarnessBridge::BuildAll,
		"Save the scene and build the project's runtime data, shader pack, sound bank and asset packs. The editor log reports each build and the end.",
		NoArguments },
};

std::string BuildDescriptor(const ToolEntry& entry)
{
	return std::string(R"({"name":")") + entry.Name + R"(","description":")" + entry.Description + R"(","inputSchema":)" + entry.Schema + "}";
}

std::string EntityListJson(Scene& scene)
{
	std::string entities;
	for (const auto handle : scene.GetAllEntitiesWith<IDComponent, TagComponent>())
	{
		if (!entities.empty())
			entities += ',';
		const auto& id = scene.GetRegistry().get<IDComponent>(handle);
		const auto& tag = scene.GetRegistry().get<TagComponent>(handle);
		entities += R"({"name":")" + EscapeJsonString(tag.Tag) + R"(","uuid":")" + std::to_string(uint64_t(id.ID)) + "\"}";
	}
	return R"({"format":"entity_list","entities":[)" + entities + "]}";
}

std::string SceneYamlJson(const Ref<Scene>& scene)
{
	// The same document the scene file holds, editor camera included.
	const std::string yaml = SceneSerializer(scene).SerializeToString(true);
	return R"({"format":"yaml","scene_yaml":")" + EscapeJsonString(yaml) + "\"}";
}

// Every message, hidden ones included, with the optional members only when they say something.
std::string TranscriptJson(const std::vector<AgentClient::Message>& messages)
{
	std::string json = R"({"format":"json","messages":[)";
	for (size_t index = 0; index < messages.size(); ++index)
	{
		const AgentClient::Message& message = messages[index];
		if (index > 0)
			json += ',';
		json += R"({"role":")" + EscapeJsonString(message.Role) + R"(","content":")" + EscapeJsonString(message.Content) + '"';
		if (!message.ToolCallId.empty())
			json += R"(,"tool_call_id":")" + EscapeJsonString(message.ToolCallId) + '"';
		if (!message.ToolCalls.empty())
			json += R"(,"tool_calls_raw":")" + EscapeJsonString(message.ToolCalls) + '"';
		if (message.Hidden)
			json += R"(,"hidden":true)";
		if (message.IsImage)
			json += R"(,"is_image":true)";
		json += '}';
	}
	return json + "]}";
}

std::string TranscriptMarkdownJson(const std::vector<AgentClient::Message>& messages)
{
	std::string text = "# Agent Transcript\n\n";
	for (const AgentClient::Message& message : messages)
	{
		text += "## " + message.Role + "\n\n";
		if (!message.Content.empty())
			text += message.Content + "\n\n";
		if (!message.ToolCalls.empty())
			text += "**tool_calls:** " + message.ToolCalls + "\n\n";
	}
	return R"({"format":"markdown","text":")" + EscapeJsonString(text) + "\"}";
}

} // namespace

AgentChatPanel* HarnessBridge::GetAgentPanel() const
{
	return m_Host ? m_Host->GetAgentChatPanel() : nullptr;
}

void HarnessBridge::RegisterTools(McpServer& server)
{
	for (const ToolEntry& entry : s_Tools)
		server.RegisterTool(std::make_unique<HarnessTool>(entry.Name, BuildDescriptor(entry), *this, entry.Serve));
}

// --- The agent chat ---

// The chat client of the host's panel, or null without a host or panel. Main thread.
AgentClient* HarnessBridge::GetAgentClient() const
{
	AgentChatPanel* panel = GetAgentPanel();
	return panel ? &panel->GetAgentClient() : nullptr;
}

std::string HarnessBridge::SubmitPrompt(const std::string& argumentsJson)
{
	const std::string text = ExtractStringArg(argumentsJson, "text", "");
	if (text.empty())
		return JsonErr("missing required parameter: text");
	return MainThreadDispatcher::Execute([this, text] {
		AgentChatPanel* panel = GetAgentPanel();
		if (!panel)
			return JsonErr("no AgentChatPanel - editor not fully initialized");
		panel->SubmitUserMessageProgrammatic(text);
		return JsonOk("prompt submitted");
	});
}

std::string HarnessBridge::WaitForAgentIdle(const std::string& argumentsJson)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ReadIdleTimeoutSeconds(argumentsJson));
	while (true)
	{
		if (m_Stopping.load(std::memory_order_acquire))
			return JsonErr("server stopping");
		if (std::chrono::steady_clock::now() >= deadline)
			return JsonErr("timeout waiting for agent idle");
		const std::string state = MainThreadDispatcher::Execute([this] {
			const AgentClient* client = GetAgentClient();
			if (!client)
				return std::string("no_client");
			if (client->IsStreaming())
				return std::string("streaming");
			return std::string(client->m_PendingToolCalls.empty() ? "idle" : "pending_tools");
		});
		if (state == "idle")
			return JsonOk("idle");
		if (state == "no_client")
			return JsonErr(NoClient);
		std::this_thread::sleep_for(IdlePollInterval);
	}
}

std::string HarnessBridge::GetTranscript(const std::string& argumentsJson)
{
	// Only the exact word selects markdown.
	const bool markdown = ExtractStringArg(argumentsJson, "format", "json") == "markdown";
	return MainThreadDispatcher::Execute([this, markdown] {
		const AgentClient* client = GetAgentClient();
		if (!client)
			return JsonErr(NoClient);
		return markdown ? TranscriptMarkdownJson(client->m_Messages) : TranscriptJson(client->m_Messages);
	});
}

std::string HarnessBridge::ResetAgentConversation(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		AgentClient* client = GetAgentClient();
		if (!client)
			return JsonErr(NoClient);
		client->ClearMessages();
		return JsonOk("conversation reset");
	});
}

std::string HarnessBridge::SetAutoApprove(const std::string& argumentsJson)
{
	const bool enabled = ReadAutoApproveFlag(argumentsJson);
	return MainThreadDispatcher::Execute([this, enabled] {
		AgentClient* client = GetAgentClient();
		if (!client)
			return JsonErr(NoClient);
		client->SetAutoApprove(enabled);
		return JsonOk(enabled ? "auto-approve enabled" : "auto-approve disabled");
	});
}

std::string HarnessBridge::GetAgentStatus(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		const AgentClient* client = GetAgentClient();
		if (!client)
			return JsonErr(NoClient);
		return fmt::format(R"({{"is_streaming":{},"pending_tool_calls":{},"message_count":{}}})", client->IsStreaming(),
			client->m_PendingToolCalls.size(), client->m_Messages.size());
	});
}

// --- Scenes and projects ---

std::string HarnessBridge::GetSceneState(const std::string& argumentsJson)
{
	const bool entityList = ExtractStringArg(argumentsJson, "format", "yaml") == "entity_list";
	return MainThreadDispatcher::Execute([this, entityList] {
		if (!m_Host)
			return JsonErr(NoHost);
		const Ref<Scene> scene = m_Host->GetCurrentScene();
		if (!scene)
			return JsonErr("no active scene");
		return entityList ? EntityListJson(*scene) : SceneYamlJson(scene);
	});
}

std::string HarnessBridge::OpenProject(const std::string& argumentsJson)
{
	const std::string path = ExtractStringArg(argumentsJson, "path", "");
	if (path.empty())
		return JsonErr("missing required parameter: path");
	// Checked here so the client learns why, rather than only that the editor did not open it.
	std::error_code error;
	if (!std::filesystem::is_regular_file(path, error))
		return JsonErr("project file not found: " + path);
	if (std::filesystem::path(path).extension() != ".vproj")
		return JsonErr("not a project file (.vproj): " + path);
	return MainThreadDispatcher::Execute([this, path] {
		if (!m_Host)
			return JsonErr(NoHost);
		if (!m_Host->OpenProjectAtPath(path))
			return JsonErr("project not opened: " + path);
		return JsonOk("project opened: " + path);
	});
}

std::string HarnessBridge::CreateProject(const std::string& argumentsJson)
{
	const std::string name = ExtractStringArg(argumentsJson, "project_name", "");
	const std::string directory = ExtractStringArg(argumentsJson, "project_directory", "");
	if (name.empty())
		return JsonErr("missing required parameter: project_name");
	if (directory.empty())
		return JsonErr("missing required parameter: project_directory");
	// A relative folder would land wherever the editor happens to run.
	if (!std::filesystem::path(directory).is_absolute())
		return JsonErr("project_directory must be an absolute path: " + directory);

	// The project is made in a folder named after it inside the given one; the editor refuses that
	// folder when anything is there already (and checks the name), so it is the one to ask.
	const std::filesystem::path projectFolder = std::filesystem::path(directory) / name;
	return MainThreadDispatcher::Execute([this, name, directory, projectFolder] {
		if (!m_Host)
			return JsonErr(NoHost);
		if (!m_Host->CreateNewProject(name, directory))
			return JsonErr("project not created at " + projectFolder.string() + " (see the editor log)");
		const std::filesystem::path projectFile = projectFolder / (name + ".vproj");
		return R"({"ok":true,"project_name":")" + EscapeJsonString(name) + R"(","project_directory":")" + EscapeJsonString(directory) +
			R"(","vproj_path":")" + EscapeJsonString(projectFile.string()) + "\"}";
	});
}

std::string HarnessBridge::NewScene(const std::string& argumentsJson)
{
	const std::string name = ExtractStringArg(argumentsJson, "name", "HarnessScene");
	return MainThreadDispatcher::Execute([this, name] {
		if (!m_Host)
			return JsonErr(NoHost);
		const std::string path = m_Host->NewEmptyScene(name);
		if (path.empty())
			return JsonErr("scene file not created: " + name + " (see the editor log)");
		return JsonOk("new scene: " + name);
	});
}

std::string HarnessBridge::SaveScene(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		if (!m_Host)
			return JsonErr(NoHost);
		if (!m_Host->SaveCurrentScene())
			return JsonErr("scene not saved (see the editor log)");
		const std::filesystem::path path = m_Host->GetCurrentScenePath();
		return JsonOk("scene saved: " + path.string());
	});
}

// --- Project jobs and builds ---

namespace {

// The path argument `key`, which must be absolute: a relative one would land wherever the editor runs.
std::string ReadAbsolutePathArg(const std::string& argumentsJson, const char* key, std::string& error)
{
	const std::string path = ExtractStringArg(argumentsJson, key, "");
	if (path.empty())
		error = std::string("missing required parameter: ") + key;
	else if (!std::filesystem::path(path).is_absolute())
		error = std::string(key) + " must be an absolute path: " + path;
	return path;
}

} // namespace

std::string HarnessBridge::StartHostJob(std::function<bool(PindoEditorAgent::IEditorAgentHost&)> start, const std::string& refused, const std::string& started)
{
	return MainThreadDispatcher::Execute([this, start = std::move(start), refused, started] {
		if (!m_Host)
			return JsonErr(NoHost);
		if (!start(*m_Host))
			return JsonErr(refused);
		return JsonOk(started);
	});
}

std::string HarnessBridge::SaveProjectAs(const std::string& argumentsJson)
{
	std::string error;
	const std::string path = ReadAbsolutePathArg(argumentsJson, "path", error);
	if (!error.empty())
		return JsonErr(error);
	return StartHostJob([path](auto& host) { return host.SaveProjectAsAtPath(path); }, "save as refused (see the editor log)", "save as started: " + path);
}

std::string HarnessBridge::ExportProject(const std::string& argumentsJson)
{
	std::string error;
	const std::string path = ReadAbsolutePathArg(argumentsJson, "path", error);
	if (!error.empty())
		return JsonErr(error);
	return StartHostJob([path](auto& host) { return host.ExportProjectToPath(path); }, "export refused (see the editor log)", "export started: " + path);
}

std::string HarnessBridge::ImportProject(const std::string& argumentsJson)
{
	std::string error;
	const std::string archive = ReadAbsolutePathArg(argumentsJson, "archive", error);
	const std::string folder = error.empty() ? ReadAbsolutePathArg(argumentsJson, "folder", error) : std::string();
	const std::string name = ExtractStringArg(argumentsJson, "name", "");
	if (error.empty() && name.empty())
		error = "missing required parameter: name";
	if (!error.empty())
		return JsonErr(error);
	return StartHostJob([archive, name, folder](auto& host) { return host.ImportProjectArchive(archive, name, folder); }, "import refused (see the editor log)", "import started: " + archive);
}

std::string HarnessBridge::BuildAll(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		if (!m_Host)
			return JsonErr(NoHost);
		m_Host->BuildAllRuntimeData();
		return JsonOk("build all started (see the editor log)");
	});
}

// --- The viewport ---

std::string HarnessBridge::DismissWelcome(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		if (!m_Host)
			return JsonErr(NoHost);
		const Ref<Viewport> viewport = m_Host->GetMainViewport();
		if (!viewport)
			return JsonErr("no main viewport");
		viewport->DismissWelcome();
		return JsonOk("welcome dismissed");
	});
}

std::string HarnessBridge::FrameScene(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		if (!m_Host)
			return JsonErr(NoHost);
		if (!m_Host->GetMainViewport())
			return JsonErr("no main viewport");
		// The viewport of this build draws nothing, so it has no camera framing to offer.
		return JsonErr("framing the scene is not available in this build");
	});
}

// --- Play mode ---

std::string HarnessBridge::EnterPlayMode(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		if (!m_Host)
			return JsonErr(NoHost);
		m_Host->HarnessEnterPlayMode();
		return JsonOk("entered play mode (async: state transitions Edit->Preparing->Play)");
	});
}

std::string HarnessBridge::ExitPlayMode(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		if (!m_Host)
			return JsonErr(NoHost);
		m_Host->HarnessExitPlayMode();
		return JsonOk("exited play mode");
	});
}

std::string HarnessBridge::EnterSimulateMode(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		if (!m_Host)
			return JsonErr(NoHost);
		m_Host->HarnessEnterSimulateMode();
		return JsonOk("entered simulate mode (async: state transitions Edit->Preparing->Simulate)");
	});
}

std::string HarnessBridge::ExitSimulateMode(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		if (!m_Host)
			return JsonErr(NoHost);
		m_Host->HarnessExitSimulateMode();
		return JsonOk("exited simulate mode");
	});
}

std::string HarnessBridge::GetSceneStateMode(const std::string&)
{
	return MainThreadDispatcher::Execute([this] {
		if (!m_Host)
			return JsonErr(NoHost);
		const int32_t mode = m_Host->HarnessSceneStateMode();
		return R"({"ok":true,"mode":)" + std::to_string(mode) + R"(,"name":")" + std::string(SceneStateModeName(mode)) + "\"}";
	});
}

// --- Undo ---

std::string HarnessBridge::Undo(const std::string&)
{
	return MainThreadDispatcher::Execute([] {
		EditorStack& stack = EditorStack::Get();
		if (!stack.CanUndo())
			return JsonErr("nothing to undo");
		stack.Pop();
		return JsonOk("undone");
	});
}

std::string HarnessBridge::Redo(const std::string&)
{
	return MainThreadDispatcher::Execute([] {
		EditorStack& stack = EditorStack::Get();
		if (!stack.CanRedo())
			return JsonErr("nothing to redo");
		stack.Advance();
		return JsonOk("redone");
	});
}

} // namespace Vorna::Bridge
