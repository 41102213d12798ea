#pragma once

#include "Vorna/Data/ColumnStats.h"
#include "Vorna/Data/DataWriter.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace parquet::arrow {
class FileWriter;
}

namespace Vorna::Data {

// The dataset writer of a Parquet recording session. The simulation fills batches from a
// preallocated pool and submits them; one writer thread appends each batch to the current data
// table file ("data/chunk-NNN/file-NNN.parquet" in the session folder), keeps the feature
// statistics and one record per ended episode, starts a new file after every EpisodesPerFile
// episodes, and at the end of the session drains its queue, closes the last file and writes the
// session's metadata files before StopSession returns.
//
// The dataset survives a killed recording: a data file is written under a hidden temporary name
// and renamed into place once its footer is written, and after every closed data file the
// metadata of what is closed (episode table of the chunk, meta/stats.json, meta/tasks.parquet,
// then meta/info.json) is rewritten, each through a temporary sibling renamed over the file. A
// kill loses at most the episodes of the open data file.
//
// Public calls come from the main thread; the pool, queue and records are guarded for the writer
// thread.
class ParquetWriter final : public DataWriter
{
public:
	// Column names of the data tables. IdColumn and TypeColumn follow the record mode.
	struct ColumnNames
	{
		std::string IndexColumn = "index";
		std::string IdColumn = "robot_id";
		std::string TypeColumn = "robot_type"; // named in the dataset description; not a table column
		std::string TimestampColumn = "timestamp";
		std::string EpisodeIndexColumn = "episode_index";
		std::string FrameIndexColumn = "frame_index";
		std::string TaskIndexColumn = "task_index";
		std::string FrameFlagsColumn = "frame_flags";
		std::string ActionColumn = "action";
		std::string StateColumn = "observation.state";
	};

	// One ended episode as the metadata files describe it.
	struct EpisodeRecord
	{
		uint32_t EpisodeIndex = 0;
		int32_t Length = 0;      // rows written for the episode
		bool Success = false;
		int32_t ChunkIndex = 0; // chunk of the data file that holds (or would hold) the episode's rows
		int32_t FileIndex = 0;  // file number of that data file within its chunk
		std::vector<VideoStreamInfo> VideoStreams;
	};

	ParquetWriter();
	~ParquetWriter() override;

	// Configures the session (names by record mode, counters, statistics) and fills the pool.
	bool Init(const RecordingSessionInfo& info, const DataConfig& config) override;
	// Makes the "data" and "meta" folders and starts the writer thread; false (logged) when either fails.
	bool StartSession() override;
	// Stops and joins the writer thread, which drains the queue, closes the file and writes the
	// metadata files first. A second call only logs.
	void StopSession() override;
	void BeginEpisode(uint32_t episodeIndex) override;
	// Queues the episode's end behind its batches.
	void EndEpisode(bool success, const std::vector<VideoStreamInfo>& streams) override;
	// The oldest free batch, or null while every batch is filled or queued. When no batch can come
	// back (none is queued or being written: a recorder holds them all), the pool grows by one.
	std::shared_ptr<TimeSliceBuffer> GetFreeBuffer() override;
	void SubmitBatch(std::shared_ptr<TimeSliceBuffer> batch) override;

	// The records of the episodes ended so far, in order. Any thread.
	std::vector<EpisodeRecord> GetEpisodeRecords() const;
	// Copies of the statistics of "action" and "observation.state". Any thread.
	ColumnStats GetActionStats() const;
	ColumnStats GetStateStats() const;
	// Batches the writer made, free or not. Any thread.
	uint64_t GetPoolSize() const;
	const ColumnNames& GetColumnNames() const { return m_Columns; }

private:
	enum class WriterJobKind : uint32_t
	{
		Batch = 0,
		EpisodeEnd = 1
	};

	struct EpEndData
	{
		bool Success = false;
		uint32_t EpisodeIndex = 0;
		std::vector<VideoStreamInfo> VideoStreams;
	};

	struct WriterJob
	{
		WriterJobKind Kind = WriterJobKind::Batch;
		std::variant<std::monostate, std::shared_ptr<TimeSliceBuffer>, EpEndData> Payload;
	};

	void PreallocatePool();
	std::shared_ptr<TimeSliceBuffer> MakeBatch() const;
	void WriterWorker(std::stop_token stopToken);
	// Writes the batch and counts its rows; returns it to the pool unless the queue is being drained.
	void HandleBatch(std::shared_ptr<TimeSliceBuffer> batch, bool draining);
	// Records the episode and rotates the data file after EpisodesPerFile episodes.
	void HandleEpisodeEnd(const EpEndData& end);
	void ReturnToPool(std::shared_ptr<TimeSliceBuffer> batch);

	// Data tables (ParquetDataFile.cpp). Appends the batch to the current file, opening it first
	// when none is open; returns the rows written (0 when refused or failed, logged with the episode).
	uint64_t WriteBatchToDisk(const TimeSliceBuffer& batch);
	bool OpenCurrentFile();
	void CloseCurrentFile();
	// Folds a written batch into the feature statistics.
	void UpdateStatistics(const TimeSliceBuffer& batch);

	// Metadata files of the session (ParquetMetadata.cpp), rewritten after every closed data file
	// and at the end of the session from what is closed then. Writer thread.
	// `final`: the end of the session, which the editor's console reports.
	void WriteMetadataFiles(bool final = false);
	// The episode tables of the chunks that gained episodes since the last call.
	void WriteEpisodesMetadata();
	void WriteInfoJson();
	void WriteStatsJson();
	void WriteTasksMetadata(bool final);

private:
	std::jthread m_WriterThread;
	std::mutex m_QueueMutex; // guards m_Jobs
	std::condition_variable_any m_QueueCondition;
	std::vector<int64_t> m_IndexScratch; // "index" values of one batch
	std::vector<uint8_t> m_FlagScratch;  // zero "frame_flags" for batches that carry none

	mutable std::mutex m_PoolMutex; // guards m_FreeBuffers, m_PoolSize, m_BatchesQueued, m_PoolDryReported
	std::deque<std::shared_ptr<TimeSliceBuffer>> m_FreeBuffers;
	uint64_t m_PoolSize = 0;       // batches made
	uint64_t m_BatchesQueued = 0;  // submitted and not yet back in the pool
	bool m_PoolDryReported = false; // the empty pool was reported in this episode
	uint64_t m_DefaultPoolSize = 3;

	int32_t m_EpisodeRowCount = 0; // rows written since the last episode end
	std::deque<WriterJob> m_Jobs;

	mutable std::mutex m_MetaMutex; // guards m_Episodes, m_ActionStats, m_StateStats
	uint32_t m_CurrentEpisode = 0xFFFFFFFF;
	std::vector<EpisodeRecord> m_Episodes;
	ColumnStats m_ActionStats;
	ColumnStats m_StateStats;

	// Writer thread only, once it runs.
	std::unique_ptr<parquet::arrow::FileWriter> m_FileWriter;
	int32_t m_CurrentChunk = -1;
	int32_t m_FileCounter = 0;
	uint64_t m_EpisodesInFile = 0;
	int64_t m_NextRowIndex = 0;
	int32_t m_ActionDim = -1;
	int32_t m_StateDim = -1;
	std::filesystem::path m_OpenFilePath;      // the open data file's name in the dataset
	std::filesystem::path m_OpenTemporaryPath; // where it is written until it is closed
	size_t m_EpisodesInMetadata = 0;           // records whose chunk's episode table is written

	ColumnNames m_Columns;
};

} // namespace Vorna::Data
