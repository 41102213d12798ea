#include "Vorna/Data/Observer.h"
#include "Vorna/Platform/ProcessHelper.h"

#include "Data/DataTableReader.h"
#include "Data/RecordingSceneFixture.h"
#include "Support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Vorna::Data {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ObserverTest : public TestSupport::RecordingSceneFixture
{
};

enum class From
{
	Idle,
	Armed,
	Recording,          // episode 0 open
	BetweenEpisodes,    // recording, no episode open
	Complete
};

struct ControllerCase
{
	const char* Name;
	From Start;
	std::function<void(ObserverTest&, Scene&)> Configure; // before the start state is reached
	std::function<void(Observer&)> Call;
	DataState Expected;
	std::vector<std::string> LogLines;  // each appears after the call
	std::vector<std::string> Absent = {}; // none appears after the call
};

class ObserverControllerTest : public ObserverTest, public ::testing::WithParamInterface<ControllerCase>
{
protected:
	void Reach(From start)
	{
		switch (start)
		{
			case From::Idle: break;
			case From::Armed: Observer().InitSession(); break;
			case From::Recording: Observer().StartSession(); break;
			case From::BetweenEpisodes:
				Config().TotalEpisodes = 0;
				Observer().StartSession();
				Observer().CEndCurrentEpisode(true);
				break;
			case From::Complete:
				Config().TotalEpisodes = 1;
				Observer().StartSession();
				Observer().CEndCurrentEpisode(true);
				break;
		}
	}
};

const char* StateName(DataState state)
{
	return DataStateDisplayName(state);
}

} // namespace

