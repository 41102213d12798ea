// Project jobs and builds of the headless editor program over MCP: export, save-as and import run
// in the background and are reported in the log; Build All ends with its verdict; SIGTERM while
// they run ends the program normally.

#include "PindoEditor/HeadlessEditorProgram.h"
#include "Support/TestFiles.h"
#include "Vorna/Utilities/FileSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

class ProjectJobsProgramTest : public TestSupport::HeadlessEditorProgramTest
{
protected:
	void SetUp() override
	{
		HeadlessEditorProgramTest::SetUp();
		std::filesystem::copy(TestSupport::TestsSourceDirectory() / "Fixtures" / "Projects" / "Small", m_Root / "Small", std::filesystem::copy_options::recursive);
	}

	// Waits until both logs hold `text`; false after 30 seconds.
	bool WaitForLogLine(const std::string& text) const
	{
		const auto deadline = std::chrono::steady_clock::now() + 30s;
		while (BothLogs().find(text) == std::string::npos)
		{
			if (std::chrono::steady_clock::now() > deadline)
				return false;
			std::this_thread::sleep_for(20ms);
		}
		return true;
	}
};

TEST_F(ProjectJobsProgramTest, ExportImportSaveAsAndBuildAllOverMcp)
{
	const pid_t editor = Start({ "--headless", (m_Root / "Small" / "Small.vproj").string(), "--mcp=0" });
	const uint16_t port = WaitForTcpPort();
	ASSERT_NE(port, 0);
	TestSupport::McpTestClient client(port);
	ASSERT_TRUE(client.IsConnected());

	const std::filesystem::path archive = m_Root / "Exports" / "Small.zip";
	EXPECT_THAT(CallTool(client, "harness/export_project", R"({"path":")" + (m_Root / "Exports" / "Small").string() + "\"}"), HasSubstr(R"("ok":true)"));
	ASSERT_TRUE(WaitForLogLine("Project exported to '" + archive.string() + "'.")) << BothLogs();
	EXPECT_THAT(FileSystem::RunCommandCapture({ "unzip", "-l", archive.string() }).Output, HasSubstr("Small/Small.vproj"));

	const std::string inside = R"({"path":")" + (m_Root / "Small" / "Inner" / "Inner.vproj").string() + "\"}";
	EXPECT_THAT(CallTool(client, "harness/save_project_as", inside), HasSubstr(R"("ok":false)"));
	EXPECT_TRUE(WaitForLogLine("Save As destination cannot be inside the current project directory.")) << BothLogs();

	const std::filesystem::path copy = m_Root / "Copy" / "Copy.vproj";
	EXPECT_THAT(CallTool(client, "harness/save_project_as", R"({"path":")" + copy.string() + "\"}"), HasSubstr(R"("ok":true)"));
	EXPECT_TRUE(WaitForLogLine("Saving project as 'Copy' at '" + (m_Root / "Copy" / "Copy").string() + "'...")) << BothLogs();
	ASSERT_TRUE(WaitForLogLine("Project saved as 'Copy'.")) << BothLogs();
	ASSERT_TRUE(WaitForLogLine("[Window] Window title: Start (Copy) - Pindo Engine 2026.1")) << BothLogs();

	const std::string import = R"({"archive":")" + archive.string() + R"(","name":"Imported","folder":")" + (m_Root / "Library").string() + "\"}";
	EXPECT_THAT(CallTool(client, "harness/import_project", import), HasSubstr(R"("ok":true)"));
	ASSERT_TRUE(WaitForLogLine("[Window] Window title: Start (Imported) - Pindo Engine 2026.1")) << BothLogs();
	EXPECT_TRUE(std::filesystem::exists(m_Root / "Library" / "Imported" / "Imported.vproj"));

	EXPECT_THAT(CallTool(client, "harness/build_all"), HasSubstr(R"("ok":true)"));
	ASSERT_TRUE(WaitForLogLine("Build All failed.")) << BothLogs();
	const std::string log = BothLogs();
	for (const char* line : { "Saving scene...", "Build All started...", "Building Project Data...", "Failed to build Shader Pack.",
			 "Failed to build Sound Bank.", "Building Asset Pack..." })
		EXPECT_THAT(log, HasSubstr(line));

	kill(editor, SIGTERM);
	EXPECT_EQ(WaitForExit(editor, 10s), 0);
}

} // namespace Vorna
