#pragma once

#include <cstdint>

namespace nib {
struct LanguageDef;
}

// A small parser for the Markdown of chat messages. Every result is a byte range into the caller's
// text, written into arrays the caller supplies: nothing is copied or allocated, no state is kept
// between calls, and every function may run on any thread. Lines end at "\n"; a "\r" before it
// stays part of the line. No function reads past the length it is given.
namespace Vorna::UI::Markdown {

enum class BlockKind : uint8_t
{
	Paragraph = 0, // one line, "\n" included
	Code = 1,      // a fenced code block
	Heading = 2,
	ListItem = 3,
	Table = 4,
};

// One block; the fields a kind does not use are 0. Offsets and lengths are in bytes from the start
// of the parsed text.
struct Block
{
	BlockKind Kind = BlockKind::Paragraph;
	uint32_t Start = 0;         // offset of the block's first line
	uint32_t Length = 0;        // bytes covered
	uint8_t Level = 0;          // Heading: 1..6
	uint8_t Depth = 0;          // ListItem: nesting level, 0 for top level, at most 7
	bool Ordered = false;       // ListItem: numbered
	uint32_t Number = 0;        // ListItem: its number, 0 for a bullet
	uint32_t ContentStart = 0;  // ListItem: the text after the marker
	uint32_t ContentLength = 0; // ListItem: to the end of its last line, "\n" excluded
	uint32_t ContentColumn = 0; // ListItem: column of the text in its first line
	uint32_t LangStart = 0;     // Code: the language tag just after the opening backticks
	uint32_t LangLength = 0;    // Code: may be 0
	uint32_t CodeStart = 0;     // Code: the first code line
	uint32_t CodeLength = 0;    // Code: up to the closing backticks
};

enum RunStyle : uint8_t
{
	RunStyle_Bold = 1,
	RunStyle_Italic = 2,
	RunStyle_Code = 4,
};

// One styled piece of a line; offsets from the start of the run text.
struct Run
{
	uint32_t Start = 0;
	uint32_t Length = 0;
	uint8_t Style = 0; // RunStyle bits
	uint8_t Reserved = 0;
};

// A table cell; an empty or missing cell has length 0.
struct TableCell
{
	uint32_t Start = 0;
	uint32_t Length = 0;
};

enum class ColumnAlign : uint8_t
{
	Left = 0,
	Center = 1,
	Right = 2,
};

// Splits the text into blocks; returns the number written (capacity when the array filled: grow it
// and parse again). 0 for null or empty input.
uint32_t ParseBlocks(const char* text, uint32_t length, Block* blocks, uint32_t capacity);

// Splits one line into bold, italic and code runs; returns the number written, 0 for null or empty
// input.
uint32_t ParseInlineRuns(const char* text, uint32_t length, Run* runs, uint32_t capacity);

// Whether [offset, offset + length) of the text holds a table from its first line. rows counts the
// header and data rows; both outputs are 0 when the result is false.
bool ParseTableShape(const char* text, uint32_t offset, uint32_t length, uint32_t& rows, uint32_t& columns);

// Fills rows x columns cells (row by row, header first) and one alignment per column for the table
// in the range; false, with nothing written, when the range is no table or an array is too small.
bool ParseTableCells(const char* text, uint32_t offset, uint32_t length, TableCell* cells, uint32_t cellCapacity,
	ColumnAlign* aligns, uint32_t alignCapacity);

// The syntax description for a fenced code block's language tag (ASCII case ignored), or null.
const nib::LanguageDef* DetectCodeLanguage(const char* tag, uint32_t length);

} // namespace Vorna::UI::Markdown