TEST_P(ObserverControllerTest, CallsMoveTheSessionAndSayWhy)
{
	const ControllerCase& c = GetParam();
	AddRobot();
	if (c.Configure)
		c.Configure(*this, GetScene());
	Reach(c.Start);
	const size_t mark = CoreLogMark();

	c.Call(Observer());
	EXPECT_EQ(Observer().GetState(), c.Expected) << "now " << StateName(Observer().GetState());
	const std::string log = CoreLogSince(mark);
	for (const std::string& line : c.LogLines)
		EXPECT_THAT(log, HasSubstr(line));
	for (const std::string& line : c.Absent)
		EXPECT_THAT(log, Not(HasSubstr(line)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ObserverControllerTest,
	::testing::Values(
		ControllerCase{ "IdleStart", From::Idle, {}, [](Observer& o) { o.StartSession(); }, DataState::Recording,
			{ "[Observer] Recording armed. Session Name: session_", "[Observer] Starting Episode 0." } },
		ControllerCase{ "IdleInit", From::Idle, {}, [](Observer& o) { o.InitSession(); }, DataState::Armed, { "[Observer] Recording armed. Session Name: session_" } },
		ControllerCase{ "IdleStop", From::Idle, {}, [](Observer& o) { o.StopSession(); }, DataState::Idle, { "[Observer] Stopping Recording Session." },
			{ "Recording stopped" } },
		ControllerCase{ "IdleDisarm", From::Idle, {}, [](Observer& o) { o.DisarmSession(); }, DataState::Idle, { "[Observer] DisarmSession ignored - check DataState." } },
		ControllerCase{ "ArmedInit", From::Armed, {}, [](Observer& o) { o.InitSession(); }, DataState::Armed, {}, { "Recording armed" } },
		ControllerCase{ "ArmedStart", From::Armed, {}, [](Observer& o) { o.StartSession(); }, DataState::Recording, { "[Observer] Starting Episode 0." } },
		ControllerCase{ "ArmedDisarm", From::Armed, {}, [](Observer& o) { o.DisarmSession(); }, DataState::Idle,
			{ "[Observer] Disarming session. Returning to Idle state." } },
		ControllerCase{ "RecordingStart", From::Recording, {}, [](Observer& o) { o.StartSession(); }, DataState::Recording,
			{ "[Observer] StartSession ignored - check DataState." } },
		ControllerCase{ "RecordingStop", From::Recording, {}, [](Observer& o) { o.StopSession(); }, DataState::Idle,
			{ "[Observer] Recording stopped. Session Name: session_" } },
		ControllerCase{ "RecordingDisarm", From::Recording, {}, [](Observer& o) { o.DisarmSession(); }, DataState::Idle,
			{ "[Observer] DisarmSession called while Recording. Redirecting to StopSession.", "[Observer] Recording stopped." } },
		ControllerCase{ "CompleteStart", From::Complete, {}, [](Observer& o) { o.StartSession(); }, DataState::Complete,
			{ "[Observer] StartSession ignored - check DataState." } },
		ControllerCase{ "CompleteInit", From::Complete, {}, [](Observer& o) { o.InitSession(); }, DataState::Armed, { "[Observer] Recording armed." } },
		ControllerCase{ "TargetCount", From::Recording, [](ObserverTest&, Scene& s) { s.GetSettings().ObserverConfig.TotalEpisodes = 2; },
			[](Observer& o) {
				o.CEndCurrentEpisodeBeginNext(true);
				o.CEndCurrentEpisodeBeginNext(true);
			},
			DataState::Complete,
			{ "[Observer] C# Call - End Episode 0 and Begin Next. Success: true", "[Observer] Starting Episode 1.",
				"[Observer] Reached target episode count (2). Stopping recording session." } },
		ControllerCase{ "PhaseOff", From::Idle, [](ObserverTest&, Scene& s) { s.GetSettings().UpdateDataRecorderSettings.Enabled = false; },
			[](Observer& o) { o.StartSession(); }, DataState::Idle,
			{ "[Observer] InitSession refused - MuJoCo Observer is disabled in Scene Settings.", "[Observer] StartSession aborted - session was not armed." } },
		ControllerCase{ "CsvRefused", From::Idle, [](ObserverTest&, Scene& s) { s.GetSettings().ObserverConfig.DataWriteMode = DataWriteMode::CSV; },
			[](Observer& o) { o.InitSession(); }, DataState::Idle, { "[Observer] InitSession refused - DataWriteMode CSV cannot record data tables; use Parquet." } },
		ControllerCase{ "CameraNameRefused", From::Idle,
			[](ObserverTest&, Scene& s) {
				s.GetSettings().ObserverConfig.EnableRecordVideo = true;
				s.GetSettings().ObserverConfig.Cameras = { CameraConfig{ 0, {}, "front", 64, 64 }, CameraConfig{ 0, {}, "../up", 64, 64 },
					CameraConfig{ 0, {}, "front", 64, 64 } };
			},
			[](Observer& o) { o.InitSession(); }, DataState::Idle,
			{ "[Observer] InitSession refused - camera 1 is named '../up'", "[Observer] InitSession refused - camera 2 is named 'front' like an earlier camera" } },
		ControllerCase{ "NothingToRecord", From::Idle,
			[](ObserverTest&, Scene& s) {
				for (const Scene::MujocoCacheEntry& entry : std::vector(s.GetMujocoInstanceCache()))
					s.DestroyEntity(entry.Entity);
			},
			[](Observer& o) { o.InitSession(); }, DataState::Idle,
			{ "[DataRecorder] Recording refused: no MuJoCo scene with a compiled model to record.",
				"[Observer] InitSession refused - the data recorder cannot record this scene." } },
		ControllerCase{ "ScriptBeginIdle", From::Idle, {}, [](Observer& o) { o.CBeginEpisode(); }, DataState::Idle,
			{ "[Observer] C# Call - BeginEpisode ignored (session not armed or recording)." } },
		ControllerCase{ "ScriptBeginWhileOpen", From::Recording, {}, [](Observer& o) { o.CBeginEpisode(); }, DataState::Recording,
			{ "[Observer] C# Call - BeginEpisode ignored (an episode is already open)." } },
		ControllerCase{ "ScriptBeginBetween", From::BetweenEpisodes, {}, [](Observer& o) { o.CBeginEpisode(); }, DataState::Recording,
			{ "[Observer] C# Call - Begin Episode 1.", "[Observer] Starting Episode 1." } },
		ControllerCase{ "ScriptEndArmed", From::Armed, {}, [](Observer& o) { o.CEndCurrentEpisode(true); }, DataState::Armed,
			{ "[Observer] C# Call - EndCurrentEpisode ignored (state is not Recording)." } },
		ControllerCase{ "ScriptEndBetween", From::BetweenEpisodes, {}, [](Observer& o) { o.CEndCurrentEpisode(false); }, DataState::Recording,
			{ "[Observer] C# Call - EndCurrentEpisode ignored (no episode is open)." } },
		ControllerCase{ "ScriptNextArmed", From::Armed, {}, [](Observer& o) { o.CEndCurrentEpisodeBeginNext(true); }, DataState::Armed,
			{ "[Observer] C# Call - EndCurrentEpisodeBeginNext ignored (state is not Recording)." } },
		ControllerCase{ "ScriptNextBetween", From::BetweenEpisodes, {}, [](Observer& o) { o.CEndCurrentEpisodeBeginNext(true); }, DataState::Recording,
			{ "[Observer] C# Call - EndCurrentEpisodeBeginNext ignored (no episode is open)." } },
		ControllerCase{ "ScriptTaskIndex", From::Idle, {}, [](Observer& o) { o.CSetCurrentTaskIndex(-1); }, DataState::Idle,
			{ "[Observer] C# Call - Set Current Task Index [-1]" } }),
	[](const ::testing::TestParamInfo<ControllerCase>& param) { return std::string(param.param.Name); });

// Three episodes of the fixture robot on the 50 Hz runner, read back with pyarrow: one file per
// episode with the nine columns, row groups of 50 steps, "index" running on across the files,
// frame indices from 0 in every episode and timestamps 1/50 s apart.
TEST_F(ObserverTest, ThreeEpisodesBecomeDataTablesThatPyarrowReads)
{
	AddRobot();
	GetScene().OnRuntimeStart();
	Observer().StartSession();
	StepData(60);
	Observer().CEndCurrentEpisodeBeginNext(true);
	StepData(120);
	Observer().CEndCurrentEpisodeBeginNext(true);
	StepData(45);
	Observer().CEndCurrentEpisode(true);
	const std::filesystem::path session = Info().Meta.SessionPath;
	Observer().StopSession();

	ProcessInfo check;
	check.FilePath = TestSupport::DepsPythonPath();
	check.Arguments = { (TestSupport::TestsSourceDirectory() / "Data" / "check_dataset.py").string(), session.string(), "50", "60,120,45" };
	check.RedirectOutput = true;
	const ProcessResult result = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(check));
	EXPECT_EQ(result.ExitCode, 0) << result.Output;
	EXPECT_THAT(result.Output, HasSubstr("OK"));
	EXPECT_THAT(TestSupport::ListDataFiles(session), ::testing::ElementsAre("data/chunk-000/file-000.parquet", "data/chunk-000/file-001.parquet",
														 "data/chunk-000/file-002.parquet"));

	// The whole dataset, metadata included, as outside tools read it.
	ProcessInfo dataset = check;
	dataset.Arguments = { (TestSupport::ToolsSourceDirectory() / "check_dataset.py").string(), session.string() };
	const ProcessResult checked = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(dataset));
	EXPECT_EQ(checked.ExitCode, 0) << checked.Output;
	const std::string info = TestSupport::ReadTextFile(session / "meta" / "info.json");
	EXPECT_THAT(info, HasSubstr("\"robot_type\": \"recorder_arm\",\n")) << "the MJCF model's name";
	EXPECT_THAT(info, HasSubstr("\"total_frames\": 225,\n"));

	const std::string log = ReadCoreLog();
	EXPECT_THAT(log, HasSubstr("[Observer] Recording armed. Session Name: " + session.filename().string()));
	EXPECT_THAT(log, HasSubstr("[Observer] Recording stopped. Session Name: " + session.filename().string()));
}

