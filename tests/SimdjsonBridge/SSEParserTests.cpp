#include "Vorna/SimdjsonBridge/SSEParser.h"

#include <gtest/gtest.h>

#include <random>

namespace SimdjsonBridge {

namespace {

std::string Chunk(const std::string& choices)
{
	return R"(data: {"id":"chatcmpl-7","object":"chat.completion.chunk","created":1700000000,"model":"m","choices":[)" + choices + "]}\n";
}

std::string Delta(const std::string& delta, const std::string& finishReason = "null")
{
	return Chunk(R"({"index":0,"delta":)" + delta + R"(,"finish_reason":)" + finishReason + "}");
}

std::string Finish(const std::string& reason)
{
	return Delta("{}", "\"" + reason + "\"");
}

std::string WithCrLf(std::string line)
{
	line.insert(line.size() - 1, "\r");
	return line;
}

SSEEvent Content(std::string text) { return { SSEEventType::Content, std::move(text), {}, {}, -1 }; }
SSEEvent Reasoning(std::string text) { return { SSEEventType::Reasoning, std::move(text), {}, {}, -1 }; }
SSEEvent Call(std::string arguments, std::string name, std::string id, int32_t index)
{
	return { SSEEventType::ToolCall, std::move(arguments), std::move(name), std::move(id), index };
}
SSEEvent Done() { return { SSEEventType::Done, {}, {}, {}, -1 }; }

// A stream as a chat-completions service sends it: keep-alive comment, role chunk, reasoning,
// text with escapes and CRLF endings, one tool call in three fragments, a usage chunk, the end marker.
const std::string RecordedStream =
	": keep-alive\n\n"
	+ Delta(R"({"role":"assistant","content":""})")
	+ "\n"
	+ Delta(R"({"reasoning_content":"Looking at the scene"})")
	+ "\n"
	+ WithCrLf(Delta(R"({"content":"Hello"})"))
	+ WithCrLf(Delta(R"({"content":" w\u00f6rld \ud83d\ude00\n"})"))
	+ "\r\n"
	+ Delta(R"({"tool_calls":[{"index":0,"id":"call_1","type":"function","function":{"name":"get_entity","arguments":""}}]})")
	+ Delta(R"({"tool_calls":[{"index":0,"function":{"arguments":"{\"name\":"}}]})")
	+ Delta(R"({"tool_calls":[{"index":0,"function":{"arguments":"\"Robot\"}"}}]})")
	+ Finish("tool_calls")
	+ "\n"
	+ R"(data: {"id":"chatcmpl-7","choices":[],"usage":{"prompt_tokens":12,"completion_tokens":30}})" + "\n\n"
	+ "data: [DONE]\n\n";

const std::vector<SSEEvent> RecordedEvents = {
	Content(""),
	Reasoning("Looking at the scene"),
	Content("Hello"),
	Content(" w\xC3\xB6rld \xF0\x9F\x98\x80\n"),
	Call(R"({"name":"Robot"})", "get_entity", "call_1", 0),
	Done(),
};

struct StreamResult
{
	std::vector<SSEEvent> Events;
	std::map<int, ToolCallAccumulator> ToolCalls;
	std::string Rest;
};

// Feeds the stream in pieces of the given sizes (the last size repeats).
StreamResult Feed(const std::string& stream, const std::function<size_t()>& nextPieceSize)
{
	SSEParser parser;
	StreamResult result;
	for (size_t position = 0; position < stream.size();)
	{
		const size_t size = std::min(nextPieceSize(), stream.size() - position);
		result.Rest.append(stream, position, size);
		position += size;
		parser.ParseBuffer(result.Rest, result.Events, result.ToolCalls);
	}
	return result;
}

StreamResult FeedWhole(const std::string& stream)
{
	return Feed(stream, [&] { return stream.size(); });
}

} // namespace

TEST(SSEParserTest, RecordedStreamGivesTheSameEventsHoweverItIsCut)
{
	const StreamResult whole = FeedWhole(RecordedStream);
	EXPECT_EQ(whole.Events, RecordedEvents);
	EXPECT_TRUE(whole.ToolCalls.empty());
	EXPECT_EQ(whole.Rest, "");

	const StreamResult byteByByte = Feed(RecordedStream, [] { return size_t(1); });
	EXPECT_EQ(byteByByte.Events, RecordedEvents);

	for (unsigned seed = 1; seed <= 20; ++seed)
	{
		std::mt19937 random(seed);
		std::uniform_int_distribution<size_t> pieceSize(1, 300);
		const StreamResult chunked = Feed(RecordedStream, [&] { return pieceSize(random); });
		EXPECT_EQ(chunked.Events, RecordedEvents) << "seed " << seed;
		EXPECT_EQ(chunked.Rest, "");
	}
}

TEST(SSEParserTest, IncompleteLineStaysAndExistingEventsAreKept)
{
	SSEParser parser;
	std::vector<SSEEvent> events = { Content("earlier") };
	std::map<int, ToolCallAccumulator> toolCalls;
	const std::string line = Delta(R"({"content":"x"})");
	std::string buffer = line.substr(0, 20);
	parser.ParseBuffer(buffer, events, toolCalls);
	EXPECT_EQ(buffer, line.substr(0, 20));
	buffer += line.substr(20);
	parser.ParseBuffer(buffer, events, toolCalls);
	EXPECT_EQ(events, (std::vector<SSEEvent>{ Content("earlier"), Content("x") }));
	EXPECT_EQ(buffer, "");
}

struct StreamCase
{
	const char* Name;
	std::string Stream;
	std::vector<SSEEvent> Events;
	size_t CallsLeft = 0;
};

