#include "Vorna/Core/Log/EditorConsoleSink.h"

#include "Vorna/Editor/EditorLog.h"

#include <algorithm>
#include <chrono>

namespace Vorna {

namespace {

constexpr size_t ShortMessageLength = 100;
constexpr std::string_view LineBreakMark = "\xE2\x86\xB5"; // U+21B5

int16_t FlagsFromLevel(spdlog::level::level_enum level)
{
	switch (level)
	{
		case spdlog::level::trace:
		case spdlog::level::debug:
		case spdlog::level::info: return ConsoleMessageFlags::Info;
		case spdlog::level::warn: return ConsoleMessageFlags::Warning;
		case spdlog::level::err:
		case spdlog::level::critical: return ConsoleMessageFlags::Error;
		default: return 0;
	}
}

} // namespace

std::string MakeShortMessage(const std::string& text)
{
	size_t end = text.size();
	while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
		--end;
	if (end == 0)
		return {};

	std::string result;
	result.reserve(end);
	for (size_t i = 0; i < end; ++i)
	{
		const char c = text[i];
		if (c == '\r' || c == '\n')
		{
			result += LineBreakMark;
			if (c == '\r' && i + 1 < end && text[i + 1] == '\n')
				++i;
			continue;
		}
		result += c;
	}

	if (result.size() > ShortMessageLength)
	{
		const size_t space = result.find(' ', ShortMessageLength);
		if (space != std::string::npos)
		{
			result.resize(space);
			result += "...";
		}
	}
	return result;
}

EditorConsoleSink::EditorConsoleSink(EditorLogType type, uint32_t capacity)
	: m_Type(type), m_Capacity(std::max(capacity, 1u))
{
	m_Batch.resize(m_Capacity);
}

void EditorConsoleSink::sink_it_(const spdlog::details::log_msg& message)
{
	spdlog::memory_buf_t formatted;
	formatter_->format(message, formatted);

	ConsoleMessage& slot = m_Batch[m_Count];
	slot.LongMessage.assign(formatted.data(), formatted.size());
	slot.ShortMessage = MakeShortMessage(slot.LongMessage);
	slot.Flags = FlagsFromLevel(message.level);
	slot.Time = uint64_t(std::chrono::duration_cast<std::chrono::seconds>(message.time.time_since_epoch()).count());
	slot.Type = EditorLogType::Core;
	slot.Sequence = 0;

	if (++m_Count == m_Capacity)
		flush_();
}

void EditorConsoleSink::flush_()
{
	// The periodic flush reaches every sink; an empty batch must not create the editor log.
	if (m_Count == 0)
		return;
	EditorLog& editorLog = EditorLog::Get();
	for (uint32_t i = 0; i < m_Count; ++i)
		editorLog.PushMessage(m_Type, m_Batch[i]);
	m_Count = 0;
}

} // namespace Vorna
