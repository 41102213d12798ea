#include "Vorna/Core/Log.h"
#include "Vorna/Data/Parquet/ParquetWriter.h"
#include "Vorna/Data/TimeSliceBuffer.h"

#include "Data/DataTableReader.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

namespace Vorna::Data {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ParquetWriterTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_Info.Meta.SessionPath = m_Root / "session";
	}

	void TearDown() override
	{
		m_Writer.reset();
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	ParquetWriter& Start(const DataConfig& config, bool startThread = true)
	{
		m_Writer = std::make_unique<ParquetWriter>();
		EXPECT_TRUE(m_Writer->Init(m_Info, config));
		if (startThread)
		{
			EXPECT_TRUE(m_Writer->StartSession());
		}
		return *m_Writer;
	}

	// A batch of `rows` rows of `episode`, frames from `firstFrame`, with the given widths; row r's
	// values are 100 r + column.
	std::shared_ptr<TimeSliceBuffer> Batch(int64_t episode, int64_t firstFrame, size_t rows, size_t actionWidth, size_t stateWidth, uint64_t id = 42)
	{
		// As the recorder does, wait while the writer thread still holds every batch.
		std::shared_ptr<TimeSliceBuffer> batch = m_Writer->GetFreeBuffer();
		for (int attempt = 0; attempt < 5000 && !batch; ++attempt)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
			batch = m_Writer->GetFreeBuffer();
		}
		if (!batch)
		{
			ADD_FAILURE() << "no free batch";
			batch = std::make_shared<TimeSliceBuffer>();
			batch->Init();
		}
		for (size_t row = 0; row < rows; ++row)
		{
			batch->BeginRow({ id, episode, firstFrame + int64_t(row), double(firstFrame + int64_t(row)) * 0.02, 3 });
			for (size_t column = 0; column < actionWidth; ++column)
				batch->Actions.push_back(double(100 * row + column));
			for (size_t column = 0; column < stateWidth; ++column)
				batch->Observations.push_back(-double(100 * row + column));
			batch->FinishRow();
		}
		return batch;
	}

	// Episodes of `rows` rows each, one batch per episode.
	void RecordEpisodes(uint32_t count, size_t rows)
	{
		for (uint32_t episode = 0; episode < count; ++episode)
		{
			m_Writer->BeginEpisode(episode);
			m_Writer->SubmitBatch(Batch(episode, 0, rows, 2, 3));
			m_Writer->EndEpisode(true, {});
		}
	}

	std::filesystem::path Session() const { return m_Info.Meta.SessionPath; }

	static std::string CoreLog()
	{
		Log::GetCoreLogger()->flush();
		return TestSupport::ReadTextFile(Log::GetLogsDirectory() / "VORNA.log");
	}

	RecordingSessionInfo m_Info;
	std::unique_ptr<ParquetWriter> m_Writer;
};

struct RotationCase
{
	const char* Name;
	uint32_t EpisodesPerFile;
	uint32_t FilesPerChunk;
	uint32_t Episodes;
	std::map<uint32_t, std::string> FileOfEpisode; // for the episodes listed
};

class ParquetRotationTest : public ParquetWriterTest, public ::testing::WithParamInterface<RotationCase>
{
};

} // namespace

