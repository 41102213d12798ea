#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Reader of streamed chat-completions replies: server-sent events whose data lines carry JSON
// chunks. The caller owns the text buffer and the tool-call map of one stream and feeds every
// received piece of the body through ParseBuffer. One thread per parser.

namespace SimdjsonBridge {

enum class SSEEventType : uint8_t
{
	Content = 0,
	Reasoning = 1,
	ToolCall = 2,
	Done = 3
};

struct SSEEvent
{
	SSEEventType Type = SSEEventType::Content;
	// Content and Reasoning: a piece of text; ToolCall: the call's complete argument text; Done: empty.
	std::string Text;
	// ToolCall only: the function name and the call's id (which may be empty).
	std::string ToolName;
	std::string ToolId;
	// ToolCall: the call's index in the reply; -1 for every other kind.
	int32_t ToolIndex = -1;

	bool operator==(const SSEEvent&) const = default;
};

// What has arrived so far of one tool call.
struct ToolCallAccumulator
{
	std::string Name;
	std::string Id;
	std::string Arguments; // the argument pieces joined in arrival order
	// The arguments grew past SSEParser::MaxToolArgumentBytes; the call is dropped when emitted.
	bool Oversized = false;
};

class SSEParser
{
public:
	// A line longer than this (a server that never sends a line feed) is dropped whole.
	static constexpr size_t MaxLineBytes = 8 * 1024 * 1024;
	// A tool call whose arguments grow longer than this is dropped.
	static constexpr size_t MaxToolArgumentBytes = 8 * 1024 * 1024;

	SSEParser();
	~SSEParser();
	SSEParser(SSEParser&& other) noexcept;
	SSEParser& operator=(SSEParser&& other) noexcept;

	// Consumes every complete line at the front of `buffer`, appends the events they produce to
	// `events` (keeping what is there), updates `toolCalls`, and erases the consumed bytes, leaving
	// only the incomplete last line. Tool calls are emitted, in index order, at a finish_reason of
	// "tool_calls" and at "data: [DONE]", which also appends a Done event. Lines that are not data
	// lines, payloads that are not JSON and chunks of another shape are skipped. Never fails.
	void ParseBuffer(std::string& buffer, std::vector<SSEEvent>& events, std::map<int, ToolCallAccumulator>& toolCalls);

private:
	struct State;
	std::unique_ptr<State> m_State;
};

} // namespace SimdjsonBridge
