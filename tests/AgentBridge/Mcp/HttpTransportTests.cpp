#include "AgentBridge/Mcp/HttpTransport.h"

#include "AgentBridge/Mcp/HttpTestClient.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Mcp/McpTestClient.h"
#include "Vorna/Core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

namespace Vorna::Bridge {

namespace {

using namespace std::chrono_literals;
using TestSupport::BuildHttpRequest;
using TestSupport::HttpTestClient;
using TestSupport::HttpTestResponse;

constexpr std::string_view s_Initialize = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})";
constexpr std::string_view s_Ping = R"({"jsonrpc":"2.0","id":2,"method":"ping"})";
constexpr std::string_view s_PingReply = R"({"jsonrpc":"2.0","id":2,"result":{}})";

// A tool that answers after a pause, long enough for a Stop to arrive while it runs; it counts
// the calls that have begun where the test can still see them after the server took the tool.
class SlowTool : public McpTool
{
public:
	explicit SlowTool(std::shared_ptr<std::atomic<int>> started = std::make_shared<std::atomic<int>>(0)) : m_Started(std::move(started)) {}

	std::string_view GetName() const override { return "slow"; }
	std::string GetDescriptorJson() const override { return R"({"name":"slow","description":"waits","inputSchema":{"type":"object"}})"; }
	std::string Invoke(const std::string&) override
	{
		++*m_Started;
		std::this_thread::sleep_for(300ms);
		return "done";
	}

private:
	std::shared_ptr<std::atomic<int>> m_Started;
};

// An MCP server on free ports with its HTTP transport, a clock the test moves, and request
// helpers that send what a well-behaved local client sends unless a case says otherwise.
class HttpTransportTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override
	{
		m_Server.Stop();
		Log::Shutdown();
	}

	McpHttpConfig MakeConfig()
	{
		McpHttpConfig config;
		config.port = 0;
		config.clock = [this] { return std::chrono::steady_clock::time_point(std::chrono::seconds(m_Seconds.load())); };
		return config;
	}

	void StartServer(const McpHttpConfig& config)
	{
		m_Server.RegisterTool(std::make_unique<SlowTool>(m_SlowCallsStarted));
		ASSERT_TRUE(m_Server.Start(0, config));
		ASSERT_NE(m_Server.GetHttpPort(), 0);
	}

	std::string Host() const { return "Host: 127.0.0.1:" + std::to_string(m_Server.GetHttpPort()); }

	std::string Post(std::string_view body, std::vector<std::string> headers = {}) const
	{
		headers.insert(headers.begin(), { Host(), "Content-Type: application/json" });
		return BuildHttpRequest("POST", "/mcp", headers, body);
	}

	std::string Plain(std::string_view method, std::string_view path, std::vector<std::string> headers = {}) const
	{
		headers.insert(headers.begin(), Host());
		return BuildHttpRequest(method, path, headers);
	}

	// Sends the request on a new connection; a failed exchange gives status 0.
	HttpTestResponse Exchange(const std::string& request) const
	{
		HttpTestClient client(m_Server.GetHttpPort());
		return client.Exchange(request).value_or(HttpTestResponse{});
	}

	std::string Initialize()
	{
		const HttpTestResponse response = Exchange(Post(s_Initialize));
		EXPECT_EQ(response.Status, 200);
		return response.Header("mcp-session-id");
	}

	std::atomic<int64_t> m_Seconds = 3600;
	std::shared_ptr<std::atomic<int>> m_SlowCallsStarted = std::make_shared<std::atomic<int>>(0);
	McpServer m_Server;
};

struct RouteCase
{
	const char* Name;
	std::string Request;
	int Status;
	std::string Body; // checked when not empty
};

} // namespace

