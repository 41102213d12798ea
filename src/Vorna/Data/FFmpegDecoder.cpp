#include "Vorna/Data/FFmpegDecoder.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/FFmpegUtils.h"
#include "Vorna/Platform/ProcessHelper.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <optional>

namespace Vorna::Data {

namespace {

constexpr const char* Tag = "Data";

// The text after "key": in ffprobe's output, up to the next comma, brace, quote or line end; the
// first occurrence counts. Empty when the key is absent.
std::string_view FindValue(std::string_view text, std::string_view key)
{
	const std::string quoted = fmt::format("\"{}\":", key);
	size_t at = text.find(quoted);
	if (at == std::string_view::npos)
		return {};
	at += quoted.size();
	while (at < text.size() && (text[at] == ' ' || text[at] == '"'))
		++at;
	const size_t end = text.find_first_of(",}\"\n", at);
	return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

template<typename T>
std::optional<T> ParseNumber(std::string_view text)
{
	T value{};
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (error != std::errc() || end != text.data() + text.size())
		return std::nullopt;
	return value;
}

bool Present(std::string_view value)
{
	return !value.empty() && value != "N/A";
}

ProcessInfo ChildOf(const std::filesystem::path& program, std::vector<std::string> arguments)
{
	ProcessInfo info;
	info.FilePath = program;
	info.Arguments = std::move(arguments);
	info.RedirectOutput = true;
	return info;
}

} // namespace

FFmpegDecoder::~FFmpegDecoder()
{
	StopDecoder();
}

bool FFmpegDecoder::Open(const std::filesystem::path& path)
{
	StopDecoder();
	m_CurrentFrame = 0;
	if (!FFmpegUtils::IsFFmpegAvailable())
	{
		VN_CORE_ERROR_TAG(Tag, "FFmpegDecoder: FFmpeg is not available");
		return false;
	}
	std::error_code error;
	if (!std::filesystem::exists(path, error))
	{
		VN_CORE_ERROR_TAG(Tag, "FFmpegDecoder: Video file not found: {}", path.string());
		return false;
	}
	m_FilePath = path;
	if (!ProbeMetadata(path))
	{
		VN_CORE_ERROR_TAG(Tag, "FFmpegDecoder: Failed to probe video metadata");
		return false;
	}
	if (!SpawnDecoder(0.0f))
	{
		VN_CORE_ERROR_TAG(Tag, "FFmpegDecoder: Failed to spawn decode process");
		return false;
	}
	m_CurrentFrame = 0;
	VN_CORE_INFO_TAG(Tag, "FFmpegDecoder: Opened {}x{} @ {:.1f}fps, {} frames", m_Probe.Width, m_Probe.Height, m_Probe.Fps, m_Probe.FrameCount);
	return true;
}

bool FFmpegDecoder::ReadFrame(uint8_t* buffer, size_t bufferSize)
{
	if (m_DecodeProcess == 0)
		return false;
	const uint64_t frameSize = GetFrameSize();
	if (frameSize == 0 || bufferSize < frameSize)
		return false;
	uint64_t filled = 0;
	while (filled < frameSize)
	{
		const uint64_t read = ProcessHelper::ReadProcessOutput(m_DecodeProcess, reinterpret_cast<char*>(buffer) + filled, size_t(frameSize - filled));
		if (read == 0)
			return false;
		filled += read;
	}
	++m_CurrentFrame;
	return true;
}

bool FFmpegDecoder::SeekToFrame(int32_t frame)
{
	if (m_FilePath.empty() || m_Probe.Fps <= 0.0f)
		return false;
	StopDecoder();
	if (!SpawnDecoder(float(frame) / m_Probe.Fps))
		return false;
	m_CurrentFrame = frame;
	return true;
}

bool FFmpegDecoder::SkipFrames(int32_t count, uint8_t* buffer, size_t bufferSize)
{
	for (int32_t i = 0; i < count; ++i)
	{
		if (!ReadFrame(buffer, bufferSize))
			return false;
	}
	return true;
}

void FFmpegDecoder::Close()
{
	StopDecoder();
	m_CurrentFrame = 0;
}

bool FFmpegDecoder::ProbeMetadata(const std::filesystem::path& path)
{
	const std::filesystem::path ffprobe = FFmpegUtils::GetFFprobePath();
	if (ffprobe.empty())
	{
		VN_CORE_ERROR_TAG(Tag, "FFmpegDecoder: ffprobe is not available");
		return false;
	}
	// Only the first video stream is shown, so its values come first whatever the file's stream order.
	const UUID probe = ProcessHelper::StartProcess(ChildOf(ffprobe,
		{ "-v", "quiet", "-select_streams", "v:0", "-print_format", "json", "-show_streams", "-show_format", path.string() }));
	if (probe == 0)
		return false;
	const ProcessResult result = ProcessHelper::WaitProcess(probe);
	return result.ExitCode == 0 && ParseProbeOutput(result.Output, m_Probe);
}

bool FFmpegDecoder::SpawnDecoder(float startSeconds)
{
	const std::filesystem::path ffmpeg = FFmpegUtils::GetFFmpegPath();
	if (ffmpeg.empty())
		return false;
	m_DecodeProcess = ProcessHelper::StartProcess(ChildOf(ffmpeg, DecodeArguments(m_FilePath, startSeconds)));
	return m_DecodeProcess != 0;
}

void FFmpegDecoder::StopDecoder()
{
	if (m_DecodeProcess == 0)
		return;
	// Killed, then waited for: the child is reaped and its pipe closed before a new one starts.
	ProcessHelper::KillProcess(m_DecodeProcess);
	(void)ProcessHelper::WaitProcess(m_DecodeProcess);
	m_DecodeProcess = 0;
}

bool FFmpegDecoder::ParseProbeOutput(std::string_view text, VideoProbe& probe)
{
	const std::optional<int32_t> width = ParseNumber<int32_t>(FindValue(text, "width"));
	const std::optional<int32_t> height = ParseNumber<int32_t>(FindValue(text, "height"));
	if (!width || !height)
		return false;

	float fps = probe.Fps;
	if (const std::string_view rate = FindValue(text, "r_frame_rate"); !rate.empty())
	{
		const size_t slash = rate.find('/');
		if (slash == std::string_view::npos)
		{
			const std::optional<float> value = ParseNumber<float>(rate);
			if (!value)
				return false;
			fps = *value;
		}
		else
		{
			const std::optional<float> numerator = ParseNumber<float>(rate.substr(0, slash));
			const std::optional<float> denominator = ParseNumber<float>(rate.substr(slash + 1));
			if (!numerator || !denominator)
				return false;
			if (*denominator > 0.0f)
				fps = *numerator / *denominator;
		}
	}

	int32_t frames = probe.FrameCount;
	if (const std::string_view count = FindValue(text, "nb_frames"); Present(count))
	{
		const std::optional<int32_t> value = ParseNumber<int32_t>(count);
		if (!value)
			return false;
		frames = *value;
	}
	else if (const std::string_view duration = FindValue(text, "duration"); Present(duration))
	{
		const std::optional<double> seconds = ParseNumber<double>(duration);
		if (!seconds)
			return false;
		const double value = *seconds * double(fps);
		if (!(value >= 0.0 && value <= double(std::numeric_limits<int32_t>::max())))
			return false;
		frames = int32_t(value);
	}

	if (*width <= 0 || *height <= 0)
		return false;
	probe = { *width, *height, fps, frames };
	return true;
}

std::vector<std::string> FFmpegDecoder::DecodeArguments(const std::filesystem::path& path, float startSeconds)
{
	// Seeking before the input makes ffmpeg seek in the file rather than decode up to the time.
	// No standard input is read and only the first video stream is written.
	std::vector<std::string> arguments = { "-nostdin" };
	if (startSeconds > 0.01f)
		arguments.insert(arguments.end(), { "-ss", fmt::format("{:.3f}", startSeconds) });
	arguments.insert(arguments.end(), { "-i", path.string(), "-map", "0:v:0", "-f", "rawvideo", "-pix_fmt", "rgba", "-v", "quiet", "-" });
	return arguments;
}

} // namespace Vorna::Data
