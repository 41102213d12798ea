#pragma once

#include "Vorna/Data/DataConfig.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The ffmpeg argument lists of the video and mask writers. Lists, not command lines: every value
// (a path with blanks or quotes included) stays one argument.
namespace Vorna::Data::FFmpegArguments {

// The H.264 encoder options of a write mode: NVENC for FfmpegPipeNVENC, libx264 otherwise.
std::vector<std::string> Encoder(VideoWriteMode mode);
// The frame rate as ffmpeg reads it: the shortest decimal that reads back exactly (30, 29.97).
std::string FrameRate(double framesPerSecond);
// Raw frames of `pixelFormat` ("rgba", "rgb24") on standard input, encoded to a yuv420p MP4 at
// `output`, replacing a file already there.
std::vector<std::string> EncodeToFile(const char* pixelFormat, uint32_t width, uint32_t height, double framesPerSecond,
	const std::vector<std::string>& encoder, const std::filesystem::path& output);
// One raw rgba frame on standard input encoded and thrown away: proves the encoder works at this size.
std::vector<std::string> ProbeEncoder(uint32_t width, uint32_t height, double framesPerSecond, const std::vector<std::string>& encoder);
// The arguments as one line for messages.
std::string ToCommandLine(const std::vector<std::string>& arguments);

} // namespace Vorna::Data::FFmpegArguments
