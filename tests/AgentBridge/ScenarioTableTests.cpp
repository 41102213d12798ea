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

// Scene texts compared after undo: float noise passes, any other change does not.
TEST(ScenarioTableTest, RepliesMatchWithNumbersWithinTheTolerance)
{
	const struct
	{
		const char* Expected;
		const char* Actual;
		bool Match;
	} cases[] = {
		{ "Position: [1, 0.5, -3]", "Position: [0.99999994, 0.500001, -3.000004]", true },
		{ "Rotation: [0, -0, 0]", "Rotation: [-0, 0, 1e-07]", true },
		{ "Scale: [1000, 1, 1]", "Scale: [1000.005, 1, 1]", true }, // relative to the magnitude
		{ "Position: [1, 0.5, -3]", "Position: [1, 0.5001, -3]", false },
		{ "Position: [1, 0.5, -3]", "Position: [1, 0.5, 3]", false },
		// UUIDs beyond a double's precision are compared as integers.
		{ "Entity: 7340032000000000001", "Entity: 7340032000000000002", false },
		{ "Entity: 1001", "Entity: 01001", true },
		{ "Tag: Crate_01", "Tag: Crate_1", false },
		{ "Children: [1002]", "Children: [1002, 1003]", false },
		{ "Children: [1002]\\n", "Children: [1002]", false },
	};
	for (const auto& c : cases)
		EXPECT_EQ(TestSupport::CompareWithinTolerance(c.Expected, c.Actual, 1e-5).empty(), c.Match) << c.Expected << " / " << c.Actual;
}

TEST(ScenarioTableTest, MatchesComparesWithAStoredReplyWithinTheTolerance)
{
	TestSupport::ScenarioTable table;
	table.Steps = {
		{ .Tool = "state", .Expect = "", .Store = "A" },
		{ .Tool = "edit", .Expect = "SUCCESS" },
		{ .Tool = "state", .Expect = "", .Matches = "A" },
		{ .Tool = "state", .Expect = "", .Matches = "B" },
	};
	std::string state = "x: 1";
	const auto failures = TestSupport::RunScenario(table, [&](const std::string& tool, const std::string&) {
		if (tool == "edit")
			state = "x: 2";
		return tool == "edit" ? std::string("SUCCESS") : state;
	});
	ASSERT_EQ(failures.size(), 2u);
	EXPECT_NE(failures[0].find("step 3 (state): the reply does not match A"), std::string::npos) << failures[0];
	EXPECT_NE(failures[1].find("no reply was stored as B"), std::string::npos) << failures[1];
}

// A step that passes only once the editor has caught up is repeated; one without a retry is not.
TEST(ScenarioTableTest, RetriedStepsPassOnceTheReplyComes)
{
	TestSupport::ScenarioTable table;
	table.Steps = {
		{ .Tool = "scene", .Expect = "Current scene: Storeroom", .RetrySeconds = 10.0 },
		{ .Tool = "scene", .Expect = "Current scene: Other" },
	};
	int calls = 0;
	const auto failures = TestSupport::RunScenario(table, [&](const std::string&, const std::string&) {
		return ++calls < 3 ? std::string("Current scene: Untitled") : std::string("Current scene: Storeroom");
	});
	EXPECT_EQ(calls, 4);
	ASSERT_EQ(failures.size(), 1u);
	EXPECT_THAT(failures[0], testing::StartsWith("step 2 (scene)"));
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
