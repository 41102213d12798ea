#pragma once

#include "Vorna/Core/Base.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace spdlog { class logger; }

namespace Vorna {

// Logging front end over five loggers. Engine code logs through PrintMessage/PrintMessageTag,
// which the tag table filters before anything is formatted; editor code writes to the editor
// loggers directly. Any thread may log.
class Log
{
public:
	enum class Type : uint8_t
	{
		Core = 0,
		Client = 1
	};

	enum class Level : uint8_t
	{
		Trace = 0,
		Info,
		Warn,
		Error,
		Fatal
	};

	struct TagDetails
	{
		bool Enabled = true;
		Level LevelFilter = Level::Trace;

		bool operator==(const TagDetails&) const = default;
	};

	using TagTable = std::map<std::string, TagDetails, std::less<>>;

	// Creates the Logs folder, the sinks (files truncated) and the five loggers, starts the
	// periodic flush and resets the tag table to the defaults. Main thread; callable again after Shutdown.
	static void Init();
	// Stops the periodic flush and releases the five loggers. Main thread.
	static void Shutdown();

	static std::shared_ptr<spdlog::logger>& GetCoreLogger() { return s_CoreLogger; }
	static std::shared_ptr<spdlog::logger>& GetClientLogger() { return s_ClientLogger; }
	static std::shared_ptr<spdlog::logger>& GetEditorCoreLogger() { return s_EditorCoreLogger; }
	static std::shared_ptr<spdlog::logger>& GetEditorAppLogger() { return s_EditorAppLogger; }
	static std::shared_ptr<spdlog::logger>& GetEditorHubLogger() { return s_EditorHubLogger; }

	// Folder of the log files; empty before the first Init.
	static const std::filesystem::path& GetLogsDirectory() { return s_LogsDirectory; }

	// Tag table. Every function is safe to call from any thread.
	static void SetDefaultTagSettings();
	static const TagTable& GetDefaultTagSettings();
	// A copy of the active table, for saving it or showing it.
	static TagTable GetTagSettings();
	// Sets or adds one entry; the others stay as they are.
	static void SetTagDetails(std::string_view tag, const TagDetails& details);
	// Replaces the whole active table.
	static void SetTagSettings(TagTable table);

	// "Trace", "Info", "Warn", "Error", "Fatal" (exact case); anything else gives Trace.
	static Level LevelFromString(std::string_view name);
	static const char* LevelToString(Level level);

	template<typename... Args>
	static void PrintMessage(Type type, Level level, fmt::format_string<Args...> format, Args&&... args)
	{
		if (spdlog::logger* logger = Admit(type, level, {}))
			Write(*logger, level, fmt::format(format, std::forward<Args>(args)...));
	}

	// The message is written as it is, never formatted.
	static void PrintMessageTag(Type type, Level level, std::string_view tag, std::string_view message);

	template<typename... Args>
	static void PrintMessageTag(Type type, Level level, std::string_view tag, fmt::format_string<Args...> format, Args&&... args)
	{
		if (spdlog::logger* logger = Admit(type, level, tag))
			WriteTagged(*logger, level, tag, fmt::format(format, std::forward<Args>(args)...));
	}

	// Writes "[tag] message" to the logger's files only, never to the editor console: for the
	// editor log's own reports, which must not re-enter it. Not filtered by the tag table.
	static void PrintMessageTagToFiles(Type type, Level level, std::string_view tag, std::string_view message);

	static void PrintAssertMessage(Type type, std::string_view prefix);

	template<typename... Args>
	static void PrintAssertMessage(Type type, std::string_view prefix, fmt::format_string<Args...> format, Args&&... args)
	{
		StoreAndWriteFatal(type, fmt::format("{0}: {1}", prefix, fmt::format(format, std::forward<Args>(args)...)));
	}

	// Writes out what every logger holds. Any thread.
	static void FlushAll();

	// Flushes every logger, shows the fatal error dialog (or prints it on standard error when no
	// dialog can be shown) and aborts. Never returns.
	[[noreturn]] static void FatalBreak();

