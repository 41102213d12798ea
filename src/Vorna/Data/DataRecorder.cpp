#include "Vorna/Data/DataRecorder.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Data/Recorders/DroneRecorder.h"
#include "Vorna/Data/Recorders/MujocoFullRecorder.h"
#include "Vorna/Data/Recorders/RobotRecorder.h"
#include "Vorna/Data/TimeSliceBuffer.h"
#include "Vorna/Editor/EditorAppLog.h"

#include <chrono>
#include <thread>

namespace Vorna::Data {

DataRecorder::DataRecorder(Scene* scene) : m_Scene(scene)
{
}

DataRecorder::~DataRecorder() = default;

bool DataRecorder::Init(RecordingSessionInfo& info, const DataConfig& config)
{
	VN_CORE_INFO_TAG("Data", "[DataRecorder] Initializing Data Recorder");
	m_Config = config;
	m_Info = &info;
	m_BufferEpisodes = config.EnableDiscardFailedEpisodes;
	if (!InitMetaData())
		return false;

	m_Writer = CreateWriter();
	if (!m_Writer)
	{
		VN_CORE_ERROR_TAG("Data", "[DataRecorder] No data writer for write mode {}", uint32_t(config.DataWriteMode));
		return false;
	}
	return m_Writer->Init(info, config);
}

bool DataRecorder::InitMetaData()
{
	return true;
}

std::unique_ptr<DataWriter> DataRecorder::CreateWriter()
{
	return CreateDataWriter(m_Config.DataWriteMode);
}

bool DataRecorder::StartSession()
{
	VN_CORE_INFO_TAG("Data", "[DataRecorder] Starting Recording Session.");
	if (!m_Config.EnableRecordData || !m_Writer)
		return true;
	return m_Writer->StartSession();
}

void DataRecorder::StopSession()
{
	VN_CORE_INFO_TAG("Data", "[DataRecorder] Stopping Recording Session.");
	if (m_Config.EnableRecordData && m_Writer)
	{
		m_Writer->StopSession();
		m_Writer.reset();
	}
}

void DataRecorder::BeginEpisode(uint32_t episodeIndex)
{
	VN_CORE_INFO_TAG("Data", "[DataRecorder] Begin Episode.");
	m_BacklogReported = false;
	if (m_Config.EnableRecordData && m_Writer)
		m_Writer->BeginEpisode(episodeIndex);
}

void DataRecorder::OnUpdate(const StepContext& ctx)
{
	if (!m_Writer)
		return;

	// A step is never dropped: while the writer's pool is dry the simulation waits for the writer
	// thread to hand a batch back, as the camera step waits for a backlogged video writer.
	while (!m_CurrentBatch)
	{
		m_CurrentBatch = m_Writer->GetFreeBuffer();
		if (m_CurrentBatch)
			break;
		if (!m_BacklogReported)
		{
			VN_CORE_WARN_TAG("Data", "[DataRecorder] Writer backlog high, stalling physics until a batch is free (episode {}).", m_Info ? m_Info->EpisodeIndex : 0);
			m_BacklogReported = true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}

	UpdateData(ctx);
	if (++m_BatchStepCount < StepsPerBatch)
		return;
	HandOver(std::move(m_CurrentBatch));
	m_CurrentBatch = nullptr;
	m_BatchStepCount = 0;
}

void DataRecorder::UpdateData(const StepContext&)
{
}

void DataRecorder::HandOver(std::shared_ptr<TimeSliceBuffer> batch)
{
	if (m_BufferEpisodes)
		m_PendingBatches.push_back(std::move(batch));
	else if (m_Writer)
		m_Writer->SubmitBatch(std::move(batch));
}

void DataRecorder::EndEpisode(bool success, const std::vector<VideoStreamInfo>& streams)
{
	VN_CORE_INFO_TAG("Data", "[DataRecorder] End Episode. Success: {}", success);
	if (m_CurrentBatch && m_BatchStepCount != 0)
	{
		HandOver(std::move(m_CurrentBatch));
		m_CurrentBatch = nullptr;
		m_BatchStepCount = 0;
	}

	if (m_BufferEpisodes)
	{
		const size_t held = m_PendingBatches.size();
		if (success)
		{
			VN_CORE_INFO_TAG("Data", "[DataRecorder] Flushing {} buffered batches to disk.", held);
			for (std::shared_ptr<TimeSliceBuffer>& batch : m_PendingBatches)
			{
				if (m_Writer)
					m_Writer->SubmitBatch(std::move(batch));
			}
		}
		else
		{
			// Emptied batches go back through the writer, which returns them to its pool unwritten.
			for (std::shared_ptr<TimeSliceBuffer>& batch : m_PendingBatches)
			{
				batch->Clear();
				if (m_Writer)
					m_Writer->SubmitBatch(std::move(batch));
			}
			VN_CORE_WARN_TAG("Data", "[DataRecorder] Episode failed. Discarding {} buffered batches.", held);
		}
		m_PendingBatches.clear();
		if (!success)
			return;
	}

	if (m_Config.EnableRecordData && m_Writer)
		m_Writer->EndEpisode(success, streams);
}

void DataRecorder::Reset()
{
	m_Writer.reset();
	m_Config = DataConfig();
	m_Info = nullptr;
}

RowHeader DataRecorder::MakeRowHeader(uint64_t entityId) const
{
	RowHeader header;
	header.EntityId = entityId;
	header.EpisodeIndex = int64_t(m_Info->EpisodeIndex);
	header.FrameIndex = int64_t(m_Info->FrameCount);
	header.Timestamp = double(m_Info->DataElapsedNs) / 1e9;
	header.TaskIndex = m_Info->TaskIndex;
	return header;
}

std::unique_ptr<DataRecorder> CreateDataRecorder(Scene* scene, DataRecordMode mode)
{
	EditorAppLog::Info("Create Data Recorder Called with mode {0}", uint32_t(mode));
	switch (mode)
	{
		case DataRecordMode::RobotArm: return std::make_unique<RobotRecorder>(scene);
		case DataRecordMode::MujocoFull: return std::make_unique<MujocoFullRecorder>(scene);
		case DataRecordMode::Drone: return std::make_unique<DroneRecorder>(scene);
	}
	return nullptr;
}

} // namespace Vorna::Data