TEST_F(HttpTransportTest, RoutesAnswerWithTheirStatusAndBody)
{
	StartServer(MakeConfig());
	const std::string port = std::to_string(m_Server.GetHttpPort());
	const RouteCase cases[] = {
		{ "health", Plain("GET", "/healthz"), 200, R"({"ok":true})" },
		{ "version", Plain("GET", "/version"), 200, R"({"name":"PindoEditor","version":"0.1.0","protocolVersion":"2025-03-26"})" },
		{ "request", Post(s_Ping), 200, std::string(s_PingReply) },
		{ "localhost name", BuildHttpRequest("POST", "/mcp", { "Host: localhost:" + port, "Content-Type: application/json; charset=utf-8", "Origin: http://localhost:5173" }, s_Ping), 200, std::string(s_PingReply) },
		{ "malformed body", Post("not json"), 200, R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"malformed JSON-RPC"}})" },
		{ "notification", Post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"), 202, "" },
		{ "request without id", Post(R"({"jsonrpc":"2.0","method":"ping"})"), 202, "" },
		{ "event stream probe", Plain("GET", "/mcp", { "Accept: text/event-stream" }), 405, "" },
		{ "made-up session", Post(s_Ping, { "Mcp-Session-Id: 0123456789abcdef0123456789abcdef" }), 404, "" },
		{ "foreign host", BuildHttpRequest("POST", "/mcp", { "Host: evil.example", "Content-Type: application/json" }, s_Ping), 403, R"({"error":"forbidden"})" },
		{ "foreign host on health", BuildHttpRequest("GET", "/healthz", { "Host: evil.example:" + port }), 403, R"({"error":"forbidden"})" },
		{ "no host", BuildHttpRequest("GET", "/healthz", {}), 403, "" },
		{ "foreign origin", Post(s_Ping, { "Origin: http://evil.example" }), 403, R"({"error":"forbidden"})" },
		{ "text body", BuildHttpRequest("POST", "/mcp", { Host(), "Content-Type: text/plain" }, s_Ping), 415, "" },
		{ "no content type", BuildHttpRequest("POST", "/mcp", { Host() }, s_Ping), 415, "" },
		{ "unknown path", Plain("GET", "/nowhere"), 404, "" },
	};
	for (const RouteCase& routeCase : cases)
	{
		const HttpTestResponse response = Exchange(routeCase.Request);
		EXPECT_EQ(response.Status, routeCase.Status) << routeCase.Name;
		if (!routeCase.Body.empty())
		{
			EXPECT_EQ(response.Body, routeCase.Body) << routeCase.Name;
		}
		if (routeCase.Status == 202)
		{
			EXPECT_EQ(response.Body, "") << routeCase.Name;
		}
		if (routeCase.Status == 405)
		{
			EXPECT_EQ(response.Header("allow"), "POST, DELETE");
		}
	}
}

TEST_F(HttpTransportTest, InitializeHandsOutAFreshSessionThatLivesUntilDeleted)
{
	StartServer(MakeConfig());
	const HttpTestResponse initialized = Exchange(Post(s_Initialize));
	EXPECT_EQ(initialized.Status, 200);
	EXPECT_EQ(initialized.Body,
		R"({"jsonrpc":"2.0","id":1,"result":{"protocolVersion":"2025-03-26","serverInfo":{"name":"PindoEditor","version":"0.1.0"},"capabilities":{"tools":{}}}})");
	const std::string id = initialized.Header("mcp-session-id");
	EXPECT_TRUE(std::regex_match(id, std::regex("^[0-9a-f]{32}$"))) << id;
	EXPECT_NE(Initialize(), id);

	const std::string session = "Mcp-Session-Id: " + id;
	EXPECT_EQ(Exchange(Post(s_Ping, { session })).Body, s_PingReply);
	EXPECT_EQ(Exchange(Plain("DELETE", "/mcp", { session })).Status, 204);
	EXPECT_EQ(Exchange(Post(s_Ping, { session })).Status, 404);
	EXPECT_EQ(Exchange(Plain("DELETE", "/mcp", { session })).Status, 404);
	EXPECT_EQ(Exchange(Plain("DELETE", "/mcp")).Status, 204);
}

TEST_F(HttpTransportTest, IdleSessionIsSweptAndNotRecreated)
{
	StartServer(MakeConfig());
	const std::string idle = "Mcp-Session-Id: " + Initialize();
	const std::string active = "Mcp-Session-Id: " + Initialize();
	m_Seconds += 200;
	EXPECT_EQ(Exchange(Post(s_Ping, { active })).Status, 200);
	m_Seconds += 101;
	EXPECT_EQ(Exchange(Post(s_Ping, { idle })).Status, 404);
	EXPECT_EQ(Exchange(Post(s_Ping, { idle })).Status, 404);
	EXPECT_EQ(Exchange(Post(s_Ping, { active })).Status, 200);
}

