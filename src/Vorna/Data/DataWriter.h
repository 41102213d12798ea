#pragma once

#include "Vorna/Data/DataConfig.h"
#include "Vorna/Data/RecordingSessionInfo.h"
#include "Vorna/Data/VideoStreamInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorna::Data {

struct TimeSliceBuffer;

// Takes a data recorder's batches of step rows and turns them into the dataset's tables. Every
// call comes from the main thread; an implementation that writes on a thread of its own guards its
// pool and queue itself.
class DataWriter
{
public:
	virtual ~DataWriter() = default;

	// Once per session, after the recorder has filled the feature names and the entity estimate;
	// copies both records. False when the writer cannot serve the session (logged).
	virtual bool Init(const RecordingSessionInfo& info, const DataConfig& config) = 0;
	// Prepares the output and starts writing. False, logged, when it cannot: nothing will be written.
	virtual bool StartSession() = 0;
	// Finishes everything the session wrote before it returns.
	virtual void StopSession() = 0;
	// May come before StartSession: the controller opens episode 0 first.
	virtual void BeginEpisode(uint32_t episodeIndex) = 0;
	// Closes the episode; `streams` are its camera videos, empty without video.
	virtual void EndEpisode(bool success, const std::vector<VideoStreamInfo>& streams) = 0;
	// An empty batch (one 0 in each offset list), or null when none is free right now. Never blocks.
	virtual std::shared_ptr<TimeSliceBuffer> GetFreeBuffer() = 0;
	// Takes the batch over (not null); a batch without rows only goes back to the pool.
	virtual void SubmitBatch(std::shared_ptr<TimeSliceBuffer> batch) = 0;

protected:
	RecordingSessionInfo m_Info; // copied by Init
	DataConfig m_Config;         // copied by Init
};

// The data writer for a write mode: Parquet for Parquet, the placeholder CSV writer for CSV, null
// for a value outside the enumeration.
std::unique_ptr<DataWriter> CreateDataWriter(DataWriteMode mode);

} // namespace Vorna::Data
