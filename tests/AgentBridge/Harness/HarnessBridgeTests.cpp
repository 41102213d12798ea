// The harness tools against a recording host. The test's thread is the main thread, so each
// tool's main-thread step runs at once.

#include "AgentBridge/Harness/HarnessBridge.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Scene.h"

#include "AgentBridge/FakeEditorHost.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace Vorna::Bridge {

using ::testing::ElementsAre;

class HarnessBridgeTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		MainThreadDispatcher::RecordMainThread();
		m_Bridge.Bind(&m_Host);
	}
	void TearDown() override
	{
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	TestSupport::FakeEditorHost m_Host;
	HarnessBridge m_Bridge;
};

TEST_F(HarnessBridgeTest, RegistersTheFifteenHarnessToolsUndoRedoSimulateAndSave)
{
	McpServer server;
	m_Bridge.RegisterTools(server);
	const std::string list = server.BuildToolsListJson();
	for (const char* name : { "submit_prompt", "wait_for_agent_idle", "get_transcript", "get_scene_state", "reset_agent_conversation", "open_project",
			 "create_project", "dismiss_welcome", "frame_scene", "enter_play_mode", "exit_play_mode", "get_scene_state_mode", "set_auto_approve",
			 "new_scene", "get_agent_status", "undo", "redo", "enter_simulate_mode", "exit_simulate_mode", "save_scene", "save_project_as",
			 "export_project", "import_project", "build_all" })
		EXPECT_NE(list.find(std::string(R"({"name":"harness/)") + name + "\""), std::string::npos) << name;
	EXPECT_NE(list.find(R"({"name":"harness/get_scene_state_mode","description":"Returns {mode:int, name:string} where mode is one of Edit=0 / Play=1 / Pause=2 / Simulate=3 / Preparing=4 / Loading=5.","inputSchema":{"type":"object","properties":{}}})"),
		std::string::npos);
}

