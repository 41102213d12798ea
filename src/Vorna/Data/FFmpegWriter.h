#pragma once

#include "Vorna/Data/VideoWriter.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vorna::Data {

class FFmpegPipe;
class PictureSource;

// Records one configured camera as H.264 video, one MP4 file per episode, under
// "videos/observation.images.<camera>/chunk-NNN/file-NNN.mp4" of the session folder. The camera
// recorder's thread (main) draws each frame through the installed picture source into a pooled
// buffer; the writer thread feeds the frames to the episode's ffmpeg child. Main thread, except
// what runs on the writer thread.
class FFmpegWriter : public VideoWriter
{
public:
	// More frames than this waiting for the writer thread hold the simulation back.
	static constexpr size_t WriterBacklogLimit = 5;

	explicit FFmpegWriter(VideoWriteMode mode);
	// Stops a running session (finishing its file), then frees the pooled buffers.
	~FFmpegWriter() override;

	// Takes the camera, checks its size (even, non-zero) and proves the encoder once at that size:
	// NVENC that does not work falls back to libx264 with a warning. False (logged) when the camera
	// index is out of range, the size is odd, no picture source or ffmpeg is there, or no encoder works.
	bool Init(const RecordingSessionInfo& info, const DataConfig& config, uint64_t cameraIndex) override;
	// Starts the writer thread; a second call only logs.
	void StartSession() override;
	// Encodes every frame already taken, finishes the open file and ends the writer thread.
	void StopSession() override;
	// Queues the episode's file; the folder is made now.
	void BeginEpisode(uint32_t episodeIndex) override;
	// Finishes the episode's file and waits for ffmpeg to exit, so the record says how many frames
	// reached the encoder and whether it succeeded. Does not wait while the session does not run.
	void EndEpisode(bool success) override;
	// Draws the camera's frame and queues it; a frame that cannot be drawn is logged and dropped.
	void WriteFrame(StepContext ctx, uint32_t frameIndex) override;
	void WriteStats(VideoJob&) override {}
	// True while more than WriterBacklogLimit frames wait for the writer thread. Any thread.
	bool IsBacklogged() const override;
	VideoStreamInfo GetLastEpisodeInfo() const override { return m_LastEpisode; }

	// The ffmpeg program to run; empty (the default) takes the one the FFmpeg lookup finds.
	void SetProgram(std::filesystem::path program) { m_Program = std::move(program); }
	// The encoder options chosen by Init (after a fallback, libx264's).
	const std::vector<std::string>& GetEncoderArguments() const { return m_EncoderArguments; }
	// The ffmpeg arguments that encode this camera into `file`.
	std::vector<std::string> BuildArguments(const std::filesystem::path& file) const;

private:
	struct ClosedFile
	{
		uint64_t FramesEncoded = 0; // frames written whole into the encoder
		bool Succeeded = false;     // ffmpeg opened and exited with 0
	};

	const CameraConfig& Camera() const { return m_Config.Cameras[m_CameraIndex]; }
	bool ChooseEncoder();
	void WriterWorker();
	void ProcessWriterJob(VideoJob& job);
	void OpenEncoder(const std::string& path);
	ClosedFile CloseEncoder();
	Buffer AcquireHostBuffer(uint64_t size);
	void ReturnHostBuffer(Buffer buffer);

	VideoWriteMode m_Mode;
	std::vector<std::string> m_EncoderArguments;
	std::filesystem::path m_Program;
	uint64_t m_CameraIndex = 0;
	std::string m_CameraName;
	std::shared_ptr<PictureSource> m_Source;

	std::thread m_WriterThread;
	mutable std::mutex m_WriterMutex; // guards m_WriterQueue, m_ClosesDone and m_LastClosed
	std::condition_variable m_WriterWake;  // a job was queued
	std::condition_variable m_FileClosed;  // the writer thread finished a file
	std::deque<VideoJob> m_WriterQueue;
	uint64_t m_ClosesQueued = 0; // main thread
	uint64_t m_ClosesDone = 0;
	ClosedFile m_LastClosed;
	bool m_Running = false; // main thread

	std::mutex m_PoolMutex; // guards m_Pool and m_BuffersOut
	std::deque<Buffer> m_Pool;
	uint64_t m_BuffersOut = 0;

	// Writer thread only while it runs.
	std::unique_ptr<FFmpegPipe> m_Encoder;
	uint64_t m_FileFrames = 0;

	uint32_t m_ChunkIndex = UINT32_MAX;
	uint32_t m_FileIndex = UINT32_MAX;
	uint64_t m_EpisodeFrames = 0; // WriteFrame calls since BeginEpisode
	VideoStreamInfo m_LastEpisode;
};

} // namespace Vorna::Data
