#include "Vorna/Scene/SceneSettings.h"

#include "Vorna/Core/Log.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace Vorna {

namespace {

using PhaseID = TimeManager::PhaseID;

struct BindingCase
{
	const char* Name;
	SceneSettings::RunnerBindSettings SceneSettings::*Binding;
	bool Enabled;
	PhaseID Phase;
	int32_t Priority;
};

void PrintTo(const BindingCase& c, std::ostream* stream)
{
	*stream << c.Name;
}

// Default() as the scene settings table gives it; every binding on runner 0.
const BindingCase DefaultBindings[] = {
	{ "OnPreUpdate", &SceneSettings::OnPreUpdateSettings, false, PhaseID::Acquisition, 0 },
	{ "OnUpdate", &SceneSettings::OnUpdateSettings, true, PhaseID::Control, -200 },
	{ "OnPhysicsUpdate", &SceneSettings::OnPhysicsUpdateSettings, false, PhaseID::Physics, 0 },
	{ "OnLateUpdate", &SceneSettings::OnLateUpdateSettings, true, PhaseID::Validation, 0 },
	{ "OnPostUpdate", &SceneSettings::OnPostUpdateSettings, false, PhaseID::Export, 0 },
	{ "RobotControllers", &SceneSettings::UpdateRobotControllersSettings, true, PhaseID::Control, 0 },
	{ "Animation", &SceneSettings::UpdateAnimationSettings, true, PhaseID::Control, -100 },
	{ "Audio", &SceneSettings::UpdateAudioSceneSubsystemSettings, false, PhaseID::Export, 0 },
	{ "Box2D", &SceneSettings::Box2DSettings, false, PhaseID::Physics, 0 },
	{ "Jolt", &SceneSettings::JoltSettings, true, PhaseID::Physics, 0 },
	{ "DataRecorder", &SceneSettings::UpdateDataRecorderSettings, true, PhaseID::Acquisition, 0 },
	{ "CameraRecorder", &SceneSettings::UpdateDataCameraRecorderSettings, true, PhaseID::Acquisition, 0 },
	{ "SyncPoint", &SceneSettings::UpdateSyncPointSystemSettings, true, PhaseID::Acquisition, -200 },
	{ "GrpcStepCapture", &SceneSettings::UpdateGrpcStepCaptureSettings, true, PhaseID::Export, 0 },
};

class DefaultBindingTest : public ::testing::TestWithParam<BindingCase>
{
};

} // namespace

