#include "AgentBridge/SceneTools/SceneToolText.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna::SceneToolText {

namespace {

// The integer form the MuJoCo setters use: the leading base-10 number, else the field is kept.
TEST(SceneToolTextTest, SetIntFieldStoresTheLeadingIntegerOrKeepsTheField)
{
	struct Case
	{
		const char* Value;
		const char* Reply;
		int After;
	};
	const Case cases[] = {
		{ "4", "SUCCESS: Set Contype to 4", 4 },
		{ " -3 bits", "SUCCESS: Set Contype to -3", -3 },
		{ "4.9", "SUCCESS: Set Contype to 4", 4 },
		{ "x", "ERROR: Invalid int format for Contype", 7 },
		{ "", "ERROR: Invalid int format for Contype", 7 },
		{ "99999999999", "ERROR: Invalid int format for Contype", 7 },
	};
	for (const Case& c : cases)
	{
		int field = 7;
		EXPECT_EQ(SetIntField("Contype", c.Value, field), c.Reply) << c.Value;
		EXPECT_EQ(field, c.After) << c.Value;
	}
}

} // namespace

} // namespace Vorna::SceneToolText
