#pragma once

#include "Vorna/Core/Log.h"

#include <string_view>
#include <utility>

// Messages meant for the user watching the editor's console: they go to the editor application
// logger, unfiltered by tags. Nothing is written before Log::Init or after Log::Shutdown. Any thread.
namespace Vorna::EditorAppLog {

void Write(Log::Level level, std::string_view message);

template<typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args)
{
	Write(Log::Level::Info, fmt::format(format, std::forward<Args>(args)...));
}

template<typename... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args)
{
	Write(Log::Level::Warn, fmt::format(format, std::forward<Args>(args)...));
}

template<typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args)
{
	Write(Log::Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace Vorna::EditorAppLog