TEST_P(DefaultBindingTest, DefaultBindsOnRunnerZeroWhereTheConstructorBindsNothing)
{
	const BindingCase& c = GetParam();
	const SceneSettings defaults = SceneSettings::Default();
	const TimeManager::RunnerRegistration& byDefault = (defaults.*c.Binding).Registration;
	EXPECT_EQ((defaults.*c.Binding).Enabled, c.Enabled);
	EXPECT_EQ(byDefault.RunnerID, 0);
	EXPECT_EQ(byDefault.Phase, c.Phase);
	EXPECT_EQ(byDefault.Priority, c.Priority);

	const SceneSettings plain;
	const TimeManager::RunnerRegistration& constructed = (plain.*c.Binding).Registration;
	EXPECT_FALSE((plain.*c.Binding).Enabled);
	EXPECT_EQ(constructed.RunnerName, "UnnamedRunner");
	EXPECT_EQ(constructed.RunnerFrequency, 50.0);
	EXPECT_EQ(constructed.RunnerID, TimeManager::InvalidRunnerID);
	EXPECT_EQ(constructed.Phase, PhaseID::Physics);
	EXPECT_EQ(constructed.Priority, 0);
	EXPECT_EQ(constructed.Function, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bindings, DefaultBindingTest, ::testing::ValuesIn(DefaultBindings),
	[](const ::testing::TestParamInfo<BindingCase>& param) { return std::string(param.param.Name); });

TEST(SceneSettingsTest, DefaultDiffersFromTheConstructorOnlyWhereTheTableSays)
{
	const SceneSettings plain;
	const SceneSettings defaults = SceneSettings::Default();

	EXPECT_EQ(plain.MujocoSettings.Substeps, 1u);
	EXPECT_EQ(defaults.MujocoSettings.Substeps, 10u);
	for (const SceneSettings* settings : { &plain, &defaults })
	{
		EXPECT_EQ(settings->SceneTimeMode, TimeManager::Mode::LowPerformanceDeterministic);
		EXPECT_TRUE(settings->StrictUIResponsiveness);
		EXPECT_EQ(settings->StrictUIHz, 60u);
		EXPECT_TRUE(settings->AutoDisableResponsiveness);
		EXPECT_FALSE(settings->FreeStepEnabled);
		EXPECT_TRUE(settings->TimeRunners.empty());
		EXPECT_EQ(settings->MujocoSettings.Mode, SceneSettings::MujocoBindSettings::MujocoPerformanceMode::Performance_Substeps);
		EXPECT_EQ(settings->MujocoSettings.DecompositionSettings.DefaultBackend, Decomposition::Backend::VHACD);
		EXPECT_EQ(settings->MujocoSettings.DecompositionSettings.MaxVoxelResolution, 400000u);
		EXPECT_EQ(settings->UpdateExternalActionGateSettings.TimeoutSeconds, 10.0f);
		EXPECT_EQ(settings->UpdateExternalActionGateSettings.WarningThresholdSeconds, 3.0f);
		EXPECT_EQ(settings->ObserverConfig.TotalEpisodes, 300u);
		EXPECT_EQ(settings->ObserverConfig.VideoMethod, Data::VideoWriteMode::FFmpegGeneric);
		EXPECT_EQ(settings->GizmoVisibility, SceneSettings::VisibilityMode::HideInPlayMode);
		EXPECT_FLOAT_EQ(settings->EditorCamera.Distance * settings->EditorCamera.Distance, 75.0f);
		EXPECT_FLOAT_EQ(settings->Bloom.Threshold, 1.25f);
		EXPECT_FLOAT_EQ(settings->Shadows.CascadeSplitLambda, 0.99f);
	}

	EXPECT_TRUE(defaults.MujocoSettings.Enabled);
	EXPECT_EQ(defaults.MujocoSettings.Registration.RunnerID, 0);
	EXPECT_EQ(defaults.MujocoSettings.Registration.Phase, PhaseID::Physics);
	EXPECT_FALSE(plain.MujocoSettings.Enabled);

	const auto& gate = defaults.UpdateExternalActionGateSettings;
	EXPECT_FALSE(gate.Enabled);
	EXPECT_EQ(gate.Registration.Phase, PhaseID::Acquisition);
	EXPECT_EQ(gate.Registration.Priority, -1'000'000);

	const auto& sync = defaults.UpdateSyncPointSystemSettings.Registration;
	EXPECT_EQ(sync.RunnerName, "SyncPoint");
	EXPECT_EQ(sync.RunnerFrequency, 10.0);
	EXPECT_EQ(defaults.OnUpdateSettings.Registration.RunnerName, "UnnamedRunner");
	EXPECT_EQ(defaults.OnUpdateSettings.Registration.RunnerFrequency, 50.0);
}

TEST(SceneSettingsTest, CopiesAreDeepAndSelfAssignmentKeepsTheRecord)
{
	SceneSettings original = SceneSettings::Default();
	original.TimeRunners.push_back({ "Fast", 200.0, 3, true });
	original.ObserverConfig.Cameras.push_back({ UUID(7), {}, "Front", 640, 480 });

	SceneSettings copy = original;
	copy.TimeRunners[0].Name = "Changed";
	copy.ObserverConfig.Cameras.clear();
	EXPECT_EQ(original.TimeRunners[0].Name, "Fast");
	EXPECT_EQ(original.ObserverConfig.Cameras.size(), 1u);

	SceneSettings& alias = original;
	original = alias;
	EXPECT_EQ(original.TimeRunners[0].Name, "Fast");
	EXPECT_EQ(original.ObserverConfig.Cameras[0].CameraName, "Front");
}

// Values read from a file that would hang stepping or divide by zero.
struct ValidationCase
{
	const char* Name;
	void (*Corrupt)(SceneSettings&);
	bool (*IsRepaired)(const SceneSettings&);
	const char* Warning;
};

void PrintTo(const ValidationCase& c, std::ostream* stream)
{
	*stream << c.Name;
}

class SceneSettingsValidationTest : public ::testing::TestWithParam<ValidationCase>
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }
};

