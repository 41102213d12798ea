#include "AgentBridge/ScenarioTable.h"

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

} // namespace Vorna
