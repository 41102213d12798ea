#include "AgentBridge/Mcp/McpServer.h"

#include "AgentBridge/Mcp/McpTestClient.h"
#include "Support/LogFiles.h"
#include "Vorna/Core/Log.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Vorna::Bridge {

namespace {

using TestSupport::McpTestClient;

size_t CountOccurrences(const std::string& text, std::string_view part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++count;
	return count;
}

// A tool whose behaviour the test supplies; it counts its calls where the test can still see them
// after the server took the tool.
class FunctionTool : public McpTool
{
public:
	FunctionTool(std::string name, std::function<std::string(const std::string&)> body, std::shared_ptr<std::atomic<int>> calls = nullptr)
		: m_Name(std::move(name)), m_Body(std::move(body)), m_Calls(calls ? std::move(calls) : std::make_shared<std::atomic<int>>(0))
	{
	}

	std::string_view GetName() const override { return m_Name; }
	std::string GetDescriptorJson() const override
	{
		return R"({"name":")" + m_Name + R"(","description":"test tool","inputSchema":{"type":"object"}})";
	}
	std::string Invoke(const std::string& argumentsJson) override
	{
		++*m_Calls;
		return m_Body(argumentsJson);
	}

private:
	std::string m_Name;
	std::function<std::string(const std::string&)> m_Body;
	std::shared_ptr<std::atomic<int>> m_Calls;
};

// The "text" argument, decoded.
std::string EchoText(const std::string& argumentsJson)
{
	SimdjsonBridge::Parser parser;
	SimdjsonBridge::Document document = parser.Parse(argumentsJson);
	SimdjsonBridge::Object arguments = document.AsObject();
	return SimdjsonBridge::GetString(arguments, "text", "");
}

std::string Throw(const std::string&)
{
	throw std::runtime_error("kaput");
}

// A server on an ephemeral port with an echo tool and a throwing tool, reached through real sockets.
class McpServerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		m_Server.RegisterTool(std::make_unique<FunctionTool>("echo", EchoText, m_EchoCalls));
		m_Server.RegisterTool(std::make_unique<FunctionTool>("boom", Throw));
		ASSERT_TRUE(m_Server.Start(0));
		ASSERT_NE(m_Server.GetPort(), 0);
	}

	void TearDown() override
	{
		m_Server.Stop();
		Log::Shutdown();
	}

	std::shared_ptr<std::atomic<int>> m_EchoCalls = std::make_shared<std::atomic<int>>(0);
	McpServer m_Server;
};

} // namespace

TEST_F(McpServerTest, RepliesAreByteExact)
{
	const std::pair<const char*, const char*> cases[] = {
		{ R"({"jsonrpc":"2.0","id":-3,"method":"ping"})", R"({"jsonrpc":"2.0","id":-3,"result":{}})" },
		{ R"({"jsonrpc":"2.0","id":"-3","method":"ping"})", R"({"jsonrpc":"2.0","id":"-3","result":{}})" },
		{ R"({"jsonrpc":"2.0","id":"","method":"ping"})", R"({"jsonrpc":"2.0","id":"","result":{}})" },
		{ "{}", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"malformed JSON-RPC"}})" },
		{ R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"malformed JSON-RPC"}})" },
		{ "not json after a good start", R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"malformed JSON-RPC"}})" },
		{ R"({"jsonrpc":"2.0","id":2,"method":"resources/list"})", R"({"jsonrpc":"2.0","id":2,"error":{"code":-32601,"message":"unknown method: resources/list"}})" },
		{ R"({"jsonrpc":"2.0","id":2,"method":"notifications"})", R"({"jsonrpc":"2.0","id":2,"error":{"code":-32601,"message":"unknown method: notifications"}})" },
		{ R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"arguments":{}}})", R"({"jsonrpc":"2.0","id":3,"error":{"code":-32602,"message":"expected {name, arguments}"}})" },
		{ R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":5}})", R"({"jsonrpc":"2.0","id":3,"error":{"code":-32602,"message":"expected {name, arguments}"}})" },
		{ R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":[]})", R"({"jsonrpc":"2.0","id":3,"error":{"code":-32602,"message":"expected {name, arguments}"}})" },
		{ R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"nope"}})", R"({"jsonrpc":"2.0","id":4,"error":{"code":-32601,"message":"unknown tool: nope"}})" },
		{ R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"boom","arguments":{}}})", R"({"jsonrpc":"2.0","id":5,"error":{"code":-32601,"message":"tool threw: kaput"}})" },
		{ R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"echo","arguments":{"text":"say \"hi\"\nbye"}}})",
			R"({"jsonrpc":"2.0","id":6,"result":{"content":[{"type":"text","text":"say \"hi\"\nbye"}]}})" },
		{ R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"echo","arguments":{"text":"ERROR: no scene"}}})",
			R"({"jsonrpc":"2.0","id":7,"result":{"content":[{"type":"text","text":"ERROR: no scene"}],"isError":true}})" },
		{ R"({"jsonrpc":"2.0","id":8,"method":"tools/call","params":{"name":"echo","arguments":{"text":"{\"ok\":false,\"error\":\"x\"}"}}})",
			R"({"jsonrpc":"2.0","id":8,"result":{"content":[{"type":"text","text":"{\"ok\":false,\"error\":\"x\"}"}],"isError":true}})" },
		{ R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"echo","arguments":{"text":"Latin-1 caf\u00e9"}}})",
			"{\"jsonrpc\":\"2.0\",\"id\":9,\"result\":{\"content\":[{\"type\":\"text\",\"text\":\"Latin-1 caf\xC3\xA9\"}]}}" },
	};
	McpTestClient client(m_Server.GetPort());
	ASSERT_TRUE(client.IsConnected());
	for (const auto& [request, reply] : cases)
		EXPECT_EQ(client.Call(request), reply) << request;
}

