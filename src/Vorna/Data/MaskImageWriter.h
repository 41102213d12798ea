#pragma once

#include "Vorna/Data/VideoWriter.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace Vorna::Data {

class FFmpegPipe;

// Records, for one configured camera, one mask video per episode under
// "videos/observation.masks.<camera>/chunk-NNN/file-NNN.mp4": black frames in which the screen
// rectangles of the scene's target objects ("Red Block", "Dropbox") are white. WriteFrame reads the
// scene (world transforms) and queues a small description; the worker thread rasterises it on the
// CPU and feeds rgb24 frames to the episode's ffmpeg child. Episode starts travel in the same
// bounded queue as the frames, so every frame lands in its own episode's file. Main thread, except
// what runs on the worker.
class MaskImageWriter : public VideoWriter
{
public:
	// A rectangle in pixels: minimum inclusive, maximum exclusive.
	struct IntRect
	{
		int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
		bool IsValid() const { return MinX < MaxX && MinY < MaxY; }
		bool operator==(const IntRect&) const = default;
	};

	// A box to mark, in world space (scene units).
	struct TargetObject
	{
		glm::vec3 Centre{ 0.0f };
		glm::vec3 HalfExtents{ 0.0f };
	};

	// Queued jobs at most; more hold the simulation back (IsBacklogged) and a WriteFrame beyond the
	// bound waits for the worker.
	static constexpr size_t QueueLimit = 10;

	MaskImageWriter();
	~MaskImageWriter() override;

	// Caches the scene's targets. False (logged) for a camera index out of range or an odd size.
	bool Init(const RecordingSessionInfo& info, const DataConfig& config, uint64_t cameraIndex) override;
	void StartSession() override;
	// Encodes every job already queued, finishes the open file and ends the worker.
	void StopSession() override;
	void BeginEpisode(uint32_t episodeIndex) override;
	// Queues the end of the episode's file.
	void EndEpisode(bool success) override;
	void WriteFrame(StepContext ctx, uint32_t frameIndex) override;
	void WriteStats(VideoJob&) override {}
	// True while more than half of QueueLimit jobs wait. Any thread.
	bool IsBacklogged() const override;
	// Mask videos are not listed with the episode's streams: an empty record.
	VideoStreamInfo GetLastEpisodeInfo() const override { return {}; }

	// The ffmpeg program to run; empty (the default) takes the one the FFmpeg lookup finds.
	void SetProgram(std::filesystem::path program) { m_Program = std::move(program); }

	// The screen rectangle of the box's corners in front of the camera, its size scaled about its
	// middle by `scale` and clamped to the picture; invalid when no corner is in front.
	// `viewProjection` maps world space to clip space (OpenGL depth).
	static IntRect ProjectBoxToRect(const glm::mat4& viewProjection, const glm::vec3& centre, const glm::vec3& halfExtents, uint32_t width, uint32_t height,
		float scale = 1.0f);
	// World space to clip space for the camera entity seen at `width` x `height`: its camera's
	// projection at that size after the inverse of its world transform. Main thread.
	static glm::mat4 CameraViewProjection(Scene& scene, Entity camera, uint32_t width, uint32_t height);
	// Whites the rectangle in an rgb24 picture `width` pixels wide.
	static void RasterizeRect(std::span<uint8_t> rgb, uint32_t width, const IntRect& rect);
	// The mask picture (rgb24, top row first) of the targets seen through `viewProjection`.
	static void DrawMask(std::span<uint8_t> rgb, uint32_t width, uint32_t height, const glm::mat4& viewProjection, std::span<const TargetObject> targets,
		bool jitter);

private:
	struct CachedTarget
	{
		Entity TargetEntity;
		glm::vec3 HalfExtents{ 0.0f };
	};

	struct MaskJob
	{
		enum class Kind { Start, Frame, Close } Type = Kind::Frame;
		uint32_t Episode = 0;        // the episode the job belongs to
		std::string Path;            // Start: the episode's file
		glm::mat4 ViewProjection{ 1.0f };
		std::vector<TargetObject> Targets;
	};

	const CameraConfig& Camera() const { return m_Config.Cameras[m_CameraIndex]; }
	void Queue(MaskJob job);
	void WorkerThread();
	void RunJob(MaskJob& job, std::vector<uint8_t>& image);

	std::vector<CachedTarget> m_Targets;
	uint64_t m_CameraIndex = 0;
	std::string m_CameraName;
	std::filesystem::path m_Program;
	uint32_t m_Episode = 0; // main thread: the episode frames are tagged with

	mutable std::mutex m_QueueMutex;    // guards m_Queue and m_Running
	std::condition_variable m_JobQueued;
	std::condition_variable m_JobTaken;
	std::deque<MaskJob> m_Queue;
	bool m_Running = false;
	std::thread m_Worker;

	// Worker thread only while it runs.
	std::unique_ptr<FFmpegPipe> m_Pipe;
	uint32_t m_OpenEpisode = UINT32_MAX;
};

} // namespace Vorna::Data
