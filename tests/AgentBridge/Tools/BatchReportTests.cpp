#include "AgentBridge/Tools/BatchReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

TEST(BatchReportTest, SummariesCountFailuresByTheirStatusAndListThem)
{
	const struct
	{
		std::vector<std::string> Results;
		std::string Summary;
	} cases[] = {
		{ { "SUCCESS: a", "SUCCESS: b" }, "Batch complete: 2 succeeded, 0 failed" },
		{ { "SUCCESS: a", "ERROR: b\nsecond line", "SUCCESS: c" }, "Batch complete: 2 succeeded, 1 failed\nErrors:\nERROR: b\nsecond line\n" },
		// Only ERROR is a failure: partial and already-present results and plain listings count as done.
		{ { "PARTIAL: a", "ALREADY_PRESENT: b", "No entities matched" }, "Batch complete: 3 succeeded, 0 failed" },
		// Nothing succeeded: the batch itself failed.
		{ { "ERROR: a", "ERROR: b", "ERROR: c" }, "ERROR: Batch complete: 0 succeeded, 3 failed\nErrors:\nERROR: a\nERROR: b\nERROR: c\n" },
	};
	for (const auto& c : cases)
	{
		BatchReport report;
		for (const std::string& result : c.Results)
			report.Add(result);
		EXPECT_EQ(report.Summary("Batch complete", "succeeded"), c.Summary);
	}
}

TEST(BatchReportTest, DestroySummariesUseTheirOwnWords)
{
	BatchReport report;
	report.Add("SUCCESS: Destroyed entity 7");
	report.Add("ERROR: Entity not found with UUID: 7.");
	EXPECT_EQ(report.Summary("Batch destroy", "destroyed"), "Batch destroy: 1 destroyed, 1 failed\nErrors:\nERROR: Entity not found with UUID: 7.\n");
}

} // namespace Vorna
