#pragma once

#include "Vorna/Editor/ConsoleMessage.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include <mutex>
#include <string>
#include <vector>

namespace Vorna {

// The one-line form of a console message: trailing line breaks dropped, inner ones shown as "↵",
// and a text longer than 100 bytes cut at its first space from byte 100 on, followed by "...".
std::string MakeShortMessage(const std::string& text);

// Logging sink of the editor loggers: turns each message into a ConsoleMessage and hands it to
// the editor log, in batches of `capacity` messages (1 hands over every message at once). The
// hand-over happens with the sink's own lock released, so a log listener may log again.
// The logging library's lock is a no-op here; m_BatchMutex guards the formatter and the batch.
class EditorConsoleSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex>
{
public:
	EditorConsoleSink(EditorLogType type, uint32_t capacity);

protected:
	void sink_it_(const spdlog::details::log_msg& message) override;
	void flush_() override;
	void set_pattern_(const std::string& pattern) override;
	void set_formatter_(std::unique_ptr<spdlog::formatter> formatter) override;

private:
	// Hands the messages to the editor log, in order; called with m_BatchMutex released.
	void PushToEditorLog(const std::vector<ConsoleMessage>& messages) const;

private:
	EditorLogType m_Type;
	uint32_t m_Capacity;
	std::mutex m_BatchMutex; // guards the formatter and m_Batch
	std::vector<ConsoleMessage> m_Batch;
};

} // namespace Vorna
