#include "AgentBridge/Json/WriteEscaped.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Vorna::Json {
namespace {

std::string Escaped(std::string_view text)
{
	std::ostringstream out;
	WriteEscaped(out, text);
	return out.str();
}

TEST(JsonWriteEscapedTest, EscapesAsAJsonStringBody)
{
	struct Case
	{
		std::string Input;
		std::string Expected;
	};
	const Case cases[] = {
		{ "say \"hi\"\\\t\x01", "say \\\"hi\\\"\\\\\\t\\u0001" },
		{ "a\nb\rc", "a\\nb\\rc" },
		// Backspace and form feed take the long form; 0x7F is no control byte for JSON.
		{ "\b\f\x1f\x7f", "\\u0008\\u000c\\u001f\x7f" },
		{ "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80" },
		{ std::string("nul\0in", 6), "nul\\u0000in" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(Escaped(c.Input), c.Expected) << c.Input;
}

TEST(JsonWriteEscapedTest, IllFormedUtf8BecomesReplacementCharacters)
{
	// A lone continuation byte, a truncated three-byte sequence cut by an ASCII byte, an overlong
	// lead and a surrogate: one U+FFFD per maximal ill-formed part, the rest kept.
	EXPECT_EQ(Escaped("a\x80z"), "a\\ufffdz");
	EXPECT_EQ(Escaped("\xe2\x82z"), "\\ufffdz");
	EXPECT_EQ(Escaped("\xc0\xaf"), "\\ufffd\\ufffd");
	EXPECT_EQ(Escaped("\xed\xa0\x80"), "\\ufffd\\ufffd\\ufffd");
	EXPECT_EQ(Escaped("end\xf0\x9f"), "end\\ufffd");
}

} // namespace
} // namespace Vorna::Json