// Files rotate after EpisodesPerFile episodes and fill chunks of FilesPerChunk files (0: one chunk).
// Each episode's record names the file its rows are in.
TEST_P(ParquetRotationTest, EpisodesLandInTheFilesTheirRecordsName)
{
	const RotationCase& c = GetParam();
	DataConfig config;
	config.EpisodesPerFile = c.EpisodesPerFile;
	config.FilesPerChunk = c.FilesPerChunk;
	Start(config);
	RecordEpisodes(c.Episodes, 4);
	m_Writer->StopSession();

	std::map<uint32_t, std::string> found;
	for (const std::string& file : TestSupport::ListDataFiles(Session()))
	{
		const TestSupport::DataTable table = TestSupport::ReadDataTable(Session() / file);
		ASSERT_EQ(table.Error, "") << file;
		for (int64_t episode : table.Episodes)
		{
			auto [where, inserted] = found.emplace(uint32_t(episode), file);
			EXPECT_TRUE(inserted || where->second == file) << "episode " << episode << " spans files";
		}
	}
	for (const auto& [episode, file] : c.FileOfEpisode)
		EXPECT_EQ(found[episode], file) << "episode " << episode;

	const std::vector<ParquetWriter::EpisodeRecord> records = m_Writer->GetEpisodeRecords();
	ASSERT_EQ(records.size(), c.Episodes);
	for (const ParquetWriter::EpisodeRecord& record : records)
	{
		EXPECT_EQ(record.Length, 4);
		EXPECT_EQ(found[record.EpisodeIndex], fmt::format("data/chunk-{:03d}/file-{:03d}.parquet", record.ChunkIndex, record.FileIndex))
			<< "episode " << record.EpisodeIndex;
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, ParquetRotationTest,
	::testing::Values(RotationCase{ "OneEpisodePerFile", 1, 40, 3,
						  { { 0, "data/chunk-000/file-000.parquet" }, { 1, "data/chunk-000/file-001.parquet" }, { 2, "data/chunk-000/file-002.parquet" } } },
		RotationCase{ "TwoEpisodesPerFile", 2, 40, 3,
			{ { 0, "data/chunk-000/file-000.parquet" }, { 1, "data/chunk-000/file-000.parquet" }, { 2, "data/chunk-000/file-001.parquet" } } },
		RotationCase{ "OneChunk", 1, 0, 3,
			{ { 0, "data/chunk-000/file-000.parquet" }, { 1, "data/chunk-000/file-001.parquet" }, { 2, "data/chunk-000/file-002.parquet" } } },
		RotationCase{ "TwoEpisodesPerFileOneChunk", 2, 0, 5,
			{ { 1, "data/chunk-000/file-000.parquet" }, { 2, "data/chunk-000/file-001.parquet" }, { 4, "data/chunk-000/file-002.parquet" } } },
		RotationCase{ "FortyFilesPerChunk", 1, 40, 41, { { 39, "data/chunk-000/file-039.parquet" }, { 40, "data/chunk-001/file-000.parquet" } } }),
	[](const ::testing::TestParamInfo<RotationCase>& param) { return param.param.Name; });

// The nine columns with their types, one row group per batch, "index" running on across files,
// missing frame flags written as 0 and the UUID's 64 bits kept in the signed id column.
TEST_F(ParquetWriterTest, BatchesBecomeRowGroupsOfTheNineColumns)
{
	Start(DataConfig());
	const uint64_t id = 0xF000'0000'0000'0001ull;
	m_Writer->BeginEpisode(0);
	std::shared_ptr<TimeSliceBuffer> first = Batch(0, 0, 50, 2, 3, id);
	first->FrameFlags.assign(50, 2);
	m_Writer->SubmitBatch(first);
	m_Writer->SubmitBatch(Batch(0, 50, 20, 2, 3, id));
	m_Writer->EndEpisode(true, {});
	m_Writer->BeginEpisode(1);
	m_Writer->SubmitBatch(Batch(1, 0, 30, 2, 3, id));
	m_Writer->EndEpisode(false, {});
	m_Writer->StopSession();

	EXPECT_THAT(TestSupport::ListDataFiles(Session()), ElementsAre("data/chunk-000/file-000.parquet", "data/chunk-000/file-001.parquet"));
	const TestSupport::DataTable episode0 = TestSupport::ReadDataTable(Session() / "data/chunk-000/file-000.parquet");
	const TestSupport::DataTable episode1 = TestSupport::ReadDataTable(Session() / "data/chunk-000/file-001.parquet");
	ASSERT_EQ(episode0.Error, "");
	ASSERT_EQ(episode1.Error, "");

	EXPECT_THAT(episode0.ColumnNames,
		ElementsAre("index", "robot_id", "timestamp", "episode_index", "frame_index", "task_index", "frame_flags", "action", "observation.state"));
	EXPECT_THAT(episode0.ColumnTypes, ElementsAre("int64", "int64", "double", "int64", "int64", "int64", "uint8", "fixed_size_list<element: double>[2]",
										  "fixed_size_list<element: double>[3]"));
	EXPECT_THAT(episode0.RowGroupRows, ElementsAre(50, 20));
	EXPECT_THAT(episode1.RowGroupRows, ElementsAre(30));

	ASSERT_EQ(episode0.Index.size(), 70u);
	ASSERT_EQ(episode1.Index.size(), 30u);
	for (int64_t row = 0; row < 70; ++row)
		EXPECT_EQ(episode0.Index[size_t(row)], row);
	for (int64_t row = 0; row < 30; ++row)
		EXPECT_EQ(episode1.Index[size_t(row)], 70 + row) << "the index runs on in the next file";

	EXPECT_EQ(uint64_t(episode0.Ids[0]), id);
	EXPECT_EQ(episode0.Flags[49], 2);
	EXPECT_EQ(episode0.Flags[50], 0) << "a batch without flags writes 0";
	EXPECT_EQ(episode0.Frames[69], 69);
	EXPECT_EQ(episode0.Tasks[0], 3);
	EXPECT_DOUBLE_EQ(episode0.Timestamps[60], 1.2);
	EXPECT_THAT(episode0.Actions[1], ElementsAre(100.0, 101.0));
	EXPECT_THAT(episode0.States[1], ElementsAre(-100.0, -101.0, -102.0));

	const std::vector<ParquetWriter::EpisodeRecord> records = m_Writer->GetEpisodeRecords();
	ASSERT_EQ(records.size(), 2u);
	EXPECT_EQ(records[0].Length, 70);
	EXPECT_TRUE(records[0].Success);
	EXPECT_EQ(records[1].Length, 30);
	EXPECT_FALSE(records[1].Success);
	EXPECT_EQ(m_Writer->GetStateStats().SampleCount, 100u);
	EXPECT_EQ(m_Writer->GetActionStats().Max, (std::vector<float>{ 4900.0f, 4901.0f }));
}

// A refused batch is logged with its episode and counts for nothing: the episode's length, the
// statistics and the file hold only the rows written.
TEST_F(ParquetWriterTest, RefusedBatchesAreLoggedAndNotCounted)
{
	Start(DataConfig());
	m_Writer->BeginEpisode(5);
	m_Writer->SubmitBatch(Batch(5, 0, 10, 2, 3));
	m_Writer->SubmitBatch(Batch(5, 10, 10, 4, 3)); // another action width
	std::shared_ptr<TimeSliceBuffer> uneven = Batch(5, 20, 3, 0, 3);
	uneven->Actions = { 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 };
	uneven->ActionOffsets = { 0, 2, 6, 6 }; // rows of 2, 4 and 0 values: 3 x 2 in all, still refused
	m_Writer->SubmitBatch(uneven);
	std::shared_ptr<TimeSliceBuffer> shortColumn = Batch(5, 23, 4, 2, 3);
	shortColumn->Timestamps.pop_back();
	m_Writer->SubmitBatch(shortColumn);
	m_Writer->SubmitBatch(Batch(5, 27, 5, 2, 3));
	m_Writer->EndEpisode(true, {});
	m_Writer->StopSession();

	const std::vector<ParquetWriter::EpisodeRecord> records = m_Writer->GetEpisodeRecords();
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].Length, 15);
	EXPECT_EQ(m_Writer->GetStateStats().SampleCount, 15u);
	const TestSupport::DataTable table = TestSupport::ReadDataTable(Session() / "data/chunk-000/file-000.parquet");
	ASSERT_EQ(table.Error, "");
	EXPECT_EQ(table.Frames.size(), 15u);
	EXPECT_EQ(table.Frames.back(), 31);

	const std::string log = CoreLog();
	EXPECT_THAT(log, HasSubstr("ParquetWriter: Variable action/state lengths detected (4 and 3 values per row where the session writes 2 and 3); 10 rows of episode 5 not written"));
	EXPECT_THAT(log, HasSubstr("ParquetWriter: Invalid action/state offsets (rows=3, actionDim=-1, obsDim=3); 3 rows of episode 5 not written"));
	EXPECT_THAT(log, HasSubstr("ParquetWriter: Invalid action/state offsets (rows=4, actionDim=2, obsDim=3); 4 rows of episode 5 not written"));
}

