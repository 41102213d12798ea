// Markdown parsing throughput over a 1 MB chat transcript with prose, code fences, nested lists and
// tables: blocks, then inline runs of every text line and the cells of every table. The reference
// path only splits the same text into lines with memchr, the floor for any line-based parser.

#include "BenchTiming.h"

#include "Vorna/UI/Markdown.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Vorna::UI::Markdown;

namespace {

std::string MakeTranscript(size_t size)
{
	static const char* const k_Turns[] = {
		"## Answer\nThe **robot** keeps its *balance* when the `policy` runs at 50 Hz; see below.\n\n",
		"- first check the joints\n  - then the `actuators`\n  - and the **gains**\n- finally the sensors\n\n",
		"1. Build the scene\n2. Press *Play*\n3) Watch the `log`\n\n",
		"```cpp\nfor (int i = 0; i < count; ++i)\n    bodies[i].ApplyForce(force * dt);\n```\n\n",
		"| Joint | Min | Max |\n|:--|--:|:-:|\n| hip | -1.2 | 1.2 |\n| knee | 0 | 2.4 |\n| `ankle` | -0.8 | 0.8 |\n\n",
		"```py\nimport numpy as np\nobs = env.reset()\n```\nPlain text follows with a \\| pipe and a trailing star*\n\n",
	};
	std::string text;
	text.reserve(size + 256);
	for (size_t i = 0; text.size() < size; ++i)
		text += k_Turns[i % std::size(k_Turns)];
	return text;
}

size_t ParseAll(const std::string& text, std::vector<Block>& blocks)
{
	const char* data = text.data();
	const uint32_t length = static_cast<uint32_t>(text.size());
	uint32_t count = 0;
	while ((count = ParseBlocks(data, length, blocks.data(), static_cast<uint32_t>(blocks.size()))) == blocks.size())
		blocks.resize(blocks.size() * 2);

	size_t work = 0;
	Run runs[64];
	TableCell cells[256];
	ColumnAlign aligns[16];
	for (uint32_t i = 0; i < count; ++i)
	{
		const Block& block = blocks[i];
		if (block.Kind == BlockKind::Paragraph || block.Kind == BlockKind::Heading)
			work += ParseInlineRuns(data + block.Start, block.Length, runs, 64);
		else if (block.Kind == BlockKind::ListItem)
			work += ParseInlineRuns(data + block.ContentStart, block.ContentLength, runs, 64);
		else if (block.Kind == BlockKind::Table)
			work += ParseTableCells(data, block.Start, block.Length, cells, 256, aligns, 16);
		else if (block.Kind == BlockKind::Code)
			work += DetectCodeLanguage(data + block.LangStart, block.LangLength) != nullptr;
	}
	return work + count;
}

size_t CountLines(const std::string& text)
{
	size_t lines = 0;
	const char* at = text.data();
	const char* end = at + text.size();
	while (const void* newline = std::memchr(at, '\n', static_cast<size_t>(end - at)))
	{
		++lines;
		at = static_cast<const char*>(newline) + 1;
	}
	return lines;
}

} // namespace

int main()
{
	const std::string text = MakeTranscript(1 << 20);
	std::vector<Block> blocks(1024);
	volatile size_t sink = 0;
	const double parse = Vorna::Bench::SecondsPerCall([&] { sink = sink + ParseAll(text, blocks); });
	const double lines = Vorna::Bench::SecondsPerCall([&] { sink = sink + CountLines(text); });
	const double megabytes = static_cast<double>(text.size()) / (1024.0 * 1024.0);
	std::printf("markdown transcript: %.2f MB, %zu blocks\n", megabytes, static_cast<size_t>(ParseBlocks(text.data(), static_cast<uint32_t>(text.size()), blocks.data(), static_cast<uint32_t>(blocks.size()))));
	std::printf("parse (blocks, inline runs, table cells): %.1f MB/s\n", megabytes / parse);
	std::printf("line split with memchr (reference):       %.1f MB/s\n", megabytes / lines);
	std::printf("ratio parse / reference time: %.2f\n", parse / lines);
	return 0;
}
