#pragma once

#include <filesystem>

namespace Vorna::Data {

// Finding the FFmpeg program that video recording pipes frames into.
class FFmpegUtils
{
public:
	// The first executable "ffmpeg" on PATH; empty when there is none. Looked up once per process.
	// Any thread.
	static const std::filesystem::path& FindExecutable();
	// Logs a warning (tag "Data") when no FFmpeg program was found; silent otherwise. Any thread.
	static void WarnIfUnavailable();
};

} // namespace Vorna::Data
