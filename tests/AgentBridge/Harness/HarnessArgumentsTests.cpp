#include "AgentBridge/Harness/HarnessArguments.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna::Bridge {

TEST(HarnessArgumentsTest, StringArgumentsTakeTheFirstMemberAndFallBackOnAnythingElse)
{
	struct Case
	{
		const char* Arguments;
		const char* Expected;
	};
	const Case cases[] = {
		{ R"({"text":"a","text":"b"})", "a" },  // first duplicate wins
		{ R"({"text":5,"text":"b"})", "dflt" }, // the first decides even when it is not a string
		{ R"({"text":"line\nbreak \u00e9"})", "line\nbreak \xc3\xa9" },
		{ R"({"other":"x"})", "dflt" },
		{ "not json", "dflt" },
		{ R"(["text","a"])", "dflt" },
		{ "", "dflt" },
		{ R"({"text":""})", "" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ExtractStringArg(c.Arguments, "text", "dflt"), c.Expected) << c.Arguments;
}

TEST(HarnessArgumentsTest, IdleTimeoutIsAnIntegerFromOneTo600Else120)
{
	const std::pair<const char*, int64_t> cases[] = {
		{ R"({"timeout_s":0})", 120 },
		{ R"({"timeout_s":-5})", 120 },
		{ R"({"timeout_s":601})", 120 },
		{ R"({"timeout_s":30.5})", 120 },
		{ R"({"timeout_s":3e1})", 120 },
		{ R"({"timeout_s":"30"})", 120 },
		{ R"({"timeout_s":1})", 1 },
		{ R"({"timeout_s":600})", 600 },
		{ R"({"timeout_s":7,"timeout_s":9})", 7 },
		{ "{}", 120 },
		{ "not json", 120 },
	};
	for (const auto& [arguments, seconds] : cases)
		EXPECT_EQ(ReadIdleTimeoutSeconds(arguments), seconds) << arguments;
}

TEST(HarnessArgumentsTest, AutoApproveIsOffOnlyForTheLiteralFalse)
{
	const std::pair<const char*, bool> cases[] = {
		{ R"({"enabled":false})", false },
		{ R"({"enabled":"false"})", true },
		{ R"({"enabled":0})", true },
		{ R"({"enabled":null})", true },
		{ R"({"enabled":true,"enabled":false})", true },
		{ "{}", true },
		{ "not json", true },
	};
	for (const auto& [arguments, enabled] : cases)
		EXPECT_EQ(ReadAutoApproveFlag(arguments), enabled) << arguments;
}

TEST(HarnessArgumentsTest, RepliesEscapeTheirTexts)
{
	EXPECT_EQ(JsonOk("say \"hi\"\n"), R"({"ok":true,"message":"say \"hi\"\n"})");
	EXPECT_EQ(JsonErr(R"(C:\dir)"), R"({"ok":false,"error":"C:\\dir"})");
}

} // namespace Vorna::Bridge