// Drone rows carry no action values: the action column holds empty lists.
TEST_F(ParquetWriterTest, RowsWithoutActionValuesAreWritten)
{
	DataConfig config;
	config.DataRecordMode = DataRecordMode::Drone;
	m_Info.Meta.ObservationNames = { "PN", "PE", "PD" };
	Start(config);
	m_Writer->BeginEpisode(0);
	m_Writer->SubmitBatch(Batch(0, 0, 6, 0, 3));
	m_Writer->EndEpisode(true, {});
	m_Writer->StopSession();

	const TestSupport::DataTable table = TestSupport::ReadDataTable(Session() / "data/chunk-000/file-000.parquet");
	ASSERT_EQ(table.Error, "");
	EXPECT_EQ(table.ColumnNames[1], "drone_id");
	EXPECT_EQ(table.ColumnTypes[7], "list<element: double>");
	ASSERT_EQ(table.Actions.size(), 6u);
	EXPECT_TRUE(table.Actions[5].empty());
	EXPECT_THAT(table.States[5], ElementsAre(-500.0, -501.0, -502.0));
}

struct PoolCase
{
	bool Discard;
	double Hz;
	uint32_t Seconds;
	uint64_t Buffers;
};

class ParquetPoolTest : public ParquetWriterTest, public ::testing::WithParamInterface<PoolCase>
{
};

