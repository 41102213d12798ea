#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Vorna::Data {

// Finding the outside programs "ffmpeg" (encoding and decoding) and "ffprobe" (probing) that video
// recording and playback run as children. A program is looked for beside the engine (the engine
// root folder), then on PATH; nothing is downloaded and no user cache is searched. Results are
// cached for the process until InvalidateCache. Every function may be called from any thread.
class FFmpegUtils
{
public:
	// The logged text when ffmpeg is missing; it names the Debian package that provides both programs.
	static constexpr const char* k_UnavailableMessage =
		"FFmpeg is required for video recording and was not found.\n"
		"Install the Debian package \"ffmpeg\" (apt-get install ffmpeg), which provides ffmpeg and ffprobe, or place both beside the engine";

	// Full path of ffmpeg; empty when none was found (then the next call searches again).
	static std::filesystem::path GetFFmpegPath();
	// Full path of ffprobe; empty when none was found.
	static std::filesystem::path GetFFprobePath();
	// Whether ffmpeg / ffprobe was found. A "missing" answer stays until InvalidateCache.
	static bool IsFFmpegAvailable();
	static bool IsFFprobeAvailable();
	// The version of the found ffmpeg ("5.1.9-0+deb12u1"), queried once until InvalidateCache;
	// empty when there is no ffmpeg or "ffmpeg -version" failed.
	static std::string GetFFmpegVersion();
	// Forgets the found paths, the availability answers and the version, so the next call looks again.
	static void InvalidateCache();

	// Logs k_UnavailableMessage on the editor application log when ffmpeg is missing: the error
	// form and the warning form at most once each per process.
	static void ErrorIfUnavailable();
	static void WarnIfUnavailable();

	// The same as GetFFmpegPath, for callers that only need to know where ffmpeg is.
	static std::filesystem::path FindExecutable() { return GetFFmpegPath(); }

	// The first executable regular file named `name` in the folders of `searchPath` (a PATH
	// value, folders separated by ':'); empty when there is none.
	static std::filesystem::path FindOnPath(std::string_view name, std::string_view searchPath);
	// The version in the first line of "ffmpeg -version" output: the word after "version ", or
	// the whole first line when it has no "version ".
	static std::string ParseVersionLine(std::string_view output);
};

} // namespace Vorna::Data
