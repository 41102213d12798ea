#include "Vorna/Data/Parquet/DatasetJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Vorna::Data {

TEST(DatasetJsonTest, EscapingLeavesNoRawControlByteAndKeepsUtf8)
{
	struct Case
	{
		std::string Text;
		std::string Escaped;
	};
	const Case cases[] = {
		{ "joint1", "joint1" },
		{ "a\"b\\c\nd", "a\\\"b\\\\c\\nd" },
		{ "\t\r", "\\t\\r" },
		{ std::string("nul\0x", 5), "nul\\u0000x" },
		{ "\x01\x1f\x7f", "\\u0001\\u001f\\u007f" },
		{ "\xC3\xA9l\xC3\xA9ment", "\xC3\xA9l\xC3\xA9ment" },
		{ "", "" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(EscapeJson(c.Text), c.Escaped);
}

TEST(DatasetJsonTest, NumbersUseSixSignificantDigits)
{
	struct Case
	{
		double Value;
		const char* Text;
	};
	const Case cases[] = {
		{ 30.0, "30" }, { 29.97, "29.97" }, { 60.0, "60" }, { 0.00001, "1e-05" }, { 1234567.0, "1.23457e+06" }, { -0.5, "-0.5" },
		{ std::sqrt(1.25), "1.11803" }, { 0.0, "0" }, { std::numeric_limits<double>::quiet_NaN(), "null" }, { -std::numeric_limits<double>::infinity(), "null" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(FormatJsonNumber(c.Value), c.Text) << c.Value;
}

} // namespace Vorna::Data