TEST(SSEParserTest, Cases)
{
	const std::string text = Delta(R"({"content":"t"})");
	const std::vector<StreamCase> cases = {
		{ "no blank after the colon", "data:{\"choices\":[{\"delta\":{\"content\":\"t\"}}]}\n", {} },
		{ "other fields and comments", "event: message\nid: 4\n: note\nretry: 10\n" + text, { Content("t") } },
		{ "a carriage return alone ends no line", "data: [DONE]\rdata: [DONE]\n", {} },
		{ "end marker with a trailing blank", "data: [DONE] \n", {} },
		{ "lines after the end marker are read", "data: [DONE]\n" + text, { Done(), Content("t") } },
		{ "empty content counts, empty reasoning does not", Delta(R"({"content":"","reasoning":""})"), { Content("") } },
		{ "both reasoning keys", Delta(R"({"reasoning_content":"b","content":"c","reasoning":"a"})"), { Content("c"), Reasoning("a"), Reasoning("b") } },
		{ "content of another kind", Delta(R"({"content":null,"reasoning":7})") + text, { Content("t") } },
		{ "calls leave in index order",
			Delta(R"({"tool_calls":[{"index":1,"id":"b","function":{"name":"g","arguments":"{}"}},{"index":0,"id":"a","function":{"name":"f","arguments":"[]"}}]})") + Finish("tool_calls"),
			{ Call("[]", "f", "a", 0), Call("{}", "g", "b", 1) } },
		{ "a fragment without index joins call 0",
			Delta(R"({"tool_calls":[{"index":0,"function":{"name":"f","arguments":"{\"a\""}}]})") + Delta(R"({"tool_calls":[{"function":{"arguments":":1}"}}]})") + "data: [DONE]\n",
			{ Call("{\"a\":1}", "f", "", 0), Done() } },
		{ "an index beyond 32 bits joins no call",
			Delta(R"({"tool_calls":[{"index":0,"function":{"name":"f","arguments":"{}"}}]})") + Delta(R"({"tool_calls":[{"index":4294967296,"function":{"arguments":"EVIL"}}]})") + Finish("tool_calls"),
			{ Call("{}", "f", "", 0) } },
		{ "a call without a name is dropped",
			Delta(R"({"tool_calls":[{"index":0,"id":"x","function":{"arguments":"{}"}},{"index":1,"function":{"name":"g"}}]})") + Finish("tool_calls"),
			{ Call("", "g", "", 1) } },
		{ "stop keeps the calls for the end marker",
			Delta(R"({"tool_calls":[{"index":0,"function":{"name":"f","arguments":"{}"}}]})") + Finish("stop"),
			{}, 1 },
		{ "a choice without delta emits nothing",
			Delta(R"({"tool_calls":[{"index":0,"function":{"name":"f"}}]})") + Chunk(R"({"index":0,"finish_reason":"tool_calls"})"),
			{}, 1 },
		{ "chunks of other shapes do not disturb later lines",
			"data: {\"choices\":[]}\ndata: {\"id\":1}\ndata: not json\ndata: [1,2]\ndata: {\"choices\":{}}\ndata: {\"choices\":[5,{\"delta\":{\"content\":\"ok\"}}]}\n" + text,
			{ Content("ok"), Content("t") } },
		{ "a fault inside a chunk keeps what came before it",
			"data: {\"choices\":[{\"delta\":{\"content\":\"kept\"}},{\"delta\":{\"content\":\"bad\\x\"}}, tru]}\n" + text,
			{ Content("kept"), Content("t") } },
	};
	for (const StreamCase& c : cases)
	{
		const StreamResult result = FeedWhole(c.Stream);
		EXPECT_EQ(result.Events, c.Events) << c.Name;
		EXPECT_EQ(result.ToolCalls.size(), c.CallsLeft) << c.Name;
	}
}

TEST(SSEParserTest, AnEndlessLineIsDroppedWithoutHoldingItAll)
{
	SSEParser parser;
	std::vector<SSEEvent> events;
	std::map<int, ToolCallAccumulator> toolCalls;
	std::string buffer;
	const std::string piece(1024 * 1024, 'a');
	buffer = "data: ";
	for (int i = 0; i < 12; ++i)
	{
		buffer += piece;
		parser.ParseBuffer(buffer, events, toolCalls);
		ASSERT_LE(buffer.size(), SSEParser::MaxLineBytes + piece.size() + 6);
	}
	buffer += "tail\n" + Delta(R"({"content":"after"})");
	parser.ParseBuffer(buffer, events, toolCalls);
	EXPECT_EQ(events, (std::vector<SSEEvent>{ Content("after") }));
	EXPECT_EQ(buffer, "");
}

TEST(SSEParserTest, OversizedToolArgumentsDropOnlyThatCall)
{
	const std::string half(SSEParser::MaxToolArgumentBytes / 2 + 1, 'x');
	const std::string stream =
		Delta(R"({"tool_calls":[{"index":0,"function":{"name":"big","arguments":")" + half + "\"}}]}")
		+ Delta(R"({"tool_calls":[{"index":0,"function":{"arguments":")" + half + "\"}}]}")
		+ Delta(R"({"tool_calls":[{"index":1,"function":{"name":"small","arguments":"{}"}}]})")
		+ "data: [DONE]\n";
	const StreamResult result = FeedWhole(stream);
	EXPECT_EQ(result.Events, (std::vector<SSEEvent>{ Call("{}", "small", "", 1), Done() }));
}

} // namespace SimdjsonBridge