TEST_F(HarnessBridgeTest, RepliesFromTheHost)
{
	struct Case
	{
		const char* Name;
		std::function<std::string(HarnessBridge&)> Call;
		std::string Reply;
	};
	const std::string folder = (m_Root / "New").string();
	const std::string project = (m_Root / "A.vproj").string();
	std::ofstream(project) << "Project: {Name: A}\n";
	const Case cases[] = {
		{ "mode 4", [](HarnessBridge& b) { return b.GetSceneStateMode("{}"); }, R"({"ok":true,"mode":4,"name":"Preparing"})" },
		{ "enter play", [](HarnessBridge& b) { return b.EnterPlayMode("{}"); }, R"x({"ok":true,"message":"entered play mode (async: state transitions Edit->Preparing->Play)"})x" },
		{ "exit play", [](HarnessBridge& b) { return b.ExitPlayMode("{}"); }, R"({"ok":true,"message":"exited play mode"})" },
		{ "enter simulate", [](HarnessBridge& b) { return b.EnterSimulateMode("{}"); },
			R"x({"ok":true,"message":"entered simulate mode (async: state transitions Edit->Preparing->Simulate)"})x" },
		{ "exit simulate", [](HarnessBridge& b) { return b.ExitSimulateMode("{}"); }, R"({"ok":true,"message":"exited simulate mode"})" },
		{ "new scene, default name", [](HarnessBridge& b) { return b.NewScene("not json"); }, R"({"ok":true,"message":"new scene: HarnessScene"})" },
		{ "open project", [&](HarnessBridge& b) { return b.OpenProject(R"({"path":")" + project + "\"}"); }, R"({"ok":true,"message":"project opened: )" + project + "\"}" },
		{ "open missing project", [](HarnessBridge& b) { return b.OpenProject(R"({"path":"/p/Missing.vproj"})"); }, R"({"ok":false,"error":"project file not found: /p/Missing.vproj"})" },
		{ "open a folder", [&](HarnessBridge& b) { return b.OpenProject(R"({"path":")" + m_Root.string() + "\"}"); }, R"({"ok":false,"error":"project file not found: )" + m_Root.string() + "\"}" },
		{ "open project without path", [](HarnessBridge& b) { return b.OpenProject("{}"); }, R"({"ok":false,"error":"missing required parameter: path"})" },
		{ "create project", [&](HarnessBridge& b) { return b.CreateProject(R"({"project_name":"Robo","project_directory":")" + folder + "\"}"); },
			R"({"ok":true,"project_name":"Robo","project_directory":")" + folder + R"(","vproj_path":")" + folder + R"(/Robo/Robo.vproj"})" },
		{ "create project, relative", [](HarnessBridge& b) { return b.CreateProject(R"({"project_name":"Robo","project_directory":"rel/dir"})"); },
			R"({"ok":false,"error":"project_directory must be an absolute path: rel/dir"})" },
		{ "create project without name", [](HarnessBridge& b) { return b.CreateProject(R"({"project_directory":"/x"})"); },
			R"({"ok":false,"error":"missing required parameter: project_name"})" },
		{ "no viewport headless", [](HarnessBridge& b) { return b.DismissWelcome("{}"); }, R"({"ok":false,"error":"no main viewport"})" },
		{ "frame without viewport", [](HarnessBridge& b) { return b.FrameScene("{}"); }, R"({"ok":false,"error":"no main viewport"})" },
		{ "prompt without text", [](HarnessBridge& b) { return b.SubmitPrompt(R"({"text":5})"); }, R"({"ok":false,"error":"missing required parameter: text"})" },
		{ "prompt without panel", [](HarnessBridge& b) { return b.SubmitPrompt(R"({"text":"hi"})"); },
			R"({"ok":false,"error":"no AgentChatPanel - editor not fully initialized"})" },
		{ "idle wait without panel", [](HarnessBridge& b) { return b.WaitForAgentIdle(R"({"timeout_s":1})"); }, R"({"ok":false,"error":"no AgentClient"})" },
		{ "status without panel", [](HarnessBridge& b) { return b.GetAgentStatus("{}"); }, R"({"ok":false,"error":"no AgentClient"})" },
		{ "no scene", [](HarnessBridge& b) { return b.GetSceneState("{}"); }, R"({"ok":false,"error":"no active scene"})" },
	};
	m_Host.Mode = 4;
	for (const Case& c : cases)
		EXPECT_EQ(c.Call(m_Bridge), c.Reply) << c.Name;
	EXPECT_THAT(m_Host.Calls, ElementsAre("HarnessEnterPlayMode", "HarnessExitPlayMode", "HarnessEnterSimulateMode", "HarnessExitSimulateMode",
		"NewEmptyScene HarnessScene",
		"OpenProjectAtPath " + project, "CreateNewProject Robo " + folder));
}

TEST_F(HarnessBridgeTest, RepliesTellWhenNothingHappened)
{
	m_Host.OpenProjectResult = false;
	const std::string project = (m_Root / "Refused.vproj").string();
	std::ofstream(project) << "Project: {Name: Refused}\n";
	EXPECT_EQ(m_Bridge.OpenProject(R"({"path":")" + project + "\"}"), R"({"ok":false,"error":"project not opened: )" + project + "\"}");
	std::ofstream(m_Root / "Notes.txt") << "x";
	EXPECT_EQ(m_Bridge.OpenProject(R"({"path":")" + (m_Root / "Notes.txt").string() + "\"}"),
		R"({"ok":false,"error":"not a project file (.vproj): )" + (m_Root / "Notes.txt").string() + "\"}");

	// What the editor refused is an error for the client, with the place it was asked for.
	m_Host.CreateProjectResult = false;
	EXPECT_EQ(m_Bridge.CreateProject(R"({"project_name":"P","project_directory":")" + m_Root.string() + "\"}"),
		R"({"ok":false,"error":"project not created at )" + (m_Root / "P").string() + R"x( (see the editor log)"})x");
	m_Host.NewSceneResult.clear();
	EXPECT_EQ(m_Bridge.NewScene(R"({"name":"../evil"})"), R"x({"ok":false,"error":"scene file not created: ../evil (see the editor log)"})x");
	m_Host.SaveSceneResult = false;
	EXPECT_EQ(m_Bridge.SaveScene("{}"), R"x({"ok":false,"error":"scene not saved (see the editor log)"})x");

	m_Host.Mode = 9;
	EXPECT_EQ(m_Bridge.GetSceneStateMode("{}"), R"({"ok":true,"mode":9,"name":"Unknown"})");
	m_Host.Mode = -1;
	EXPECT_EQ(m_Bridge.GetSceneStateMode("{}"), R"({"ok":true,"mode":-1,"name":"Unknown"})");

	m_Bridge.Bind(nullptr);
	EXPECT_EQ(m_Bridge.EnterPlayMode("{}"), R"({"ok":false,"error":"no agent host"})");
	// The missing host was not asked.
	EXPECT_THAT(m_Host.Calls, ElementsAre("OpenProjectAtPath " + project, "CreateNewProject P " + m_Root.string(), "NewEmptyScene ../evil", "SaveCurrentScene"));
}

