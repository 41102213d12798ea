#include "Vorna/Scene/Scene.h"

#include "Vorna/Core/SyncPointSystem.h"
#include "Vorna/Data/ExternalActionGate.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "MujocoSceneFixture.h"
#include "PlaySceneFixture.h"
#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace Vorna {

namespace {

using PhaseID = TimeManager::PhaseID;
using Mode = SceneSettings::MujocoBindSettings::MujocoPerformanceMode;

template<auto Member>
std::pair<TimeManager::StepFunction, std::string> Named(const char* name)
{
	return { TimeManager::RunnerRegistration::FromMember<Scene, Member>(nullptr, {}, PhaseID::Acquisition, 0).Function, name };
}

// Every step member by the function its registrations call.
const std::map<TimeManager::StepFunction, std::string>& StepNames()
{
	static const std::map<TimeManager::StepFunction, std::string> s_Names = {
		Named<&Scene::UpdateScriptsOnPreUpdate>("OnPreUpdate"), Named<&Scene::UpdateScriptsOnUpdate>("OnUpdate"),
		Named<&Scene::UpdateScriptsOnPhysicsUpdate>("OnPhysicsUpdate"), Named<&Scene::UpdateScriptsOnLateUpdate>("OnLateUpdate"),
		Named<&Scene::UpdateScriptsOnPostUpdate>("OnPostUpdate"), Named<&Scene::UpdateRobotControllersShim>("RobotControllers"),
		Named<&Scene::UpdateAnimationShim>("Animation"), Named<&Scene::UpdateAudioSceneSubsystem>("Audio"),
		Named<&Scene::UpdateExternalActionGate>("Gate"), Named<&Scene::UpdateBox2DPhysics>("Box2D"),
		Named<&Scene::Update2DPhysicsTransforms>("Box2DTransforms"), Named<&Scene::UpdateJoltAcquisition>("JoltAcquisition"),
		Named<&Scene::UpdateJoltControl>("JoltControl"), Named<&Scene::UpdateJoltPhysics>("JoltPhysics"),
		Named<&Scene::UpdateJoltValidation>("JoltValidation"), Named<&Scene::UpdateJoltExport>("JoltExport"),
		Named<&Scene::UpdateMujocoAcquisitionPrep>("MujocoPrep"), Named<&Scene::UpdateMujocoAcquisition>("MujocoAcquisition"),
		Named<&Scene::UpdateMujocoControl>("MujocoControl"), Named<&Scene::UpdateMujocoPhysics>("MujocoPhysics"),
		Named<&Scene::UpdateMujocoExport>("MujocoExport"), Named<&Scene::UpdateMujocoSingle>("MujocoSingle"),
		Named<&Scene::UpdateMujocoSubsteps>("MujocoSubsteps"), Named<&Scene::UpdateObserverData>("DataRecorder"),
		Named<&Scene::UpdateObserverVideo>("CameraRecorder"), Named<&Scene::UpdateSyncPointSystem>("SyncPoint"),
		Named<&Scene::UpdateGrpcStepCapture>("GrpcCapture"),
	};
	return s_Names;
}

// What the time manager recorded for one runner and phase, in call order: "<member> <priority>".
std::vector<std::string> Registered(const Scene& scene, size_t runner, PhaseID phase)
{
	std::vector<std::string> calls;
	const TimeManager::RunnerContext context = scene.GetTimeManager().GetActiveRunnerContext(runner);
	for (const TimeManager::StoredRegistration& stored : context.Subscribers.Phases[size_t(phase)])
		calls.push_back(StepNames().at(stored.Function) + " " + std::to_string(stored.Priority));
	return calls;
}

std::vector<std::string> Runners(const Scene& scene)
{
	std::vector<std::string> runners;
	for (const TimeManager::RunnerConfig& runner : scene.GetTimeManager().GetActiveRunnerConfigs())
		runners.push_back(fmt::format("{} {} {}", runner.ID, runner.Name, runner.Frequency));
	return runners;
}

} // namespace

using SceneRuntimeTest = TestSupport::PlaySceneFixture;

