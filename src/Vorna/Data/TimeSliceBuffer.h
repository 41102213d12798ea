#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorna::Data {

// The fields every recorded row starts with.
struct RowHeader
{
	uint64_t EntityId = 0;  // UUID of the row's entity
	int64_t EpisodeIndex = 0;
	int64_t FrameIndex = 0;
	double Timestamp = 0.0; // simulated seconds since the episode began
	int64_t TaskIndex = 0;
};

// One batch of recorded rows, column by column: one entry per row in the per-row columns, the
// rows' action and observation values back to back with offset lists (rows + 1 entries, starting
// at 0) saying where each row's values begin. Batches go from the writer's pool to a recorder and
// back; their reserved capacities survive Clear, so a reused batch does not allocate. One thread
// at a time.
struct TimeSliceBuffer
{
	std::vector<uint64_t> EntityIds;
	std::vector<int64_t> EpisodeIndices;
	std::vector<int64_t> FrameIndices;
	std::vector<double> Timestamps; // simulated seconds
	std::vector<int64_t> TaskIndices;
	std::vector<uint8_t> FrameFlags; // bit 0 "new_policy_step", bit 1 "post_reset"; empty: all 0
	std::vector<double> Actions;
	std::vector<int32_t> ActionOffsets;
	std::vector<double> Observations;
	std::vector<int32_t> ObservationOffsets;

	static constexpr uint8_t NewPolicyStepFlag = 1u << 0;
	static constexpr uint8_t PostResetFlag = 1u << 1;

	// Empties both offset lists and puts a single 0 into each.
	void Init();
	// Empties every column, then Init.
	void Clear();
	// Room for `rows` rows of the given widths in every column.
	void Reserve(size_t rows, size_t actionWidth, size_t observationWidth);

	size_t RowCount() const { return EntityIds.size(); }

	// Starts a row: its header in the per-row columns. Values follow in Actions and Observations;
	// FinishRow closes it.
	void BeginRow(const RowHeader& header);
	// Closes the row begun last: records where its values end.
	void FinishRow();
	// Drops the row begun last with its values and flags, as if it had never been begun.
	void DiscardRow(size_t actionsBefore, size_t observationsBefore, size_t flagsBefore);
};

} // namespace Vorna::Data
