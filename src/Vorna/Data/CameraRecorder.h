#pragma once

#include "Vorna/Core/StepContext.h"
#include "Vorna/Data/DataConfig.h"
#include "Vorna/Data/RecordingSessionInfo.h"
#include "Vorna/Data/VideoStreamInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vorna {
class Scene;
}

namespace Vorna::Data {

class VideoWriter;

// The video side of a recording session: one RGB writer per configured camera when video is
// recorded and one mask writer per camera when masks are; it forwards the session and episode life
// cycle to every writer, hands every camera step to every writer, holds the simulation back while a
// writer cannot keep up (so no frame is ever dropped for a slow encoder), and collects each
// episode's video records. Main thread.
class CameraRecorder
{
public:
	// Makes the writer of one camera for a write mode; none when the mode has no writer.
	using WriterFactory = std::function<std::unique_ptr<VideoWriter>(VideoWriteMode)>;

	explicit CameraRecorder(Scene* scene);
	// Destroys the mask writers, then the RGB writers, last first; each stops its own threads.
	~CameraRecorder();

	CameraRecorder(const CameraRecorder&) = delete;
	CameraRecorder& operator=(const CameraRecorder&) = delete;

	// Makes and initialises the writers for the configuration. False (logged, no writer kept) when
	// a camera cannot be recorded: RawRGBA (which records nothing), no picture source while video is
	// on, or a writer that cannot record its camera (odd size, no working encoder).
	bool Init(RecordingSessionInfo& info, const DataConfig& config);
	void StartSession();
	// Finishes every writer's files and destroys the writers; Init is needed to record again.
	void StopSession();
	void BeginEpisode(uint32_t episodeIndex);
	// Ends the episode on every writer; one record per RGB writer, in camera order.
	std::vector<VideoStreamInfo> EndEpisode(bool success);
	// One camera step while recording: waits while any writer is backlogged, then hands the step to
	// every writer with the session's camera frame count as the frame index.
	void OnUpdate(const StepContext& ctx);
	// Destroys the writers and forgets the configuration and the session record.
	void Reset();

	// The factories Init makes writers with; by default CreateVideoWriter and CreateMaskWriter.
	// Tools and tests substitute writers of their own (another encoder program). Kept by Reset.
	void SetWriterFactories(WriterFactory rgb, WriterFactory mask);

	size_t GetRgbWriterCount() const { return m_RgbWriters.size(); }
	size_t GetMaskWriterCount() const { return m_MaskWriters.size(); }

private:
	void DestroyWriters();
	bool AnyBacklogged() const;

	Scene* m_Scene; // not owned
	std::vector<std::unique_ptr<VideoWriter>> m_RgbWriters;
	std::vector<std::unique_ptr<VideoWriter>> m_MaskWriters;
	RecordingSessionInfo* m_Info = nullptr; // the controller's, read live; none after Reset
	DataConfig m_Config;
	WriterFactory m_CreateRgbWriter;
	WriterFactory m_CreateMaskWriter;
};

// The writer a camera gets for the write mode; none for RawRGBA or a value outside the enumeration.
std::unique_ptr<VideoWriter> CreateVideoWriter(VideoWriteMode mode);
// The mask writer of a camera, whatever the mode.
std::unique_ptr<VideoWriter> CreateMaskWriter(VideoWriteMode mode);

} // namespace Vorna::Data
