#include "Vorna/Data/FFmpegUtils.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Utilities/FileSystem.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

namespace Vorna::Data {

namespace {

constexpr const char* Tag = "Data";

// What one program's lookup has found so far.
struct ToolCache
{
	std::filesystem::path Path;
	int32_t Available = -1; // -1 not decided, 0 missing, 1 present
};

// Guards the caches and the version. A search (and the version query's child) runs while it is
// held, so a lookup never reads a path that InvalidateCache is clearing.
std::mutex s_CacheMutex;
ToolCache s_FFmpeg;
ToolCache s_FFprobe;
std::string s_Version;
bool s_VersionQueried = false;
std::atomic<bool> s_WarnedOnce = false;
std::atomic<bool> s_ErroredOnce = false;

std::string_view FirstLine(std::string_view text)
{
	return text.substr(0, text.find_first_of("\r\n"));
}

// Looks beside the engine, then on PATH; logs where the program was found. Holds s_CacheMutex.
std::filesystem::path Search(const char* name, const char* displayName)
{
	if (const std::filesystem::path root = FileSystem::TryGetEngineRoot(); !root.empty())
	{
		std::error_code error;
		const std::filesystem::path bundled = root / name;
		if (std::filesystem::exists(bundled, error))
		{
			VN_CORE_INFO_TAG(Tag, "Found {} bundled: {}", displayName, bundled.string());
			return bundled;
		}
	}
	const char* path = std::getenv("PATH");
	std::filesystem::path found = FFmpegUtils::FindOnPath(name, path ? path : "");
	if (!found.empty())
		VN_CORE_INFO_TAG(Tag, "Found {} on system PATH: {}", displayName, found.string());
	return found;
}

std::filesystem::path Lookup(ToolCache& cache, const char* name, const char* displayName)
{
	if (cache.Path.empty())
		cache.Path = Search(name, displayName);
	return cache.Path;
}

bool Decide(ToolCache& cache, const char* name, const char* displayName)
{
	if (cache.Available < 0)
		cache.Available = Lookup(cache, name, displayName).empty() ? 0 : 1;
	return cache.Available == 1;
}

void ReportOnce(std::atomic<bool>& once, Log::Level level)
{
	if (FFmpegUtils::IsFFmpegAvailable() || once.exchange(true))
		return;
	EditorAppLog::Write(level, FFmpegUtils::k_UnavailableMessage);
}

} // namespace

std::filesystem::path FFmpegUtils::GetFFmpegPath()
{
	std::scoped_lock lock(s_CacheMutex);
	return Lookup(s_FFmpeg, "ffmpeg", "FFmpeg");
}

std::filesystem::path FFmpegUtils::GetFFprobePath()
{
	std::scoped_lock lock(s_CacheMutex);
	return Lookup(s_FFprobe, "ffprobe", "FFprobe");
}

bool FFmpegUtils::IsFFmpegAvailable()
{
	std::scoped_lock lock(s_CacheMutex);
	return Decide(s_FFmpeg, "ffmpeg", "FFmpeg");
}

bool FFmpegUtils::IsFFprobeAvailable()
{
	std::scoped_lock lock(s_CacheMutex);
	return Decide(s_FFprobe, "ffprobe", "FFprobe");
}

std::string FFmpegUtils::GetFFmpegVersion()
{
	std::scoped_lock lock(s_CacheMutex);
	if (s_VersionQueried)
		return s_Version;
	s_VersionQueried = true;
	const std::filesystem::path ffmpeg = Lookup(s_FFmpeg, "ffmpeg", "FFmpeg");
	if (ffmpeg.empty())
		return {};

	ProcessInfo info;
	info.FilePath = ffmpeg;
	info.Arguments = { "-version" };
	info.RedirectOutput = true;
	const UUID process = ProcessHelper::StartProcess(info);
	if (process == 0)
		return {};
	const ProcessResult result = ProcessHelper::WaitProcess(process);
	if (result.ExitCode != 0)
		return {};
	s_Version = ParseVersionLine(result.Output);
	return s_Version;
}

void FFmpegUtils::InvalidateCache()
{
	std::scoped_lock lock(s_CacheMutex);
	s_FFmpeg = {};
	s_FFprobe = {};
	s_Version.clear();
	s_VersionQueried = false;
}

void FFmpegUtils::ErrorIfUnavailable()
{
	ReportOnce(s_ErroredOnce, Log::Level::Error);
}

void FFmpegUtils::WarnIfUnavailable()
{
	ReportOnce(s_WarnedOnce, Log::Level::Warn);
}

std::filesystem::path FFmpegUtils::FindOnPath(std::string_view name, std::string_view searchPath)
{
	while (!searchPath.empty())
	{
		const size_t colon = searchPath.find(':');
		const std::string_view folder = searchPath.substr(0, colon);
		searchPath = colon == std::string_view::npos ? std::string_view() : searchPath.substr(colon + 1);
		if (folder.empty())
			continue;
		const std::filesystem::path candidate = std::filesystem::path(folder) / name;
		std::error_code error;
		if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
			return candidate;
	}
	return {};
}

std::string FFmpegUtils::ParseVersionLine(std::string_view output)
{
	const std::string_view line = FirstLine(output);
	constexpr std::string_view Marker = "version ";
	const size_t at = line.find(Marker);
	if (at == std::string_view::npos)
		return std::string(line);
	const std::string_view rest = line.substr(at + Marker.size());
	return std::string(rest.substr(0, rest.find(' ')));
}

} // namespace Vorna::Data
