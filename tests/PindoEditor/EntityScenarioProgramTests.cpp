// The agent tool scenarios, each run against the editor program over MCP on TCP as an outside agent
// runs it. A table names its own fixture project; tables of one family of tools stay apart so each
// reads as one story.

#include "AgentBridge/ScenarioTable.h"
#include "PindoEditor/HeadlessEditorProgram.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

class EntityScenarioProgramTest : public TestSupport::HeadlessEditorProgramTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(EntityScenarioProgramTest, TheScenarioTableRunsOverTcp)
{
	const std::filesystem::path tableFile = TestSupport::TestsSourceDirectory() / "AgentBridge" / "Scenarios" / GetParam();
	const TestSupport::ScenarioTable table = TestSupport::LoadScenarioTable(tableFile);
	// The editor writes into its project (registry, caches): it runs on a copy.
	const std::filesystem::path fixture = tableFile.parent_path() / table.Fixture;
	const std::filesystem::path project = m_Root / "Project";
	std::filesystem::copy(fixture.parent_path(), project, std::filesystem::copy_options::recursive);

	Start({ "--headless", (project / fixture.filename()).string(), "--mcp=0" });
	const uint16_t port = WaitForTcpPort();
	ASSERT_NE(port, 0);
	TestSupport::McpTestClient client(port);
	ASSERT_TRUE(client.IsConnected());

	int id = 0;
	const std::vector<std::string> failures = TestSupport::RunScenario(table, [&](const std::string& tool, const std::string& arguments) {
		return TestSupport::ToolReplyText(tool, client.CallTool(++id, tool, arguments));
	}, { { "ProjectFolder", project.string() } });
	for (const std::string& failure : failures)
		ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Tables, EntityScenarioProgramTest,
	::testing::Values( //
		"EntitySceneTools.yaml",
		"ComponentTools.yaml",
		"EntityUndo.yaml",
		"PropertySetters.yaml",
		"AssetAndDocsQueries.yaml",
		"EntitySearch.yaml",
		"MujocoMeshProperties.yaml",
		"ContentAndRobotTools.yaml"),
	[](const ::testing::TestParamInfo<const char*>& table) { return std::filesystem::path(table.param).stem().string(); });

} // namespace

} // namespace Vorna
