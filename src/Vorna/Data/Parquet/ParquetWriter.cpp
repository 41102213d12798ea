#include "Vorna/Data/Parquet/ParquetWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/TimeSliceBuffer.h"
#include "Vorna/Editor/EditorAppLog.h"

#include <parquet/arrow/writer.h>

#include <algorithm>
#include <system_error>

namespace Vorna::Data {

namespace {

constexpr const char* Tag = "ParquetWriter";

uint64_t RowsOf(const TimeSliceBuffer& batch)
{
	return batch.EntityIds.size();
}

} // namespace

ParquetWriter::ParquetWriter() = default;

ParquetWriter::~ParquetWriter()
{
	VN_CORE_INFO_TAG(Tag, "Stopping Recording Session.");
	if (m_WriterThread.joinable())
	{
		m_WriterThread.request_stop();
		m_WriterThread.join();
	}
}

bool ParquetWriter::Init(const RecordingSessionInfo& info, const DataConfig& config)
{
	EditorAppLog::Info("Initializing Parquet Data Writer at path: {0}", info.Meta.SessionPath.string());
	m_Info = info;
	m_Config = config;

	m_Columns = ColumnNames();
	switch (config.DataRecordMode)
	{
		case DataRecordMode::RobotArm: m_Columns.IdColumn = "robot_id", m_Columns.TypeColumn = "robot_type"; break;
		case DataRecordMode::MujocoFull: m_Columns.IdColumn = "sim_id", m_Columns.TypeColumn = "sim_type"; break;
		case DataRecordMode::Drone: m_Columns.IdColumn = "drone_id", m_Columns.TypeColumn = "drone_type"; break;
		default: m_Columns.IdColumn = "entity_id", m_Columns.TypeColumn = "entity_type"; break;
	}

	{
		std::scoped_lock lock(m_MetaMutex);
		m_ActionStats = ColumnStats();
		m_StateStats = ColumnStats();
		m_Episodes.clear();
	}
	m_CurrentChunk = -1;
	if (m_IndexScratch.capacity() < 256)
		m_IndexScratch.reserve(256);
	m_FileCounter = 0;
	m_EpisodesInFile = 0;
	m_NextRowIndex = 0;
	m_EpisodesInMetadata = 0;
	// The recorder's names describe one row, so they fix the widths; without names the first
	// batch with rows does.
	const bool named = !info.Meta.ActionNames.empty() || !info.Meta.ObservationNames.empty();
	m_ActionDim = named ? int32_t(info.Meta.ActionNames.size()) : -1;
	m_StateDim = named ? int32_t(info.Meta.ObservationNames.size()) : -1;
	m_EpisodeRowCount = 0;
	PreallocatePool();
	return true;
}

std::shared_ptr<TimeSliceBuffer> ParquetWriter::MakeBatch() const
{
	const uint64_t entities = std::max<uint64_t>(m_Info.EstimatedEntityCount, 1);
	const uint64_t stateWidth = std::max<size_t>(m_Info.Meta.ObservationNames.size(), 1);
	const uint64_t actionWidth = std::max<size_t>(m_Info.Meta.ActionNames.size(), 1);
	auto batch = std::make_shared<TimeSliceBuffer>();
	batch->Reserve(entities * 50, actionWidth, stateWidth);
	batch->Init();
	return batch;
}

void ParquetWriter::PreallocatePool()
{
	std::scoped_lock lock(m_PoolMutex);
	const uint64_t entities = std::max<uint64_t>(m_Info.EstimatedEntityCount, 1);
	const uint64_t stateWidth = std::max<size_t>(m_Info.Meta.ObservationNames.size(), 1);
	const uint64_t actionWidth = std::max<size_t>(m_Info.Meta.ActionNames.size(), 1);
	const uint64_t rowsPerBatch = entities * 50;

	// Holding failed episodes back means a whole episode's batches stay with the recorder until the
	// episode ends, so the pool is sized for the longest episode plus 10 %. Without a length limit
	// no size suffices up front; the pool then grows when the recorder holds every batch.
	uint64_t count = m_DefaultPoolSize;
	if (m_Config.EnableDiscardFailedEpisodes)
	{
		const uint64_t steps = uint64_t(m_Config.DataHz * double(m_Config.MaxEpisodeDurationSeconds) * double(1.1f));
		count = std::max((steps + 49) / 50, m_DefaultPoolSize);
	}

	EditorAppLog::Info("ParquetWriter: Pre-allocating {} buffers.", count);
	EditorAppLog::Info(" -> Est. Entities: {}, ObsDim: {}, ActDim: {}", entities, stateWidth, actionWidth);
	EditorAppLog::Info(" -> Rows Per Batch: {} (approx {:.2f} MB/buffer)", rowsPerBatch, double(rowsPerBatch * (stateWidth + actionWidth) * 8) / 1048576.0);
	for (uint64_t i = 0; i < count; ++i)
		m_FreeBuffers.push_back(MakeBatch());
	m_PoolSize += count;
}

bool ParquetWriter::StartSession()
{
	VN_CORE_INFO_TAG(Tag, "Starting Recording Session.");
	std::error_code error;
	const std::filesystem::path& session = m_Info.Meta.SessionPath;
	std::filesystem::create_directories(session / "data", error);
	if (!error)
		std::filesystem::create_directories(session / "meta", error);
	if (error)
	{
		VN_CORE_ERROR("Failed to create data directories! Error: {0}", error.message());
		return false;
	}

	if (m_WriterThread.joinable())
	{
		m_WriterThread.request_stop();
		m_WriterThread.join();
	}
	try
	{
		m_WriterThread = std::jthread([this](std::stop_token stopToken) { WriterWorker(stopToken); });
	}
	catch (const std::system_error& failure)
	{
		VN_CORE_ERROR("ParquetWriter: Failed to start the writer thread: {0}", failure.what());
		return false;
	}
	return true;
}

void ParquetWriter::StopSession()
{
	VN_CORE_INFO_TAG(Tag, "Stopping Recording Session.");
	if (m_WriterThread.joinable())
	{
		m_WriterThread.request_stop();
		m_WriterThread.join();
	}
}

void ParquetWriter::BeginEpisode(uint32_t episodeIndex)
{
	VN_CORE_INFO_TAG(Tag, "Beginning Parquet Episode {0}", episodeIndex);
	m_CurrentEpisode = episodeIndex;
	std::scoped_lock lock(m_PoolMutex);
	m_PoolDryReported = false;
}

void ParquetWriter::EndEpisode(bool success, const std::vector<VideoStreamInfo>& streams)
{
	VN_CORE_INFO_TAG(Tag, "Ending Parquet Episode {0}, Success: {1}", m_CurrentEpisode, success ? "True" : "False");
	std::scoped_lock lock(m_QueueMutex);
	m_Jobs.push_back({ WriterJobKind::EpisodeEnd, EpEndData{ success, m_CurrentEpisode, streams } });
	m_QueueCondition.notify_one();
}

std::shared_ptr<TimeSliceBuffer> ParquetWriter::GetFreeBuffer()
{
	std::scoped_lock lock(m_PoolMutex);
	if (!m_FreeBuffers.empty())
	{
		std::shared_ptr<TimeSliceBuffer> batch = std::move(m_FreeBuffers.front());
		m_FreeBuffers.pop_front();
		return batch;
	}
	// Nothing queued means nothing will come back: the recorder holds every batch (an episode held
	// until its outcome is known outgrew the pool). Waiting would never end, so the pool grows.
	if (m_BatchesQueued == 0)
	{
		++m_PoolSize;
		EditorAppLog::Warn("ParquetWriter: Every buffer is held for the open episode; growing the pool to {} buffers.", m_PoolSize);
		return MakeBatch();
	}
	if (!m_PoolDryReported)
	{
		EditorAppLog::Warn("Failed to get free TimeSliceBuffer from pool! Check Disk Write Speed!");
		m_PoolDryReported = true;
	}
	return nullptr;
}

void ParquetWriter::SubmitBatch(std::shared_ptr<TimeSliceBuffer> batch)
{
	VN_CORE_INFO_TAG(Tag, "Submitting Batch with {0} rows", RowsOf(*batch));
	{
		std::scoped_lock lock(m_PoolMutex);
		++m_BatchesQueued;
	}
	std::scoped_lock lock(m_QueueMutex);
	m_Jobs.push_back({ WriterJobKind::Batch, std::move(batch) });
	m_QueueCondition.notify_one();
}

void ParquetWriter::ReturnToPool(std::shared_ptr<TimeSliceBuffer> batch)
{
	std::scoped_lock lock(m_PoolMutex);
	--m_BatchesQueued;
	if (batch)
		m_FreeBuffers.push_back(std::move(batch));
}

void ParquetWriter::WriterWorker(std::stop_token stopToken)
{
	VN_CORE_INFO_TAG(Tag, "Worker Spun Up!");
	while (!stopToken.stop_requested())
	{
		WriterJob job;
		{
			std::unique_lock lock(m_QueueMutex);
			m_QueueCondition.wait(lock, stopToken, [this] { return !m_Jobs.empty(); });
			if (m_Jobs.empty())
				break;
			job = std::move(m_Jobs.front());
			m_Jobs.pop_front();
		}
		if (job.Kind == WriterJobKind::Batch)
		{
			VN_CORE_INFO_TAG(Tag, "Batch Job");
			HandleBatch(std::move(std::get<std::shared_ptr<TimeSliceBuffer>>(job.Payload)), false);
		}
		else
		{
			VN_CORE_INFO_TAG(Tag, "Episode End");
			HandleEpisodeEnd(std::get<EpEndData>(job.Payload));
		}
	}

	// Every producer runs on the thread now blocked in StopSession or the destructor, so the queue
	// no longer changes.
	VN_CORE_INFO_TAG(Tag, "Worker Thread Stop Fallthrough.");
	for (WriterJob& job : m_Jobs)
	{
		if (job.Kind == WriterJobKind::Batch)
		{
			VN_CORE_INFO_TAG(Tag, "Batch Job (Stop Fallthrough)");
			HandleBatch(std::move(std::get<std::shared_ptr<TimeSliceBuffer>>(job.Payload)), true);
		}
		else
		{
			VN_CORE_INFO_TAG(Tag, "Episode End (Stop Fallthrough)");
			HandleEpisodeEnd(std::get<EpEndData>(job.Payload));
		}
	}
	m_Jobs.clear();

	CloseCurrentFile();
	WriteMetadataFiles(true);
}

void ParquetWriter::HandleBatch(std::shared_ptr<TimeSliceBuffer> batch, bool draining)
{
	const uint64_t written = WriteBatchToDisk(*batch);
	m_EpisodeRowCount += int32_t(written);
	if (written != 0)
		UpdateStatistics(*batch);

	batch->Clear();
	ReturnToPool(draining ? nullptr : std::move(batch));
}

void ParquetWriter::HandleEpisodeEnd(const EpEndData& end)
{
	EpisodeRecord record;
	record.EpisodeIndex = end.EpisodeIndex;
	record.Length = m_EpisodeRowCount;
	record.Success = end.Success;
	record.VideoStreams = end.VideoStreams;
	m_EpisodeRowCount = 0;
	// The file that holds the episode's rows, or would hold them: an episode that ended before any
	// row reached a file is filed under the file the counter points at, never under no chunk.
	const uint32_t perChunk = m_Config.FilesPerChunk;
	record.ChunkIndex = perChunk == 0 ? 0 : int32_t(uint32_t(m_FileCounter) / perChunk);
	record.FileIndex = perChunk == 0 ? m_FileCounter : int32_t(uint32_t(m_FileCounter) % perChunk);
	{
		std::scoped_lock lock(m_MetaMutex);
		m_Episodes.push_back(std::move(record));
	}

	// Episodes ended before a stop rotate as they would have without it, so where an episode's
	// rows land never depends on how soon the session was stopped.
	++m_EpisodesInFile;
	if (m_EpisodesInFile < m_Config.EpisodesPerFile)
		return;
	EditorAppLog::Info("ParquetWriter: Rotating file after {0} episodes.", m_EpisodesInFile);
	if (m_FileWriter)
		CloseCurrentFile();
	else
		VN_CORE_ERROR_TAG(Tag, "Episode End Missing File Writer Reference");
	++m_FileCounter;
	m_EpisodesInFile = 0;
	// Every ended episode now lies in a closed file: the metadata can describe them all.
	WriteMetadataFiles();
}

std::vector<ParquetWriter::EpisodeRecord> ParquetWriter::GetEpisodeRecords() const
{
	std::scoped_lock lock(m_MetaMutex);
	return m_Episodes;
}

ColumnStats ParquetWriter::GetActionStats() const
{
	std::scoped_lock lock(m_MetaMutex);
	return m_ActionStats;
}

ColumnStats ParquetWriter::GetStateStats() const
{
	std::scoped_lock lock(m_MetaMutex);
	return m_StateStats;
}

uint64_t ParquetWriter::GetPoolSize() const
{
	std::scoped_lock lock(m_PoolMutex);
	return m_PoolSize;
}

} // namespace Vorna::Data
