#pragma once

#include "Vorna/Data/DataConfig.h"
#include "Vorna/Data/DataWriter.h"
#include "Vorna/Data/RecordingSessionInfo.h"
#include "Vorna/Data/TimeSliceBuffer.h"
#include "Vorna/Data/VideoStreamInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorna {
class Scene;
struct StepContext;
}

namespace Vorna::Data {

// The base of the per-step state recorders. At every data step of an open episode it appends the
// step's rows (one per recorded entity) to a batch taken from the data writer's pool and hands the
// batch to the writer after 50 steps. When failed episodes are discarded it holds an episode's
// batches until the episode ends and hands them over only on success. Subclasses decide what a
// row holds (InitMetaData, UpdateData). A plain DataRecorder records nothing. Main thread.
class DataRecorder
{
public:
	static constexpr uint64_t StepsPerBatch = 50;

	explicit DataRecorder(Scene* scene);
	virtual ~DataRecorder();

	DataRecorder(const DataRecorder&) = delete;
	DataRecorder& operator=(const DataRecorder&) = delete;

	// Prepares the recorder for a session: copies `config`, keeps `info` (read live at every step),
	// fills the feature names, then creates and initialises the writer for the config's write mode.
	// False, with the reason logged, when the session cannot be recorded.
	virtual bool Init(RecordingSessionInfo& info, const DataConfig& config);
	// Fills the session's feature names and entity estimate. False (logged) when there is nothing
	// the session could record. The base fills nothing and accepts.
	virtual bool InitMetaData();
	// Starts the writer. False (logged) when it could not start.
	virtual bool StartSession();
	// Stops the writer (which finishes writing first) and destroys it.
	virtual void StopSession();
	// Appends one step's rows, waiting for a free batch when the writer has none.
	virtual void OnUpdate(const StepContext& ctx);
	// Appends one step's rows to the current batch; the base appends nothing.
	virtual void UpdateData(const StepContext& ctx);
	// Destroys the writer and forgets the session; batches in hand are kept.
	virtual void Reset();
	virtual void BeginEpisode(uint32_t episodeIndex);
	// Hands over the partial batch and, when episodes are held, flushes (success) or discards
	// (failure) them; then tells the writer, except for a discarded episode.
	virtual void EndEpisode(bool success, const std::vector<VideoStreamInfo>& streams);

	Scene* GetScene() const { return m_Scene; }
	DataWriter* GetWriter() const { return m_Writer.get(); }

protected:
	// The writer of the session: the one of the config's write mode. Tests substitute their own.
	virtual std::unique_ptr<DataWriter> CreateWriter();
	// The header every row of this step starts with, from the session record.
	RowHeader MakeRowHeader(uint64_t entityId) const;

	Scene* m_Scene; // not owned
	std::unique_ptr<DataWriter> m_Writer;
	RecordingSessionInfo* m_Info = nullptr; // the controller's record; null outside a session
	DataConfig m_Config;
	uint64_t m_BatchStepCount = 0;
	std::shared_ptr<TimeSliceBuffer> m_CurrentBatch;
	bool m_BufferEpisodes = false; // failed episodes are discarded: hold an episode's batches
	std::vector<std::shared_ptr<TimeSliceBuffer>> m_PendingBatches;

private:
	// Puts a full or final batch where it goes: the held list or the writer.
	void HandOver(std::shared_ptr<TimeSliceBuffer> batch);

	bool m_BacklogReported = false; // the writer's backlog was reported in this episode
};

// The recorder for a record mode: RobotRecorder, MujocoFullRecorder or DroneRecorder; null for a
// value outside the enumeration.
std::unique_ptr<DataRecorder> CreateDataRecorder(Scene* scene, DataRecordMode mode);

} // namespace Vorna::Data
