#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// The in-editor chat's model client. No model is configured in this build, so it stays idle: the
// user's messages are kept, nothing streams and no tool call waits. The harness reads and writes
// its members on the main thread.
class AgentClient
{
public:
	struct Message
	{
		std::string Role;       // "user", "assistant", "tool", "system"
		std::string Content;
		std::string ToolCallId; // empty for most messages
		std::string ToolCalls;  // raw text of an assistant message's tool calls; empty when none
		bool IsImage = false;
		bool Hidden = false;
	};

	// A tool call the model asked for that awaits review or execution.
	struct PendingToolCall
	{
		std::string Id;
		std::string Name;
		std::string ArgumentsJson;
	};

	// Appends the user's message and logs that no model answers it. Main thread.
	void SubmitUserMessage(const std::string& text, bool isImage = false);
	// Whether tool calls run without review; stored for the model client that honours it.
	void SetAutoApprove(bool autoApprove) { m_AutoApprove = autoApprove; }
	bool IsAutoApprove() const { return m_AutoApprove; }
	bool IsStreaming() const { return m_Streaming.load(std::memory_order_acquire); }
	// Empties the conversation and counts a revision. Main thread.
	void ClearMessages();

	std::vector<Message> m_Messages;           // oldest first
	uint32_t m_MessageRevision = 0;            // counted when the list is replaced or shortened
	std::atomic<bool> m_Streaming = false;     // a model reply is streaming
	std::vector<PendingToolCall> m_PendingToolCalls;

private:
	bool m_AutoApprove = false;
};

} // namespace Vorna
