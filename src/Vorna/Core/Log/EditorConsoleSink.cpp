#include "Vorna/Core/Log/EditorConsoleSink.h"

#include "Vorna/Editor/EditorLog.h"

#include <spdlog/pattern_formatter.h>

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
	m_Batch.reserve(m_Capacity);
}

void EditorConsoleSink::sink_it_(const spdlog::details::log_msg& message)
{
	ConsoleMessage converted;
	converted.Flags = FlagsFromLevel(message.level);
	converted.Time = int64_t(std::chrono::duration_cast<std::chrono::seconds>(message.time.time_since_epoch()).count());
	converted.Type = m_Type;

	std::vector<ConsoleMessage> full;
	{
		std::scoped_lock lock(m_BatchMutex);
		spdlog::memory_buf_t formatted;
		formatter_->format(message, formatted);
		converted.LongMessage.assign(formatted.data(), formatted.size());
		converted.ShortMessage = MakeShortMessage(converted.LongMessage);
		m_Batch.push_back(std::move(converted));
		if (m_Batch.size() < m_Capacity)
			return;
		full.swap(m_Batch);
		m_Batch.reserve(m_Capacity);
	}
	PushToEditorLog(full);
}

void EditorConsoleSink::flush_()
{
	std::vector<ConsoleMessage> pending;
	{
		std::scoped_lock lock(m_BatchMutex);
		pending.swap(m_Batch);
	}
	// The periodic flush reaches every sink; an empty batch must not create the editor log.
	if (!pending.empty())
		PushToEditorLog(pending);
}

void EditorConsoleSink::set_pattern_(const std::string& pattern)
{
	set_formatter_(std::make_unique<spdlog::pattern_formatter>(pattern));
}

void EditorConsoleSink::set_formatter_(std::unique_ptr<spdlog::formatter> formatter)
{
	std::scoped_lock lock(m_BatchMutex);
	formatter_ = std::move(formatter);
}

void EditorConsoleSink::PushToEditorLog(const std::vector<ConsoleMessage>& messages) const
{
	for (const ConsoleMessage& message : messages)
		EditorLog::PushMessage(m_Type, message);
}

} // namespace Vorna
