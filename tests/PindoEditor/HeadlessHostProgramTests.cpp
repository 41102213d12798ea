// The editor program as a headless host, driven over MCP as a test harness drives it: started on
// ephemeral ports with a fixture project, found through its attach line, stopped with SIGTERM.

#include "Project/MinimalProjectFile.h"
#include "PindoEditor/HeadlessEditorProgram.h"
#include "Support/UnprivilegedUser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace Vorna {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

class HeadlessHostProgramTest : public TestSupport::HeadlessEditorProgramTest
{
protected:
	void SetUp() override
	{
		HeadlessEditorProgramTest::SetUp();
		std::filesystem::create_directories(m_Root / "Lab" / "Assets" / "Scenes");
		std::ofstream(m_Root / "Lab" / "Lab.vproj") << TestSupport::MinimalProjectFile;
	}
};

TEST_F(HeadlessHostProgramTest, ServesTheHarnessOverTcpAndEndsOnSigterm)
{
	const pid_t editor = Start({ "--headless", (m_Root / "Lab" / "Lab.vproj").string(), "--mcp=0" });
	const uint16_t port = WaitForTcpPort();
	ASSERT_NE(port, 0);
	TestSupport::McpTestClient client(port);
	ASSERT_TRUE(client.IsConnected());

	client.Send(R"({"jsonrpc":"2.0","id":100,"method":"tools/list"})" "\n");
	const std::string list = client.ReadLine().value_or("");
	size_t harnessTools = 0;
	for (size_t at = list.find(R"("name":"harness/)"); at != std::string::npos; at = list.find(R"("name":"harness/)", at + 1))
		++harnessTools;
	EXPECT_EQ(harnessTools, 24u) << list; // the fifteen, undo, redo, the two of Simulate, save, and the four project jobs and builds

	EXPECT_EQ(CallTool(client, "harness/get_scene_state_mode"), R"({"ok":true,"mode":0,"name":"Edit"})");
	EXPECT_THAT(CallTool(client, "harness/get_scene_state", R"({"format":"entity_list"})"), HasSubstr(R"({"format":"entity_list","entities":[)"));
	EXPECT_THAT(CallTool(client, "harness/get_scene_state"), HasSubstr(R"({"format":"yaml","scene_yaml":"Scene: UntitledScene\n)"));

	EXPECT_THAT(CallTool(client, "harness/enter_play_mode"), HasSubstr(R"("ok":true)"));
	std::string mode;
	for (int poll = 0; poll < 200 && mode.find(R"("mode":1)") == std::string::npos; ++poll)
		mode = CallTool(client, "harness/get_scene_state_mode");
	EXPECT_EQ(mode, R"({"ok":true,"mode":1,"name":"Play"})");
	EXPECT_THAT(CallTool(client, "harness/exit_play_mode"), HasSubstr(R"("ok":true)"));
	EXPECT_EQ(CallTool(client, "harness/get_scene_state_mode"), R"({"ok":true,"mode":0,"name":"Edit"})");
	EXPECT_EQ(CallTool(client, "harness/new_scene", R"({"name":"Arena"})"), R"({"ok":true,"message":"new scene: Arena"})");
	EXPECT_THAT(CallTool(client, "harness/get_scene_state"), HasSubstr(R"("scene_yaml":"Scene: Arena\n)"));
	EXPECT_EQ(CallTool(client, "harness/dismiss_welcome"), R"({"ok":false,"error":"no main viewport"})");

	// A second editor on the same port says so and does not run without its bridge.
	const pid_t second = Start({ "--headless", "--mcp=" + std::to_string(port) });
	EXPECT_EQ(WaitForExit(second, 60s), 1);

	// SIGTERM while a client waits on the harness: the program ends normally, without waiting for
	// the client (the bound is loose so a loaded machine does not fail it; a hang still does).
	TestSupport::McpTestClient waiter(port);
	waiter.Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"harness/wait_for_agent_idle","arguments":{}}})" "\n");
	std::this_thread::sleep_for(50ms);
	kill(editor, SIGTERM);
	EXPECT_EQ(WaitForExit(editor, 10s), 0);
	const std::string log = Log();
	EXPECT_THAT(log, HasSubstr("[PindoEditor] Termination signal received; closing"));
	EXPECT_THAT(log, HasSubstr("[PindoEditor-Agent] MCP bridge detached"));
	EXPECT_THAT(log, HasSubstr("[PindoEditor-Agent] failed to start MCP server (TCP " + std::to_string(port) + " / HTTP"));
}

