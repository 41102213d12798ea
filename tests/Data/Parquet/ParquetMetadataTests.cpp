#include "Vorna/Core/Log.h"
#include "Vorna/Data/Parquet/ParquetWriter.h"
#include "Vorna/Data/TimeSliceBuffer.h"
#include "Vorna/Platform/ProcessHelper.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include <arrow/api.h>
#include <arrow/io/file.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <parquet/arrow/reader.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

namespace Vorna::Data {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::shared_ptr<arrow::Table> ReadTable(const std::filesystem::path& path)
{
	auto file = arrow::io::ReadableFile::Open(path.string());
	EXPECT_TRUE(file.ok()) << path;
	if (!file.ok())
		return nullptr;
	auto reader = parquet::arrow::OpenFile(*file, arrow::default_memory_pool());
	EXPECT_TRUE(reader.ok()) << path;
	if (!reader.ok())
		return nullptr;
	auto table = (*reader)->ReadTable();
	EXPECT_TRUE(table.ok()) << path;
	return table.ok() ? *(*table)->CombineChunks() : nullptr;
}

std::vector<std::optional<int64_t>> Int64Column(const arrow::Table& table, const std::string& name)
{
	std::vector<std::optional<int64_t>> values;
	const auto column = table.GetColumnByName(name);
	EXPECT_TRUE(column) << name;
	if (!column)
		return values;
	const auto& array = static_cast<const arrow::Int64Array&>(*column->chunk(0));
	for (int64_t i = 0; i < array.length(); ++i)
		values.push_back(array.IsNull(i) ? std::nullopt : std::optional<int64_t>(array.Value(i)));
	return values;
}

// A Parquet dataset writer over a private session folder, fed batches as a recorder would.
class ParquetMetadataTest : public TestSupport::TemporaryFolderTest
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

	void Start(const DataConfig& config)
	{
		m_Writer = std::make_unique<ParquetWriter>();
		ASSERT_TRUE(m_Writer->Init(m_Info, config));
		ASSERT_TRUE(m_Writer->StartSession());
	}

	// One batch of `episode` whose row r holds action[r] and state[r].
	void Submit(int64_t episode, const std::vector<std::vector<double>>& actions, const std::vector<std::vector<double>>& states, int64_t firstFrame = 0)
	{
		std::shared_ptr<TimeSliceBuffer> batch = m_Writer->GetFreeBuffer();
		for (int attempt = 0; attempt < 5000 && !batch; ++attempt)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
			batch = m_Writer->GetFreeBuffer();
		}
		ASSERT_TRUE(batch);
		for (size_t row = 0; row < states.size(); ++row)
		{
			batch->BeginRow({ 7, episode, firstFrame + int64_t(row), double(firstFrame + int64_t(row)) / 50.0, 0 });
			batch->Actions.insert(batch->Actions.end(), actions[row].begin(), actions[row].end());
			batch->Observations.insert(batch->Observations.end(), states[row].begin(), states[row].end());
			batch->FinishRow();
		}
		m_Writer->SubmitBatch(std::move(batch));
	}

	// An episode of `rows` rows of 2 action and 3 state values, in batches of at most 50.
	void Episode(uint32_t episode, int64_t rows, const std::vector<VideoStreamInfo>& streams = {}, bool success = true)
	{
		m_Writer->BeginEpisode(episode);
		for (int64_t first = 0; first < rows; first += 50)
		{
			const size_t count = size_t(std::min<int64_t>(50, rows - first));
			Submit(episode, std::vector<std::vector<double>>(count, { 0.5, 1.5 }), std::vector<std::vector<double>>(count, { 1, 2, 3 }), first);
		}
		m_Writer->EndEpisode(success, streams);
	}

	std::string Meta(const char* name) const { return TestSupport::ReadTextFile(m_Info.Meta.SessionPath / "meta" / name); }
	static std::string Golden(const char* name) { return TestSupport::ReadTextFile(TestSupport::TestsSourceDirectory() / "Data" / "Parquet" / "Golden" / name); }

	// Runs the dataset checker on the session; its output, "OK" when every check holds.
	std::string Check() const
	{
		ProcessInfo check;
		check.FilePath = TestSupport::DepsPythonPath();
		check.Arguments = { (TestSupport::ToolsSourceDirectory() / "check_dataset.py").string(), m_Info.Meta.SessionPath.string() };
		check.RedirectOutput = true;
		const ProcessResult result = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(check));
		return result.ExitCode == 0 ? "OK" : result.Output;
	}

	// The example configuration of the dataset description: two tasks, one camera, named features.
	void UseExampleConfiguration(DataConfig& config)
	{
		m_Info.Meta.RobotType = "ur5e";
		m_Info.Meta.Tasks = { { 0, "Pick" }, { 1, "Place" } };
		m_Info.Meta.ActionNames = { "gripper", "joint1" };
		m_Info.Meta.ObservationNames = { "elbow", "wrist", "gripper" };
		m_Info.Meta.ObservationIdNames = { "joint1", "elbow", "wrist" };
		config.VideoFramerate = 30;
		config.DataHz = 50;
		config.FilesPerChunk = 40;
		config.MaxDataFileSizeMB = 100;
		config.MaxVideoFileSizeMB = 200;
		config.EnableRecordVideo = true;
		config.VideoCodec = VideoCodecMethod::H264;
		config.Cameras = { CameraConfig{ 0, {}, "front", 640, 480 } };
	}

	RecordingSessionInfo m_Info;
	std::unique_ptr<ParquetWriter> m_Writer;
};

} // namespace

