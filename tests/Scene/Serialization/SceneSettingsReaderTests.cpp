#include "Vorna/Scene/Serialization/SceneSettingsReader.h"

#include "Vorna/Scene/Serialization/SceneSettingsWriter.h"

#include "Scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

namespace Vorna {
namespace {

class SceneSettingsReaderTest : public TestSupport::SceneFixture
{
protected:
	// The "SceneSettings" map of a scene as its file holds it.
	static std::string WriteSettings(const Scene& scene, bool includeEditorCamera = true)
	{
		YAML::Emitter out;
		out << YAML::BeginMap;
		EmitSceneSettings(out, scene, includeEditorCamera);
		out << YAML::EndMap;
		return out.c_str();
	}

	void Read(const std::string& text) { ReadSceneSettings(YAML::Load(text)["SceneSettings"], GetScene()); }
};

} // namespace

TEST_F(SceneSettingsReaderTest, WrittenSettingsReadBackUnchanged)
{
	Ref<Scene> original = Ref<Scene>::Create("Original");
	SceneSettings& settings = original->GetSettings();
	EXPECT_EQ(WriteSettings(*original).find("PiperGripperOverrides"), std::string::npos) << "written only once opted in";
	settings.MujocoSettings.PiperGripperOverrides = true;
	settings.SceneTimeMode = TimeManager::Mode::HighPerformanceDeterministic;
	settings.IconVisibility = SceneSettings::VisibilityMode::AlwaysShow;
	settings.StrictUIHz = 30;
	settings.TimeRunners = { { "Robot", 50.0, 0, true }, { "Fast", 240.0, 1, false }, { "SyncPoint", 10.0, 2, false } };
	settings.OnUpdateSettings.Registration.RunnerID = 1;
	settings.UpdateSyncPointSystemSettings.Registration.RunnerName = "SyncPoint";
	settings.UpdateSyncPointSystemSettings.Registration.RunnerFrequency = 10.0;
	settings.UpdateSyncPointSystemSettings.Registration.RunnerID = 0;
	settings.UpdateDataRecorderSettings.Registration.RunnerID = 1;
	settings.UpdateExternalActionGateSettings.TimeoutSeconds = 2.5f;
	settings.MujocoSettings.Mode = SceneSettings::MujocoBindSettings::MujocoPerformanceMode::Quality_PhaseSeparated;
	settings.MujocoSettings.DecompositionSettings.MaxThreshold = 0.1f;
	settings.ObserverConfig.DataHz = 15.0;
	settings.ObserverConfig.VideoFramerate = 12.5;
	settings.ObserverConfig.VideoMethod = Data::VideoWriteMode::RawRGBA;
	settings.ObserverConfig.Cameras.push_back({ 77, {}, "Wrist", 320, 240 });
	settings.ObserverConfig.RegisteredTasks.push_back({ 3, "Stack: red on blue" });
	settings.ObserverConfig.OutputDirectory = "Recordings/run 1";
	settings.EditorCamera.Position = { 0.1f, -2.0f, 1e-7f };
	settings.Bloom.Knee = 0.3f;

	const std::string written = WriteSettings(*original);
	Read(written);
	EXPECT_EQ(WriteSettings(GetScene()), written);

	EXPECT_TRUE(GetScene().GetSettings().MujocoSettings.PiperGripperOverrides);
	EXPECT_EQ(GetScene().GetSettings().ObserverConfig.DataHz, 15.0);
	EXPECT_EQ(GetScene().GetSettings().UpdateSyncPointSystemSettings.Registration.RunnerName, "SyncPoint");
	const std::vector<TimeManager::RunnerConfig> runners = GetScene().GetTimeManager().GetActiveRunnerConfigs();
	ASSERT_EQ(runners.size(), 3u);
	EXPECT_EQ(runners[1].Name, "Fast");
	EXPECT_EQ(runners[1].Frequency, 240.0);
}

TEST_F(SceneSettingsReaderTest, AbsentKeysKeepValuesAndOnlyTheModeReachesTheTimeManager)
{
	GetScene().GetSettings().StrictUIHz = 25;
	GetScene().GetSettings().TimeRunners = { { "Stale", 5.0, 0, false } };
	Read("SceneSettings: {SceneTimeMode: 2}");

	const SceneSettings& settings = GetScene().GetSettings();
	EXPECT_EQ(settings.SceneTimeMode, TimeManager::Mode::HighPerformanceDeterministic);
	EXPECT_EQ(settings.StrictUIHz, 25u);
	ASSERT_EQ(settings.TimeRunners.size(), 2u) << "replaced by the time manager's runners";
	EXPECT_EQ(settings.TimeRunners[0].Name, "Robot");
	EXPECT_EQ(GetScene().GetTimeManager().GetActiveRunnerConfigs().size(), 2u);
}

TEST_F(SceneSettingsReaderTest, ReadingRules)
{
	struct Case
	{
		const char* Name;
		const char* Text;
		std::function<void(const SceneSettings&)> Check;
	};
	using Mode = TimeManager::Mode;
	const std::vector<Case> cases = {
		{ "mode as integer", "SceneSettings: {SceneTimeMode: 1, GizmoVisibility: 0}",
		  [](const SceneSettings& s) {
			  EXPECT_EQ(s.SceneTimeMode, Mode::LowPerformanceDeterministic);
			  EXPECT_EQ(s.GizmoVisibility, SceneSettings::VisibilityMode::AlwaysHide);
		  } },
		{ "mode by name", "SceneSettings: {SceneTimeMode: RealtimeNonDeterministic}",
		  [](const SceneSettings& s) { EXPECT_EQ(s.SceneTimeMode, Mode::RealtimeNonDeterministic); } },
		{ "unknown name keeps the mode", "SceneSettings: {SceneTimeMode: Fast, IconVisibility: hideinplaymode}",
		  [](const SceneSettings& s) {
			  EXPECT_EQ(s.SceneTimeMode, Mode::LowPerformanceDeterministic);
			  EXPECT_EQ(s.IconVisibility, SceneSettings::VisibilityMode::HideInPlayMode);
		  } },
		{ "old animation binding moves ahead of the scripts", "SceneSettings: {UpdateAnimationSettings: {Phase: 3, Priority: 100}}",
		  [](const SceneSettings& s) {
			  EXPECT_EQ(s.UpdateAnimationSettings.Registration.Phase, TimeManager::PhaseID::Control);
			  EXPECT_EQ(s.UpdateAnimationSettings.Registration.Priority, -100);
		  } },
		{ "runner id keeps its low 8 bits", "SceneSettings: {JoltSettings: {RunnerID: 257}}",
		  [](const SceneSettings& s) { EXPECT_EQ(s.JoltSettings.Registration.RunnerID, 1); } },
		{ "old voxel and threshold keys", "SceneSettings: {MujocoSettings: {DefaultVoxelResolution: 100000, DefaultThreshold: 0.2}}",
		  [](const SceneSettings& s) {
			  EXPECT_EQ(s.MujocoSettings.DecompositionSettings.MaxVoxelResolution, 100000u);
			  EXPECT_EQ(s.MujocoSettings.DecompositionSettings.MaxThreshold, 0.2f);
		  } },
		{ "recording names: exact or the default", "SceneSettings: {ObserverConfig: {PixelFormat: rgba, VideoMethod: Nvenc, VideoCodec: AV1, DataRecordMode: Drone, DataWriteMode: CSV}}",
		  [](const SceneSettings& s) {
			  EXPECT_EQ(s.ObserverConfig.PixelFormat, Data::PixelFormatMethod::RGBA);
			  EXPECT_EQ(s.ObserverConfig.VideoMethod, Data::VideoWriteMode::FFmpegGeneric);
			  EXPECT_EQ(s.ObserverConfig.VideoCodec, Data::VideoCodecMethod::AV1);
			  EXPECT_EQ(s.ObserverConfig.DataRecordMode, Data::DataRecordMode::Drone);
			  EXPECT_EQ(s.ObserverConfig.DataWriteMode, Data::DataWriteMode::CSV);
		  } },
		{ "an empty camera list empties it", "SceneSettings: {ObserverConfig: {Cameras: []}}",
		  [](const SceneSettings& s) { EXPECT_TRUE(s.ObserverConfig.Cameras.empty()); } },
		{ "an absent camera list keeps it", "SceneSettings: {ObserverConfig: {DataHz: 20}}",
		  [](const SceneSettings& s) {
			  EXPECT_EQ(s.ObserverConfig.Cameras.size(), 1u);
			  EXPECT_EQ(s.ObserverConfig.DataHz, 20.0);
		  } },
		{ "a zero UI rate would stall stepping", "SceneSettings: {StrictUIHz: 0}",
		  [](const SceneSettings& s) { EXPECT_EQ(s.StrictUIHz, 60u); } },
		{ "a time mode code outside the three", "SceneSettings: {SceneTimeMode: 9}",
		  [](const SceneSettings& s) { EXPECT_EQ(s.SceneTimeMode, Mode::LowPerformanceDeterministic); } },
		// A code without a name would be saved as an empty name, which reads back as nothing.
		{ "enumeration codes that name no value are refused", "SceneSettings: {GizmoVisibility: 3, IconVisibility: 4294967296, MujocoSettings: {Mode: -1, DefaultBackend: 2}}",
		  [](const SceneSettings& s) {
			  EXPECT_EQ(s.GizmoVisibility, SceneSettings::VisibilityMode::HideInPlayMode);
			  EXPECT_EQ(s.IconVisibility, SceneSettings::VisibilityMode::HideInPlayMode);
			  EXPECT_EQ(s.MujocoSettings.Mode, SceneSettings::Default().MujocoSettings.Mode);
			  EXPECT_EQ(s.MujocoSettings.DecompositionSettings.DefaultBackend, SceneSettings::Default().MujocoSettings.DecompositionSettings.DefaultBackend);
		  } },
		// Task indices are written signed in 32 bits; low bits of a larger index could come back
		// negative, and the save would then be refused.
		{ "task indices are clamped to 32 bits", "SceneSettings: {ObserverConfig: {RegisteredTasks: [{Index: 4294967295, Description: a}, {Index: -7, Description: b}, {Index: -9223372036854775808, Description: c}, {Index: 18446744073709551615, Description: d}]}}",
		  [](const SceneSettings& s) {
			  const std::vector<Data::TaskDefinition>& tasks = s.ObserverConfig.RegisteredTasks;
			  ASSERT_EQ(tasks.size(), 4u);
			  EXPECT_EQ(tasks[0].Index, std::numeric_limits<int32_t>::max());
			  EXPECT_EQ(tasks[1].Index, -7);
			  EXPECT_EQ(tasks[2].Index, std::numeric_limits<int32_t>::min());
			  EXPECT_EQ(tasks[3].Index, std::numeric_limits<int32_t>::max());
		  } },
		{ "a step phase outside the five is refused", "SceneSettings: {OnUpdateSettings: {Phase: 9, Priority: 4}, MujocoSettings: {Phase: 5}}",
		  [](const SceneSettings& s) {
			  EXPECT_EQ(s.OnUpdateSettings.Registration.Phase, SceneSettings::Default().OnUpdateSettings.Registration.Phase);
			  EXPECT_EQ(s.OnUpdateSettings.Registration.Priority, 4);
			  EXPECT_EQ(s.MujocoSettings.Registration.Phase, SceneSettings::Default().MujocoSettings.Registration.Phase);
		  } },
		{ "a recording folder outside the project is refused", "SceneSettings: {ObserverConfig: {OutputDirectory: ../../elsewhere}}",
		  [](const SceneSettings& s) { EXPECT_EQ(s.ObserverConfig.OutputDirectory, ""); } },
		{ "an absolute recording folder without a project is refused", "SceneSettings: {ObserverConfig: {OutputDirectory: /tmp/x}}",
		  [](const SceneSettings& s) { EXPECT_EQ(s.ObserverConfig.OutputDirectory, ""); } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		m_Scene = Ref<Scene>::Create("Test");
		GetScene().GetSettings().ObserverConfig.Cameras.push_back({ 5, {}, "Kept", 64, 64 });
		Read(c.Text);
		c.Check(GetScene().GetSettings());
	}
}

TEST_F(SceneSettingsReaderTest, MissingRecordingNamesWarnOnceEach)
{
	Read("SceneSettings: {ObserverConfig: {PixelFormat: RGB24}}");
	const std::string log = ReadCoreLog();
	EXPECT_EQ(CountOccurrences(log, "PixelFormat not specified"), 0u);
	EXPECT_EQ(CountOccurrences(log, "VideoMethod not specified in scene file, defaulting to FFmpegGeneric."), 1u);
	EXPECT_EQ(CountOccurrences(log, "DataRecordMode not specified in scene file, defaulting to RobotArm."), 1u);
	EXPECT_EQ(GetScene().GetSettings().ObserverConfig.PixelFormat, Data::PixelFormatMethod::RGB24);

	Read("SceneSettings: {StrictUIHz: 5}");
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), "VideoMethod not specified"), 1u) << "no recording map, no warning";
}

