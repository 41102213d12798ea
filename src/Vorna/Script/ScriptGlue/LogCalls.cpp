#include "Vorna/Script/ScriptGlue/LogCalls.h"

#include "Vorna/Core/Log.h"

#include <spdlog/logger.h>

#include <optional>
#include <string>

namespace Vorna::InternalCalls {

namespace {

// The managed levels are single bits; anything else is not a level and writes nothing.
std::optional<spdlog::level::level_enum> MapLevel(int32_t level)
{
	switch (level)
	{
		case 1: return spdlog::level::trace;
		case 2: case 4: return spdlog::level::info;
		case 8: return spdlog::level::warn;
		case 16: return spdlog::level::err;
		case 32: return spdlog::level::critical;
		default: return std::nullopt;
	}
}

} // namespace

void Log_LogMessage(int32_t level, Tessel::String message)
{
	const std::string text = message;
	Tessel::String::Free(message);
	const std::optional<spdlog::level::level_enum> mapped = MapLevel(level);
	// Script text is written as it stands: braces in it are not format fields.
	if (const auto& logger = Log::GetEditorAppLogger(); logger && mapped)
		logger->log(*mapped, "{}", text);
}

} // namespace Vorna::InternalCalls
