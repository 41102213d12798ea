#pragma once

#include "Vorna/Editor/ConsoleMessage.h"

#include <spdlog/sinks/base_sink.h>

#include <mutex>
#include <string>
#include <vector>

namespace Vorna {

// The one-line form of a console message: trailing line breaks dropped, inner ones shown as "↵",
// and a text longer than 100 bytes cut at its first space from byte 100 on, followed by "...".
std::string MakeShortMessage(const std::string& text);

// Logging sink of the editor loggers: turns each message into a ConsoleMessage and hands it to
// the editor log, in batches of `capacity` messages (1 hands over every message at once).
class EditorConsoleSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
	EditorConsoleSink(EditorLogType type, uint32_t capacity);

protected:
	void sink_it_(const spdlog::details::log_msg& message) override;
	void flush_() override;

private:
	EditorLogType m_Type;
	uint32_t m_Capacity;
	std::vector<ConsoleMessage> m_Batch;
	uint32_t m_Count = 0;
};

} // namespace Vorna
