#include "Vorna/UI/Markdown.h"

#include "Vorna/UI/LanguageDef.h"

#include <cstring>
#include <string_view>

namespace Vorna::UI::Markdown {

namespace {

constexpr uint32_t k_MaxListDepth = 8;

struct Line
{
	uint32_t Start = 0;
	uint32_t End = 0;  // the "\n" or the end of the range
	uint32_t Next = 0; // start of the next line, or the end of the range
};

// memchr scans several bytes at a time, which is most of the work on long texts.
Line LineAt(const char* text, uint32_t start, uint32_t end)
{
	const void* newline = std::memchr(text + start, '\n', end - start);
	uint32_t lineEnd = newline ? static_cast<uint32_t>(static_cast<const char*>(newline) - text) : end;
	return { start, lineEnd, lineEnd < end ? lineEnd + 1 : end };
}

bool IsSpaceOrTab(char c)
{
	return c == ' ' || c == '\t';
}

uint32_t Indent(const char* text, const Line& line)
{
	uint32_t i = line.Start;
	while (i < line.End && text[i] == ' ')
		++i;
	return i - line.Start;
}

bool IsBlank(const char* text, const Line& line)
{
	for (uint32_t i = line.Start; i < line.End; ++i)
		if (!IsSpaceOrTab(text[i]))
			return false;
	return true;
}

// The next "|" in [from, end) that is neither escaped nor inside backticks, or end. `inBackticks`
// carries the backtick state across calls on the same line.
uint32_t FindPipe(const char* text, uint32_t from, uint32_t end, bool& inBackticks)
{
	for (uint32_t i = from; i < end; ++i)
	{
		char c = text[i];
		if (c == '\\')
		{
			if (i + 1 < end)
				++i;
		}
		else if (c == '`')
			inBackticks = !inBackticks;
		else if (c == '|' && !inBackticks)
			return i;
	}
	return end;
}

bool HasPipe(const char* text, const Line& line)
{
	bool inBackticks = false;
	return FindPipe(text, line.Start, line.End, inBackticks) < line.End;
}

bool IsDelimiterRow(const char* text, const Line& line)
{
	bool dash = false;
	bool pipe = false;
	for (uint32_t i = line.Start; i < line.End; ++i)
	{
		char c = text[i];
		if (c == '-')
			dash = true;
		else if (c == '|')
			pipe = true;
		else if (c != ':' && !IsSpaceOrTab(c))
			return false;
	}
	return dash && pipe;
}

struct ListMarker
{
	uint32_t Length = 0; // marker and its space; 0 when there is no marker
	bool Ordered = false;
	uint32_t Number = 0;
};

ListMarker ListMarkerAt(const char* text, uint32_t at, uint32_t lineEnd)
{
	if (at >= lineEnd)
		return {};
	char c = text[at];
	if ((c == '-' || c == '*' || c == '+') && at + 1 < lineEnd && text[at + 1] == ' ')
		return { 2, false, 0 };

	uint32_t i = at;
	uint32_t number = 0;
	while (i < lineEnd && i - at < 10 && text[i] >= '0' && text[i] <= '9')
		number = number * 10 + static_cast<uint32_t>(text[i++] - '0');
	uint32_t digits = i - at;
	if (digits == 0 || digits > 9)
		return {};
	if (i + 1 < lineEnd && (text[i] == '.' || text[i] == ')') && text[i + 1] == ' ')
		return { digits + 2, true, number };
	return {};
}

bool StartsWithFence(const char* text, const Line& line)
{
	return line.End - line.Start >= 3 && std::memcmp(text + line.Start, "```", 3) == 0;
}

// Offset of the first "```" in [from, end), or end.
uint32_t FindFence(const char* text, uint32_t from, uint32_t end)
{
	std::string_view rest(text + from, end - from);
	size_t at = rest.find("```");
	return at == std::string_view::npos ? end : from + static_cast<uint32_t>(at);
}

Block ParseFence(const char* text, const Line& line, uint32_t end)
{
	Block block;
	block.Kind = BlockKind::Code;
	block.Start = line.Start;
	block.LangStart = line.Start + 3;
	uint32_t langEnd = block.LangStart;
	while (langEnd < line.End && text[langEnd] != ' ')
		++langEnd;
	block.LangLength = langEnd - block.LangStart;
	block.CodeStart = line.Next;
	uint32_t close = FindFence(text, block.CodeStart, end);
	block.CodeLength = close - block.CodeStart;
	uint32_t blockEnd = close < end ? LineAt(text, close + 3, end).Next : end;
	block.Length = blockEnd - line.Start;
	return block;
}

Block ParseHeading(const char* text, const Line& line)
{
	Block block;
	block.Kind = BlockKind::Heading;
	block.Start = line.Start;
	block.Length = line.End - line.Start;
	uint32_t hashes = 0;
	while (line.Start + hashes < line.End && text[line.Start + hashes] == '#' && hashes < 6)
		++hashes;
	block.Level = static_cast<uint8_t>(hashes);
	return block;
}

struct Range
{
	uint32_t Start;
	uint32_t Length;
};

Range Trim(const char* text, uint32_t start, uint32_t end)
{
	uint32_t first = start;
	while (first < end && IsSpaceOrTab(text[first]))
		++first;
	uint32_t last = end;
	while (last > first && IsSpaceOrTab(text[last - 1]))
		--last;
	if (first == last)
		return { end, 0 };
	return { first, last - first };
}

// Calls `cell(index, range)` for each cell of a table line: an optional leading pipe, a cell
// between each pair of pipes, and a last cell after the final pipe only when it holds text.
template <typename CellFn>
uint32_t ForEachCell(const char* text, const Line& line, CellFn&& cell)
{
	uint32_t cellStart = line.Start;
	while (cellStart < line.End && IsSpaceOrTab(text[cellStart]))
		++cellStart;
	if (cellStart < line.End && text[cellStart] == '|')
		++cellStart;
	else
		cellStart = line.Start;

	uint32_t index = 0;
	bool inBackticks = false;
	for (;;)
	{
		uint32_t pipe = FindPipe(text, cellStart, line.End, inBackticks);
		Range range = Trim(text, cellStart, pipe);
		if (pipe == line.End)
		{
			if (range.Length > 0)
				cell(index++, range);
			return index;
		}
		cell(index++, range);
		cellStart = pipe + 1;
	}
}

// The table starting at `header`, or false; `next` becomes where parsing goes on.
bool ParseTableBlock(const char* text, const Line& header, uint32_t end, Block& block, uint32_t& next)
{
	if (header.End == header.Start || Indent(text, header) > 3 || !HasPipe(text, header) || header.Next >= end)
		return false;
	// A header of nothing but a pipe has no column: no table could be cut from it.
	if (ForEachCell(text, header, [](uint32_t, Range) {}) == 0)
		return false;
	Line delimiter = LineAt(text, header.Next, end);
	if (!IsDelimiterRow(text, delimiter))
		return false;
	Line last = delimiter;
	while (last.Next < end)
	{
		Line row = LineAt(text, last.Next, end);
		if (row.End == row.Start || !HasPipe(text, row))
			break;
		last = row;
	}
	block = {};
	block.Kind = BlockKind::Table;
	block.Start = header.Start;
	block.Length = last.End - header.Start;
	next = last.Next;
	return true;
}

struct ListStack
{
	struct Entry
	{
		uint32_t Indent;
		uint32_t ContentColumn;
	};
	Entry Entries[k_MaxListDepth]{};
	uint32_t Size = 0;