// A model without a "model" attribute is named in the dataset after its asset file.
TEST_F(ObserverTest, TheRobotTypeFallsBackToTheAssetFileName)
{
	std::string xml = RecorderArm();
	const std::string attribute = " model=\"recorder_arm\"";
	ASSERT_NE(xml.find(attribute), std::string::npos);
	xml.erase(xml.find(attribute), attribute.size());
	AddRobot("gantry_arm", xml);
	GetScene().OnRuntimeStart();
	Observer().StartSession();
	StepData(5);
	Observer().CEndCurrentEpisode(true);
	const std::filesystem::path session = Info().Meta.SessionPath;
	Observer().StopSession();
	EXPECT_THAT(TestSupport::ReadTextFile(session / "meta" / "info.json"), HasSubstr("\"robot_type\": \"gantry_arm\",\n"));
}

TEST_F(ObserverTest, AnEpisodeEndsAsFailedAtItsFrameLimitAndZeroSecondsMeansNoLimit)
{
	AddRobot();
	Config().MaxEpisodeDurationSeconds = 1;
	Config().TotalEpisodes = 0;
	GetScene().OnRuntimeStart();
	Observer().StartSession();
	EXPECT_EQ(Info().MaxFramesPerEpisode, 50u) << "1 s at the runner's 50 Hz";

	StepData(60);
	EXPECT_THAT(ReadCoreLog(), HasSubstr("[Observer] Episode frame limit reached (50). Ending episode."));
	EXPECT_FALSE(Info().EpisodeOpen) << "no episode opens until a script opens one";
	EXPECT_EQ(Info().EpisodeIndex, 1u);
	EXPECT_EQ(Info().FrameCount, 0u) << "the steps after the limit are ignored";
	Observer().StopSession();

	Config().MaxEpisodeDurationSeconds = 0;
	Observer().StartSession();
	EXPECT_EQ(Info().MaxFramesPerEpisode, 0u);
	StepData(200);
	EXPECT_TRUE(Info().EpisodeOpen);
	EXPECT_EQ(Info().FrameCount, 200u);
}