TEST_F(HttpTransportTest, BodiesOver16MiBAre413)
{
	StartServer(MakeConfig());
	const std::string oversized(17u * 1024 * 1024, ' ');
	EXPECT_EQ(Exchange(Post(oversized)).Status, 413) << "with Content-Length";

	std::string chunked = "POST /mcp HTTP/1.1\r\n" + Host() + "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
	const std::string chunk(1024 * 1024, ' ');
	for (int i = 0; i < 17; ++i)
		chunked += "100000\r\n" + chunk + "\r\n";
	chunked += "0\r\n\r\n";
	HttpTestClient client(m_Server.GetHttpPort());
	client.Send(chunked);
	const std::optional<HttpTestResponse> response = client.ReadResponse();
	ASSERT_TRUE(response) << "chunked";
	EXPECT_EQ(response->Status, 413) << "chunked";

	// A body just within the cap is served.
	std::string largest = std::string(s_Ping);
	largest.resize(16u * 1024 * 1024, ' ');
	EXPECT_EQ(Exchange(Post(largest)).Body, s_PingReply);
}

TEST_F(HttpTransportTest, BearerTokenGuardsMcpButNotHealth)
{
	McpHttpConfig config = MakeConfig();
	config.authMode = AuthMode::BearerToken;
	config.bearerToken = "tok-3f9a";
	StartServer(config);
	EXPECT_EQ(m_Server.GetPort(), 0) << "TCP carries no credential, so it is not served";

	const std::pair<std::vector<std::string>, int> cases[] = {
		{ { "Authorization: Bearer tok-3f9a" }, 200 },
		{ { "Authorization: bearer tok-3f9a" }, 401 },
		{ { "Authorization: Bearer  tok-3f9a" }, 401 },
		{ { "Authorization: Bearer tok-3f9" }, 401 },
		{ {}, 401 },
	};
	for (const auto& [headers, status] : cases)
	{
		const HttpTestResponse response = Exchange(Post(s_Ping, headers));
		EXPECT_EQ(response.Status, status) << (headers.empty() ? "no header" : headers.front());
		if (status == 401)
		{
			EXPECT_EQ(response.Body, R"({"error":"unauthorized"})");
		}
	}
	EXPECT_EQ(Exchange(Plain("DELETE", "/mcp")).Status, 401);
	EXPECT_EQ(Exchange(Plain("GET", "/healthz")).Status, 200);
}

TEST_F(HttpTransportTest, HealthAnswersPromptlyBesideIdleKeepAliveClients)
{
	StartServer(MakeConfig());
	std::vector<std::unique_ptr<HttpTestClient>> idle;
	for (int i = 0; i < 4; ++i)
	{
		idle.push_back(std::make_unique<HttpTestClient>(m_Server.GetHttpPort()));
		ASSERT_EQ(idle.back()->Exchange(Post(s_Ping)).value_or(HttpTestResponse{}).Status, 200);
	}
	const auto start = std::chrono::steady_clock::now();
	EXPECT_EQ(Exchange(Plain("GET", "/healthz")).Status, 200);
	EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

TEST_F(HttpTransportTest, ARefusedRequestsBodyIsNeverServedAsARequest)
{
	StartServer(MakeConfig());
	// A page may put a well-formed request in the body of one the server refuses; if the body
	// stayed unread, the library would take it for the connection's next request.
	const std::string smuggled = Plain("GET", "/version");
	const std::pair<const char*, std::string> refused[] = {
		{ "foreign host", BuildHttpRequest("POST", "/mcp", { "Host: evil.example", "Content-Type: text/plain" }, smuggled) },
		{ "foreign origin", BuildHttpRequest("DELETE", "/mcp", { Host(), "Origin: http://evil.example" }, smuggled) },
		{ "text body", BuildHttpRequest("POST", "/mcp", { Host(), "Content-Type: text/plain" }, smuggled) },
	};
	for (const auto& [name, request] : refused)
	{
		HttpTestClient client(m_Server.GetHttpPort());
		const std::optional<HttpTestResponse> answer = client.Exchange(request);
		ASSERT_TRUE(answer) << name;
		EXPECT_GE(answer->Status, 400) << name;
		const std::optional<HttpTestResponse> next = client.Exchange(Plain("GET", "/healthz"));
		ASSERT_TRUE(next) << name;
		EXPECT_EQ(next->Body, R"({"ok":true})") << name;
	}
}

TEST_F(HttpTransportTest, StopWaitsForARunningToolCall)
{
	StartServer(MakeConfig());
	auto call = std::async(std::launch::async, [this] {
		return Exchange(Post(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"slow"}})"));
	});
	// Stop only once the call runs: a Stop before the request arrives would rightly refuse it.
	for (int poll = 0; poll < 1000 && m_SlowCallsStarted->load() == 0; ++poll)
		std::this_thread::sleep_for(5ms);
	ASSERT_EQ(m_SlowCallsStarted->load(), 1);
	m_Server.Stop();
	const HttpTestResponse response = call.get();
	EXPECT_EQ(response.Status, 200);
	EXPECT_EQ(response.Body, R"({"jsonrpc":"2.0","id":3,"result":{"content":[{"type":"text","text":"done"}]}})");
	EXPECT_EQ(m_Server.GetHttpPort(), 0);
}

