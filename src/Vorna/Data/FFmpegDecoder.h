#pragma once

#include "Vorna/Core/UUID.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna::Data {

// What ffprobe tells of a video: its size, rate and length.
struct VideoProbe
{
	int32_t Width = 0;      // pixels
	int32_t Height = 0;     // pixels
	float Fps = 30.0f;      // frames per second
	int32_t FrameCount = 0; // 0 when the probe gave none
};

// Turns a recorded video file into 8-bit RGBA frames without linking a codec: ffprobe reports the
// video's size, rate and length, and an ffmpeg child decodes it to raw frames on its standard
// output, which the decoder reads frame by frame. Seeking restarts that child at the frame's time.
// A frame is Width x Height x 4 bytes: rows top to bottom, pixels left to right, bytes R, G, B, A.
// One thread uses a decoder at a time; reads block until the child has produced the whole frame.
class FFmpegDecoder
{
public:
	FFmpegDecoder() = default;
	~FFmpegDecoder();
	FFmpegDecoder(const FFmpegDecoder&) = delete;
	FFmpegDecoder& operator=(const FFmpegDecoder&) = delete;

	// Stops any running decode, probes the file and starts decoding from its first frame. False
	// (logged, tag "Data") when ffmpeg or ffprobe is missing, the file is missing, the probe
	// fails or the decoder cannot be started; then no child runs.
	bool Open(const std::filesystem::path& path);
	// Reads the next frame into the buffer. False at the end of the video, with no decode running,
	// or when the buffer is smaller than one frame (nothing is read then).
	bool ReadFrame(uint8_t* buffer, size_t bufferSize);
	// Restarts decoding so that the next ReadFrame delivers `frame`. False, with no child running,
	// when no file is open or the decoder cannot be started.
	bool SeekToFrame(int32_t frame);
	// Reads and discards `count` frames through the buffer; false at the first failed read.
	bool SkipFrames(int32_t count, uint8_t* buffer, size_t bufferSize);
	// Stops decoding; the probed values stay.
	void Close();

	int32_t GetWidth() const { return m_Probe.Width; }
	int32_t GetHeight() const { return m_Probe.Height; }
	float GetFps() const { return m_Probe.Fps; }
	int32_t GetFrameCount() const { return m_Probe.FrameCount; }
	int32_t GetCurrentFrame() const { return m_CurrentFrame; }
	// Bytes of one RGBA frame.
	uint64_t GetFrameSize() const { return uint64_t(m_Probe.Width) * uint64_t(m_Probe.Height) * 4; }
	bool IsDecoding() const { return m_DecodeProcess != 0; }

	// Reads ffprobe's JSON text into `probe`, keeping its rate and frame count where the text gives
	// none. False when the text has no positive size or a value is not a number.
	static bool ParseProbeOutput(std::string_view text, VideoProbe& probe);
	// The ffmpeg arguments that decode `path` to raw RGBA on standard output from `startSeconds`.
	static std::vector<std::string> DecodeArguments(const std::filesystem::path& path, float startSeconds);

private:
	bool ProbeMetadata(const std::filesystem::path& path);
	bool SpawnDecoder(float startSeconds);
	void StopDecoder();

	std::filesystem::path m_FilePath;
	UUID m_DecodeProcess = 0; // the ffmpeg child; 0 when none runs
	VideoProbe m_Probe;
	int32_t m_CurrentFrame = 0; // index of the frame the next ReadFrame delivers
};

} // namespace Vorna::Data
