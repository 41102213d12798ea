// The bridge's attachment: which ports it asks for, that it serves the harness tools on them, and
// that a port it cannot have leaves the editor without a bridge but able to detach.

#include "AgentBridge/EditorAgent.h"

#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/McpHttpConfig.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Mcp/Socket.h"
#include "Vorna/Core/Log.h"

#include "AgentBridge/FakeEditorHost.h"
#include "AgentBridge/Mcp/McpTestClient.h"
#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

namespace PindoEditorAgent {

using ::testing::HasSubstr;
using Vorna::MainThreadDispatcher;
using Vorna::Bridge::McpServer;

class EditorAgentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Vorna::Log::Init();
		MainThreadDispatcher::RecordMainThread();
	}
	void TearDown() override { Vorna::Log::Shutdown(); }

	Vorna::TestSupport::FakeEditorHost m_Host;
	EditorAgent m_Agent;
};

TEST_F(EditorAgentTest, HttpPortFollowsTheTcpPort)
{
	struct Case
	{
		EditorAgentConfig Config;
		uint16_t Http;
	};
	const Case cases[] = {
		{ { .TcpPort = 19330 }, 19331 },
		{ { .TcpPort = 65535 }, 0 }, // wraps in 16 bits: a free port
		{ { .TcpPort = 19330, .HttpPort = 8080 }, 8080 },
		{ { .TcpPort = 0, .EphemeralPorts = true }, 0 },
	};
	for (const Case& c : cases)
		EXPECT_EQ(EditorAgent::ChooseHttpPort(c.Config), c.Http) << c.Config.TcpPort;

	const Vorna::Bridge::McpHttpConfig open = EditorAgent::MakeHttpConfig(19331, {});
	EXPECT_EQ(open.port, 19331);
	EXPECT_EQ(open.bindScope, Vorna::Bridge::BindScope::Loopback);
	EXPECT_EQ(open.authMode, Vorna::Bridge::AuthMode::None);
	EXPECT_EQ(open.sessionIdleTimeoutSeconds, 300);
	EXPECT_EQ(open.workerThreads, 32);
	EXPECT_EQ(EditorAgent::MakeHttpConfig(1, { .BearerToken = "s3cret" }).authMode, Vorna::Bridge::AuthMode::BearerToken);
}

TEST_F(EditorAgentTest, PortZeroOnlySetsTheAutoDismissFlag)
{
	m_Agent.Attach(m_Host, { .TcpPort = 0, .AutoDismissWelcome = true });
	EXPECT_TRUE(m_Host.AutoDismissWelcome);
	EXPECT_FALSE(m_Agent.IsAttached());
	EXPECT_EQ(McpServer::GetGlobal(), nullptr);
	m_Agent.Detach();
}

TEST_F(EditorAgentTest, EphemeralAttachServesTheHarnessOverTcpAndLogsTheBoundPorts)
{
	m_Agent.Attach(m_Host, { .EphemeralPorts = true });
	ASSERT_TRUE(m_Agent.IsAttached());
	McpServer* server = m_Agent.GetServer();
	EXPECT_EQ(McpServer::GetGlobal(), server);
	EXPECT_NE(server->GetHttpPort(), 0);
	EXPECT_THAT(Vorna::TestSupport::ReadLogFile("VORNA.log"), HasSubstr("[PindoEditor-Agent] MCP server listening on 127.0.0.1: TCP " +
		std::to_string(server->GetPort()) + " + HTTP " + std::to_string(server->GetHttpPort())));

	m_Host.Mode = 1;
	std::future<std::string> reply = std::async(std::launch::async, [port = server->GetPort()] {
		Vorna::TestSupport::McpTestClient client(port);
		client.Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"harness/get_scene_state_mode","arguments":{}}})" "\n");
		return client.ReadLine().value_or("");
	});
	while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
		MainThreadDispatcher::ProcessPendingOperations();
	EXPECT_THAT(reply.get(), HasSubstr(R"({\"ok\":true,\"mode\":1,\"name\":\"Play\"})"));

	m_Agent.Detach();
	EXPECT_FALSE(m_Agent.IsAttached());
	EXPECT_EQ(McpServer::GetGlobal(), nullptr);
}

TEST_F(EditorAgentTest, HeldPortLogsTheFailureAndLeavesNoServer)
{
	std::optional<Vorna::Bridge::Socket> holder = Vorna::Bridge::Socket::Listen(0);
	ASSERT_TRUE(holder);
	const uint16_t held = holder->GetLocalPort();

	m_Agent.Attach(m_Host, { .TcpPort = held, .HttpPort = 0 });

	EXPECT_FALSE(m_Agent.IsAttached());
	EXPECT_EQ(McpServer::GetGlobal(), nullptr);
	EXPECT_THAT(Vorna::TestSupport::ReadLogFile("VORNA.log"),
		HasSubstr("[PindoEditor-Agent] failed to start MCP server (TCP " + std::to_string(held) + " / HTTP " + std::to_string(uint16_t(held + 1)) + ")"));
	m_Agent.Detach();
}

// Detach on the main thread while a connection waits for that thread: the wait is served, not
// left to time out, and Detach returns.
TEST_F(EditorAgentTest, DetachServesWorkThatConnectionsWaitFor)
{
	m_Agent.Attach(m_Host, { .EphemeralPorts = true });
	ASSERT_TRUE(m_Agent.IsAttached());
	MainThreadDispatcher::SetTimeout(std::chrono::seconds(20));
	std::future<std::string> reply = std::async(std::launch::async, [port = m_Agent.GetServer()->GetPort()] {
		Vorna::TestSupport::McpTestClient client(port);
		client.Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"harness/exit_play_mode","arguments":{}}})" "\n");
		return client.ReadLine().value_or("");
	});
	while (!MainThreadDispatcher::HasPendingOperations())
		std::this_thread::sleep_for(std::chrono::milliseconds(1));

	const auto start = std::chrono::steady_clock::now();
	m_Agent.Detach();
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
	EXPECT_THAT(reply.get(), HasSubstr("exited play mode"));
	EXPECT_THAT(m_Host.Calls, ::testing::ElementsAre("HarnessExitPlayMode"));
	MainThreadDispatcher::SetTimeout(MainThreadDispatcher::DefaultTimeout);
}

} // namespace PindoEditorAgent
