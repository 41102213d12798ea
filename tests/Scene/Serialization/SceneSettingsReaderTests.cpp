#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "SceneFixture.h"
#include "Support/LogFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vorna {

namespace {

using Phase = TimeManager::PhaseID;

struct SettingsCase
{
	const char* Name;
	const char* Settings; // the "SceneSettings" map
	std::function<void(const SceneSettings&)> Check;
	const char* Logged = nullptr;
};

const SettingsCase Cases[] = {
	{ "a time mode by number", "{SceneTimeMode: 2}", [](const SceneSettings& s) { EXPECT_EQ(s.SceneTimeMode, TimeManager::Mode::HighPerformanceDeterministic); } },
	{ "a time mode by name", "{SceneTimeMode: RealtimeNonDeterministic}", [](const SceneSettings& s) { EXPECT_EQ(s.SceneTimeMode, TimeManager::Mode::RealtimeNonDeterministic); } },
	{ "an unknown time mode name keeps the mode", "{SceneTimeMode: Fast}", [](const SceneSettings& s) { EXPECT_EQ(s.SceneTimeMode, TimeManager::Mode::LowPerformanceDeterministic); } },
	{ "a time mode code outside the three is clamped", "{SceneTimeMode: 9}", [](const SceneSettings& s) { EXPECT_EQ(s.SceneTimeMode, TimeManager::Mode::LowPerformanceDeterministic); },
	  "Unknown time mode 9" },
	{ "a step phase outside the five is refused", "{OnUpdateSettings: {Phase: 9, Priority: 4}}",
	  [](const SceneSettings& s) {
		  EXPECT_EQ(s.OnUpdateSettings.Registration.Phase, SceneSettings::Default().OnUpdateSettings.Registration.Phase);
		  EXPECT_EQ(s.OnUpdateSettings.Registration.Priority, 4);
	  },
	  "Step phase 9 in the scene settings is not a phase" },
	{ "the older animation binding moves to the control phase", "{UpdateAnimationSettings: {Phase: 3, Priority: 100}}",
	  [](const SceneSettings& s) {
		  EXPECT_EQ(s.UpdateAnimationSettings.Registration.Phase, Phase::Control);
		  EXPECT_EQ(s.UpdateAnimationSettings.Registration.Priority, -100);
	  } },
	{ "a recording folder outside the project is refused", "{ObserverConfig: {OutputDirectory: ../../elsewhere}}",
	  [](const SceneSettings& s) { EXPECT_EQ(s.ObserverConfig.OutputDirectory, ""); }, "The recording output folder '../../elsewhere' lies outside the project folder" },
	{ "a recording folder inside the project; recording choices by exact name", "{ObserverConfig: {OutputDirectory: Recordings/Run1, PixelFormat: rgba, VideoMethod: RawRGBA}}",
	  [](const SceneSettings& s) {
		  EXPECT_EQ(s.ObserverConfig.OutputDirectory, "Recordings/Run1");
		  EXPECT_EQ(s.ObserverConfig.PixelFormat, Data::PixelFormatMethod::RGBA);
		  EXPECT_EQ(s.ObserverConfig.VideoMethod, Data::VideoWriteMode::RawRGBA);
		  EXPECT_EQ(s.ObserverConfig.DataWriteMode, Data::DataWriteMode::Parquet);
	  },
	  "DataWriteMode not specified in scene file, defaulting to Parquet." },
	{ "older decomposition caps", "{MujocoSettings: {DefaultVoxelResolution: 100000, Substeps: 0}}",
	  [](const SceneSettings& s) {
		  EXPECT_EQ(s.MujocoSettings.DecompositionSettings.MaxVoxelResolution, 100000u);
		  EXPECT_EQ(s.MujocoSettings.Substeps, 1u);
	  } },
};

class SceneSettingsReaderTest : public TestSupport::SerializerFixture
{
};

} // namespace

TEST_F(SceneSettingsReaderTest, SettingsSnippetsGiveTheirValues)
{
	for (const SettingsCase& c : Cases)
	{
		SCOPED_TRACE(c.Name);
		m_Scene = Ref<Scene>::Create("Settings");
		ASSERT_TRUE(SceneSerializer(m_Scene).DeserializeFromYAML(fmt::format("Scene: Settings\nSceneSettings: {}\n", c.Settings), nullptr));
		c.Check(m_Scene->GetSettings());
		EXPECT_EQ(m_Scene->GetTimeManager().GetMode(), m_Scene->GetSettings().SceneTimeMode);
		if (c.Logged)
			EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find(c.Logged), std::string::npos);
	}
}

} // namespace Vorna
