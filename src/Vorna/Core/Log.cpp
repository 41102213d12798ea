#include "Vorna/Core/Log.h"

#include "Vorna/Core/Log/EditorConsoleSink.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Utilities/FileSystem.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <condition_variable>
#include <shared_mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace Vorna {

std::shared_ptr<spdlog::logger> Log::s_CoreLogger;
std::shared_ptr<spdlog::logger> Log::s_ClientLogger;
std::shared_ptr<spdlog::logger> Log::s_EditorCoreLogger;
std::shared_ptr<spdlog::logger> Log::s_EditorAppLogger;
std::shared_ptr<spdlog::logger> Log::s_EditorHubLogger;
std::filesystem::path Log::s_LogsDirectory;

namespace {

constexpr const char* FilePattern = "[%T] [%l] %n: %v";
constexpr const char* HubPattern = "%^[%T] %n: %v%$";
constexpr const char* FatalDialogTitle = "Pindo Engine - Fatal Error";
constexpr auto FlushInterval = std::chrono::seconds(3);

const Log::TagTable s_DefaultTagDetails = {
	{ "", { true, Log::Level::Info } },
	{ "Animation", { true, Log::Level::Warn } },
	{ "Asset Pack", { true, Log::Level::Warn } },
	{ "AssetManager", { true, Log::Level::Info } },
	{ "AssetSystem", { true, Log::Level::Info } },
	{ "Assimp", { true, Log::Level::Error } },
	{ "Audio", { true, Log::Level::Error } },
	{ "Core", { true, Log::Level::Trace } },
	{ "EditorLayer", { true, Log::Level::Info } },
	{ "GLFW", { true, Log::Level::Error } },
	{ "Memory", { true, Log::Level::Error } },
	{ "Mesh", { true, Log::Level::Warn } },
	{ "Physics", { true, Log::Level::Info } },
	{ "Project", { true, Log::Level::Warn } },
	{ "Renderer", { true, Log::Level::Warn } },
	{ "Scene", { true, Log::Level::Info } },
	{ "Scripting", { true, Log::Level::Warn } },
	{ "Sound Spatializer", { true, Log::Level::Warn } },
	{ "Timer", { false, Log::Level::Trace } },
	{ "miniaudio", { true, Log::Level::Error } },
	{ "Agent", { true, Log::Level::Info } },
};

// Read by every thread that logs and extended on the first use of a new tag.
std::shared_mutex s_TagTableMutex;
Log::TagTable s_EnabledTags;

thread_local std::string s_LastFatalMessage;

// The logging library's own periodic flush reaches only registered loggers, and ours are not
// registered, so we flush them ourselves: lines written shortly before a crash reach the files.
class PeriodicFlusher
{
public:
	void Start(std::vector<std::shared_ptr<spdlog::logger>> loggers)
	{
		Stop();
		m_Stop = false;
		m_Thread = std::thread([this, loggers = std::move(loggers)] {
			std::unique_lock lock(m_Mutex);
			while (!m_WakeUp.wait_for(lock, FlushInterval, [this] { return m_Stop; }))
			{
				for (const auto& logger : loggers)
					logger->flush();
			}
		});
	}

	void Stop()
	{
		if (!m_Thread.joinable())
			return;
		{
			std::scoped_lock lock(m_Mutex);
			m_Stop = true;
		}
		m_WakeUp.notify_all();
		m_Thread.join();
	}

	~PeriodicFlusher() { Stop(); }

private:
	std::thread m_Thread;
	std::mutex m_Mutex; // guards m_Stop
	std::condition_variable m_WakeUp;
	bool m_Stop = false;
};

PeriodicFlusher s_Flusher;

spdlog::level::level_enum ToLibraryLevel(Log::Level level)
{
	switch (level)
	{
		case Log::Level::Trace: return spdlog::level::trace;
		case Log::Level::Info: return spdlog::level::info;
		case Log::Level::Warn: return spdlog::level::warn;
		case Log::Level::Error: return spdlog::level::err;
		case Log::Level::Fatal: return spdlog::level::critical;
	}
	return spdlog::level::off;
}

// The Logs folder is private to the user, so nobody else can plant a link there; a link found
// anyway (left from an older layout) is removed rather than followed.
std::shared_ptr<spdlog::sinks::basic_file_sink_mt> MakeFileSink(const std::filesystem::path& path)
{
	struct stat status{};
	if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
		unlink(path.c_str());
	return std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), true);
}

