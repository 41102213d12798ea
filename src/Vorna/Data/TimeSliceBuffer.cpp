#include "Vorna/Data/TimeSliceBuffer.h"

namespace Vorna::Data {

void TimeSliceBuffer::Init()
{
	ActionOffsets.clear();
	ObservationOffsets.clear();
	ActionOffsets.push_back(0);
	ObservationOffsets.push_back(0);
}

void TimeSliceBuffer::Clear()
{
	EntityIds.clear();
	EpisodeIndices.clear();
	FrameIndices.clear();
	Timestamps.clear();
	TaskIndices.clear();
	FrameFlags.clear();
	Actions.clear();
	Observations.clear();
	Init();
}

void TimeSliceBuffer::Reserve(size_t rows, size_t actionWidth, size_t observationWidth)
{
	EntityIds.reserve(rows);
	EpisodeIndices.reserve(rows);
	FrameIndices.reserve(rows);
	Timestamps.reserve(rows);
	TaskIndices.reserve(rows);
	FrameFlags.reserve(rows);
	Actions.reserve(rows * actionWidth);
	Observations.reserve(rows * observationWidth);
	ActionOffsets.reserve(rows + 1);
	ObservationOffsets.reserve(rows + 1);
}

void TimeSliceBuffer::BeginRow(const RowHeader& header)
{
	EntityIds.push_back(header.EntityId);
	EpisodeIndices.push_back(header.EpisodeIndex);
	FrameIndices.push_back(header.FrameIndex);
	Timestamps.push_back(header.Timestamp);
	TaskIndices.push_back(header.TaskIndex);
}

void TimeSliceBuffer::FinishRow()
{
	ActionOffsets.push_back(static_cast<int32_t>(Actions.size()));
	ObservationOffsets.push_back(static_cast<int32_t>(Observations.size()));
}

void TimeSliceBuffer::DiscardRow(size_t actionsBefore, size_t observationsBefore, size_t flagsBefore)
{
	EntityIds.pop_back();
	EpisodeIndices.pop_back();
	FrameIndices.pop_back();
	Timestamps.pop_back();
	TaskIndices.pop_back();
	FrameFlags.resize(flagsBefore);
	Actions.resize(actionsBefore);
	Observations.resize(observationsBefore);
}

} // namespace Vorna::Data