TEST_F(SceneRuntimeTest, DefaultSettingsBindTheStandardPhaseTable)
{
	GetScene().OnRuntimeStart();

	EXPECT_THAT(Runners(GetScene()), ::testing::ElementsAre("0 Robot 50", "1 Capture 30", "2 SyncPoint 10"));
	EXPECT_THAT(Registered(GetScene(), 0, PhaseID::Acquisition), ::testing::ElementsAre("JoltAcquisition 0", "DataRecorder 0", "CameraRecorder 0"));
	EXPECT_THAT(Registered(GetScene(), 0, PhaseID::Control), ::testing::ElementsAre("OnUpdate -200", "Animation -100", "RobotControllers 0", "JoltControl 0"));
	EXPECT_THAT(Registered(GetScene(), 0, PhaseID::Physics), ::testing::ElementsAre("JoltPhysics 0", "MujocoSubsteps 0"));
	EXPECT_THAT(Registered(GetScene(), 0, PhaseID::Validation), ::testing::ElementsAre("OnLateUpdate 0", "JoltValidation 0"));
	EXPECT_THAT(Registered(GetScene(), 0, PhaseID::Export), ::testing::ElementsAre("JoltExport 0", "GrpcCapture 0"));
	for (PhaseID phase : { PhaseID::Acquisition, PhaseID::Control, PhaseID::Physics, PhaseID::Validation, PhaseID::Export })
		EXPECT_TRUE(Registered(GetScene(), 1, phase).empty()) << "the capture runner has nothing of its own";
	EXPECT_THAT(Registered(GetScene(), 2, PhaseID::Acquisition), ::testing::ElementsAre("SyncPoint -200"));
	EXPECT_EQ(GetScene().GetSettings().UpdateSyncPointSystemSettings.Registration.RunnerID, 2) << "the resolved id is written back";

	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("[Sync] SyncPointSystem bound: runner='SyncPoint' id=2 requestedHz=10 actualHz=10"));
}

TEST_F(SceneRuntimeTest, EqualPrioritiesRunInBindingOrderAndTheGateComesFirst)
{
	SceneSettings& settings = GetScene().GetSettings();
	settings.OnPostUpdateSettings.Enabled = true;
	settings.OnLateUpdateSettings.Registration.Phase = PhaseID::Export;
	settings.UpdateExternalActionGateSettings.Enabled = true;
	settings.Box2DSettings.Enabled = true;
	settings.TimeRunners = { { "Main", 100.0, 0, true } };
	GetScene().OnRuntimeStart();

	EXPECT_THAT(Runners(GetScene()), ::testing::ElementsAre("0 Main 100", "1 SyncPoint 10")) << "the settings' runners replace the scene's";
	EXPECT_THAT(Registered(GetScene(), 0, PhaseID::Export), ::testing::ElementsAre("OnPostUpdate 0", "OnLateUpdate 0", "JoltExport 0", "GrpcCapture 0"));
	EXPECT_EQ(Registered(GetScene(), 0, PhaseID::Acquisition).front(), "Gate -1000000");
	EXPECT_THAT(Registered(GetScene(), 0, PhaseID::Physics), ::testing::ElementsAre("JoltPhysics 0", "MujocoSubsteps 0", "Box2D 100", "Box2DTransforms 200"));
}

struct MujocoModeCase
{
	Mode MujocoMode;
	std::vector<std::vector<std::string>> PerPhase; // acquisition to export
};

void PrintTo(const MujocoModeCase& c, std::ostream* stream)
{
	*stream << "mode " << uint32_t(c.MujocoMode);
}

class MujocoModeTest : public TestSupport::PlaySceneFixture, public ::testing::WithParamInterface<MujocoModeCase>
{
};

TEST_P(MujocoModeTest, TheModeDecidesTheMujocoMembersAndTheirPlaces)
{
	GetScene().GetSettings().MujocoSettings.Mode = GetParam().MujocoMode;
	GetScene().OnRuntimeStart();

	for (size_t phase = 0; phase < TimeManager::PhaseCount; ++phase)
	{
		std::vector<std::string> mujoco = Registered(GetScene(), 0, PhaseID(phase));
		std::erase_if(mujoco, [](const std::string& call) { return !call.starts_with("Mujoco"); });
		EXPECT_EQ(mujoco, GetParam().PerPhase[phase]) << "phase " << phase;
	}
}

INSTANTIATE_TEST_SUITE_P(Modes, MujocoModeTest,
	::testing::Values(MujocoModeCase{ Mode::Quality_PhaseSeparated, { { "MujocoPrep -100", "MujocoAcquisition 0" }, { "MujocoControl 100" }, { "MujocoPhysics 0" }, {}, { "MujocoExport 10" } } },
		MujocoModeCase{ Mode::Balance_TrueSteps, { {}, {}, { "MujocoSingle 0" }, {}, {} } },
		MujocoModeCase{ Mode::Performance_Substeps, { {}, {}, { "MujocoSubsteps 0" }, {}, {} } },
		MujocoModeCase{ Mode(7), { {}, {}, {}, {}, {} } }),
	[](const ::testing::TestParamInfo<MujocoModeCase>& param) { return "Mode" + std::to_string(uint32_t(param.param.MujocoMode)); });

