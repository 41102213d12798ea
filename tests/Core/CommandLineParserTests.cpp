#include "Vorna/Core/CommandLineParser.h"

#include <gtest/gtest.h>

#include <map>

namespace Vorna {

struct ParserCase
{
	std::vector<const char*> Arguments; // after the program path
	std::vector<std::string_view> Flags;
	bool SlashForm;
	std::map<std::string_view, std::string_view> Options; // name -> value; every one must be present
	std::vector<std::string_view> Positional;
};

void PrintTo(const ParserCase& c, std::ostream* stream)
{
	for (const char* argument : c.Arguments)
		*stream << argument << ' ';
}

class CommandLineParserTest : public ::testing::TestWithParam<ParserCase>
{
};

TEST_P(CommandLineParserTest, SplitsOptionsAndPositionalArguments)
{
	const ParserCase& c = GetParam();
	std::vector<const char*> argv = { "PindoEditor-bin" };
	argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());

	const CommandLineParser parser(int(argv.size()), argv.data(), c.Flags, c.SlashForm);
	for (const auto& [name, value] : c.Options)
	{
		EXPECT_TRUE(parser.HaveOpt(name)) << name;
		EXPECT_EQ(parser.GetOpt(name), value) << name;
	}
	EXPECT_EQ(parser.GetRawArgs(), c.Positional);

	size_t named = 0;
	for (const auto& option : parser.GetOptions())
		named += option.IsPositional ? 0 : 1;
	EXPECT_EQ(named, c.Options.size());
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, CommandLineParserTest, ::testing::Values(
	ParserCase{ {}, {}, false, {}, {} },
	ParserCase{ { "-C", "dir", "proj" }, {}, false, { { "C", "dir" } }, { "proj" } },
	ParserCase{ { "-x" }, {}, false, { { "x", "" } }, {} },
	ParserCase{ { "-a", "-b", "c" }, {}, false, { { "a", "" }, { "b", "c" } }, {} },
	ParserCase{ { "-a", "--b=c", "d" }, {}, false, { { "a", "" }, { "b", "c" } }, { "d" } },
	ParserCase{ { "-a", "-b", "c" }, { "b" }, false, { { "a", "" }, { "b", "" } }, { "c" } },
	ParserCase{ { "--mcp=5" }, {}, false, { { "mcp", "5" } }, {} },
	ParserCase{ { "-mcp=5", "v" }, {}, false, { { "mcp=5", "v" } }, {} },
	ParserCase{ { "--a=b=c" }, {}, false, { { "a=b", "c" } }, {} },
	ParserCase{ { "--name=", "p" }, {}, false, { { "name", "" } }, { "p" } },
	ParserCase{ { "--", "v" }, {}, false, { { "", "v" } }, {} },
	ParserCase{ { "-5" }, {}, false, { { "5", "" } }, {} },
	ParserCase{ { "/tmp/x:y" }, {}, false, {}, { "/tmp/x:y" } },
	ParserCase{ { "/tmp/x:y" }, {}, true, { { "tmp/x", "y" } }, {} },
	ParserCase{ { "pindoengine://auth/callback?code=1" }, {}, false, {}, { "pindoengine://auth/callback?code=1" } },
	// The editor's switch must not swallow the project path after it.
	ParserCase{ { "--headless", "proj" }, { "headless" }, false, { { "headless", "" } }, { "proj" } }));

TEST(CommandLineParserLookupTest, RepeatedOptionGivesFirstValueAndMissingOptionIsEmpty)
{
	const char* argv[] = { "prog", "--mcp=1", "--mcp=2", "p" };
	const CommandLineParser parser(4, argv, {}, false);
	EXPECT_EQ(parser.GetOpt("mcp"), "1");
	EXPECT_FALSE(parser.HaveOpt("C"));
	EXPECT_TRUE(parser.GetOpt("C").empty());
}

TEST(CommandLineParserLookupTest, NumbersAreWholeUnsignedValuesThatFitTheirTypeElseTheFallback)
{
	const char* argv[] = { "prog", "--frames=120", "--width=0", "--height=12px", "--fps=-1", "--big=4294967296", "--bare" };
	const CommandLineParser parser(7, argv, { "bare" }, false);
	EXPECT_EQ(parser.GetNumber<uint32_t>("frames", 300), 120u);
	EXPECT_EQ(parser.GetNumber<uint32_t>("width", 640), 0u);
	EXPECT_EQ(parser.GetNumber<uint32_t>("width", 640, 1), 640u);
	EXPECT_EQ(parser.GetNumber<uint32_t>("height", 480), 480u);
	EXPECT_EQ(parser.GetNumber<uint32_t>("fps", 60), 60u);
	EXPECT_EQ(parser.GetNumber<uint32_t>("big", 7), 7u);
	EXPECT_EQ(parser.GetNumber<uint64_t>("big", 7), 4294967296u);
	EXPECT_EQ(parser.GetNumber<uint32_t>("bare", 5), 5u);
	EXPECT_EQ(parser.GetNumber<uint32_t>("absent", 9), 9u);
}

} // namespace Vorna
