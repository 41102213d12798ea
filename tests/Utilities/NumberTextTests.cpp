#include "Vorna/Utilities/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace Vorna {

// Integers in the engine's files are decimal whatever their leading zeros; a base is never
// guessed from the text, and an unsigned value has no sign.
TEST(NumberText, IntegersAreDecimalAndNothingElse)
{
	struct Row
	{
		std::string Text;
		std::optional<uint64_t> Unsigned;
		std::optional<int32_t> Signed;
	};
	const Row rows[] = {
		{ "0100", 100, 100 },
		{ "010", 10, 10 },
		{ "0", 0, 0 },
		{ "000", 0, 0 },
		{ "+5", std::nullopt, 5 },
		{ "-5", std::nullopt, -5 },
		{ "-0", std::nullopt, 0 },
		{ "0x20", std::nullopt, std::nullopt },
		{ "0X20", std::nullopt, std::nullopt },
		{ "0o17", std::nullopt, std::nullopt },
		{ "0b101", std::nullopt, std::nullopt },
		{ "1_000", std::nullopt, std::nullopt },
		{ "1e3", std::nullopt, std::nullopt },
		{ "12abc", std::nullopt, std::nullopt },
		{ " 5", std::nullopt, std::nullopt },
		{ "5 ", std::nullopt, std::nullopt },
		{ "+-5", std::nullopt, std::nullopt },
		{ "--5", std::nullopt, std::nullopt },
		{ "", std::nullopt, std::nullopt },
		{ "18446744073709551615", std::numeric_limits<uint64_t>::max(), std::nullopt },
		{ "18446744073709551616", std::nullopt, std::nullopt },
		{ "-2147483648", std::nullopt, std::numeric_limits<int32_t>::min() },
		{ "2147483648", 2147483648u, std::nullopt },
	};
	for (const Row& row : rows)
	{
		EXPECT_EQ(NumberText::ParseInteger<uint64_t>(row.Text), row.Unsigned) << "unsigned '" << row.Text << "'";
		EXPECT_EQ(NumberText::ParseInteger<int32_t>(row.Text), row.Signed) << "signed '" << row.Text << "'";
	}
}

} // namespace Vorna