TEST_F(ParquetMetadataTest, TheExampleSessionWritesTheDocumentedInfoText)
{
	DataConfig config;
	UseExampleConfiguration(config);
	Start(config);
	Episode(0, 120);
	m_Writer->StopSession();
	EXPECT_EQ(Meta("info.json"), Golden("info_example.json"));
}

TEST_F(ParquetMetadataTest, WithoutVideoThereIsNoVideoPathAndRatesKeepTheirDigits)
{
	DataConfig config;
	UseExampleConfiguration(config);
	config.EnableRecordVideo = false;
	config.VideoFramerate = 29.97;
	config.DataHz = 60.0;
	Start(config);
	Episode(0, 120);
	m_Writer->StopSession();
	EXPECT_EQ(Meta("info.json"), Golden("info_video_off.json"));

	// Video on with no camera is the same as video off.
	config.EnableRecordVideo = true;
	config.Cameras.clear();
	m_Info.Meta.SessionPath = m_Root / "second";
	Start(config);
	Episode(0, 120);
	m_Writer->StopSession();
	EXPECT_EQ(Meta("info.json"), Golden("info_video_off.json"));
}

TEST_F(ParquetMetadataTest, ADroneSessionWithoutDataWritesEmptyShapesStatisticsAndTheDefaultTask)
{
	DataConfig config;
	config.DataRecordMode = DataRecordMode::Drone;
	config.EnableRecordVideo = false;
	Start(config);
	m_Writer->StopSession();
	EXPECT_EQ(Meta("info.json"), Golden("info_drone_empty.json"));
	EXPECT_EQ(Meta("stats.json"), Golden("stats_empty.json"));
	EXPECT_FALSE(std::filesystem::exists(m_Info.Meta.SessionPath / "meta" / "episodes"));

	const auto tasks = ReadTable(m_Info.Meta.SessionPath / "meta" / "tasks.parquet");
	ASSERT_TRUE(tasks);
	EXPECT_THAT(Int64Column(*tasks, "task_index"), ElementsAre(0));
	EXPECT_EQ(static_cast<const arrow::StringArray&>(*tasks->GetColumnByName("__index_level_0__")->chunk(0)).GetString(0), "Default Task");
}

TEST_F(ParquetMetadataTest, StatisticsOfTheDocumentedRowsMatchTheDocumentedText)
{
	m_Info.Meta.ActionNames = { "a", "b" };
	m_Info.Meta.ObservationNames = { "x", "y", "z" };
	DataConfig config;
	config.EnableRecordVideo = false;
	Start(config);
	m_Writer->BeginEpisode(0);
	Submit(0, { { 1, 0.5 }, { 2, 0.5 }, { 3, 0.5 }, { 4, 0.5 } }, { { 0, -1, 0.25 }, { 1, 1, 0.75 }, { 1, -1, 0.25 }, { 2, 1, 0.75 } });
	m_Writer->EndEpisode(true, {});
	m_Writer->StopSession();
	EXPECT_EQ(Meta("stats.json"), Golden("stats_example.json"));
	EXPECT_EQ(Check(), "OK");
}

