// Play and Simulate on the real program, driven over MCP on TCP as an outside client drives them:
// the run copy's MuJoCo model compiles in the background, a free box falls while Play runs, and the
// edited scene keeps it where it was.

#include "PindoEditor/HeadlessEditorProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace Vorna {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

class PlayModeProgramTest : public TestSupport::HeadlessEditorProgramTest
{
protected:
	void SetUp() override
	{
		HeadlessEditorProgramTest::SetUp();
		std::filesystem::copy(TestSupport::TestsSourceDirectory() / "Fixtures" / "Projects" / "FallingBox", m_Root / "FallingBox",
			std::filesystem::copy_options::recursive);
	}

	// Starts the editor on the fixture project and connects to it.
	std::unique_ptr<TestSupport::McpTestClient> StartOnFixture()
	{
		m_Editor = Start({ "--headless", (m_Root / "FallingBox" / "FallingBox.vproj").string(), "--mcp=0" });
		const uint16_t port = WaitForTcpPort();
		if (port == 0)
			return nullptr;
		return std::make_unique<TestSupport::McpTestClient>(port);
	}

	// The mode's name once it is `wanted`, or the last one read after about 30 seconds (a compile
	// of a sanitized build on a loaded machine is slow).
	static std::string WaitForMode(TestSupport::McpTestClient& client, const std::string& wanted)
	{
		const auto deadline = std::chrono::steady_clock::now() + 30s;
		std::string mode;
		do
		{
			mode = CallTool(client, "harness/get_scene_state_mode");
			if (mode.find(R"("name":")" + wanted + '"') != std::string::npos)
				return wanted;
			std::this_thread::sleep_for(10ms);
		} while (std::chrono::steady_clock::now() < deadline);
		return mode;
	}

	// The UUID of the entity named `name` in the current scene's entity list, or "".
	static std::string EntityId(TestSupport::McpTestClient& client, const std::string& name)
	{
		const std::string list = CallTool(client, "harness/get_scene_state", R"({"format":"entity_list"})");
		std::smatch match;
		if (std::regex_search(list, match, std::regex(R"re(\{"name":")re" + name + R"re(","uuid":"(\d+)"\})re")))
			return match[1];
		return "";
	}

	// The engine-frame height (Y) of the entity's translation as the property report shows it.
	static std::optional<float> Height(TestSupport::McpTestClient& client, const std::string& id)
	{
		const std::string report = CallTool(client, "get_entity_properties", R"({"entityID":")" + id + R"("})");
		std::smatch match;
		if (!std::regex_search(report, match, std::regex(R"re(Translation: \(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\))re")))
		{
			ADD_FAILURE() << "no translation in " << report;
			return std::nullopt;
		}
		return std::stof(match[2]);
	}

	static void ExpectInOrder(const std::string& log, std::initializer_list<const char*> lines)
	{
		size_t at = 0;
		for (const char* line : lines)
		{
			const size_t found = log.find(line, at);
			EXPECT_NE(found, std::string::npos) << line << "\n" << log;
			at = found == std::string::npos ? at : found;
		}
	}

	void Stop()
	{
		kill(m_Editor, SIGTERM);
		EXPECT_EQ(WaitForExit(m_Editor, 10s), 0);
	}

	pid_t m_Editor = 0;
};

TEST_F(PlayModeProgramTest, PlayLetsTheBoxFallAndStopRestoresTheEditedScene)
{
	auto client = StartOnFixture();
	ASSERT_TRUE(client && client->IsConnected());
	const std::string box = EntityId(*client, "box");
	ASSERT_FALSE(box.empty()) << CallTool(*client, "harness/get_scene_state", R"({"format":"entity_list"})");
	const std::optional<float> edited = Height(*client, box);
	ASSERT_TRUE(edited);

	EXPECT_THAT(CallTool(*client, "harness/enter_play_mode"), HasSubstr(R"("ok":true)"));
	EXPECT_EQ(WaitForMode(*client, "Play"), "Play");
	std::this_thread::sleep_for(1s);
	const std::optional<float> playing = Height(*client, box);
	ASSERT_TRUE(playing);
	EXPECT_LT(*playing, *edited - 0.1f) << "a second of free fall drops the box well over 0.1 m";

	EXPECT_THAT(CallTool(*client, "harness/exit_play_mode"), HasSubstr(R"("ok":true)"));
	EXPECT_EQ(WaitForMode(*client, "Edit"), "Edit");
	EXPECT_EQ(Height(*client, box), edited);

	EXPECT_THAT(CallTool(*client, "harness/enter_simulate_mode"), HasSubstr(R"("ok":true)"));
	EXPECT_EQ(WaitForMode(*client, "Simulate"), "Simulate");
	EXPECT_THAT(CallTool(*client, "harness/exit_simulate_mode"), HasSubstr(R"("ok":true)"));
	EXPECT_EQ(WaitForMode(*client, "Edit"), "Edit");
	Stop();

	// The preparation's steps, in order: the editor's lines and the compile thread's.
	ExpectInOrder(Log("APP.log"), { "[Preparing] OnScenePlay: entering Preparing state, target=Play", "[Preparing] All bakes complete. Launching async MuJoCo compile...",
								"[Preparing] MuJoCo compile complete. Transitioning to Play state." });
	ExpectInOrder(Log(), { "Background thread: CompileMujocoInstances starting", "Background thread: CompileMujocoInstances finished" });
}

TEST_F(PlayModeProgramTest, AModelThatCannotCompileKeepsTheEditorInEdit)
{
	auto client = StartOnFixture();
	ASSERT_TRUE(client && client->IsConnected());
	EXPECT_THAT(CallTool(*client, "open_scene", R"({"scenePath":"Scenes/Broken.vscene"})"), HasSubstr("SUCCESS"));
	ASSERT_EQ(WaitForMode(*client, "Edit"), "Edit"); // the scene loads in the background

	EXPECT_THAT(CallTool(*client, "harness/enter_play_mode"), HasSubstr(R"("ok":true)"));
	// The failed compile returns to Edit, and the editor keeps answering.
	std::this_thread::sleep_for(500ms);
	EXPECT_EQ(WaitForMode(*client, "Edit"), "Edit");
	EXPECT_EQ(CallTool(*client, "harness/get_scene_state_mode"), R"({"ok":true,"mode":0,"name":"Edit"})");
	Stop();
	EXPECT_THAT(BothLogs(), HasSubstr("Play could not start: MuJoCo compile failed: "));
}

TEST_F(PlayModeProgramTest, TwoPlayRequestsInOneFrameMakeOneRunCopy)
{
	auto client = StartOnFixture();
	ASSERT_TRUE(client && client->IsConnected());
	// Both requests travel in one write, so the main thread takes them in the same drain.
	client->Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"harness/enter_play_mode","arguments":{}}})" "\n"
				 R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"harness/enter_play_mode","arguments":{}}})" "\n");
	client->ReadLine();
	client->ReadLine();
	EXPECT_EQ(WaitForMode(*client, "Play"), "Play");
	Stop();
	const std::string log = Log("APP.log");
	EXPECT_NE(log.find("[Preparing] OnScenePlay: entering Preparing state"), std::string::npos) << log;
	EXPECT_EQ(log.find("[Preparing] OnScenePlay: entering Preparing state"), log.rfind("[Preparing] OnScenePlay: entering Preparing state"));
	EXPECT_THAT(BothLogs(), HasSubstr("ignored in state"));
}

} // namespace Vorna