TEST_F(SceneRuntimeTest, TheGateHoldsStepsWithoutFreezingTheFrame)
{
	GetScene().GetSettings().UpdateExternalActionGateSettings.Enabled = true;
	GetScene().OnRuntimeStart();
	ExternalActionGate::SetGateActive(true);
	auto robotSteps = [this] { return std::count(PhysicsCalls.begin(), PhysicsCalls.end(), "UpdatePhysics"); };

	const auto start = std::chrono::steady_clock::now();
	GetScene().OnUpdateRuntime(0.1f);
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the frame came back";
	EXPECT_EQ(robotSteps(), 0) << "no robot step without the client's action";

	ExternalActionGate::SignalActionReady();
	GetScene().OnUpdateRuntime(0.1f);
	EXPECT_EQ(robotSteps(), 1) << "one action, one step";

	// A stop request from another thread (the watchdog, the client) releases the wait.
	std::thread stopper([] {
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
		ExternalActionGate::SetGateActive(false);
	});
	while (ExternalActionGate::IsGateActive())
		GetScene().OnUpdateRuntime(0.02f);
	stopper.join();
	GetScene().OnUpdateRuntime(0.1f);
	EXPECT_GT(robotSteps(), 1) << "the closed gate lets steps through";

	ExternalActionGate::SetGateActive(true);
	GetScene().OnRuntimeStop();
	EXPECT_FALSE(ExternalActionGate::IsGateActive()) << "stopping closes the gate";
}

// Runner frequencies beyond what a clock can hold (a period past 64-bit nanoseconds, a period of
// zero) are clamped as the file is read, and Play then runs at the clamped rates.
TEST_F(SceneRuntimeTest, RunnerFrequenciesOutOfRangeAreClampedAndPlayRunsAtTheClampedRates)
{
	ASSERT_TRUE(SceneSerializer(m_Scene).DeserializeFromYAML(R"(Scene: Clocks
SceneSettings:
  TimeRunners:
    - {ID: 0, Name: Slow, Frequency: 1e-11}
    - {ID: 1, Name: Fast, Frequency: 2e9}
Entities: []
)", nullptr));
	EXPECT_THAT(Runners(GetScene()), ::testing::ElementsAre("0 Slow 0.001", "1 Fast 1000000"));
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, ::testing::HasSubstr("[SceneSettings] Runner 'Slow' has frequency 1e-11 Hz; using 0.001 Hz"));
	EXPECT_THAT(log, ::testing::HasSubstr("[SceneSettings] Runner 'Fast' has frequency 2000000000 Hz; using 1000000 Hz"));

	TimeManager& time = GetScene().GetTimeManager();
	time.SetClock([] { return int64_t(1'000'000'000); }); // no frame runs out of budget
	GetScene().OnRuntimeStart();
	for (int frame = 0; frame < 60; ++frame)
		GetScene().OnUpdateRuntime(1.0f / 60.0f);

	// 60 frames of 16,666,667 ns (the float 1/60) reach 1,000,000,020 ns; the 1 MHz runner steps
	// every 1000 ns up to 1 s, where the 10 Hz sync runner has ticked ten times. The 0.001 Hz
	// runner, 1000 s per step, has only gathered that second.
	EXPECT_EQ(time.GetTargetClock(), 1'000'000'020);
	EXPECT_EQ(time.GetSimulatedClock(), 1'000'000'000);
	EXPECT_EQ(GetScene().GetSyncPointSystem().GetTickCount(), 10u);
	EXPECT_EQ(time.GetActiveRunnerContext(0).Runner.GetAccumulator(), 1'000'000'000);
	EXPECT_EQ(time.GetActiveRunnerContext(0).Runner.GetPeriod(), 1'000'000'000'000);
	EXPECT_EQ(std::count(PhysicsCalls.begin(), PhysicsCalls.end(), "UpdatePhysics"), 0) << "nothing on the slow runner is due yet";
}

using SceneMujocoStepTest = TestSupport::MujocoSceneFixture;

TEST_F(SceneMujocoStepTest, SubstepsSplitEachStepOfTheRunner)
{
	Entity arm = GetScene().InstantiateMujocoScene(AddMujocoAsset("Arm"));
	Ref<MujocoSceneInstance> instance = arm.GetComponent<MujocoSceneComponent>().Instance;
	ASSERT_TRUE(instance && instance->IsCompiled());

	GetScene().OnRuntimeStart();
	while (GetScene().GetTimeManager().GetSimulatedClock() < 1'000'000'000)
		GetScene().GetTimeManager().DeterministicStep();
	GetScene().OnRuntimeStop();

	EXPECT_DOUBLE_EQ(instance->GetModel()->opt.timestep, 0.02 / 10) << "a 50 Hz step in 10 substeps";
	EXPECT_NEAR(instance->GetData()->time, 1.0, 1e-9);
	EXPECT_LT(instance->GetData()->qpos[2], 0.5) << "the floating base fell";
}

} // namespace Vorna
