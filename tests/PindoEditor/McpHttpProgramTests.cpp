// The editor program's MCP over Streamable HTTP, as outside agents use it: each scenario table
// run by our own HTTP driver and by the stock TypeScript client, idle keep-alive clients beside a
// health probe, and the bearer token the stock client must present.

#include "AgentBridge/Mcp/HttpTestClient.h"
#include "AgentBridge/Mcp/McpHttpTestSession.h"
#include "AgentBridge/Mcp/StockMcpClient.h"
#include "AgentBridge/ScenarioTable.h"
#include "PindoEditor/HeadlessEditorProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace Vorna {

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using TestSupport::HttpTestClient;
using TestSupport::HttpTestResponse;
using TestSupport::McpHttpTestSession;
using TestSupport::StockMcpClient;

const std::filesystem::path s_ScenarioFolder = std::filesystem::path("AgentBridge") / "Scenarios";

class McpHttpProgramTest : public TestSupport::HeadlessEditorProgramTest
{
protected:
	// Starts the program on a copy of the table's fixture project (the editor writes into its
	// project) and returns its HTTP port.
	uint16_t StartOnTheFixtureOf(const std::string& tableName, std::vector<std::string> extraArguments = {})
	{
		const std::filesystem::path tableFile = TestSupport::TestsSourceDirectory() / s_ScenarioFolder / tableName;
		m_Table = TestSupport::LoadScenarioTable(tableFile);
		const std::filesystem::path fixture = tableFile.parent_path() / m_Table.Fixture;
		const std::filesystem::path project = m_Root / "Project";
		std::filesystem::copy(fixture.parent_path(), project, std::filesystem::copy_options::recursive);
		std::vector<std::string> arguments = { "--headless", (project / fixture.filename()).string(), "--mcp=0" };
		arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
		Start(arguments);
		return WaitForHttpPort();
	}

	// The HTTP port of the attach line, once the log has it.
	uint16_t WaitForHttpPort()
	{
		const std::regex attach(R"(MCP server listening on 127\.0\.0\.1: TCP (\d+) \+ HTTP (\d+))");
		for (int i = 0; i < 1200; ++i)
		{
			std::smatch match;
			const std::string log = Log();
			if (std::regex_search(log, match, attach))
				return uint16_t(std::stoi(match[2]));
			std::this_thread::sleep_for(50ms);
		}
		ADD_FAILURE() << "no attach line in\n" << Log();
		return 0;
	}

	void ExpectScenarioPasses(const TestSupport::ScenarioToolCall& call)
	{
		for (const std::string& failure : TestSupport::RunScenario(m_Table, call))
			ADD_FAILURE() << failure;
	}

	std::filesystem::path WriteTokenFile(const std::string& token)
	{
		const std::filesystem::path file = m_Root / "mcp-token";
		std::ofstream(file) << token << "\n";
		std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
		return file;
	}

	TestSupport::ScenarioTable m_Table;
};

// Every table runs on every transport.
class McpHttpScenarioTest : public McpHttpProgramTest, public ::testing::WithParamInterface<const char*>
{
};

} // namespace

TEST_P(McpHttpScenarioTest, RunsOverHttpBesideIdleKeepAliveClients)
{
	const uint16_t port = StartOnTheFixtureOf(GetParam());
	ASSERT_NE(port, 0);
	const std::string health = TestSupport::BuildHttpRequest("GET", "/healthz", { "Host: 127.0.0.1:" + std::to_string(port) });

	// Each open keep-alive connection holds one of the server's workers: a small pool would leave
	// the probe waiting for the idle clients' keep-alive time-out.
	std::vector<std::unique_ptr<HttpTestClient>> idle;
	for (int i = 0; i < 4; ++i)
	{
		idle.push_back(std::make_unique<HttpTestClient>(port));
		ASSERT_EQ(idle.back()->Exchange(health).value_or(HttpTestResponse{}).Status, 200);
	}
	const auto start = std::chrono::steady_clock::now();
	EXPECT_EQ(HttpTestClient(port).Exchange(health).value_or(HttpTestResponse{}).Status, 200);
	EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);

	McpHttpTestSession session(port);
	ASSERT_TRUE(session.Initialize());
	ExpectScenarioPasses([&session](const std::string& tool, const std::string& arguments) { return session.CallTool(tool, arguments); });
}

TEST_P(McpHttpScenarioTest, TheStockClientNegotiatesListsAndRuns)
{
	if (const std::string why = StockMcpClient::WhyUnavailable(); !why.empty())
		GTEST_SKIP() << why;
	const uint16_t port = StartOnTheFixtureOf(GetParam());
	ASSERT_NE(port, 0);

	StockMcpClient client(port);
	// The client asks for the newest version it knows; the editor answers with the one it speaks.
	const std::string connected = client.ReadEvent();
	ASSERT_THAT(connected, StartsWith("CONNECTED 2025-03-26 ")) << client.GetUnreadOutput();
	EXPECT_NE(connected, "CONNECTED 2025-03-26 2025-03-26") << "the client should have asked for a newer version";

	const std::string tools = client.ListTools() + " ";
	for (const TestSupport::ScenarioStep& step : m_Table.Steps)
		EXPECT_THAT(tools, HasSubstr(" " + step.Tool + " "));
	ExpectScenarioPasses([&client](const std::string& tool, const std::string& arguments) {
		return TestSupport::McpToolReplyText(tool, client.CallTool(tool, arguments));
	});
	EXPECT_EQ(client.Close(), 0) << client.GetUnreadOutput();
	EXPECT_THAT(client.GetUnreadOutput(), HasSubstr("CLOSED"));
}

INSTANTIATE_TEST_SUITE_P(Tables, McpHttpScenarioTest, ::testing::Values("HarnessTools.yaml", "EntitySceneTools.yaml"),
	[](const ::testing::TestParamInfo<const char*>& table) { return std::filesystem::path(table.param).stem().string(); });

TEST_F(McpHttpProgramTest, WithATokenTheStockClientPassesOnlyWithTheHeader)
{
	if (const std::string why = StockMcpClient::WhyUnavailable(); !why.empty())
		GTEST_SKIP() << why;
	const std::filesystem::path tokenFile = WriteTokenFile("t0k-8d1e2f");
	const uint16_t port = StartOnTheFixtureOf("HarnessTools.yaml", { "--mcp-token-file=" + tokenFile.string() });
	ASSERT_NE(port, 0);

	StockMcpClient anonymous(port);
	EXPECT_THAT(anonymous.ReadEvent(), StartsWith("ERROR 401 "));
	EXPECT_EQ(anonymous.Wait(), 1);

	StockMcpClient authorised(port, tokenFile);
	EXPECT_THAT(authorised.ReadEvent(), StartsWith("CONNECTED 2025-03-26 "));
	EXPECT_EQ(authorised.CallTool("harness/get_scene_state_mode", "{}"), R"({"ok":true,"mode":0,"name":"Edit"})");
	EXPECT_EQ(authorised.Close(), 0) << authorised.GetUnreadOutput();
}

} // namespace Vorna