TEST_F(HarnessBridgeTest, ProjectJobToolsPassAbsolutePathsToTheHost)
{
	const std::string copy = (m_Root / "Copy" / "Copy.vproj").string();
	const std::string archive = (m_Root / "Small.zip").string();
	EXPECT_EQ(m_Bridge.SaveProjectAs(R"({"path":")" + copy + "\"}"), R"({"ok":true,"message":"save as started: )" + copy + "\"}");
	EXPECT_EQ(m_Bridge.ExportProject(R"({"path":")" + archive + "\"}"), R"({"ok":true,"message":"export started: )" + archive + "\"}");
	EXPECT_EQ(m_Bridge.ImportProject(R"({"archive":")" + archive + R"(","name":"Imported","folder":")" + m_Root.string() + "\"}"),
		R"({"ok":true,"message":"import started: )" + archive + "\"}");
	EXPECT_EQ(m_Bridge.BuildAll("{}"), R"x({"ok":true,"message":"build all started (see the editor log)"})x");

	// Relative paths would land wherever the editor runs; nothing reaches the host.
	const std::pair<std::string, std::string> refused[] = {
		{ m_Bridge.SaveProjectAs(R"({"path":"Copy/Copy.vproj"})"), R"({"ok":false,"error":"path must be an absolute path: Copy/Copy.vproj"})" },
		{ m_Bridge.ExportProject("{}"), R"({"ok":false,"error":"missing required parameter: path"})" },
		{ m_Bridge.ImportProject(R"({"archive":")" + archive + R"(","name":"I","folder":"rel"})"), R"({"ok":false,"error":"folder must be an absolute path: rel"})" },
		{ m_Bridge.ImportProject(R"({"archive":")" + archive + R"(","folder":"/x"})"), R"({"ok":false,"error":"missing required parameter: name"})" },
	};
	for (const auto& [reply, expected] : refused)
		EXPECT_EQ(reply, expected);
	m_Host.ProjectJobResult = false;
	EXPECT_EQ(m_Bridge.ExportProject(R"({"path":")" + archive + "\"}"), R"x({"ok":false,"error":"export refused (see the editor log)"})x");

	EXPECT_THAT(m_Host.Calls, ElementsAre("SaveProjectAsAtPath " + copy, "ExportProjectToPath " + archive,
		"ImportProjectArchive " + archive + " Imported " + m_Root.string(), "BuildAllRuntimeData", "ExportProjectToPath " + archive));
}

TEST_F(HarnessBridgeTest, EntityListNamesTaggedEntitiesWithTheirUuids)
{
	m_Host.CurrentScene = Ref<Scene>::Create("Lab", true, true);
	m_Host.CurrentScene->CreateEntityWithID(UUID(18446744073709551615ull), EntityDomain::Client, "Arm \"A\"", true);
	const std::string reply = m_Bridge.GetSceneState(R"({"format":"entity_list"})");
	EXPECT_NE(reply.find(R"({"name":"Arm \"A\"","uuid":"18446744073709551615"})"), std::string::npos) << reply;
	EXPECT_TRUE(reply.starts_with(R"({"format":"entity_list","entities":[)")) << reply;
}

TEST_F(HarnessBridgeTest, StoppingEndsAnIdleWaitAtOnce)
{
	m_Bridge.RequestStop();
	EXPECT_EQ(m_Bridge.WaitForAgentIdle("{}"), R"({"ok":false,"error":"server stopping"})");
}

} // namespace Vorna::Bridge