struct DiscardCase
{
	bool Discard;
	bool Success;
	uint64_t NextIndex;  // the episode index after the episode ended
	size_t RowsWritten;  // rows of the episode in the data tables
};

class ObserverDiscardTest : public ObserverTest, public ::testing::WithParamInterface<DiscardCase>
{
};

// A failed episode is retried under its index and leaves no rows only when failed episodes are
// discarded; otherwise its rows stay and the index moves on.
TEST_P(ObserverDiscardTest, FailedEpisodesKeepTheirIndexAndRowsOnlyWhenDiscarded)
{
	AddRobot();
	Config().EnableDiscardFailedEpisodes = GetParam().Discard;
	GetScene().OnRuntimeStart();
	Observer().StartSession();
	StepData(60);
	Observer().CEndCurrentEpisode(GetParam().Success);
	EXPECT_EQ(Info().EpisodeIndex, GetParam().NextIndex);
	const std::filesystem::path session = Info().Meta.SessionPath;
	Observer().StopSession();

	size_t rows = 0;
	for (const std::string& file : TestSupport::ListDataFiles(session))
		rows += TestSupport::ReadDataTable(session / file).Frames.size();
	EXPECT_EQ(rows, GetParam().RowsWritten);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObserverDiscardTest,
	::testing::Values(DiscardCase{ false, true, 1, 60 }, DiscardCase{ false, false, 1, 60 }, DiscardCase{ true, true, 1, 60 }, DiscardCase{ true, false, 0, 0 }),
	[](const ::testing::TestParamInfo<DiscardCase>& param) {
		return std::string(param.param.Discard ? "Discarding" : "Keeping") + (param.param.Success ? "Success" : "Failure");
	});

