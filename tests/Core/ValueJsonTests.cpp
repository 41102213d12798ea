#include "Vorna/Core/Value.h"
#include "Vorna/Core/ValueJson.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include <gtest/gtest.h>

#include <limits>

namespace Vorna {

TEST(ValueJsonTest, WritesEachKindAsJson)
{
	Value object = Value::CreateObject("Pose");
	object.AddMember("name", "arm");
	object.AddMember("ids", Value::CreateArray({ Value(1), Value(int64_t(1) << 40), Value() }));
	object.AddMember("pos", Value::CreateVector({ 0.5f, -2.0f }));

	struct Case
	{
		Value Input;
		const char* Expected;
	};
	const Case cases[] = {
		{ Value(), "null" },
		{ Value(true), "true" },
		{ Value(-7), "-7" },
		{ Value(0.1), "0.1" },
		{ Value(0.1f), "0.1" },
		{ Value(std::numeric_limits<double>::infinity()), "null" },
		{ Value("say \"hi\"\\\n\x01"), "\"say \\\"hi\\\"\\\\\\n\\u0001\"" },
		{ Value::CreateEmptyArray(), "[]" },
		{ Value::CreateObject("Empty"), "{}" },
		{ object, "{\"name\": \"arm\", \"ids\": [1, 1099511627776, null], \"pos\": [0.5, -2]}" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ToJsonText(c.Input), c.Expected);
}

TEST(ValueJsonTest, StringsSurviveAJsonReader)
{
	const std::string text = "tab\t quote\" slash\\ bell\x07 \xc3\xa4 end";
	Value object = Value::CreateObject("T");
	object.AddMember("s", text);
	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement root = parser.Parse(ToJsonText(object));
	ASSERT_TRUE(root.IsValid()) << parser.GetLastError();
	EXPECT_EQ(root["s"].GetString(), text);
}

} // namespace Vorna