	// Places an item of this indent and returns its depth.
	uint8_t Place(uint32_t indent, uint32_t contentColumn)
	{
		while (Size > 0 && Entries[Size - 1].Indent > indent)
			--Size;
		if (Size == 0 || Entries[Size - 1].Indent < indent)
		{
			if (Size < k_MaxListDepth)
				++Size;
		}
		Entries[Size - 1] = { indent, contentColumn };
		return static_cast<uint8_t>(Size - 1);
	}
};

bool ParseListItem(const char* text, const Line& line, uint32_t end, ListStack& stack, Block& block, uint32_t& next)
{
	uint32_t indent = Indent(text, line);
	ListMarker marker = ListMarkerAt(text, line.Start + indent, line.End);
	if (marker.Length == 0)
		return false;

	uint32_t content = line.Start + indent + marker.Length;
	while (content < line.End && text[content] == ' ')
		++content;
	uint32_t column = content - line.Start;

	Line last = line;
	uint32_t cursor = line.Next;
	while (cursor < end)
	{
		Line candidate = LineAt(text, cursor, end);
		if (IsBlank(text, candidate))
		{
			Line ahead = candidate;
			while (ahead.Next < end && IsBlank(text, ahead))
				ahead = LineAt(text, ahead.Next, end);
			if (IsBlank(text, ahead) || Indent(text, ahead) < column)
				break;
		}
		else
		{
			uint32_t candidateIndent = Indent(text, candidate);
			if (candidateIndent < column || ListMarkerAt(text, candidate.Start + candidateIndent, candidate.End).Length > 0)
				break;
		}
		last = candidate;
		cursor = candidate.Next;
	}

	block = {};
	block.Kind = BlockKind::ListItem;
	block.Start = line.Start;
	block.Length = last.Next - line.Start;
	block.Ordered = marker.Ordered;
	block.Number = marker.Number;
	block.ContentColumn = column;
	block.ContentStart = content;
	block.ContentLength = last.End > content ? last.End - content : 0;
	block.Depth = stack.Place(indent, column);
	next = last.Next;
	return true;
}

} // namespace

uint32_t ParseBlocks(const char* text, uint32_t length, Block* blocks, uint32_t capacity)
{
	if (!text || !blocks || length == 0 || capacity == 0)
		return 0;

	ListStack stack;
	uint32_t count = 0;
	uint32_t position = 0;
	while (position < length && count < capacity)
	{
		Line line = LineAt(text, position, length);
		Block& block = blocks[count++];
		uint32_t next = line.Next;
		bool listItem = false;
		if (StartsWithFence(text, line))
		{
			block = ParseFence(text, line, length);
			next = line.Start + block.Length;
		}
		else if (line.End > line.Start && text[line.Start] == '#')
			block = ParseHeading(text, line);
		else if (ParseTableBlock(text, line, length, block, next))
		{
		}
		else if (ParseListItem(text, line, length, stack, block, next))
			listItem = true;
		else
			block = { .Kind = BlockKind::Paragraph, .Start = line.Start, .Length = line.Next - line.Start };
		if (!listItem)
			stack.Size = 0;
		position = next;
	}
	return count;
}

uint32_t ParseInlineRuns(const char* text, uint32_t length, Run* runs, uint32_t capacity)
{
	if (!text || !runs || length == 0)
		return 0;

	bool bold = false;
	bool italic = false;
	bool code = false;
	uint32_t position = 0;
	uint32_t count = 0;
	while (count < capacity)
	{
		// Markers first: they toggle styles and produce no run.
		for (;;)
		{
			if (position >= length)
				return count;
			char c = text[position];
			bool last = position + 1 >= length;
			if (c == '*' && !code)
			{
				if (last)
					return count;
				if (text[position + 1] == '*')
				{
					bold = !bold;
					position += 2;
				}
				else
				{
					italic = !italic;
					position += 1;
				}
			}
			else if (c == '`')
			{
				if (last)
					return count;
				if (text[position + 1] == '`')
					break;
				code = !code;
				position += 1;
			}
			else
				break;
		}

		uint32_t start = position;
		if (text[position] == '`')
			position += 2; // a doubled backtick is text
		while (position < length && text[position] != '`' && (code || text[position] != '*'))
			++position;
		runs[count++] = { start, position - start,
			static_cast<uint8_t>((bold ? RunStyle_Bold : 0) | (italic ? RunStyle_Italic : 0) | (code ? RunStyle_Code : 0)), 0 };
	}
	return count;
}

namespace {

ColumnAlign AlignOf(const char* text, Range cell)
{
	if (cell.Length == 0 || text[cell.Start + cell.Length - 1] != ':')
		return ColumnAlign::Left;
	return text[cell.Start] == ':' ? ColumnAlign::Center : ColumnAlign::Right;
}

} // namespace

bool ParseTableShape(const char* text, uint32_t offset, uint32_t length, uint32_t& rows, uint32_t& columns)
{
	rows = 0;
	columns = 0;
	if (!text || length == 0)
		return false;
	uint32_t end = offset + length;
	Line header = LineAt(text, offset, end);
	uint32_t headerColumns = ForEachCell(text, header, [](uint32_t, Range) {});
	if (headerColumns == 0 || header.Next >= end)
		return false;
	Line delimiter = LineAt(text, header.Next, end);
	if (!IsDelimiterRow(text, delimiter))
		return false;

	uint32_t rowCount = 1;
	uint32_t cursor = delimiter.Next;
	while (cursor < end)
	{
		Line row = LineAt(text, cursor, end);
		if (row.End == row.Start || !HasPipe(text, row))
			break;
		++rowCount;
		cursor = row.Next;
	}
	rows = rowCount;
	columns = headerColumns;
	return true;
}

bool ParseTableCells(const char* text, uint32_t offset, uint32_t length, TableCell* cells, uint32_t cellCapacity,
	ColumnAlign* aligns, uint32_t alignCapacity)
{
	uint32_t rows = 0;
	uint32_t columns = 0;
	if (!text || length == 0 || !cells || !aligns || !ParseTableShape(text, offset, length, rows, columns))
		return false;
	if (alignCapacity < columns || static_cast<uint64_t>(cellCapacity) < static_cast<uint64_t>(rows) * columns)
		return false;
	for (uint32_t c = 0; c < columns; ++c)
		aligns[c] = ColumnAlign::Left;

	uint32_t end = offset + length;
	auto fillRow = [&](const Line& line, uint32_t row) {
		TableCell* rowCells = cells + row * columns;
		for (uint32_t c = 0; c < columns; ++c)
			rowCells[c] = {};
		ForEachCell(text, line, [&](uint32_t c, Range range) {
			if (c < columns)
				rowCells[c] = { range.Start, range.Length };
		});
	};

	Line header = LineAt(text, offset, end);
	fillRow(header, 0);
	Line delimiter = LineAt(text, header.Next, end);
	ForEachCell(text, delimiter, [&](uint32_t c, Range range) {
		if (c < columns)
			aligns[c] = AlignOf(text, range);
	});
	uint32_t cursor = delimiter.Next;
	for (uint32_t row = 1; row < rows; ++row)
	{
		Line line = LineAt(text, cursor, end);
		fillRow(line, row);
		cursor = line.Next;
	}
	return true;
}

const nib::LanguageDef* DetectCodeLanguage(const char* tag, uint32_t length)
{
	if (!tag || length == 0)
		return nullptr;

	struct Tag
	{
		std::string_view Name;
		const nib::LanguageDef* Language;
	};
	static constexpr Tag k_Tags[] = {
		{ "c", &nib::lang::k_cpp }, { "h", &nib::lang::k_cpp }, { "cpp", &nib::lang::k_cpp },
		{ "c++", &nib::lang::k_cpp }, { "hpp", &nib::lang::k_cpp },
		{ "cs", &nib::lang::k_csharp }, { "csharp", &nib::lang::k_csharp }, { "c#", &nib::lang::k_csharp },
		{ "py", &nib::lang::k_python }, { "python", &nib::lang::k_python },
		{ "json", &nib::lang::k_json },
		{ "glsl", &nib::lang::k_glsl },
		{ "hlsl", &nib::lang::k_hlsl }, { "shader", &nib::lang::k_hlsl },
		{ "lua", &nib::lang::k_lua },
		{ "sql", &nib::lang::k_sql },
		{ "html", &nib::lang::k_html }, { "htm", &nib::lang::k_html },
		{ "rust", &nib::lang::k_rust }, { "rs", &nib::lang::k_rust },
		{ "go", &nib::lang::k_go }, { "golang", &nib::lang::k_go },
		{ "js", &nib::lang::k_javascript }, { "javascript", &nib::lang::k_javascript },
		{ "ts", &nib::lang::k_javascript }, { "typescript", &nib::lang::k_javascript },
	};
	auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
	for (const Tag& candidate : k_Tags)
	{
		if (candidate.Name.size() != length)
			continue;
		bool same = true;
		for (uint32_t i = 0; i < length && same; ++i)
			same = lower(tag[i]) == candidate.Name[i];
		if (same)
			return candidate.Language;
	}
	return nullptr;
}

} // namespace Vorna::UI::Markdown