	// The calling thread's last verify failure text; empty when it had none.
	static const std::string& GetLastFatalMessage();

private:
	// Looks the tag up (adding an unknown tag enabled at Trace) and returns the logger to write
	// to, or null when the message is filtered out or the logger does not exist.
	static spdlog::logger* Admit(Type type, Level level, std::string_view tag);
	static void Write(spdlog::logger& logger, Level level, std::string_view text);
	static void WriteTagged(spdlog::logger& logger, Level level, std::string_view tag, std::string_view text);
	static void StoreAndWriteFatal(Type type, std::string text);

private:
	static std::shared_ptr<spdlog::logger> s_CoreLogger;
	static std::shared_ptr<spdlog::logger> s_ClientLogger;
	static std::shared_ptr<spdlog::logger> s_EditorCoreLogger;
	static std::shared_ptr<spdlog::logger> s_EditorAppLogger;
	static std::shared_ptr<spdlog::logger> s_EditorHubLogger;
	static std::filesystem::path s_LogsDirectory;
};

} // namespace Vorna

#define VN_LOG_IMPL_(type, level, ...) ::Vorna::Log::PrintMessage(::Vorna::Log::Type::type, ::Vorna::Log::Level::level, __VA_ARGS__)
#define VN_LOG_TAG_IMPL_(type, level, tag, ...) ::Vorna::Log::PrintMessageTag(::Vorna::Log::Type::type, ::Vorna::Log::Level::level, tag, __VA_ARGS__)

// Engine (core logger)
#define VN_CORE_TRACE(...) VN_LOG_IMPL_(Core, Trace, __VA_ARGS__)
#define VN_CORE_INFO(...)  VN_LOG_IMPL_(Core, Info, __VA_ARGS__)
#define VN_CORE_WARN(...)  VN_LOG_IMPL_(Core, Warn, __VA_ARGS__)
#define VN_CORE_ERROR(...) VN_LOG_IMPL_(Core, Error, __VA_ARGS__)
#define VN_CORE_FATAL(...) VN_LOG_IMPL_(Core, Fatal, __VA_ARGS__)

#define VN_CORE_TRACE_TAG(tag, ...) VN_LOG_TAG_IMPL_(Core, Trace, tag, __VA_ARGS__)
#define VN_CORE_INFO_TAG(tag, ...)  VN_LOG_TAG_IMPL_(Core, Info, tag, __VA_ARGS__)
#define VN_CORE_WARN_TAG(tag, ...)  VN_LOG_TAG_IMPL_(Core, Warn, tag, __VA_ARGS__)
#define VN_CORE_ERROR_TAG(tag, ...) VN_LOG_TAG_IMPL_(Core, Error, tag, __VA_ARGS__)
#define VN_CORE_FATAL_TAG(tag, ...) VN_LOG_TAG_IMPL_(Core, Fatal, tag, __VA_ARGS__)

// Application (client logger)
#define VN_TRACE(...) VN_LOG_IMPL_(Client, Trace, __VA_ARGS__)
#define VN_INFO(...)  VN_LOG_IMPL_(Client, Info, __VA_ARGS__)
#define VN_WARN(...)  VN_LOG_IMPL_(Client, Warn, __VA_ARGS__)
#define VN_ERROR(...) VN_LOG_IMPL_(Client, Error, __VA_ARGS__)
#define VN_FATAL(...) VN_LOG_IMPL_(Client, Fatal, __VA_ARGS__)

#define VN_TRACE_TAG(tag, ...) VN_LOG_TAG_IMPL_(Client, Trace, tag, __VA_ARGS__)
#define VN_INFO_TAG(tag, ...)  VN_LOG_TAG_IMPL_(Client, Info, tag, __VA_ARGS__)
#define VN_WARN_TAG(tag, ...)  VN_LOG_TAG_IMPL_(Client, Warn, tag, __VA_ARGS__)
#define VN_ERROR_TAG(tag, ...) VN_LOG_TAG_IMPL_(Client, Error, tag, __VA_ARGS__)
#define VN_FATAL_TAG(tag, ...) VN_LOG_TAG_IMPL_(Client, Fatal, tag, __VA_ARGS__)