TEST_F(SceneSettingsReaderTest, ValuesThatDoNotConvertThrowAndLeaveTheTimeManagerAlone)
{
	const char* broken[] = {
		"SceneSettings: {StrictUIHz: fast}",
		"SceneSettings: {EditorCamera: {Position: [1, 2]}}",
		"SceneSettings: {TimeRunners: [{Name: A, Frequency: 5}]}",
		"SceneSettings: {ObserverConfig: {Cameras: [{EntityID: 5, CameraName: A, VideoWidth: 1}]}}",
		"SceneSettings: {ObserverConfig: {RegisteredTasks: [{Index: 1}]}}",
	};
	for (const char* text : broken)
	{
		m_Scene = Ref<Scene>::Create("Test");
		EXPECT_THROW(Read(text), YAML::Exception) << text;
	}
	// What was read before the error stays; the time manager never sees it.
	m_Scene = Ref<Scene>::Create("Test");
	EXPECT_THROW(Read("SceneSettings: {SceneTimeMode: 2, StrictUIHz: fast}"), YAML::Exception);
	EXPECT_EQ(GetScene().GetSettings().SceneTimeMode, TimeManager::Mode::HighPerformanceDeterministic) << "read before the error";
	EXPECT_EQ(GetScene().GetTimeManager().GetMode(), TimeManager::Mode::LowPerformanceDeterministic);
}

} // namespace Vorna
