// A heavy tool over MCP runs on the bridge thread: a five-second pack install keeps the editor's
// frames going, a second install waits at the vault's lock, and stopping the server cancels both.

#include "AgentBridge/Tools/ToolBridge.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "AgentBridge/FakeContentVault.h"
#include "AgentBridge/FakeEditorHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Mcp/McpTestClient.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/SelectionManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace Vorna::Bridge {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class HeavyToolBridgeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		MainThreadDispatcher::ProcessPendingOperations(); // this thread is the editor's main thread
		m_Vault->InstallTime = 5s;
		m_Vault->SetCatalogue({ { "UR5e", "", EPackCategory::Robots, false }, { "UR10e", "", EPackCategory::Robots, false } });
		m_Panel->GetAgentInterface().SetActiveScene(m_Scene);
		m_Panel->GetAgentInterface().SetContentVault(m_Vault);
		m_Host.ChatPanel = m_Panel.Raw();
		m_Bridge.Bind(&m_Host);
		m_Bridge.RegisterTools(m_Server);
		ASSERT_TRUE(m_Server.Start(0));
	}

	void TearDown() override
	{
		m_Server.Stop();
		SelectionManager::DeselectAll();
		Log::Shutdown();
	}

	// Sends spawn_robot and waits for its reply line however long the install takes.
	std::future<std::string> SpawnAsync(const std::string& name)
	{
		return std::async(std::launch::async, [port = m_Server.GetPort(), name] {
			TestSupport::McpTestClient client(port);
			client.Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"spawn_robot","arguments":{"name":")" + name + "\"}}}\n");
			for (;;)
				if (std::optional<std::string> line = client.ReadLine(); line || client.ServerClosed())
					return line.value_or("<closed>");
		});
	}

	// Runs 60 Hz frames, each draining the dispatcher, until `done` holds; records how long each
	// frame's drain held the main thread (the wall-clock interval also counts how the shared test
	// machine schedules this thread, which says nothing about the bridge).
	template <typename Done>
	void RunFramesUntil(Done done, Clock::duration limit = 15s)
	{
		const Clock::time_point start = Clock::now();
		Clock::time_point frame = start;
		while (!done() && Clock::now() - start < limit)
		{
			const Clock::time_point drainStart = Clock::now();
			MainThreadDispatcher::ProcessPendingOperations();
			m_FrameTimes.push_back(Clock::now() - drainStart);
			frame += 16667us;
			std::this_thread::sleep_until(frame);
		}
	}

	Clock::duration FrameTimeP99()
	{
		std::sort(m_FrameTimes.begin(), m_FrameTimes.end());
		return m_FrameTimes[m_FrameTimes.size() * 99 / 100];
	}

	McpServer m_Server;
	ToolBridge m_Bridge;
	TestSupport::FakeEditorHost m_Host;
	Ref<AgentChatPanel> m_Panel = Ref<AgentChatPanel>::Create();
	Ref<Scene> m_Scene = Ref<Scene>::Create("Lab");
	Ref<TestSupport::FakeContentVault> m_Vault = Ref<TestSupport::FakeContentVault>::Create();
	std::vector<Clock::duration> m_FrameTimes;
};

TEST_F(HeavyToolBridgeTest, AnInstallKeepsTheFramesGoingAndTheServerStopsAtOnce)
{
	std::future<std::string> first = SpawnAsync("UR5e");
	RunFramesUntil([&] { return m_Vault->InstallsRunning == 1; });
	std::future<std::string> second = SpawnAsync("UR10e");
	RunFramesUntil([] { return false; }, 300ms);
	EXPECT_EQ(m_Vault->Installs, 1) << "the second install waits at the vault's lock";

	RunFramesUntil([&] { return first.wait_for(0s) == std::future_status::ready; });
	ASSERT_EQ(first.wait_for(0s), std::future_status::ready);
	EXPECT_THAT(first.get(), testing::HasSubstr(R"({\"ok\":true,\"result\":\"Spawned UR5e (entity )"));
	EXPECT_LT(FrameTimeP99(), 20ms);
	EXPECT_LT(m_FrameTimes.back(), 500ms) << "no frame held the install"; // sorted by FrameTimeP99
	EXPECT_GE(m_FrameTimes.size(), 200u) << "the loop kept running through the five-second install";

	// The second install now runs; stopping the server cancels it instead of waiting it out.
	RunFramesUntil([&] { return m_Vault->InstallsRunning == 1; });
	const Clock::time_point stopping = Clock::now();
	std::future<void> stopped = std::async(std::launch::async, [this] { m_Server.Stop(); });
	RunFramesUntil([&] { return stopped.wait_for(0s) == std::future_status::ready; });
	EXPECT_LT(Clock::now() - stopping, 1s);
	EXPECT_EQ(m_Vault->MostInstallsAtOnce, 1);
	EXPECT_EQ(m_Vault->FindPack("UR10e")->Installed, false);
}

} // namespace
} // namespace Vorna::Bridge