// As a user starts it, the editor runs as the one child of the crash supervisor, which passes
// SIGTERM on and ends with the editor's own status; a supervisor ended by SIGKILL takes the
// editor with it (it is asked to close) rather than leaving it unwatched.
TEST_F(HeadlessHostProgramTest, UnderTheCrashSupervisorSignalsAndStatusPassThrough)
{
	auto children = [](pid_t parent) {
		std::ifstream file("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
		std::vector<pid_t> pids;
		for (pid_t pid = 0; file >> pid;)
			pids.push_back(pid);
		return pids;
	};
	m_Supervised = true;

	const pid_t supervisor = Start({ "--headless", (m_Root / "Lab" / "Lab.vproj").string(), "--mcp=0" });
	ASSERT_NE(WaitForTcpPort(), 0);
	EXPECT_EQ(children(supervisor).size(), 1u);
	kill(supervisor, SIGTERM);
	EXPECT_EQ(WaitForExit(supervisor, 10s), 0);
	EXPECT_THAT(Log(), HasSubstr("[PindoEditor] Termination signal received; closing"));

	std::filesystem::remove_all(m_Root / "tmp");
	std::filesystem::create_directories(m_Root / "tmp");
	const pid_t killed = Start({ "--headless", (m_Root / "Lab" / "Lab.vproj").string(), "--mcp=0" });
	ASSERT_NE(WaitForTcpPort(), 0);
	const std::vector<pid_t> editor = children(killed);
	ASSERT_EQ(editor.size(), 1u);
	kill(killed, SIGKILL);
	EXPECT_EQ(WaitForExit(killed, 10s), -SIGKILL);
	// Gone, or a zombie waiting for whoever adopted it.
	auto ended = [pid = editor.front()] {
		std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
		std::string line;
		return !std::getline(stat, line) || line.substr(line.rfind(')') + 2, 1) == "Z";
	};
	// A sanitized editor closing on a loaded machine can take many seconds.
	bool gone = false;
	for (int i = 0; i < 1200 && !gone; i++, std::this_thread::sleep_for(50ms))
		gone = ended();
	EXPECT_TRUE(gone);
	EXPECT_THAT(Log(), HasSubstr("[PindoEditor] Termination signal received; closing"));
}

// The agent chat as the harness sees it on the real program: the idle client answers at once and
// keeps a submitted prompt in the transcript.
TEST_F(HeadlessHostProgramTest, HarnessDrivesTheIdleAgentChat)
{
	const pid_t editor = Start({ "--headless", "--mcp=0" });
	const uint16_t port = WaitForTcpPort();
	ASSERT_NE(port, 0);
	TestSupport::McpTestClient client(port);
	ASSERT_TRUE(client.IsConnected());

	EXPECT_EQ(CallTool(client, "harness/get_agent_status"), R"({"is_streaming":false,"pending_tool_calls":0,"message_count":0})");
	EXPECT_EQ(CallTool(client, "harness/wait_for_agent_idle"), R"({"ok":true,"message":"idle"})");
	EXPECT_EQ(CallTool(client, "harness/submit_prompt", R"({"text":"Add a crate"})"), R"({"ok":true,"message":"prompt submitted"})");
	EXPECT_EQ(CallTool(client, "harness/get_transcript"), R"({"format":"json","messages":[{"role":"user","content":"Add a crate"}]})");
	EXPECT_EQ(CallTool(client, "harness/get_agent_status"), R"({"is_streaming":false,"pending_tool_calls":0,"message_count":1})");

	kill(editor, SIGTERM);
	EXPECT_EQ(WaitForExit(editor, 10s), 0);
}

TEST_F(HeadlessHostProgramTest, RefusesATokenFileOthersCanRead)
{
	const std::filesystem::path tokenFile = m_Root / "token";
	std::ofstream(tokenFile) << "s3cret-token\n";
	std::filesystem::permissions(tokenFile, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);

	const pid_t editor = Start({ "--headless", "--mcp=0", "--mcp-token-file=" + tokenFile.string() });
	EXPECT_EQ(WaitForExit(editor, 60s), 1);
	const std::string log = Log();
	EXPECT_THAT(log, HasSubstr("Not starting: the MCP token file cannot be used"));
	EXPECT_EQ(log.find("s3cret-token"), std::string::npos);
}

TEST_F(HeadlessHostProgramTest, WithATokenServesOnlyHttp)
{
	const std::filesystem::path tokenFile = m_Root / "token";
	std::ofstream(tokenFile) << "s3cret-token\n";
	std::filesystem::permissions(tokenFile, std::filesystem::perms::owner_read);

	const pid_t editor = Start({ "--headless", "--mcp=0", "--mcp-token-file=" + tokenFile.string() });
	const std::regex attach(R"(MCP server listening on 127\.0\.0\.1: TCP 0 \+ HTTP [1-9]\d*)");
	bool attached = false;
	for (int i = 0; i < 1200 && !attached; ++i, std::this_thread::sleep_for(50ms))
		attached = std::regex_search(Log(), attach);
	EXPECT_TRUE(attached) << Log();
	kill(editor, SIGTERM);
	EXPECT_EQ(WaitForExit(editor, 10s), 0);
	const std::string log = Log();
	EXPECT_THAT(log, HasSubstr("TCP is not started"));
	EXPECT_EQ(log.find("s3cret-token"), std::string::npos);
}

// Projects and scenes made over MCP: names are checked by the editor, whoever sends them, and nothing
// lands outside the parent folder or the project's "Scenes" folder.
TEST_F(HeadlessHostProgramTest, HarnessCreatesProjectsAndScenesWithCheckedNames)
{
	const pid_t editor = Start({ "--headless", "--mcp=0" });
	const uint16_t port = WaitForTcpPort();
	ASSERT_NE(port, 0);
	TestSupport::McpTestClient client(port);
	ASSERT_TRUE(client.IsConnected());
	const std::filesystem::path parent = m_Root / "New";
	const std::filesystem::path project = parent / "Robo Lab";
	const auto create = [&](const std::string& name) {
		return CallTool(client, "harness/create_project", R"({"project_name":")" + name + R"(","project_directory":")" + parent.string() + "\"}");
	};

	EXPECT_EQ(create("Robo Lab"), R"({"ok":true,"project_name":"Robo Lab","project_directory":")" + parent.string() + R"(","vproj_path":")" +
		(project / "Robo Lab.vproj").string() + "\"}");
	EXPECT_THAT(TestSupport::ReadTextFile(project / "Robo Lab.vproj"), HasSubstr("ScriptAssemblyName: RoboLab\n"));
	for (const char* folder : { "Audio", "Materials", "Meshes/Default", "Meshes/Default/Source", "Meshes/Source", "Scenes", "Scripts/Client/Source",
			 "Scripts/Client/Binaries", "Textures" })
		EXPECT_TRUE(std::filesystem::is_directory(project / "Assets" / folder)) << folder;
	EXPECT_TRUE(std::filesystem::is_regular_file(project / "Assets/Meshes/Default/Source/Cube.obj"));
	EXPECT_TRUE(std::filesystem::is_regular_file(project / "Assets/Scenes/Main.vscene"));
	EXPECT_THAT(CallTool(client, "get_current_scene"), HasSubstr("Current scene: Main (path: Scenes/Main.vscene)"));

	EXPECT_THAT(create("../x"), HasSubstr(R"("ok":false)"));
	EXPECT_FALSE(std::filesystem::exists(m_Root / "x"));
	std::vector<std::filesystem::path> before;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(project))
		before.push_back(entry.path());
	const std::string projectFile = TestSupport::ReadTextFile(project / "Robo Lab.vproj");
	EXPECT_THAT(create("Robo Lab"), HasSubstr(R"("ok":false)"));
	std::vector<std::filesystem::path> after;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(project))
		after.push_back(entry.path());
	EXPECT_EQ(after, before);
	EXPECT_EQ(TestSupport::ReadTextFile(project / "Robo Lab.vproj"), projectFile);

	EXPECT_EQ(CallTool(client, "harness/new_scene", R"({"name":"Arena"})"), R"({"ok":true,"message":"new scene: Arena"})");
	EXPECT_EQ(CallTool(client, "harness/new_scene", R"({"name":"Arena"})"), R"({"ok":true,"message":"new scene: Arena"})");
	EXPECT_TRUE(std::filesystem::is_regular_file(project / "Assets/Scenes/Arena.vscene"));
	EXPECT_TRUE(std::filesystem::is_regular_file(project / "Assets/Scenes/Arena (01).vscene"));
	EXPECT_THAT(CallTool(client, "harness/new_scene", R"({"name":"../evil"})"), HasSubstr(R"("ok":false)"));
	EXPECT_FALSE(std::filesystem::exists(project / "Assets/evil.vscene"));

	const std::string log = BothLogs();
	EXPECT_THAT(log, HasSubstr("Invalid project name: '../x'"));
	EXPECT_THAT(log, HasSubstr("Project 'Robo Lab' already exists at '" + project.string() + "'."));
	EXPECT_THAT(log, HasSubstr("Invalid scene name: '../evil'"));
	kill(editor, SIGTERM);
	EXPECT_EQ(WaitForExit(editor, 10s), 0);
}