// Tasks keep their own indices and bytes; the schema carries the pandas index metadata.
TEST_F(ParquetMetadataTest, TasksKeepTheirIndicesAndTextUnderThePandasMetadata)
{
	m_Info.Meta.Tasks = { { 5, "Stack the cube \xC3\xA9t\xC3\xA9" }, { 2, "Open \"the\" door" } };
	DataConfig config;
	config.EnableRecordVideo = false;
	Start(config);
	m_Writer->StopSession();
	const auto tasks = ReadTable(m_Info.Meta.SessionPath / "meta" / "tasks.parquet");
	ASSERT_TRUE(tasks);
	EXPECT_THAT(Int64Column(*tasks, "task_index"), ElementsAre(5, 2));
	EXPECT_EQ(static_cast<const arrow::StringArray&>(*tasks->GetColumnByName("__index_level_0__")->chunk(0)).GetString(0), "Stack the cube \xC3\xA9t\xC3\xA9");
	const auto metadata = tasks->schema()->metadata();
	ASSERT_TRUE(metadata);
	const auto pandas = metadata->Get("pandas");
	ASSERT_TRUE(pandas.ok());
	EXPECT_EQ(pandas->size(), 452u);
	EXPECT_THAT(*pandas, HasSubstr(R"("index_columns":["__index_level_0__"])"));
	EXPECT_THAT(Meta("info.json"), HasSubstr("\"total_tasks\": 2,"));
}

// Two files per chunk: episodes of 100, 50 and 75 rows fill chunk 0 and start chunk 1, and the
// row numbering runs on across the two tables. Camera B has no stream in the first episode.
TEST_F(ParquetMetadataTest, EpisodeRowsRunOnAcrossChunksAndMissingStreamsAreNull)
{
	DataConfig config;
	config.FilesPerChunk = 2;
	config.EnableRecordVideo = true;
	config.Cameras = { CameraConfig{ 0, {}, "A", 64, 48 }, CameraConfig{ 0, {}, "B", 64, 48 } };
	Start(config);
	Episode(0, 100, { { "A", 0, 0, 0.0, 2.0 }, { "Z", 9, 9, 0.0, 1.0 } });
	Episode(1, 50, { { "B", 0, 1, 0.0, 1.0 }, { "A", 0, 1, 2.0, 3.0 } });
	Episode(2, 75, { { "A", 1, 0, 0.0, 1.5 }, { "B", 1, 0, 0.0, 1.5 } }, false);
	m_Writer->StopSession();

	const std::filesystem::path episodes = m_Info.Meta.SessionPath / "meta" / "episodes";
	const auto first = ReadTable(episodes / "chunk-000" / "file-000.parquet");
	const auto second = ReadTable(episodes / "chunk-001" / "file-000.parquet");
	ASSERT_TRUE(first && second);
	EXPECT_THAT(first->schema()->field_names(),
		ElementsAre("episode_index", "chunk_index", "file_index", "data/chunk_index", "data/file_index", "length", "success", "dataset_from_index",
			"dataset_to_index", "videos/observation.images.A/chunk_index", "videos/observation.images.A/file_index",
			"videos/observation.images.A/from_timestamp", "videos/observation.images.A/to_timestamp", "videos/observation.images.B/chunk_index",
			"videos/observation.images.B/file_index", "videos/observation.images.B/from_timestamp", "videos/observation.images.B/to_timestamp"));
	EXPECT_THAT(Int64Column(*first, "episode_index"), ElementsAre(0, 1));
	EXPECT_THAT(Int64Column(*first, "file_index"), ElementsAre(0, 1));
	EXPECT_THAT(Int64Column(*first, "dataset_from_index"), ElementsAre(0, 100));
	EXPECT_THAT(Int64Column(*first, "dataset_to_index"), ElementsAre(100, 150));
	EXPECT_THAT(Int64Column(*first, "videos/observation.images.A/file_index"), ElementsAre(0, 1));
	EXPECT_THAT(Int64Column(*first, "videos/observation.images.B/file_index"), ElementsAre(std::nullopt, 1));
	EXPECT_THAT(Int64Column(*second, "chunk_index"), ElementsAre(1));
	EXPECT_THAT(Int64Column(*second, "data/chunk_index"), ElementsAre(1));
	EXPECT_THAT(Int64Column(*second, "dataset_from_index"), ElementsAre(150));
	EXPECT_THAT(Int64Column(*second, "dataset_to_index"), ElementsAre(225));
	EXPECT_FALSE(static_cast<const arrow::BooleanArray&>(*second->GetColumnByName("success")->chunk(0)).Value(0));
	EXPECT_THAT(Meta("info.json"), HasSubstr("\"total_frames\": 225,"));
}