// Holding failed episodes back needs a whole episode of batches (plus 10 %); otherwise three do.
TEST_P(ParquetPoolTest, ThePoolIsSizedForWhatTheRecorderHolds)
{
	DataConfig config;
	config.EnableDiscardFailedEpisodes = GetParam().Discard;
	config.DataHz = GetParam().Hz;
	config.MaxEpisodeDurationSeconds = GetParam().Seconds;
	Start(config, false);
	EXPECT_EQ(m_Writer->GetPoolSize(), GetParam().Buffers);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParquetPoolTest,
	::testing::Values(PoolCase{ true, 30.0, 90, 60 }, PoolCase{ false, 30.0, 90, 3 }, PoolCase{ true, 30.0, 0, 3 }, PoolCase{ true, 0.5, 1, 3 }));

// The pool grows only when no batch can come back; while one is queued the caller waits for it.
TEST_F(ParquetWriterTest, ThePoolGrowsOnlyWhenNothingCanComeBack)
{
	DataConfig config;
	config.EnableDiscardFailedEpisodes = true;
	config.MaxEpisodeDurationSeconds = 0; // no limit: the recorder may hold any number of batches
	Start(config, false);
	std::vector<std::shared_ptr<TimeSliceBuffer>> held;
	for (int i = 0; i < 4; ++i)
		held.push_back(m_Writer->GetFreeBuffer());
	EXPECT_TRUE(held.back()) << "all three held, nothing queued: a fourth is made";
	EXPECT_EQ(m_Writer->GetPoolSize(), 4u);

	m_Writer->SubmitBatch(held.back());
	EXPECT_FALSE(m_Writer->GetFreeBuffer()) << "the queued batch will come back";
	ASSERT_TRUE(m_Writer->StartSession());
	std::shared_ptr<TimeSliceBuffer> returned;
	for (int attempt = 0; attempt < 5000 && !returned; ++attempt)
	{
		returned = m_Writer->GetFreeBuffer();
		if (!returned)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_TRUE(returned);
	EXPECT_EQ(m_Writer->GetPoolSize(), 4u);
}

TEST_F(ParquetWriterTest, StartFailsWhenTheSessionFolderCannotBeMade)
{
	std::ofstream(m_Root / "file") << "in the way";
	m_Info.Meta.SessionPath = m_Root / "file" / "session";
	m_Writer = std::make_unique<ParquetWriter>();
	ASSERT_TRUE(m_Writer->Init(m_Info, DataConfig()));
	EXPECT_FALSE(m_Writer->StartSession());
	EXPECT_THAT(CoreLog(), HasSubstr("Failed to create data directories! Error:"));
}

} // namespace Vorna::Data