std::shared_ptr<spdlog::logger> MakeLogger(const char* name, spdlog::sinks_init_list sinks)
{
	auto logger = std::make_shared<spdlog::logger>(name, sinks);
	logger->set_level(spdlog::level::trace);
	logger->flush_on(spdlog::level::err);
	return logger;
}

std::shared_ptr<spdlog::logger>& SelectLogger(Log::Type type)
{
	return type == Log::Type::Core ? Log::GetCoreLogger() : Log::GetClientLogger();
}

} // namespace

void Log::Init()
{
	s_LogsDirectory = FileSystem::GetTempStoragePath() / "Logs";
	std::error_code error;
	std::filesystem::create_directories(s_LogsDirectory, error);

	const std::filesystem::path vornaLog = s_LogsDirectory / "VORNA.log";
	const std::filesystem::path appLog = s_LogsDirectory / "APP.log";
	const std::filesystem::path hubLog = s_LogsDirectory / "HUB.log";

	auto coreFile = MakeFileSink(vornaLog);
	auto clientFile = MakeFileSink(appLog);
	auto editorCoreFile = MakeFileSink(vornaLog);
	auto editorCoreConsole = std::make_shared<EditorConsoleSink>(EditorLogType::Core, 1);
	auto editorAppFile = MakeFileSink(appLog);
	auto editorAppConsole = std::make_shared<EditorConsoleSink>(EditorLogType::App, 1);

	coreFile->set_pattern(FilePattern);
	clientFile->set_pattern(FilePattern);

	// Engine and application messages reach the editor's console as well as their files.
	s_CoreLogger = MakeLogger("VORNA", { coreFile, editorCoreConsole });
	s_ClientLogger = MakeLogger("APP", { clientFile, editorAppConsole });
	s_EditorCoreLogger = MakeLogger("VORNA", { editorCoreFile, editorCoreConsole });
	s_EditorAppLogger = MakeLogger("APP", { editorAppFile, editorAppConsole });

	auto hubFile = MakeFileSink(hubLog);
	auto hubConsole = std::make_shared<EditorConsoleSink>(EditorLogType::Core, 1);
	hubFile->set_pattern(HubPattern);
	hubConsole->set_pattern(HubPattern);
	s_EditorHubLogger = MakeLogger("HUB", { hubFile, hubConsole });

	s_Flusher.Start({ s_CoreLogger, s_ClientLogger, s_EditorCoreLogger, s_EditorAppLogger, s_EditorHubLogger });

	SetDefaultTagSettings();
}

void Log::Shutdown()
{
	s_Flusher.Stop();
	s_EditorHubLogger.reset();
	s_EditorAppLogger.reset();
	s_EditorCoreLogger.reset();
	s_ClientLogger.reset();
	s_CoreLogger.reset();
	spdlog::drop_all();
}

void Log::SetDefaultTagSettings()
{
	SetTagSettings(s_DefaultTagDetails);
}

const Log::TagTable& Log::GetDefaultTagSettings()
{
	return s_DefaultTagDetails;
}

Log::TagTable Log::GetTagSettings()
{
	std::shared_lock lock(s_TagTableMutex);
	return s_EnabledTags;
}

void Log::SetTagDetails(std::string_view tag, const TagDetails& details)
{
	std::unique_lock lock(s_TagTableMutex);
	auto it = s_EnabledTags.find(tag);
	if (it == s_EnabledTags.end())
		s_EnabledTags.emplace(std::string(tag), details);
	else
		it->second = details;
}

void Log::SetTagSettings(TagTable table)
{
	std::unique_lock lock(s_TagTableMutex);
	s_EnabledTags = std::move(table);
}

