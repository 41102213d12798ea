// Feeds a streamed chat-completions reply through the stream parser in network-sized pieces and
// prints its throughput in MB/s, beside simdjson reading the same data lines that were split
// beforehand (the JSON work alone) and the ratio of the two.

#include "Vorna/SimdjsonBridge/SSEParser.h"

#include "BenchTiming.h"

#include <simdjson.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace od = simdjson::ondemand;

std::string ContentLine(int i)
{
	return fmt::format(R"(data: {{"id":"chatcmpl-42","object":"chat.completion.chunk","created":1700000000,"model":"some-model","choices":[{{"index":0,"delta":{{"content":"token {} of the answer, with \"quotes\" and \u00e9 "}},"finish_reason":null}}]}})", i)
		+ "\n\n";
}

std::string ToolLine(int i)
{
	return fmt::format(R"(data: {{"id":"chatcmpl-42","object":"chat.completion.chunk","choices":[{{"index":0,"delta":{{"tool_calls":[{{"index":{},"function":{{"arguments":"{{\"x\": {}, \"y\": 2}}"}}}}]}},"finish_reason":null}}]}})", i % 4, i)
		+ "\n\n";
}

std::string MakeStream(size_t targetBytes)
{
	std::string stream;
	for (int i = 0; stream.size() < targetBytes; ++i)
	{
		stream += i % 10 == 9 ? ToolLine(i) : ContentLine(i);
		if (i % 200 == 199)
			stream += R"(data: {"choices":[{"index":0,"delta":{},"finish_reason":"tool_calls"}]})" "\n\n";
	}
	return stream + "data: [DONE]\n\n";
}

size_t FeedStream(const std::string& stream, size_t pieceBytes)
{
	SimdjsonBridge::SSEParser parser;
	std::string buffer;
	std::vector<SimdjsonBridge::SSEEvent> events;
	std::map<int, SimdjsonBridge::ToolCallAccumulator> toolCalls;
	size_t count = 0;
	for (size_t position = 0; position < stream.size(); position += pieceBytes)
	{
		buffer.append(stream, position, pieceBytes);
		parser.ParseBuffer(buffer, events, toolCalls);
		count += events.size();
		events.clear();
	}
	return count;
}

std::vector<simdjson::padded_string> SplitPayloads(const std::string& stream)
{
	std::vector<simdjson::padded_string> payloads;
	size_t position = 0;
	for (size_t end = stream.find('\n'); end != std::string::npos; end = stream.find('\n', position))
	{
		const std::string_view line(stream.data() + position, end - position);
		position = end + 1;
		if (line.starts_with("data: {"))
			payloads.emplace_back(line.substr(6));
	}
	return payloads;
}

size_t ReadPayloads(od::parser& parser, std::vector<simdjson::padded_string>& payloads)
{
	size_t count = 0;
	for (simdjson::padded_string& payload : payloads)
	{
		od::document document = parser.iterate(payload);
		od::array choices;
		if (document["choices"].get_array().get(choices) != simdjson::SUCCESS)
			continue;
		for (auto choice : choices)
		{
			std::string_view content;
			if (choice["delta"]["content"].get_string().get(content) == simdjson::SUCCESS)
				count += content.empty() ? 0 : 1;
		}
	}
	return count;
}

} // namespace

int main()
{
	const std::string stream = MakeStream(4 * 1024 * 1024);
	std::vector<simdjson::padded_string> payloads = SplitPayloads(stream);
	od::parser raw;
	const double megabytes = double(stream.size()) / 1e6;
	const double reference = Vorna::Bench::SecondsPerCall([&] { ReadPayloads(raw, payloads); });
	fmt::print("stream of {:.1f} MB, {} data lines; simdjson on the pre-split lines: {:.1f} MB/s\n", megabytes, payloads.size(), megabytes / reference);
	for (const size_t piece : { size_t(64), size_t(1500), size_t(16384) })
	{
		size_t events = 0;
		const double ours = Vorna::Bench::SecondsPerCall([&] { events = FeedStream(stream, piece); });
		fmt::print("pieces of {:>5} bytes: {:8.1f} MB/s, {} events, ratio (ours/simdjson throughput) {:.2f}\n", piece, megabytes / ours, events, reference / ours);
	}
	return 0;
}
