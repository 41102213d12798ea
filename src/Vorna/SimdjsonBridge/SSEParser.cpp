#include "Vorna/SimdjsonBridge/SSEParser.h"

#include "Vorna/Core/Log.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include <limits>
#include <string_view>
#include <utility>

namespace SimdjsonBridge {

namespace {

constexpr std::string_view Tag = "SSEParser";
constexpr std::string_view DataPrefix = "data: ";
constexpr std::string_view EndMarker = "[DONE]";

using ToolCallMap = std::map<int, ToolCallAccumulator>;

void EmitToolCalls(ToolCallMap& toolCalls, std::vector<SSEEvent>& events)
{
	for (auto& [index, call] : toolCalls)
	{
		if (call.Name.empty() || call.Oversized)
			continue;
		events.push_back({ SSEEventType::ToolCall, std::move(call.Arguments), std::move(call.Name), std::move(call.Id), index });
	}
	toolCalls.clear();
}

// A decoded string field, or nothing when it is absent, of another kind or does not decode.
bool ReadString(Object& object, std::string_view key, std::string_view& text)
{
	Error error = Error::None;
	text = object[key].GetString(&error);
	return error == Error::None;
}

// The fragment's index: 0 when absent or not an integer; false when it does not fit in 32 bits,
// since folding it onto another call would corrupt that call.
bool ReadToolIndex(Object& fragment, int& index)
{
	Error error = Error::None;
	const long long value = fragment["index"].GetInt64(0, &error);
	if (error != Error::None)
	{
		index = 0;
		return true;
	}
	if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
		return false;
	index = int(value);
	return true;
}

void AppendArguments(ToolCallAccumulator& call, int index, std::string_view piece)
{
	if (call.Oversized)
		return;
	if (call.Arguments.size() + piece.size() > SSEParser::MaxToolArgumentBytes)
	{
		VN_CORE_WARN_TAG(Tag, "Tool call {} '{}' has arguments over {} bytes; it is dropped", index, call.Name, SSEParser::MaxToolArgumentBytes);
		call.Oversized = true;
		std::string().swap(call.Arguments);
		return;
	}
	call.Arguments += piece;
}

void ReadToolCallFragment(Value fragmentValue, ToolCallMap& toolCalls)
{
	Object fragment = fragmentValue.AsObject();
	if (!fragment.IsValid())
		return;
	int index = 0;
	if (!ReadToolIndex(fragment, index))
		return;
	ToolCallAccumulator& call = toolCalls[index];

	std::string_view text;
	if (ReadString(fragment, "id", text))
		call.Id = text;
	Object function = fragment["function"].AsObject();
	if (ReadString(function, "name", text))
		call.Name = text;
	if (ReadString(function, "arguments", text))
		AppendArguments(call, index, text);
}

void ReadDelta(Object& delta, std::vector<SSEEvent>& events, ToolCallMap& toolCalls)
{
	std::string_view text;
	if (ReadString(delta, "content", text))
		events.push_back({ SSEEventType::Content, std::string(text), {}, {}, -1 });
	if (ReadString(delta, "reasoning", text) && !text.empty())
		events.push_back({ SSEEventType::Reasoning, std::string(text), {}, {}, -1 });
	if (ReadString(delta, "reasoning_content", text) && !text.empty())
		events.push_back({ SSEEventType::Reasoning, std::string(text), {}, {}, -1 });
	delta["tool_calls"].GetArray().ForEach([&](Value fragment) {
		ReadToolCallFragment(std::move(fragment), toolCalls);
		return true;
	});
}

void ReadChoice(Value choiceValue, std::vector<SSEEvent>& events, ToolCallMap& toolCalls)
{
	Object choice = choiceValue.AsObject();
	if (!choice.IsValid())
		return;
	Value deltaValue = choice["delta"];
	if (!deltaValue.IsValid())
		return; // a choice without a delta is skipped whole, its finish_reason included
	Object delta = deltaValue.AsObject();
	ReadDelta(delta, events, toolCalls);

	std::string_view finishReason;
	if (ReadString(choice, "finish_reason", finishReason) && finishReason == "tool_calls" && !toolCalls.empty())
		EmitToolCalls(toolCalls, events);
}

} // namespace

struct SSEParser::State
{
	Parser Json;
	// The front of the buffer belongs to a line that grew past MaxLineBytes; it is dropped up to
	// its line feed.
	bool DroppingLongLine = false;

	void ReadChunk(std::string_view payload, std::vector<SSEEvent>& events, ToolCallMap& toolCalls)
	{
		Document document = Json.Parse(payload);
		Object root = document.AsObject();
		if (!root.IsValid())
			return;
		root["choices"].GetArray().ForEach([&](Value choice) {
			ReadChoice(std::move(choice), events, toolCalls);
			return true;
		});
	}

	void ReadLine(std::string_view line, std::vector<SSEEvent>& events, ToolCallMap& toolCalls)
	{
		if (line.ends_with('\r'))
			line.remove_suffix(1);
		if (!line.starts_with(DataPrefix))
			return; // also blank lines, other fields and comments
		const std::string_view payload = line.substr(DataPrefix.size());
		if (payload == EndMarker)
		{
			EmitToolCalls(toolCalls, events);
			events.push_back({ SSEEventType::Done, {}, {}, {}, -1 });
			return;
		}
		ReadChunk(payload, events, toolCalls);
	}
};

SSEParser::SSEParser() : m_State(std::make_unique<State>()) {}
SSEParser::~SSEParser() = default;
SSEParser::SSEParser(SSEParser&& other) noexcept = default;
SSEParser& SSEParser::operator=(SSEParser&& other) noexcept = default;

void SSEParser::ParseBuffer(std::string& buffer, std::vector<SSEEvent>& events, std::map<int, ToolCallAccumulator>& toolCalls)
{
	if (!m_State)
		return;
	const std::string_view text = buffer;
	size_t position = 0;
	for (size_t lineFeed = text.find('\n'); lineFeed != std::string_view::npos; lineFeed = text.find('\n', position))
	{
		const std::string_view line = text.substr(position, lineFeed - position);
		position = lineFeed + 1;
		if (std::exchange(m_State->DroppingLongLine, false))
			continue;
		if (line.size() > MaxLineBytes)
		{
			VN_CORE_WARN_TAG(Tag, "Dropped a stream line of {} bytes (limit {})", line.size(), MaxLineBytes);
			continue;
		}
		m_State->ReadLine(line, events, toolCalls);
	}

	// The unfinished last line stays for the next call, unless it is already too long to keep.
	if (m_State->DroppingLongLine || text.size() - position > MaxLineBytes)
	{
		if (!m_State->DroppingLongLine)
			VN_CORE_WARN_TAG(Tag, "Dropping a stream line longer than {} bytes", MaxLineBytes);
		m_State->DroppingLongLine = true;
		position = text.size();
	}
	buffer.erase(0, position);
}

} // namespace SimdjsonBridge
