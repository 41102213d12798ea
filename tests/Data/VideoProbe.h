#pragma once

#include "Vorna/Platform/ProcessHelper.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Reading recorded videos back with Debian's ffprobe and ffmpeg, readers independent of the writers.
namespace Vorna::TestSupport {

// The first video stream's codec_name, pix_fmt, width, height, r_frame_rate and nb_frames; empty
// when ffprobe cannot read the file.
inline std::map<std::string, std::string> ProbeVideo(const std::filesystem::path& file)
{
	ProcessInfo probe;
	probe.FilePath = "ffprobe";
	probe.Arguments = { "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_frames", "-of",
		"default=noprint_wrappers=1", file.string() };
	probe.RedirectOutput = true;
	const ProcessResult result = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(probe));
	std::map<std::string, std::string> fields;
	if (result.ExitCode != 0)
		return fields;
	std::istringstream lines(result.Output);
	for (std::string line; std::getline(lines, line);)
	{
		if (const size_t equals = line.find('='); equals != std::string::npos)
			fields[line.substr(0, equals)] = line.substr(equals + 1);
	}
	return fields;
}

// Every frame of the video as raw pixels of `pixelFormat` ("rgba": 4 bytes, "rgb24": 3), in order.
inline std::vector<std::vector<uint8_t>> DecodeVideo(const std::filesystem::path& file, const char* pixelFormat, uint32_t width, uint32_t height)
{
	ProcessInfo decode;
	decode.FilePath = "ffmpeg";
	decode.Arguments = { "-v", "error", "-i", file.string(), "-f", "rawvideo", "-pix_fmt", pixelFormat, "-" };
	decode.RedirectOutput = true;
	const ProcessResult result = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(decode));
	const size_t frameSize = size_t(width) * height * (std::string(pixelFormat) == "rgba" ? 4 : 3);
	std::vector<std::vector<uint8_t>> frames;
	if (result.ExitCode != 0)
		return frames;
	for (size_t offset = 0; offset + frameSize <= result.Output.size(); offset += frameSize)
		frames.emplace_back(result.Output.begin() + std::ptrdiff_t(offset), result.Output.begin() + std::ptrdiff_t(offset + frameSize));
	return frames;
}

} // namespace Vorna::TestSupport