TEST_F(McpServerTest, OneReplyLinePerAnsweredRequest)
{
	McpTestClient client(m_Server.GetPort());
	// Sent in one piece: a ping with CR LF, an id-less ping, an empty line, a body that is no
	// request, a notification that carries an id, and an id-less tool call (run, not answered).
	ASSERT_TRUE(client.Send("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\r\n"
							"{\"jsonrpc\":\"2.0\",\"method\":\"ping\"}\n"
							"\n"
							"{}\n"
							"{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"notifications/initialized\"}\n"
							"{\"jsonrpc\":\"2.0\",\"method\":\"tools/call\",\"params\":{\"name\":\"echo\"}}\n"));
	EXPECT_EQ(client.ReadLine(), R"({"jsonrpc":"2.0","id":1,"result":{}})");
	EXPECT_EQ(client.ReadLine(), R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"malformed JSON-RPC"}})");
	EXPECT_EQ(client.Call(R"({"jsonrpc":"2.0","id":99,"method":"ping"})"), R"({"jsonrpc":"2.0","id":99,"result":{}})")
		<< "nothing else was sent in between";
	EXPECT_EQ(*m_EchoCalls, 1);
}

TEST_F(McpServerTest, InitializeAnswersWithTheNewestSpokenVersionUnlessTheAskedOneIsSpoken)
{
	const char* asked[] = { R"({"protocolVersion":"2025-11-25"})", R"({"protocolVersion":"2025-06-18"})", R"({"protocolVersion":"2024-11-05"})",
		R"({"protocolVersion":"2025-03-26"})", R"({"protocolVersion":5})", "{}" };
	McpTestClient client(m_Server.GetPort());
	for (const char* params : asked)
		EXPECT_EQ(client.Call(std::string(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":)") + params + "}"),
			R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-03-26","serverInfo":{"name":"PindoEditor","version":"0.1.0"},"capabilities":{"tools":{}}}})")
			<< params;
	EXPECT_EQ(client.Call(R"({"jsonrpc":"2.0","id":2,"method":"initialize"})"),
		R"({"jsonrpc":"2.0","id":2,"result":{"protocolVersion":"2025-03-26","serverInfo":{"name":"PindoEditor","version":"0.1.0"},"capabilities":{"tools":{}}}})");
}

TEST_F(McpServerTest, ToolTableListsEveryDescriptorAndTheFirstRegistrationWins)
{
	const std::string echo = R"({"name":"echo","description":"test tool","inputSchema":{"type":"object"}})";
	const std::string boom = R"({"name":"boom","description":"test tool","inputSchema":{"type":"object"}})";
	const std::string list = m_Server.BuildToolsListJson();
	EXPECT_TRUE(list == "[" + echo + "," + boom + "]" || list == "[" + boom + "," + echo + "]") << list;

	McpServer bare;
	ASSERT_TRUE(bare.Start(0));
	McpTestClient client(bare.GetPort());
	EXPECT_EQ(client.Call(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"), R"({"jsonrpc":"2.0","id":1,"result":{"tools":[]}})");
	bare.Stop();

	bare.RegisterTool(nullptr);
	bare.RegisterTool(std::make_unique<FunctionTool>("dup", [](const std::string&) { return std::string("first"); }));
	bare.RegisterTool(std::make_unique<FunctionTool>("dup", [](const std::string&) { return std::string("second"); }));
	EXPECT_EQ(bare.BuildToolsListJson(), R"([{"name":"dup","description":"test tool","inputSchema":{"type":"object"}}])");
	std::string error;
	EXPECT_EQ(bare.DispatchToolCall("dup", "{}", error), "first");
	EXPECT_EQ(bare.DispatchToolCall("Dup", "{}", error), "");
	EXPECT_EQ(error, "unknown tool: Dup") << "names are exact";
}

TEST_F(McpServerTest, AConnectionThatOpensWithAnotherProtocolIsDroppedUnanswered)
{
	McpTestClient client(m_Server.GetPort());
	ASSERT_TRUE(client.Send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n\r\n"
							R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"echo","arguments":{"text":"x"}}})" "\n"));
	EXPECT_EQ(client.ReadLine(), std::nullopt);
	EXPECT_TRUE(client.ServerClosed());
	EXPECT_EQ(*m_EchoCalls, 0);
}