// An episode that ends before any row reached a file is filed under the file the next rows go to.
TEST_F(ParquetMetadataTest, AnEpisodeWithoutADataFileIsFiledUnderTheCurrentChunk)
{
	DataConfig config;
	config.EnableRecordVideo = false;
	config.EpisodesPerFile = 2;
	Start(config);
	m_Writer->BeginEpisode(0);
	m_Writer->EndEpisode(false, {});
	Episode(1, 30);
	m_Writer->StopSession();

	EXPECT_FALSE(std::filesystem::exists(m_Info.Meta.SessionPath / "meta" / "episodes" / "chunk--01"));
	const auto table = ReadTable(m_Info.Meta.SessionPath / "meta" / "episodes" / "chunk-000" / "file-000.parquet");
	ASSERT_TRUE(table);
	EXPECT_THAT(Int64Column(*table, "episode_index"), ElementsAre(0, 1));
	EXPECT_THAT(Int64Column(*table, "chunk_index"), ElementsAre(0, 0));
	EXPECT_THAT(Int64Column(*table, "length"), ElementsAre(0, 30));
	EXPECT_THAT(Int64Column(*table, "dataset_from_index"), ElementsAre(0, 0));
	EXPECT_EQ(Check(), "OK");
}

// While a session runs, the open data file has no dataset name, and the metadata already lists
// the episodes of every closed file.
TEST_F(ParquetMetadataTest, ClosedFilesAreDescribedWhileTheSessionRuns)
{
	DataConfig config;
	config.EnableRecordVideo = false;
	Start(config);
	Episode(0, 60);
	m_Writer->BeginEpisode(1);
	Submit(1, std::vector<std::vector<double>>(10, { 1, 2 }), std::vector<std::vector<double>>(10, { 1, 2, 3 }));

	const std::filesystem::path chunk = m_Info.Meta.SessionPath / "data" / "chunk-000";
	bool openFileSeen = false;
	for (int attempt = 0; attempt < 500 && !openFileSeen; ++attempt)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
		std::error_code error;
		for (const auto& entry : std::filesystem::directory_iterator(chunk, error))
			openFileSeen |= entry.path().filename().string().starts_with(".file-001");
	}
	EXPECT_TRUE(openFileSeen) << "episode 1's file is written under a hidden name";
	EXPECT_FALSE(std::filesystem::exists(chunk / "file-001.parquet"));
	EXPECT_THAT(Meta("info.json"), HasSubstr("\"total_episodes\": 1,"));
	EXPECT_THAT(Meta("info.json"), HasSubstr("\"total_frames\": 60,"));
	EXPECT_EQ(Check(), "OK");

	m_Writer->EndEpisode(true, {});
	m_Writer->StopSession();
	EXPECT_THAT(Meta("info.json"), HasSubstr("\"total_frames\": 70,"));
	EXPECT_EQ(Check(), "OK");
}

// The checker names the first thing wrong with a dataset rather than passing it.
TEST_F(ParquetMetadataTest, TheCheckerNamesWhatIsWrongWithADamagedDataset)
{
	DataConfig config;
	config.EnableRecordVideo = false;
	Start(config);
	Episode(0, 20);
	Episode(1, 30);
	m_Writer->StopSession();
	ASSERT_EQ(Check(), "OK");

	struct Damage
	{
		const char* Name;
		std::function<void(const std::filesystem::path&)> Apply;
		const char* Named;
	};
	const Damage damages[] = {
		{ "TruncatedDataFile", [](const std::filesystem::path& s) { std::filesystem::resize_file(s / "data/chunk-000/file-000.parquet", 100); },
			"not a complete Parquet file" },
		{ "MissingDataFile", [](const std::filesystem::path& s) { std::filesystem::remove(s / "data/chunk-000/file-001.parquet"); },
			"missing, listed for episode 1" },
		{ "WrongTotal",
			[](const std::filesystem::path& s) {
				std::string info = TestSupport::ReadTextFile(s / "meta/info.json");
				info.replace(info.find("\"total_frames\": 50"), 18, "\"total_frames\": 51");
				std::ofstream(s / "meta/info.json") << info;
			},
			"info.json says 51" },
		{ "NoTasks", [](const std::filesystem::path& s) { std::filesystem::remove(s / "meta/tasks.parquet"); }, "tasks.parquet is missing" },
	};
	const std::filesystem::path original = m_Info.Meta.SessionPath;
	for (const Damage& damage : damages)
	{
		m_Info.Meta.SessionPath = m_Root / damage.Name;
		std::filesystem::copy(original, m_Info.Meta.SessionPath, std::filesystem::copy_options::recursive);
		damage.Apply(m_Info.Meta.SessionPath);
		EXPECT_THAT(Check(), HasSubstr(damage.Named)) << damage.Name;
	}
}

} // namespace Vorna::Data
