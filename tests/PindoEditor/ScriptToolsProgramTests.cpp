// The script tools' scenario against the editor program over MCP on TCP, on a project whose C#
// assembly the build compiled (its path comes from the build, for this unit only).

#include "AgentBridge/ScenarioTable.h"
#include "PindoEditor/HeadlessEditorProgram.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

class ScriptToolsProgramTest : public TestSupport::HeadlessEditorProgramTest
{
};

TEST_F(ScriptToolsProgramTest, TheScriptToolsScenarioRunsOverTcp)
{
	const std::filesystem::path tableFile = TestSupport::TestsSourceDirectory() / "AgentBridge" / "Scenarios" / "ScriptTools.yaml";
	const TestSupport::ScenarioTable table = TestSupport::LoadScenarioTable(tableFile);
	// The editor writes into its project (registry, caches): it runs on a copy, with the assembly
	// where the project file says the scripts are.
	const std::filesystem::path fixture = tableFile.parent_path() / table.Fixture;
	const std::filesystem::path project = m_Root / "Project";
	std::filesystem::copy(fixture.parent_path(), project, std::filesystem::copy_options::recursive);
	std::filesystem::copy_file(SCRIPTED_FIXTURE_ASSEMBLY, project / "Assets" / "Scripts" / "Binaries" / "Scripted.dll");

	Start({ "--headless", (project / fixture.filename()).string(), "--mcp=0" });
	const uint16_t port = WaitForTcpPort();
	ASSERT_NE(port, 0);
	TestSupport::McpTestClient client(port);
	ASSERT_TRUE(client.IsConnected());

	int id = 0;
	const std::vector<std::string> failures = TestSupport::RunScenario(table, [&](const std::string& tool, const std::string& arguments) {
		return TestSupport::ToolReplyText(tool, client.CallTool(++id, tool, arguments));
	});
	for (const std::string& failure : failures)
		ADD_FAILURE() << failure;
}

} // namespace

} // namespace Vorna