TEST_F(HttpTransportTest, StartThenStopAHundredTimes)
{
	m_Server.RegisterTool(std::make_unique<SlowTool>());
	for (int i = 0; i < 100; ++i)
	{
		ASSERT_TRUE(m_Server.Start(0, MakeConfig())) << i;
		// Stop right after Start must not be lost by a listen loop that had not begun yet.
		if (i % 10 == 0)
		{
			EXPECT_EQ(Exchange(Plain("GET", "/healthz")).Status, 200) << i;
		}
		m_Server.Stop();
	}
}

TEST_F(HttpTransportTest, StopOutwaitsAnIdleKeepAliveClient)
{
	StartServer(MakeConfig());
	HttpTestClient idle(m_Server.GetHttpPort());
	ASSERT_EQ(idle.Exchange(Plain("GET", "/healthz")).value_or(HttpTestResponse{}).Status, 200);
	auto stopped = std::async(std::launch::async, [this] { m_Server.Stop(); });
	EXPECT_EQ(stopped.wait_for(10s), std::future_status::ready) << "Stop is bounded by the 5 s keep-alive time-out";
	EXPECT_TRUE(idle.ServerClosed());
}

TEST_F(HttpTransportTest, RefusedHttpStartLeavesNothingListening)
{
	HttpTransport holder;
	McpServer other;
	McpHttpConfig taken = MakeConfig();
	ASSERT_TRUE(holder.Start(other, taken));
	taken.port = holder.GetPort();

	McpHttpConfig allInterfaces = MakeConfig();
	allInterfaces.bindScope = BindScope::AllInterfaces;
	allInterfaces.authMode = AuthMode::BearerToken;
	allInterfaces.bearerToken = "tok";
	McpHttpConfig emptyToken = MakeConfig();
	emptyToken.authMode = AuthMode::BearerToken;

	const std::pair<const char*, McpHttpConfig> cases[] = {
		{ "port taken", taken },
		{ "all interfaces", allInterfaces },
		{ "bearer without token", emptyToken },
	};
	for (const auto& [name, config] : cases)
	{
		// Listen on a free TCP port, note it, then ask for that port with the failing HTTP side.
		ASSERT_TRUE(m_Server.Start(0));
		const uint16_t tcpPort = m_Server.GetPort();
		m_Server.Stop();

		EXPECT_FALSE(m_Server.Start(tcpPort, config)) << name;
		EXPECT_FALSE(m_Server.IsRunning()) << name;
		EXPECT_EQ(m_Server.GetHttpPort(), 0) << name;
		TestSupport::McpTestClient client(tcpPort);
		EXPECT_FALSE(client.IsConnected()) << name << ": the TCP side was rolled back";
	}
	holder.Stop();
}

TEST(HttpPortTest, FollowsTheTcpPortIn16Bits)
{
	EXPECT_EQ(HttpPortForTcpPort(19330), 19331);
	EXPECT_EQ(HttpPortForTcpPort(65535), 0);
}

} // namespace Vorna::Bridge