// An edit over MCP is autosaved beside the scene file within the project's interval (1 s) and the
// file stays as it was; harness/save_scene writes the file and drops the copy, and a save that
// cannot write says so and keeps the copy. Run as an unprivileged user, for whom a read-only
// folder is one.
TEST_F(HeadlessHostProgramTest, AutosaveCopyStaysUntilTheSceneIsSaved)
{
	const std::filesystem::path scenes = m_Root / "Lab" / "Assets" / "Scenes";
	const std::filesystem::path scene = scenes / "Main.vscene";
	const std::filesystem::path autosave = scenes / "Main.vscene.auto";
	const std::string saved = "Scene: Main\nEntities: []\n";
	std::ofstream(scene) << saved;
	std::ofstream(m_Root / "Lab" / "Lab.vproj", std::ios::app) << "  AutoSave: true\n  AutoSaveInterval: 1\n";
	for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Root))
		ASSERT_EQ(lchown(entry.path().c_str(), TestSupport::NobodyId, TestSupport::NobodyId), 0) << entry.path();
	if (const std::string why = TestSupport::WhyUnprivilegedUserCannotReach(scenes); !why.empty())
		GTEST_SKIP() << why;

	const pid_t editor = Start({ "--headless", (m_Root / "Lab" / "Lab.vproj").string(), "--mcp=0" }, true);
	const uint16_t port = WaitForTcpPort();
	ASSERT_NE(port, 0);
	TestSupport::McpTestClient client(port);
	ASSERT_TRUE(client.IsConnected());
	// The start scene loads in the background: on a loaded machine the first calls can come first.
	std::string current;
	for (const auto loaded = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < loaded; std::this_thread::sleep_for(50ms))
	{
		current = CallTool(client, "get_current_scene");
		if (current.find("Current scene: Main") != std::string::npos)
			break;
	}
	EXPECT_THAT(current, HasSubstr("Current scene: Main (path: Scenes/Main.vscene)"));

	EXPECT_THAT(CallTool(client, "create_entity", R"({"name":"Crate"})"), HasSubstr("SUCCESS"));
	const auto deadline = std::chrono::steady_clock::now() + 10s;
	while (!std::filesystem::exists(autosave) && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(20ms);
	ASSERT_TRUE(std::filesystem::exists(autosave)) << BothLogs();
	EXPECT_THAT(TestSupport::ReadTextFile(autosave), HasSubstr("Tag: Crate"));
	EXPECT_EQ(TestSupport::ReadTextFile(scene), saved);

	ASSERT_EQ(chmod(scenes.c_str(), 0555), 0);
	EXPECT_EQ(CallTool(client, "harness/save_scene"), R"x({"ok":false,"error":"scene not saved (see the editor log)"})x");
	EXPECT_THAT(BothLogs(), HasSubstr("Failed to save scene to '" + scene.string() + "'"));
	EXPECT_TRUE(std::filesystem::exists(autosave));
	EXPECT_EQ(TestSupport::ReadTextFile(scene), saved);

	ASSERT_EQ(chmod(scenes.c_str(), 0755), 0);
	EXPECT_EQ(CallTool(client, "harness/save_scene"), R"({"ok":true,"message":"scene saved: )" + scene.string() + "\"}");
	EXPECT_FALSE(std::filesystem::exists(autosave));
	EXPECT_THAT(TestSupport::ReadTextFile(scene), HasSubstr("Tag: Crate"));

	kill(editor, SIGTERM);
	EXPECT_EQ(WaitForExit(editor, 10s), 0);
}

} // namespace Vorna
