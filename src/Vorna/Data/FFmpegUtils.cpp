#include "Vorna/Data/FFmpegUtils.h"

#include "Vorna/Core/Log.h"

#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace Vorna::Data {

namespace {

std::filesystem::path SearchPath()
{
	const char* path = std::getenv("PATH");
	if (!path)
		return {};
	std::string_view folders(path);
	while (!folders.empty())
	{
		const size_t colon = folders.find(':');
		const std::string_view folder = folders.substr(0, colon);
		folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
		if (folder.empty())
			continue;
		const std::filesystem::path candidate = std::filesystem::path(folder) / "ffmpeg";
		std::error_code error;
		if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
			return candidate;
	}
	return {};
}

} // namespace

const std::filesystem::path& FFmpegUtils::FindExecutable()
{
	static const std::filesystem::path s_Executable = SearchPath();
	return s_Executable;
}

void FFmpegUtils::WarnIfUnavailable()
{
	if (FindExecutable().empty())
		VN_CORE_WARN_TAG("Data", "FFmpeg was not found on PATH; video recording will not work until it is installed");
}

} // namespace Vorna::Data
