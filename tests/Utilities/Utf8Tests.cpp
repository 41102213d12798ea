#include "Vorna/Utilities/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Vorna {

namespace {

constexpr char32_t Bad = ReplacementCharacter;

std::u32string Decode(std::string_view text)
{
	std::u32string out;
	DecodeUtf8(text, out);
	return out;
}

} // namespace

// Each well-formed length decodes to its code point; each ill-formed part becomes one U+FFFD and
// decoding goes on at the byte that broke it.
TEST(Utf8Test, DecodesWellFormedAndReplacesEachIllFormedPart)
{
	const std::vector<std::pair<std::string, std::u32string>> table = {
		{ "", U"" },
		{ "Hello", U"Hello" },
		{ "\xC3\xA9", U"\u00E9" },
		{ "\xE2\x82\xAC", U"\u20AC" },
		{ "\xF0\x9F\x98\x80", U"\U0001F600" },
		{ "\xF4\x8F\xBF\xBF", U"\U0010FFFF" },
		{ "\xEF\xBB\xBF" "a", U"\uFEFFa" }, // a byte-order mark is a character
		{ "\x80", { Bad } },                 // continuation without a lead
		{ "\xC0\xAF", { Bad, Bad } },        // overlong two-byte form of '/'
		{ "\xE0\x80\xAF", { Bad, Bad, Bad } }, // overlong three-byte form
		{ "\xF0\x8F\xBF\xBF", { Bad, Bad, Bad, Bad } }, // overlong four-byte form
		{ "\xED\xA0\x80", { Bad, Bad, Bad } }, // a surrogate
		{ "\xF4\x90\x80\x80", { Bad, Bad, Bad, Bad } }, // above U+10FFFF
		{ "\xF5\x80", { Bad, Bad } },
		{ "\xE2\x82" "A", { Bad, U'A' } },  // cut short by the next character
		{ "A\xF0\x9F\x98", { U'A', Bad } }, // cut short by the end
		{ "\xFF" "b", { Bad, U'b' } },
	};
	for (const auto& [text, expected] : table)
		EXPECT_EQ(Decode(text), expected) << "input of " << text.size() << " bytes";
}

TEST(Utf8Test, AppendsToWhatIsThere)
{
	std::u32string out = U"x";
	DecodeUtf8("y", out);
	EXPECT_EQ(out, U"xy");
}

} // namespace Vorna
