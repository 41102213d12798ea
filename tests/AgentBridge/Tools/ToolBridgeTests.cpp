#include "AgentBridge/Tools/ToolBridge.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Mcp/McpTestClient.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include "AgentBridge/FakeEditorHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace Vorna::Bridge {
namespace {

ToolDefinition FixtureTool(const std::string& name, std::string description, std::function<std::string()> body)
{
	ToolDefinition definition;
	definition.Name = name;
	definition.Description = std::move(description);
	definition.Handler = [body = std::move(body)](VornaAgentInterface&, SimdjsonBridge::Object&) { return body(); };
	return definition;
}

// The registry's fixture tools served by a real server on an ephemeral port; this thread plays
// the editor's main thread and drains the dispatcher while a client waits for its reply.
class ToolBridgeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		MainThreadDispatcher::ProcessPendingOperations(); // this thread is the main thread
		m_MainThread = std::this_thread::get_id();
		ToolRegistry& registry = ToolRegistry::Get();
		registry.Register(FixtureTool("search_entities", "Finds \"entities\"\nby name.", [this] {
			m_RanOnMainThread = std::this_thread::get_id() == m_MainThread;
			return std::string("SUCCESS: Found 2 entities\n- Crate\n- \"Lamp\"");
		}));
		registry.Register(FixtureTool("read_doc", "Reads a doc.", [] { return std::string("ERROR: Topic 'x' not found."); }));

		m_Host.ChatPanel = m_Panel.Raw();
		m_Bridge.Bind(&m_Host);
		m_Bridge.RegisterTools(m_Server);
		ASSERT_TRUE(m_Server.Start(0));
	}

	void TearDown() override
	{
		m_Server.Stop();
		Log::Shutdown();
	}

	// One tools/call over TCP while this thread drains the main-thread queue; the reply line.
	std::string CallTool(const std::string& name, const std::string& arguments = "{}")
	{
		auto reply = std::async(std::launch::async, [this, name, arguments] {
			TestSupport::McpTestClient client(m_Server.GetPort());
			return client.Call(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + name + R"(","arguments":)" + arguments + "}}");
		});
		while (reply.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
			MainThreadDispatcher::ProcessPendingOperations();
		return reply.get();
	}

	// The text of the reply's one content item.
	static std::string ContentText(const std::string& reply)
	{
		SimdjsonBridge::Parser parser;
		SimdjsonBridge::Document document = parser.Parse(reply);
		SimdjsonBridge::Value content = document["result"]["content"];
		std::string text;
		content.GetArray().ForEach([&](SimdjsonBridge::Value item) {
			SimdjsonBridge::Object object = item.AsObject();
			text = SimdjsonBridge::GetString(object, "text", "<no text>");
			return false;
		});
		return text;
	}

	McpServer m_Server;
	ToolBridge m_Bridge;
	TestSupport::FakeEditorHost m_Host;
	Ref<AgentChatPanel> m_Panel = Ref<AgentChatPanel>::Create();
	std::thread::id m_MainThread;
	std::atomic<bool> m_RanOnMainThread = false;
};

TEST_F(ToolBridgeTest, RegistryToolsAnswerOverTcpFromTheMainThread)
{
	const std::string reply = CallTool("search_entities");
	EXPECT_EQ(ContentText(reply), R"({"ok":true,"result":"SUCCESS: Found 2 entities\n- Crate\n- \"Lamp\""})") << reply;
	EXPECT_EQ(reply.find("isError"), std::string::npos) << reply;
	EXPECT_TRUE(m_RanOnMainThread);
}

TEST_F(ToolBridgeTest, AnErrorResultIsReportedAsAFailure)
{
	const std::string reply = CallTool("read_doc");
	EXPECT_EQ(ContentText(reply), R"({"ok":false,"result":"ERROR: Topic 'x' not found."})") << reply;
	EXPECT_NE(reply.find(R"("isError":true)"), std::string::npos) << reply;
}

TEST_F(ToolBridgeTest, WithoutAChatPanelNoToolRuns)
{
	m_Host.ChatPanel = nullptr;
	const std::string reply = CallTool("search_entities");
	EXPECT_EQ(ContentText(reply), R"({"ok":false,"error":"no AgentChatPanel"})") << reply;
	EXPECT_FALSE(m_RanOnMainThread);
}

TEST_F(ToolBridgeTest, DescriptorsCarryTheRegistrySchemas)
{
	const std::string tools = m_Server.BuildToolsListJson();
	EXPECT_NE(tools.find(R"({"name":"search_entities","description":"Finds \"entities\"\nby name.","inputSchema":{"type":"object","properties":{}}})"),
		std::string::npos) << tools;
	EXPECT_NE(tools.find(R"("name":"read_doc")"), std::string::npos) << tools;
}

} // namespace
} // namespace Vorna::Bridge