Log::Level Log::LevelFromString(std::string_view name)
{
	if (name == "Info")
		return Level::Info;
	if (name == "Warn")
		return Level::Warn;
	if (name == "Error")
		return Level::Error;
	if (name == "Fatal")
		return Level::Fatal;
	return Level::Trace;
}

const char* Log::LevelToString(Level level)
{
	switch (level)
	{
		case Level::Trace: return "Trace";
		case Level::Info: return "Info";
		case Level::Warn: return "Warn";
		case Level::Error: return "Error";
		case Level::Fatal: return "Fatal";
	}
	return "";
}

spdlog::logger* Log::Admit(Type type, Level level, std::string_view tag)
{
	TagDetails details;
	bool found = false;
	{
		std::shared_lock lock(s_TagTableMutex);
		if (auto it = s_EnabledTags.find(tag); it != s_EnabledTags.end())
		{
			details = it->second;
			found = true;
		}
	}
	if (!found)
	{
		std::unique_lock lock(s_TagTableMutex);
		details = s_EnabledTags.try_emplace(std::string(tag), TagDetails{}).first->second;
	}

	if (!details.Enabled || uint8_t(level) < uint8_t(details.LevelFilter) || level > Level::Fatal)
		return nullptr;
	return SelectLogger(type).get();
}

void Log::Write(spdlog::logger& logger, Level level, std::string_view text)
{
	const spdlog::level::level_enum libraryLevel = ToLibraryLevel(level);
	if (libraryLevel != spdlog::level::off)
		logger.log(libraryLevel, text);
}

void Log::WriteTagged(spdlog::logger& logger, Level level, std::string_view tag, std::string_view text)
{
	const spdlog::level::level_enum libraryLevel = ToLibraryLevel(level);
	if (libraryLevel != spdlog::level::off)
		logger.log(libraryLevel, "[{0}] {1}", tag, text);
}

void Log::PrintMessageTag(Type type, Level level, std::string_view tag, std::string_view message)
{
	if (spdlog::logger* logger = Admit(type, level, tag))
		WriteTagged(*logger, level, tag, message);
}

void Log::PrintMessageTagToFiles(Type type, Level level, std::string_view tag, std::string_view message)
{
	const std::shared_ptr<spdlog::logger>& logger = SelectLogger(type);
	const spdlog::level::level_enum libraryLevel = ToLibraryLevel(level);
	if (!logger || libraryLevel == spdlog::level::off || !logger->should_log(libraryLevel))
		return;
	const std::string text = fmt::format("[{0}] {1}", tag, message);
	const spdlog::details::log_msg record(logger->name(), libraryLevel, text);
	for (const auto& sink : logger->sinks())
	{
		if (!std::dynamic_pointer_cast<EditorConsoleSink>(sink) && sink->should_log(libraryLevel))
			sink->log(record);
	}
}

void Log::PrintAssertMessage(Type type, std::string_view prefix)
{
	StoreAndWriteFatal(type, std::string(prefix));
}

void Log::StoreAndWriteFatal(Type type, std::string text)
{
	s_LastFatalMessage = std::move(text);
	if (const auto& logger = SelectLogger(type))
		logger->error("{0}", s_LastFatalMessage);
}

const std::string& Log::GetLastFatalMessage()
{
	return s_LastFatalMessage;
}

void Log::FlushAll()
{
	for (const auto* logger : { &s_CoreLogger, &s_ClientLogger, &s_EditorCoreLogger, &s_EditorAppLogger, &s_EditorHubLogger })
	{
		if (*logger)
			(*logger)->flush();
	}
}

void Log::FatalBreak()
{
	FlushAll();

	std::string text = s_LastFatalMessage.empty() ? std::string("An unknown fatal error occurred.\n\n") : s_LastFatalMessage + "\n\n";
	text += fmt::format("Please check {} for more details.", (s_LogsDirectory / "VORNA.log").string());
	Platform::ShowMessageDialog(FatalDialogTitle, text, MessageDialogType::Error);
	std::abort();
}

} // namespace Vorna
