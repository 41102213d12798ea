#include "Vorna/Core/TimeManager.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "MujocoBuildFixture.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <cstring>

namespace Vorna {

namespace {

using PerformanceMode = SceneSettings::MujocoBindSettings::MujocoPerformanceMode;

class MujocoSceneInstanceStepTest : public TestSupport::MujocoBuildFixture
{
protected:
	void UsePhasedMode() { GetScene().GetSettings().MujocoSettings.Mode = PerformanceMode::Quality_PhaseSeparated; }

	std::string NewAppLog()
	{
		const std::string log = ReadEditorAppLog();
		std::string fresh = log.substr(std::min(m_AppLogRead, log.size()));
		m_AppLogRead = log.size();
		return fresh;
	}

	size_t m_AppLogRead = 0;
};

} // namespace

TEST_F(MujocoSceneInstanceStepTest, FreeFallOverTenPhasedTicksFollowsTheIntegrator)
{
	UsePhasedMode();
	Entity root = AddRoot(GetScene(), AddFixtureAsset("sphere"));
	Ref<MujocoSceneInstance> instance = Build(root);
	ASSERT_TRUE(instance->IsCompiled());
	ASSERT_DOUBLE_EQ(instance->GetModel()->opt.timestep, 0.02);

	GetScene().OnRuntimeStart();
	while (GetScene().GetTimeManager().GetSimulatedClock() < 200'000'000)
		GetScene().GetTimeManager().DeterministicStep();
	GetScene().OnRuntimeStop();

	// Semi-implicit Euler: after n steps of h, z = 1 - g h^2 n (n + 1) / 2 = 1 - 9.81 x 0.0004 x 55.
	EXPECT_NEAR(instance->GetData()->time, 0.2, 1e-12);
	EXPECT_NEAR(instance->GetData()->qpos[2], 0.78418, 1e-6);
}

TEST_F(MujocoSceneInstanceStepTest, PhasedStepsOfAPassiveModelMatchBareMujocoBitForBit)
{
	UsePhasedMode();
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddMujocoAsset("arm")));
	ASSERT_TRUE(instance->IsCompiled());
	mjModel* model = mj_copyModel(nullptr, instance->GetModel());
	mjData* data = mj_makeData(model);
	mj_copyData(data, model, instance->GetData());
	instance->GetData()->qvel[6] = data->qvel[6] = 2.0; // something to integrate besides gravity

	for (int step = 0; step < 100; ++step)
	{
		instance->SimulateAcquisition({});
		instance->SimulateControl({});
		instance->SimulatePhysics({});
		mj_step1(model, data);
		mj_step2(model, data);
	}
	EXPECT_EQ(std::memcmp(instance->GetData()->qpos, data->qpos, sizeof(mjtNum) * size_t(model->nq)), 0);
	EXPECT_GT(data->time, 0.0);
	mj_deleteData(data);
	mj_deleteModel(model);
}

TEST_F(MujocoSceneInstanceStepTest, QueuedWrenchesActForOneTickOnEverySubstep)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddFixtureAsset("sphere")));
	mjData* data = instance->GetData();
	const int ball = mj_name2id(instance->GetModel(), mjOBJ_BODY, "ball");
	std::vector<float>& wrenches = instance->GetWrenchBuffer();
	ASSERT_EQ(wrenches.size(), size_t(instance->GetModel()->nbody) * 6);

	// No substeps: the time stays, the queue is emptied all the same.
	const double start = data->time;
	wrenches[size_t(6 * ball + 2)] = 9.81f;
	instance->SimulateWithSubsteps({}, 0);
	EXPECT_EQ(data->time, start);
	EXPECT_EQ(wrenches[size_t(6 * ball + 2)], 0.0f);

	// A force that cancels gravity holds the 1 kg ball for all four substeps, and only that tick.
	wrenches[size_t(6 * ball + 2)] = 9.81f;
	instance->SimulateWithSubsteps({}, 4);
	EXPECT_NEAR(data->qvel[2], 0.0, 1e-5);
	EXPECT_EQ(wrenches[size_t(6 * ball + 2)], 0.0f);
	instance->SimulateWithSubsteps({}, 1);
	EXPECT_LT(data->qvel[2], -0.001);
}

