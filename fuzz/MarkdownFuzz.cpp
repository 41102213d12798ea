// libFuzzer target for the Markdown parser: every call over arbitrary bytes, with each returned
// range checked to lie inside the text. The input buffer is exactly the text's size, so
// AddressSanitizer reports any read past the given length.

#include "Vorna/UI/Markdown.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Vorna::UI::Markdown;

namespace {

void Check(bool condition)
{
	if (!condition)
		std::abort();
}

void CheckRange(uint32_t start, uint32_t length, uint32_t size)
{
	Check(start <= size && length <= size - start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 1u << 20)
		return 0;
	const char* text = reinterpret_cast<const char*>(data);
	const uint32_t length = static_cast<uint32_t>(size);

	Block blocks[64];
	const uint32_t count = ParseBlocks(text, length, blocks, 64);
	Check(count <= 64);
	uint32_t previousEnd = 0;
	for (uint32_t i = 0; i < count; ++i)
	{
		const Block& block = blocks[i];
		CheckRange(block.Start, block.Length, length);
		Check(block.Start >= previousEnd);
		previousEnd = block.Start + block.Length;
		switch (block.Kind)
		{
		case BlockKind::Code:
			CheckRange(block.LangStart, block.LangLength, length);
			CheckRange(block.CodeStart, block.CodeLength, length);
			DetectCodeLanguage(text + block.LangStart, block.LangLength);
			break;
		case BlockKind::ListItem:
			CheckRange(block.ContentStart, block.ContentLength, length);
			Check(block.Depth < 8);
			break;
		case BlockKind::Heading:
			Check(block.Level >= 1 && block.Level <= 6);
			break;
		case BlockKind::Table:
		{
			uint32_t rows = 0, columns = 0;
			Check(ParseTableShape(text, block.Start, block.Length, rows, columns));
			std::vector<TableCell> cells(static_cast<size_t>(rows) * columns);
			std::vector<ColumnAlign> aligns(columns);
			Check(ParseTableCells(text, block.Start, block.Length, cells.data(), static_cast<uint32_t>(cells.size()), aligns.data(), columns));
			for (const TableCell& cell : cells)
				CheckRange(cell.Start, cell.Length, block.Start + block.Length);
			break;
		}
		default:
			break;
		}
	}

	Run runs[64];
	const uint32_t runCount = ParseInlineRuns(text, length, runs, 64);
	for (uint32_t i = 0; i < runCount; ++i)
	{
		CheckRange(runs[i].Start, runs[i].Length, length);
		Check(runs[i].Length > 0 && runs[i].Reserved == 0);
	}

	uint32_t rows = 0, columns = 0;
	if (ParseTableShape(text, 0, length, rows, columns) && static_cast<uint64_t>(rows) * columns <= 4096)
	{
		std::vector<TableCell> cells(static_cast<size_t>(rows) * columns);
		std::vector<ColumnAlign> aligns(columns);
		Check(ParseTableCells(text, 0, length, cells.data(), static_cast<uint32_t>(cells.size()), aligns.data(), columns));
	}
	DetectCodeLanguage(text, length);
	return 0;
}