namespace Vorna::Bridge {

// The chat tools against a registered chat panel whose client is idle.
class HarnessChatTest : public HarnessBridgeTest
{
protected:
	void SetUp() override
	{
		HarnessBridgeTest::SetUp();
		m_Host.ChatPanel = m_Panel.Raw();
	}

	Ref<AgentChatPanel> m_Panel = Ref<AgentChatPanel>::Create();
};

TEST_F(HarnessChatTest, AnIdleClientAnswersAtOnceAndKeepsThePrompt)
{
	EXPECT_EQ(m_Bridge.GetAgentStatus("{}"), R"({"is_streaming":false,"pending_tool_calls":0,"message_count":0})");
	EXPECT_EQ(m_Bridge.WaitForAgentIdle("{}"), R"({"ok":true,"message":"idle"})");
	EXPECT_EQ(m_Bridge.GetTranscript("{}"), R"({"format":"json","messages":[]})");
	EXPECT_EQ(m_Bridge.GetTranscript(R"({"format":"markdown"})"), R"({"format":"markdown","text":"# Agent Transcript\n\n"})");

	EXPECT_EQ(m_Bridge.SubmitPrompt(R"({"text":"Add a \"crate\""})"), R"({"ok":true,"message":"prompt submitted"})");
	EXPECT_EQ(m_Bridge.SubmitPrompt(R"({"text":5})"), R"({"ok":false,"error":"missing required parameter: text"})");
	EXPECT_EQ(m_Bridge.GetAgentStatus("{}"), R"({"is_streaming":false,"pending_tool_calls":0,"message_count":1})");
	EXPECT_EQ(m_Bridge.GetTranscript(R"({"format":"Markdown"})"), R"({"format":"json","messages":[{"role":"user","content":"Add a \"crate\""}]})");
	EXPECT_EQ(m_Bridge.GetTranscript(R"({"format":"markdown"})"), R"({"format":"markdown","text":"# Agent Transcript\n\n## user\n\nAdd a \"crate\"\n\n"})");
}

TEST_F(HarnessChatTest, TranscriptsShowOnlyWhatAMessageCarries)
{
	AgentClient& client = m_Panel->GetAgentClient();
	client.m_Messages.push_back({ "assistant", "", "", R"([{"id":"c1"}])", false, true });
	client.m_Messages.push_back({ "tool", "SUCCESS: done", "c1", "", true, false });
	EXPECT_EQ(m_Bridge.GetTranscript("not json"),
		R"({"format":"json","messages":[{"role":"assistant","content":"","tool_calls_raw":"[{\"id\":\"c1\"}]","hidden":true},)"
		R"({"role":"tool","content":"SUCCESS: done","tool_call_id":"c1","is_image":true}]})");
	EXPECT_EQ(m_Bridge.GetTranscript(R"({"format":"markdown"})"),
		R"({"format":"markdown","text":"# Agent Transcript\n\n## assistant\n\n**tool_calls:** [{\"id\":\"c1\"}]\n\n## tool\n\nSUCCESS: done\n\n"})");

	const uint32_t revision = client.m_MessageRevision;
	EXPECT_EQ(m_Bridge.ResetAgentConversation("{}"), R"({"ok":true,"message":"conversation reset"})");
	EXPECT_TRUE(client.m_Messages.empty());
	EXPECT_EQ(client.m_MessageRevision, revision + 1);
}

TEST_F(HarnessChatTest, AutoApproveIsOffOnlyForTheLiteralFalse)
{
	AgentClient& client = m_Panel->GetAgentClient();
	EXPECT_EQ(m_Bridge.SetAutoApprove(R"({"enabled":false})"), R"({"ok":true,"message":"auto-approve disabled"})");
	EXPECT_FALSE(client.IsAutoApprove());
	for (const char* arguments : { R"({"enabled":"false"})", R"({"enabled":0})", "{}", "not json" })
	{
		client.SetAutoApprove(false);
		EXPECT_EQ(m_Bridge.SetAutoApprove(arguments), R"({"ok":true,"message":"auto-approve enabled"})") << arguments;
		EXPECT_TRUE(client.IsAutoApprove()) << arguments;
	}
}

} // namespace Vorna::Bridge
