#include "AgentBridge/ScenarioTable.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna::TestSupport {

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
		EXPECT_EQ(CompareWithinTolerance(c.Expected, c.Actual, 1e-5).empty(), c.Match) << c.Expected << " / " << c.Actual;
}

TEST(ScenarioTableTest, StoredRepliesAreComparedByLaterSteps)
{
	ScenarioTable table;
	table.Steps = {
		{ .Tool = "state", .Expect = "", .Store = "A" },
		{ .Tool = "edit", .Expect = "SUCCESS" },
		{ .Tool = "state", .Expect = "", .Matches = "A" },
		{ .Tool = "state", .Expect = "", .Matches = "B" },
	};
	std::string state = "x: 1";
	const auto failures = RunScenario(table, [&](const std::string& tool, const std::string&) {
		if (tool == "edit")
			state = "x: 2";
		return tool == "edit" ? std::string("SUCCESS") : state;
	});
	ASSERT_EQ(failures.size(), 2u);
	EXPECT_NE(failures[0].find("step 3 (state): the reply does not match A"), std::string::npos) << failures[0];
	EXPECT_NE(failures[1].find("no reply was stored as B"), std::string::npos) << failures[1];
}

} // namespace Vorna::TestSupport