// The stored rates are what the user set; the session records at the rates of the runners its
// phases run on, and says so when they differ.
TEST_F(ObserverTest, RatesFollowTheRunnersOfTheRecorderPhases)
{
	AddRobot();
	Config().MaxEpisodeDurationSeconds = 3;
	Observer().InitSession();
	ASSERT_EQ(Observer().GetState(), DataState::Armed);

	EXPECT_EQ(Observer().GetConfig().DataHz, 50.0);
	EXPECT_EQ(Observer().GetConfig().VideoFramerate, 50.0);
	EXPECT_EQ(Info().MaxFramesPerEpisode, 150u);
	EXPECT_EQ(Config().DataHz, 30.0) << "the scene's record is untouched";
	EXPECT_THAT(ReadCoreLog(), HasSubstr("[Observer] DataHz is 30 Hz but its step phase runs on runner 'Robot' at 50 Hz; recording at 50 Hz."));
}

// Sessions armed within the same second get folders of their own; the path is absolute whatever
// the configured folder.
TEST_F(ObserverTest, ASessionFolderIsNeverReused)
{
	AddRobot();
	GetScene().OnRuntimeStart();
	Observer().StartSession();
	StepData(5);
	const Data::SessionMeta first = Info().Meta;
	Observer().StopSession();
	Observer().StartSession();
	StepData(5);
	const Data::SessionMeta second = Info().Meta;
	Observer().StopSession();

	EXPECT_NE(first.SessionPath, second.SessionPath);
	EXPECT_TRUE(first.SessionPath.is_absolute());
	EXPECT_TRUE(std::filesystem::exists(first.SessionPath / "data/chunk-000/file-000.parquet"));
	EXPECT_TRUE(std::filesystem::exists(second.SessionPath / "data/chunk-000/file-000.parquet"));
	if (second.SessionName.starts_with(first.SessionName))
	{
		EXPECT_EQ(second.SessionName, first.SessionName + "_1") << "armed within the same second";
	}

	Config().OutputDirectory = "relative-out";
	Observer().InitSession();
	EXPECT_EQ(Info().Meta.SessionPath.parent_path(), std::filesystem::current_path() / "relative-out" / "DataSessions");
	Observer().DisarmSession();
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "relative-out")) << "arming writes nothing";
}

TEST_F(ObserverTest, AWriterThatCannotStartDisarmsTheSession)
{
	AddRobot();
	std::ofstream(m_Folder / "blocker") << "a file where the session folder would go";
	Config().OutputDirectory = (m_Folder / "blocker").string();
	Observer().StartSession();

	EXPECT_EQ(Observer().GetState(), DataState::Idle);
	EXPECT_FALSE(Info().EpisodeOpen);
	const std::string log = ReadCoreLog();
	EXPECT_THAT(log, HasSubstr("Failed to create data directories!"));
	EXPECT_THAT(log, HasSubstr("[Observer] StartSession failed - the data writer could not start; session session_"));
}

TEST_F(ObserverTest, TheTaskRegistryStaysSortedAndReachesTheScene)
{
	Observer().RegisterTask(2, "b");
	Observer().RegisterTask(1, "a");
	Observer().RegisterTask(2, "c");
	Observer().UnregisterTask(7);

	auto indicesAndTexts = [](const std::vector<TaskDefinition>& tasks) {
		std::vector<std::string> out;
		for (const TaskDefinition& task : tasks)
			out.push_back(std::to_string(task.Index) + " " + task.Description);
		return out;
	};
	EXPECT_THAT(indicesAndTexts(Observer().GetTaskRegistry()), ::testing::ElementsAre("1 a", "2 c"));
	EXPECT_THAT(indicesAndTexts(Config().RegisteredTasks), ::testing::ElementsAre("1 a", "2 c"));
	const std::string log = ReadCoreLog();
	EXPECT_THAT(log, HasSubstr("[Observer] Registered New Task [2] : b"));
	EXPECT_THAT(log, HasSubstr("[Observer] Updated Task [2] description to: c"));
	EXPECT_THAT(log, Not(HasSubstr("Unregistered Task [7]")));

	Observer().UnregisterTask(1);
	EXPECT_THAT(indicesAndTexts(Config().RegisteredTasks), ::testing::ElementsAre("2 c"));
	EXPECT_THAT(ReadCoreLog(), HasSubstr("[Observer] Unregistered Task [1]"));
}

} // namespace Vorna::Data
