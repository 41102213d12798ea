#include "AgentBridge/ScenarioTable.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

// A stored reply is compared whole and as it was, never through capture substitution.
TEST(ScenarioTableTest, SameComparesWithTheWholeStoredReply)
{
	TestSupport::ScenarioTable table;
	table.Steps = {
		{ .Tool = "state", .Expect = "", .Store = "Before" },
		{ .Tool = "state", .Expect = "", .Same = "Before" },
		{ .Tool = "state", .Expect = "", .Same = "Before" },
		{ .Tool = "state", .Expect = "", .Same = "Never" },
	};
	const std::vector<std::string> replies = { "{\"a\":{Before}}", "{\"a\":{Before}}", "{\"a\":{Before}} and more", "x" };
	size_t call = 0;
	const std::vector<std::string> failures = TestSupport::RunScenario(table, [&](const std::string&, const std::string&) { return replies[call++]; });

	ASSERT_EQ(failures.size(), 2u);
	EXPECT_THAT(failures[0], testing::StartsWith("step 3 (state)"));
	EXPECT_THAT(failures[0], testing::HasSubstr("differs from the reply stored as Before"));
	EXPECT_THAT(failures[1], testing::HasSubstr("with no reply stored as Never"));
}

class ScenarioTableFileTest : public TestSupport::TemporaryFolderTest
{
};

// `equals` wants the whole reply with presets and captures put in; `equalsFile` wants the file's
// bytes as they are, braces included.
TEST_F(ScenarioTableFileTest, EqualsComparesTheWholeReply)
{
	TestSupport::WriteTextFile(m_Root / "Docs" / "page.md", "# {Folder}\r\n");
	TestSupport::WriteTextFile(m_Root / "table.yaml", "steps:\n"
													  "  - tool: a\n    equals: \"in {Folder}\"\n"
													  "  - tool: b\n    equals: \"in {Folder}\"\n"
													  "  - tool: c\n    equalsFile: Docs/page.md\n");
	const TestSupport::ScenarioTable table = TestSupport::LoadScenarioTable(m_Root / "table.yaml");
	const std::vector<std::string> replies = { "in /tmp/p", "in /tmp/p and more", "# {Folder}\r\n" };
	size_t call = 0;
	const std::vector<std::string> failures = TestSupport::RunScenario(
		table, [&](const std::string&, const std::string&) { return replies[call++]; }, { { "Folder", "/tmp/p" } });

	ASSERT_EQ(failures.size(), 1u);
	EXPECT_THAT(failures[0], testing::StartsWith("step 2 (b)"));
	EXPECT_THAT(failures[0], testing::HasSubstr("is not exactly"));
	EXPECT_THROW(TestSupport::LoadScenarioTable(m_Root / "Missing.yaml"), std::runtime_error);
}

} // namespace Vorna
