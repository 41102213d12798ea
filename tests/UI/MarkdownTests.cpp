#include "Vorna/UI/LanguageDef.h"
#include "Vorna/UI/Markdown.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Vorna::UI::Markdown {
namespace {

std::vector<Block> Blocks(std::string_view text, uint32_t capacity = 64)
{
	std::vector<Block> blocks(capacity);
	blocks.resize(ParseBlocks(text.data(), static_cast<uint32_t>(text.size()), blocks.data(), capacity));
	return blocks;
}

std::string_view Slice(std::string_view text, uint32_t start, uint32_t length)
{
	return text.substr(start, length);
}

// One line per block: kind, then the fields that kind uses, then the covered text.
std::string Describe(std::string_view text, const Block& b)
{
	std::string out;
	switch (b.Kind)
	{
	case BlockKind::Paragraph: out = "P"; break;
	case BlockKind::Heading: out = "H" + std::to_string(b.Level); break;
	case BlockKind::Code:
		out = "C[" + std::string(Slice(text, b.LangStart, b.LangLength)) + "|" + std::string(Slice(text, b.CodeStart, b.CodeLength)) + "]";
		break;
	case BlockKind::Table: out = "T"; break;
	case BlockKind::ListItem:
		out = "L" + std::to_string(b.Depth) + (b.Ordered ? "#" + std::to_string(b.Number) : std::string()) + "@" + std::to_string(b.ContentColumn) + "["
			+ std::string(Slice(text, b.ContentStart, b.ContentLength)) + "]";
		break;
	}
	return out + ":" + std::string(Slice(text, b.Start, b.Length));
}

std::vector<std::string> Describe(std::string_view text)
{
	std::vector<std::string> lines;
	for (const Block& block : Blocks(text))
		lines.push_back(Describe(text, block));
	return lines;
}

struct BlockCase
{
	const char* Name;
	std::string_view Text;
	std::vector<std::string> Expected;
};

TEST(MarkdownBlocks, SplitsTextIntoBlocks)
{
	const BlockCase cases[] = {
		{ "hash then word is a level-1 heading", "#Title\n", { "H1:#Title" } },
		{ "seven hashes count as six", "####### deep\n", { "H6:####### deep" } },
		{ "an indented hash line is text", "  # no\n", { "P:  # no\n" } },
		{ "each text line is its own paragraph", "one\ntwo", { "P:one\n", "P:two" } },
		{ "fence with a tag", "```py\nx = 1\n```\nafter\n", { "C[py|x = 1\n]:```py\nx = 1\n```\n", "P:after\n" } },
		{ "fence tag ends at a space", "```cpp extra\nint a;\n```", { "C[cpp|int a;\n]:```cpp extra\nint a;\n```" } },
		{ "backticks mid-line close the fence", "```\na ``` rest\nb\n", { "C[|a ]:```\na ``` rest\n", "P:b\n" } },
		{ "an unclosed fence runs to the end", "```go\nfunc f()\n", { "C[go|func f()\n]:```go\nfunc f()\n" } },
		{ "a fence on the last line", "```", { "C[|]:```" } },
		{ "a table without the last newline", "a | b\n--|--\n1 | 2\n", { "T:a | b\n--|--\n1 | 2" } },
		{ "a table ends at a line without a pipe", "a|b\n-|-\n1|2\nnext\n", { "T:a|b\n-|-\n1|2", "P:next\n" } },
		{ "a pipe line without a delimiter is text", "a|b\nc\n", { "P:a|b\n", "P:c\n" } },
		{ "a header without a column is no table", "|\n|-|\n", { "P:|\n", "P:|-|\n" } },
		{ "an escaped pipe is no pipe", "a\\|b\n-|-\n", { "P:a\\|b\n", "P:-|-\n" } },
		{ "nesting follows the indent", "- a\n  - b\n- c\n", { "L0@2[a]:- a\n", "L1@4[b]:  - b\n", "L0@2[c]:- c\n" } },
		{ "numbered item", "1. first\n", { "L0#1@3[first]:1. first\n" } },
		{ "ten digits are no marker", "1234567890. x\n", { "P:1234567890. x\n" } },
		{ "nine digits are", "123456789) x\n", { "L0#123456789@11[x]:123456789) x\n" } },
		{ "a blank line inside an item", "- item\n\n  more\n", { "L0@2[item\n\n  more]:- item\n\n  more\n" } },
		{ "a blank line ends an item", "- item\n\nmore\n", { "L0@2[item]:- item\n", "P:\n", "P:more\n" } },
		{ "trailing blank lines stay out", "- item\n\n\n", { "L0@2[item]:- item\n", "P:\n", "P:\n" } },
		{ "a marker without text", "-   \n", { "L0@4[]:-   \n" } },
		{ "a continuation line", "* a\n  b\nc\n", { "L0@2[a\n  b]:* a\n  b\n", "P:c\n" } },
		{ "a heading resets the nesting", "- a\n  - b\n# h\n  - c\n", { "L0@2[a]:- a\n", "L1@4[b]:  - b\n", "H1:# h", "L0@4[c]:  - c\n" } },
		{ "NUL bytes are text", std::string_view("a\0b\n", 4), { std::string("P:a\0b\n", 6) } },
	};
	for (const BlockCase& c : cases)
		EXPECT_EQ(Describe(c.Text), c.Expected) << c.Name;
}

TEST(MarkdownBlocks, NestingIsCappedAtEightLevels)
{
	std::string text;
	for (int level = 0; level < 10; ++level)
		text += std::string(static_cast<size_t>(level) * 2, ' ') + "- x\n";
	std::vector<Block> blocks = Blocks(text);
	ASSERT_EQ(blocks.size(), 10u);
	for (int level = 0; level < 10; ++level)
		EXPECT_EQ(blocks[level].Depth, std::min(level, 7)) << level;
}

TEST(MarkdownBlocks, StopsWhenTheArrayIsFullAndRejectsEmptyInput)
{
	std::string_view text = "a\nb\nc\n";
	EXPECT_EQ(Blocks(text, 2).size(), 2u);
	Block block;
	EXPECT_EQ(ParseBlocks(nullptr, 3, &block, 1), 0u);
	EXPECT_EQ(ParseBlocks(text.data(), 0, &block, 1), 0u);
	EXPECT_EQ(ParseBlocks(text.data(), 6, nullptr, 1), 0u);
	EXPECT_EQ(ParseBlocks(text.data(), 6, &block, 0), 0u);
}

// Each run as text with its style letters: b bold, i italic, c code.
std::vector<std::string> Runs(std::string_view text, uint32_t capacity = 16)
{
	std::vector<Run> runs(capacity);
	uint32_t count = ParseInlineRuns(text.data(), static_cast<uint32_t>(text.size()), runs.data(), capacity);
	std::vector<std::string> out;
	for (uint32_t i = 0; i < count; ++i)
	{
		EXPECT_EQ(runs[i].Reserved, 0);
		std::string style;
		if (runs[i].Style & RunStyle_Bold)
			style += 'b';
		if (runs[i].Style & RunStyle_Italic)
			style += 'i';
		if (runs[i].Style & RunStyle_Code)
			style += 'c';
		out.push_back(std::string(Slice(text, runs[i].Start, runs[i].Length)) + "/" + style);
	}
	return out;
}

TEST(MarkdownInline, SplitsRunsByStyle)
{
	const BlockCase cases[] = {
		{ "bold, plain, italic", "**bold** and *it*", { "bold/b", " and /", "it/i" } },
		{ "stars inside code are text", "`a*b` c", { "a*b/c", " c/" } },
		{ "a trailing backtick ends parsing", "text`", { "text/" } },
		{ "a trailing star ends parsing", "text*", { "text/" } },
		{ "bold at the very end", "x**", { "x/" } },
		{ "a doubled backtick is text", "a``b", { "a/", "``b/" } },
		{ "bold italic code", "***x*** `y`", { "x/bi", " /", "y/c" } },
		{ "an unclosed code run", "`abc", { "abc/c" } },
	};
	for (const BlockCase& c : cases)
		EXPECT_EQ(Runs(c.Text), c.Expected) << c.Name;
	EXPECT_EQ(Runs("a *b* c", 2).size(), 2u) << "stops at capacity";
	EXPECT_TRUE(Runs("").empty());
}

struct TableCase
{
	const char* Name;
	std::string_view Text;
	bool IsTable;
	uint32_t Rows;
	uint32_t Columns;
	std::vector<std::string> Cells; // row by row
	std::vector<ColumnAlign> Aligns;
};

TEST(MarkdownTables, MeasuresAndCutsTables)
{
	using enum ColumnAlign;
	const TableCase cases[] = {
		{ "plain", "a | b\n--|--\n1 | 2", true, 2, 2, { "a", "b", "1", "2" }, { Left, Left } },
		{ "leading and trailing pipes", "| a | b |\n|:--|--:|\n| 1 | 2 |\n| 3 | 4 |", true, 3, 2, { "a", "b", "1", "2", "3", "4" }, { Left, Right } },
		{ "alignments", "a|b|c\n:--|--:|:-:\nx|y|z", true, 2, 3, { "a", "b", "c", "x", "y", "z" }, { Left, Right, Center } },
		{ "short and long rows", "a|b\n-|-\n1|\n1|2|3", true, 3, 2, { "a", "b", "1", "", "1", "2" }, { Left, Left } },
		{ "a blank cell", "a||c\n-|-|-\n1| |3", true, 2, 3, { "a", "", "c", "1", "", "3" }, { Left, Left, Left } },
		{ "pipes in code and escaped pipes", "`a|b`|c\\|d\n-|-\n1|2", true, 2, 2, { "`a|b`", "c\\|d", "1", "2" }, { Left, Left } },
		{ "a row without a closing pipe", "|a|b\n|-|-\n|1|2", true, 2, 2, { "a", "b", "1", "2" }, { Left, Left } },
		{ "no delimiter row", "a|b\n1|2", false, 0, 0, {}, {} },
		{ "header only", "a|b\n", false, 0, 0, {}, {} },
	};
	for (const TableCase& c : cases)
	{
		uint32_t length = static_cast<uint32_t>(c.Text.size());
		uint32_t rows = 99, columns = 99;
		EXPECT_EQ(ParseTableShape(c.Text.data(), 0, length, rows, columns), c.IsTable) << c.Name;
		EXPECT_EQ(rows, c.Rows) << c.Name;
		EXPECT_EQ(columns, c.Columns) << c.Name;

		std::vector<TableCell> cells(16);
		std::vector<ColumnAlign> aligns(8, Center);
		bool filled = ParseTableCells(c.Text.data(), 0, length, cells.data(), 16, aligns.data(), 8);
		ASSERT_EQ(filled, c.IsTable) << c.Name;
		if (!filled)
			continue;
		std::vector<std::string> texts;
		for (uint32_t i = 0; i < rows * columns; ++i)
			texts.emplace_back(Slice(c.Text, cells[i].Start, cells[i].Length));
		EXPECT_EQ(texts, c.Cells) << c.Name;
		aligns.resize(columns);
		EXPECT_EQ(aligns, c.Aligns) << c.Name;
	}
}

TEST(MarkdownTables, ReadsATableBlockInsideALargerText)
{
	std::string_view text = "intro\n| h1 | h2 |\n|---|---|\n| x | y |\nafter\n";
	std::vector<Block> blocks = Blocks(text);
	ASSERT_EQ(blocks.size(), 3u);
	ASSERT_EQ(blocks[1].Kind, BlockKind::Table);
	TableCell cells[4];
	ColumnAlign aligns[2];
	ASSERT_TRUE(ParseTableCells(text.data(), blocks[1].Start, blocks[1].Length, cells, 4, aligns, 2));
	EXPECT_EQ(Slice(text, cells[0].Start, cells[0].Length), "h1");
	EXPECT_EQ(Slice(text, cells[3].Start, cells[3].Length), "y");
}

TEST(MarkdownTables, WritesNothingWhenAnArrayIsTooSmall)
{
	std::string_view text = "a|b\n-|-\n1|2";
	TableCell cells[4] = { { 7, 7 }, { 7, 7 }, { 7, 7 }, { 7, 7 } };
	ColumnAlign aligns[2] = { ColumnAlign::Right, ColumnAlign::Right };
	EXPECT_FALSE(ParseTableCells(text.data(), 0, 11, cells, 3, aligns, 2));
	EXPECT_FALSE(ParseTableCells(text.data(), 0, 11, cells, 4, aligns, 1));
	EXPECT_EQ(cells[0].Start, 7u);
	EXPECT_EQ(aligns[0], ColumnAlign::Right);
}

TEST(MarkdownLanguages, MapsFenceTagsToLanguages)
{
	struct Case
	{
		std::string_view Tag;
		const nib::LanguageDef* Expected;
	};
	const Case cases[] = {
		{ "CPP", &nib::lang::k_cpp }, { "c++", &nib::lang::k_cpp }, { "h", &nib::lang::k_cpp },
		{ "C#", &nib::lang::k_csharp }, { "Python", &nib::lang::k_python }, { "json", &nib::lang::k_json },
		{ "GLSL", &nib::lang::k_glsl }, { "shader", &nib::lang::k_hlsl }, { "lua", &nib::lang::k_lua },
		{ "SQL", &nib::lang::k_sql }, { "htm", &nib::lang::k_html }, { "rs", &nib::lang::k_rust },
		{ "golang", &nib::lang::k_go }, { "TypeScript", &nib::lang::k_javascript }, { "tYPESCRIPT", &nib::lang::k_javascript },
		{ "txt", nullptr }, { "cppx", nullptr }, { "", nullptr },
	};
	for (const Case& c : cases)
		EXPECT_EQ(DetectCodeLanguage(c.Tag.data(), static_cast<uint32_t>(c.Tag.size())), c.Expected) << c.Tag;
	EXPECT_EQ(DetectCodeLanguage(nullptr, 3), nullptr);
}

} // namespace
} // namespace Vorna::UI::Markdown