TEST_F(McpServerTest, LifecycleStartsAndStopsOnceAndPromptly)
{
	EXPECT_EQ(McpServer::GetGlobal(), &m_Server);
	const uint16_t port = m_Server.GetPort();
	EXPECT_TRUE(m_Server.Start(0)) << "already running";
	EXPECT_EQ(m_Server.GetPort(), port);

	McpServer rival;
	EXPECT_EQ(McpServer::GetGlobal(), &rival);
	EXPECT_FALSE(rival.Start(port)) << "the port is held, never shared";

	// Two idle clients and one whose session is blocked reading half a line.
	McpTestClient idle1(port), idle2(port), halfLine(port);
	EXPECT_EQ(idle1.Call(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), R"({"jsonrpc":"2.0","id":1,"result":{}})");
	EXPECT_EQ(idle2.Call(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), R"({"jsonrpc":"2.0","id":1,"result":{}})");
	EXPECT_EQ(halfLine.Call(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), R"({"jsonrpc":"2.0","id":1,"result":{}})");
	ASSERT_TRUE(halfLine.Send(R"({"jsonrpc":"2.0",)"));

	const auto before = std::chrono::steady_clock::now();
	m_Server.Stop();
	const auto took = std::chrono::steady_clock::now() - before;
	EXPECT_LT(took, std::chrono::milliseconds(250));
	m_Server.Stop();
	EXPECT_EQ(m_Server.GetPort(), 0);
	EXPECT_EQ(CountOccurrences(TestSupport::ReadLogFile("VORNA.log"), "[McpServer] stopped"), 1u);
	for (McpTestClient* client : { &idle1, &idle2, &halfLine })
	{
		EXPECT_EQ(client->ReadLine(), std::nullopt);
		EXPECT_TRUE(client->ServerClosed());
	}

	// Started again, the server keeps its tools.
	ASSERT_TRUE(m_Server.Start(0));
	McpTestClient again(m_Server.GetPort());
	EXPECT_EQ(again.Call(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"echo","arguments":{"text":"back"}}})"),
		R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"back"}]}})");
}

TEST_F(McpServerTest, APeerThatLeavesBeforeItsReplyEndsOnlyItsOwnConnection)
{
	std::promise<void> entered, release;
	std::shared_future<void> released = release.get_future().share();
	McpServer server;
	server.RegisterTool(std::make_unique<FunctionTool>("slow", [&entered, released](const std::string&) {
		entered.set_value();
		released.wait();
		return std::string(1 << 20, 'x'); // more than the socket takes at once: sends meet the closed peer
	}));
	ASSERT_TRUE(server.Start(0));

	McpTestClient leaving(server.GetPort());
	ASSERT_TRUE(leaving.Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"slow"}})" "\n"));
	entered.get_future().wait();
	leaving.Close();
	release.set_value();

	McpTestClient staying(server.GetPort());
	EXPECT_EQ(staying.Call(R"({"jsonrpc":"2.0","id":2,"method":"ping"})"), R"({"jsonrpc":"2.0","id":2,"result":{}})");
	server.Stop();
}

TEST_F(McpServerTest, ConnectionsBeyondTheLimitAreClosedAtOnce)
{
	const std::string ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
	const std::string pong = R"({"jsonrpc":"2.0","id":1,"result":{}})";
	std::vector<std::unique_ptr<McpTestClient>> served;
	for (size_t i = 0; i < McpServer::MaxConnections; ++i)
	{
		served.push_back(std::make_unique<McpTestClient>(m_Server.GetPort()));
		ASSERT_EQ(served.back()->Call(ping), pong) << "connection " << i + 1;
	}

	for (int burst = 0; burst < 2; ++burst)
	{
		McpTestClient refused(m_Server.GetPort());
		EXPECT_TRUE(refused.IsConnected()) << "accepted, then closed";
		refused.Send(ping + "\n");
		EXPECT_EQ(refused.ReadLine(), std::nullopt);
		EXPECT_TRUE(refused.ServerClosed());
	}
	EXPECT_EQ(CountOccurrences(TestSupport::ReadLogFile("VORNA.log"), "closing new connections"), 1u) << "one warning per burst";

	// Once a connection ends, its place is free again.
	served.front()->Close();
	bool servedAgain = false;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (!servedAgain && std::chrono::steady_clock::now() < deadline)
	{
		McpTestClient next(m_Server.GetPort());
		servedAgain = next.Call(ping) == pong;
		if (!servedAgain)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	EXPECT_TRUE(servedAgain);
}

} // namespace Vorna::Bridge