TEST_F(MujocoSceneInstanceStepTest, TimeDrivenSteppingStopsAtTheTimeAndNeverSpins)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddFixtureAsset("sphere")));
	mjModel* model = instance->GetModel();
	mjData* data = instance->GetData();
	model->opt.timestep = 0.02;

	instance->Simulate(0.05f);
	EXPECT_NEAR(data->time, 0.06, 1e-12) << "three steps reach 0.05 s";
	instance->Simulate(0.0f);
	instance->Simulate(-1.0f);
	EXPECT_NEAR(data->time, 0.06, 1e-12);

	// A time step that no longer advances the clock must not hang the main thread.
	model->opt.timestep = 0.0;
	instance->Simulate(0.05f);
	model->opt.timestep = 1e-300;
	instance->Simulate(0.05f);
	EXPECT_LT(data->time, 0.07);

	// A welded free body stays at its weld pose.
	model->opt.timestep = 0.02;
	const uint32_t ball = uint32_t(mj_name2id(model, mjOBJ_BODY, "ball"));
	ASSERT_TRUE(instance->WeldBody(ball, { 0.0f, 0.0f, 2.0f }, { 1.0f, 0.0f, 0.0f, 0.0f }));
	instance->Simulate(0.1f);
	EXPECT_EQ(data->qpos[2], 2.0);
	EXPECT_EQ(data->qvel[2], 0.0);

	// Released, it falls; a weld that does not persist only places it.
	instance->UnweldBody(ball);
	instance->Simulate(0.1f);
	EXPECT_LT(data->qpos[2], 2.0);
	ASSERT_TRUE(instance->WeldBody(ball, { 0.0f, 0.0f, 3.0f }, { 1.0f, 0.0f, 0.0f, 0.0f }, false));
	EXPECT_EQ(data->qpos[2], 3.0);
	instance->Simulate(0.1f);
	EXPECT_LT(data->qpos[2], 3.0);
}

TEST_F(MujocoSceneInstanceStepTest, InstabilityIsReportedOnceAboveTheVelocityLimit)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddFixtureAsset("quadruped")));
	mjData* data = instance->GetData();
	const int knee = instance->GetModel()->jnt_dofadr[mj_name2id(instance->GetModel(), mjOBJ_JOINT, "fl_knee")];
	NewAppLog();

	data->qvel[knee] = 200.0;
	instance->LogInstabilitySnapshotIfNeeded("SimulatePhysics");
	EXPECT_EQ(NewAppLog().find("instability snapshot"), std::string::npos);

	data->qvel[knee] = 200.001;
	instance->LogInstabilitySnapshotIfNeeded("SimulatePhysics");
	instance->LogInstabilitySnapshotIfNeeded("SimulatePhysics");
	const std::string log = NewAppLog();
	const std::string line = fmt::format("MujocoSceneInstance instability snapshot [SimulatePhysics]: dof={} joint='fl_knee'", knee);
	ASSERT_NE(log.find(line), std::string::npos) << log;
	EXPECT_EQ(log.find("instability snapshot"), log.rfind("instability snapshot")) << "one line per instance";
	EXPECT_NE(log.find("actuatorName='fl_knee_pos'"), std::string::npos);
}

TEST_F(MujocoSceneInstanceStepTest, ResetStartsAtTheRestPoseWithHoldingControls)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddFixtureAsset("quadruped")));
	const mjModel* model = instance->GetModel();
	mjData* data = instance->GetData();
	const int knee = mj_name2id(model, mjOBJ_JOINT, "fl_knee");
	const int kneeServo = mj_name2id(model, mjOBJ_ACTUATOR, "fl_knee_pos");
	instance->GetManualActuatorFlags()[size_t(kneeServo)] = 1;
	data->qpos[model->jnt_qposadr[knee]] = -2.0;
	data->qacc_warmstart[0] = 5.0;

	instance->Reset();
	EXPECT_EQ(data->qpos[model->jnt_qposadr[knee]], model->qpos0[model->jnt_qposadr[knee]]);
	// The knee's rest position lies outside its range [-2.6, -0.3]: the servo holds the nearest it may.
	EXPECT_EQ(data->ctrl[kneeServo], -0.3);
	EXPECT_EQ(data->qacc_warmstart[0], 0.0);
	EXPECT_EQ(instance->GetManualActuatorFlags()[size_t(kneeServo)], 0) << "manual control ends with a reset";
	EXPECT_EQ(instance->GetWrenchBuffer().size(), size_t(model->nbody) * 6);
}

} // namespace Vorna
