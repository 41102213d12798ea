#include "Vorna/Data/FFmpegArguments.h"

#include <fmt/format.h>

namespace Vorna::Data::FFmpegArguments {

namespace {

std::vector<std::string> RawInput(const char* pixelFormat, uint32_t width, uint32_t height, double framesPerSecond)
{
	return { "-loglevel", "error", "-f", "rawvideo", "-pixel_format", pixelFormat, "-s", fmt::format("{}x{}", width, height), "-r", FrameRate(framesPerSecond), "-i", "-" };
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
	to.insert(to.end(), more.begin(), more.end());
}

} // namespace

std::vector<std::string> Encoder(VideoWriteMode mode)
{
	if (mode == VideoWriteMode::FfmpegPipeNVENC)
		return { "-c:v", "h264_nvenc", "-preset", "p1", "-rc", "constqp", "-qp", "19" };
	return { "-c:v", "libx264", "-preset", "ultrafast", "-crf", "18" };
}

std::string FrameRate(double framesPerSecond)
{
	return fmt::format("{}", framesPerSecond);
}

std::vector<std::string> EncodeToFile(const char* pixelFormat, uint32_t width, uint32_t height, double framesPerSecond,
	const std::vector<std::string>& encoder, const std::filesystem::path& output)
{
	std::vector<std::string> arguments = RawInput(pixelFormat, width, height, framesPerSecond);
	Append(arguments, encoder);
	Append(arguments, { "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-y", output.string() });
	return arguments;
}

std::vector<std::string> ProbeEncoder(uint32_t width, uint32_t height, double framesPerSecond, const std::vector<std::string>& encoder)
{
	std::vector<std::string> arguments = RawInput("rgba", width, height, framesPerSecond);
	Append(arguments, encoder);
	Append(arguments, { "-frames:v", "1", "-pix_fmt", "yuv420p", "-f", "null", "-" });
	return arguments;
}

std::string ToCommandLine(const std::vector<std::string>& arguments)
{
	std::string line = "ffmpeg";
	for (const std::string& argument : arguments)
	{
		const bool quote = argument.empty() || argument.find(' ') != std::string::npos;
		line += quote ? fmt::format(" \"{}\"", argument) : " " + argument;
	}
	return line;
}

} // namespace Vorna::Data::FFmpegArguments