TEST_P(SceneSettingsValidationTest, ClampsWithAWarning)
{
	SceneSettings settings = SceneSettings::Default();
	EXPECT_FALSE(settings.Validate()) << "the defaults are valid";

	GetParam().Corrupt(settings);
	EXPECT_TRUE(settings.Validate());
	EXPECT_TRUE(GetParam().IsRepaired(settings));
	EXPECT_FALSE(settings.Validate()) << "a repaired record is valid";
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr(GetParam().Warning));
}

INSTANTIATE_TEST_SUITE_P(Values, SceneSettingsValidationTest,
	::testing::Values(
		ValidationCase{ "ZeroSubsteps", [](SceneSettings& s) { s.MujocoSettings.Substeps = 0; },
			[](const SceneSettings& s) { return s.MujocoSettings.Substeps == 1; }, "[SceneSettings] MuJoCo substep count 0 is not positive; using 1" },
		ValidationCase{ "NegativeSubsteps", [](SceneSettings& s) { s.MujocoSettings.Substeps = uint32_t(-3); },
			[](const SceneSettings& s) { return s.MujocoSettings.Substeps == 1; }, "MuJoCo substep count -3 is not positive" },
		ValidationCase{ "ZeroRunnerFrequency", [](SceneSettings& s) { s.TimeRunners.push_back({ "Robot", 0.0, 0, false }); },
			[](const SceneSettings& s) { return s.TimeRunners[0].Frequency == 60.0; }, "Runner 'Robot' has frequency 0 Hz; using 60 Hz" },
		ValidationCase{ "InfiniteBindingFrequency", [](SceneSettings& s) { s.JoltSettings.Registration.RunnerFrequency = std::numeric_limits<double>::infinity(); },
			[](const SceneSettings& s) { return s.JoltSettings.Registration.RunnerFrequency == 50.0; }, "has frequency inf Hz; using 50 Hz" },
		ValidationCase{ "ZeroSyncFrequency", [](SceneSettings& s) { s.UpdateSyncPointSystemSettings.Registration.RunnerFrequency = 0.0; },
			[](const SceneSettings& s) { return s.UpdateSyncPointSystemSettings.Registration.RunnerFrequency == 10.0; }, "Binding on runner 'SyncPoint' has frequency 0 Hz; using 10 Hz" },
		ValidationCase{ "RunnerFrequencyBelowTheRange", [](SceneSettings& s) { s.TimeRunners.push_back({ "Slow", 1e-11, 0, false }); },
			[](const SceneSettings& s) { return s.TimeRunners[0].Frequency == 0.001; }, "Runner 'Slow' has frequency 1e-11 Hz; using 0.001 Hz" },
		ValidationCase{ "BindingFrequencyAboveTheRange", [](SceneSettings& s) { s.MujocoSettings.Registration.RunnerFrequency = 2e9; },
			[](const SceneSettings& s) { return s.MujocoSettings.Registration.RunnerFrequency == 1e6; }, "has frequency 2000000000 Hz; using 1000000 Hz" },
		ValidationCase{ "ZeroStrictUIRate", [](SceneSettings& s) { s.StrictUIHz = 0; },
			[](const SceneSettings& s) { return s.StrictUIHz == 60; }, "Strict UI rate 0 Hz; using 60 Hz" },
		ValidationCase{ "UnknownTimeMode", [](SceneSettings& s) { s.SceneTimeMode = TimeManager::Mode(7); },
			[](const SceneSettings& s) { return s.SceneTimeMode == TimeManager::Mode::LowPerformanceDeterministic; }, "Unknown time mode 7" }),
	[](const ::testing::TestParamInfo<ValidationCase>& param) { return std::string(param.param.Name); });

} // namespace Vorna
