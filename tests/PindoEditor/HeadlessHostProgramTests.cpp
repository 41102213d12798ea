// The editor program as a headless host, driven over MCP as a test harness drives it: started on
// ephemeral ports with a fixture project, found through its attach line, stopped with SIGTERM.

#include "Project/MinimalProjectFile.h"
#include "PindoEditor/HeadlessEditorProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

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
	EXPECT_EQ(harnessTools, 19u) << list; // the fifteen, undo, redo and the two of Simulate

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

	// SIGTERM while a client waits on the harness: the program ends normally, and soon.
	TestSupport::McpTestClient waiter(port);
	waiter.Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"harness/wait_for_agent_idle","arguments":{}}})" "\n");
	std::this_thread::sleep_for(50ms);
	kill(editor, SIGTERM);
	EXPECT_EQ(WaitForExit(editor, 1s), 0);
	const std::string log = Log();
	EXPECT_THAT(log, HasSubstr("[PindoEditor] Termination signal received; closing"));
	EXPECT_THAT(log, HasSubstr("[PindoEditor-Agent] MCP bridge detached"));
	EXPECT_THAT(log, HasSubstr("[PindoEditor-Agent] failed to start MCP server (TCP " + std::to_string(port) + " / HTTP"));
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

} // namespace Vorna
