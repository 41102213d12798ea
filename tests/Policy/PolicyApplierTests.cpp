#include "Vorna/Policy/PolicyApplier.h"

#include "Vorna/Data/Recorders/PolicyReadout.h"
#include "Vorna/Scene/SceneSettings.h"

#include "Policy/PolicyRobotFixture.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <fstream>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using PolicyApplierTest = TestSupport::PolicyRobotFixture;

enum class StepPath
{
	Phased,       // acquisition, control and physics phases, one simulated step each
	Substeps,     // SimulateWithSubsteps with `SubstepsPerCall` steps per call
};

// Steps 1..100 after which a control tick fell, for one path. With several substeps per call
// only the last substep of each call can be observed.
std::vector<int> TickSteps(MujocoSceneInstance& instance, StepPath path, int substepsPerCall)
{
	std::vector<int> ticks;
	for (int step = substepsPerCall; step <= 100; step += substepsPerCall)
	{
		if (path == StepPath::Phased)
			TestSupport::PhasedMujocoStep(instance);
		else
			instance.SimulateWithSubsteps({}, size_t(substepsPerCall));
		if (Data::ReadPolicies(instance).InferredThisStep)
			ticks.push_back(step);
	}
	return ticks;
}

std::vector<int> Multiples(int of, int step = 1)
{
	std::vector<int> values;
	for (int value = step; value <= 100; value += step)
	{
		if (value % of == 0)
			values.push_back(value);
	}
	return values;
}

} // namespace

TEST_F(PolicyApplierTest, ControlTicksFallOnTheSameSimulatedStepsInBothStepPaths)
{
	struct Case
	{
		double Timestep;
		int Decimation;
		StepPath Path;
		int SubstepsPerCall;
	};
	const Case cases[] = {
		{ 0.005, 4, StepPath::Phased, 1 },   { 0.005, 4, StepPath::Substeps, 1 },  { 0.005, 8, StepPath::Phased, 1 },
		{ 0.005, 8, StepPath::Substeps, 1 }, { 0.002, 10, StepPath::Phased, 1 },  { 0.002, 10, StepPath::Substeps, 1 },
		{ 0.005, 1, StepPath::Phased, 1 },   { 0.005, 4, StepPath::Substeps, 4 }, { 0.002, 8, StepPath::Substeps, 4 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(fmt::format("timestep {} decimation {} {} x{}", c.Timestep, c.Decimation, c.Path == StepPath::Phased ? "phased" : "substeps",
		                         c.SubstepsPerCall));
		Entity robot = AddRobot(c.Timestep);
		Slots(robot).push_back(Slot(1, WriteLegPolicy(fmt::format("d{}", c.Decimation), { .Decimation = c.Decimation, .SettleTicks = 20 })));
		EXPECT_EQ(TickSteps(InstanceOf(robot), c.Path, c.SubstepsPerCall), Multiples(c.Decimation, c.SubstepsPerCall));
		GetScene().DestroyEntity(robot);
	}
}

TEST_F(PolicyApplierTest, FirstTicksWriteHandComputedTorques)
{
	Entity robot = AddRobot();
	Slots(robot).push_back(Slot(1, WriteLegPolicy("leg")));
	MujocoSceneInstance& instance = InstanceOf(robot);
	const mjData* data = instance.GetData();
	for (int tick = 1; tick <= 3; ++tick)
	{
		SCOPED_TRACE(fmt::format("tick {}", tick));
		instance.SimulateAcquisition({});
		// The first half step moves nothing: the control phase reads this very state.
		std::vector<double> expected;
		for (const char* joint : { "hip", "knee", "ankle" })
		{
			const double q = float(data->qpos[Qpos(instance, joint)]), v = float(data->qvel[Dof(instance, joint)]);
			expected.push_back(std::clamp(20.0 * (1.35 - q) - 0.5 * v, -300.0, 300.0));
		}
		instance.SimulateControl({});
		for (size_t i = 0; i < expected.size(); ++i)
			EXPECT_NEAR(data->qfrc_applied[Dof(instance, std::array{ "hip", "knee", "ankle" }[i])], expected[i], 1e-4);
		instance.SimulatePhysics({});
	}
	// The recorder reads the targets the policy holds its joints at.
	const Data::PolicyReadout readout = Data::ReadPolicies(instance);
	ASSERT_EQ(readout.JointTargets.size(), size_t(instance.GetModel()->njnt));
	EXPECT_NEAR(readout.JointTargets[size_t(JointId(instance, "knee"))], 1.35, 1e-6);
	EXPECT_TRUE(std::isnan(readout.JointTargets[size_t(JointId(instance, "grip"))]));
}

TEST_F(PolicyApplierTest, SlotsBecomeRuntimesAndFollowTheirChanges)
{
	Entity robot = AddRobot();
	MujocoSceneInstance& instance = InstanceOf(robot);
	Policy::PolicyApplier& applier = ApplierOf(robot);
	const std::string leg = WriteLegPolicy("leg"), other = WriteLegPolicy("other");
	PolicySlot noId = Slot(0, leg), noPath = Slot(2, ""), inactive = Slot(3, leg);
	inactive.Active = false;
	Slots(robot) = { noId, noPath, inactive, Slot(4, leg, 5), Slot(5, leg, -1) };
	const UUID id = robot.GetUUID();

	PhasedStep(instance);
	for (const uint32_t slot : { 0u, 2u, 3u })
		EXPECT_EQ(applier.GetSlotRuntime(id, slot), nullptr) << "slot " << slot;
	Policy::PolicyRuntime* high = applier.GetSlotRuntime(id, 4);
	Policy::PolicyRuntime* low = applier.GetSlotRuntime(id, 5);
	ASSERT_TRUE(high && low);
	EXPECT_TRUE(high->IsOverlay());
	EXPECT_FALSE(low->IsOverlay()) << "priority -1 runs first, as the primary";
	EXPECT_EQ(applier.GetSessionCount(), 1u) << "one network, one session";

	// Swapping priorities swaps the roles at the next step, without a reload.
	Slots(robot)[3].Priority = -1;
	Slots(robot)[4].Priority = 5;
	PhasedStep(instance);
	EXPECT_EQ(applier.GetSlotRuntime(id, 4), high);
	EXPECT_FALSE(high->IsOverlay());
	EXPECT_TRUE(low->IsOverlay());
	EXPECT_EQ(CountOccurrences(NewCoreLog(), "ONNX model expects"), 2u) << "loaded once per slot";

	// A new path reloads the same runtime in place.
	Slots(robot)[3].DescriptorPath = other;
	PhasedStep(instance);
	EXPECT_EQ(applier.GetSlotRuntime(id, 4), high);
	EXPECT_EQ(high->GetLoadedPolicyId(), other);

	// Deactivating drops the runtime; re-activating makes a fresh one.
	Slots(robot)[3].Active = false;
	Slots(robot)[4].Active = false;
	PhasedStep(instance);
	EXPECT_EQ(applier.GetSlotRuntime(id, 4), nullptr);
	EXPECT_FALSE(applier.HasReadySlot());
	EXPECT_FALSE(instance.AnyActivePolicyControlsJointId(JointId(instance, "hip")));
	Slots(robot)[3].Active = true;
	PhasedStep(instance);
	ASSERT_NE(applier.GetSlotRuntime(id, 4), nullptr);
	EXPECT_TRUE(applier.GetSlotRuntime(id, 4)->IsLoaded());
}

TEST_F(PolicyApplierTest, AResetReseedsTargetsFromThePoseAndSettlesAgain)
{
	Entity robot = AddRobot();
	Slots(robot).push_back(Slot(1, WriteLegPolicy("leg", { .SettleTicks = 2 })));
	MujocoSceneInstance& instance = InstanceOf(robot);
	for (int step = 0; step < 3; ++step)
		PhasedStep(instance);
	Policy::PolicyRuntime& runtime = *ApplierOf(robot).GetSlotRuntime(robot.GetUUID(), 1);
	ASSERT_EQ(runtime.GetLastAction(), std::vector<float>(3, 5.0f)) << "settled, then the network";

	instance.ResetToInitialState(false); // the leg hinges back at 0
	EXPECT_EQ(runtime.GetPDTargets(), std::vector<float>(3, 0.0f));
	EXPECT_EQ(runtime.GetLastAction(), std::vector<float>(3, 0.0f));
	PhasedStep(instance);
	EXPECT_EQ(runtime.GetPDTargets(), std::vector<float>(3, 0.1f)) << "settling again, at the defaults";
}

TEST_F(PolicyApplierTest, DecimationComesFromTheDescriptorElseTheSceneSubsteps)
{
	struct Case
	{
		int Descriptor;
		uint32_t Substeps;
		int Expected;
	};
	for (const Case c : { Case{ 0, 4, 4 }, Case{ 0, 1, 1 }, Case{ 0, 0, 1 }, Case{ 2, 4, 2 } })
	{
		SCOPED_TRACE(fmt::format("descriptor {} substeps {}", c.Descriptor, c.Substeps));
		GetScene().GetSettings().MujocoSettings.Substeps = c.Substeps;
		Entity robot = AddRobot();
		Slots(robot).push_back(Slot(1, WriteLegPolicy(fmt::format("d{}s{}", c.Descriptor, c.Substeps), { .Decimation = c.Descriptor })));
		PhasedStep(InstanceOf(robot));
		ASSERT_NE(ApplierOf(robot).GetSlotRuntime(robot.GetUUID(), 1), nullptr);
		EXPECT_EQ(ApplierOf(robot).GetSlotRuntime(robot.GetUUID(), 1)->GetDecimation(), c.Expected);
		GetScene().DestroyEntity(robot);
	}
}

TEST_F(PolicyApplierTest, AWidthMismatchLeavesTheSlotUnreadyAndTheActuatorsAlone)
{
	Entity robot = AddRobot();
	Slots(robot).push_back(Slot(1, WriteLegPolicy("wide", { .Network = "wrong_width.onnx" })));
	MujocoSceneInstance& instance = InstanceOf(robot);
	PhasedStep(instance);
	EXPECT_NE(NewCoreLog().find("PolicyRuntime: OBSERVATION DIMENSION MISMATCH for policy 'Policies/wide.json': ONNX model expects 45 dims but "
	                            "descriptor spec produces 21 dims."),
	          std::string::npos);
	EXPECT_FALSE(instance.HasActivePolicySlot());
	EXPECT_EQ(instance.GetModel()->actuator_gainprm[mjNGAIN * Actuator(instance, "hip_servo")], 50.0);
}

TEST_F(PolicyApplierTest, ARebuildWithMoreActuatorsRebindsTheLoadedSlot)
{
	// Two hinges with two servos, then the same file grown to four servos; the model is rebuilt in
	// place while the slot is loaded. Under the sanitizers, any use of the freed model fails here.
	auto robotXml = [](int servos) {
		std::string actuators;
		for (int i = 0; i < servos; ++i)
			actuators += fmt::format(R"(<position name="servo{}" joint="{}" kp="{}"/>)", i, i % 2 ? "knee" : "hip", 10 * (i + 1));
		return fmt::format(R"(<mujoco><option timestep="0.005"/><worldbody><body pos="0 0 1"><freejoint/><geom size="0.1" mass="1"/>
		  <body><joint name="hip" axis="0 1 0"/><geom size="0.05" mass="0.1"/><body><joint name="knee" axis="0 1 0"/><geom size="0.05" mass="0.1"/>
		  <body><joint name="ankle" axis="0 1 0"/><geom size="0.05" mass="0.1"/></body></body></body></body></worldbody>
		  <actuator>{}</actuator></mujoco>)",
		                   actuators);
	};
	Ref<MujocoSceneAsset> asset = AddMujocoAsset("grow", robotXml(2));
	Entity robot = AddRoot(GetScene(), asset);
	Ref<MujocoSceneInstance> instance = Build(robot);
	robot.AddComponent<RobotControllerComponent>().Policies.push_back(Slot(1, WriteLegPolicy("leg")));
	for (int step = 0; step < 3; ++step)
		PhasedStep(*instance);
	ASSERT_TRUE(instance->HasActivePolicySlot());
	ASSERT_EQ(instance->GetSavedActuatorParams().size(), 2u);

	std::ofstream(m_Folder / "grow.xml") << robotXml(4);
	instance->Rebuild(robot, nullptr);
	ASSERT_EQ(instance->GetModel()->nu, 4);
	for (int step = 0; step < 3; ++step)
	{
		PhasedStep(*instance);
		instance->SimulateWithSubsteps({}, 2);
	}
	Policy::PolicyRuntime* runtime = ApplierOf(robot).GetSlotRuntime(robot.GetUUID(), 1);
	ASSERT_NE(runtime, nullptr);
	EXPECT_TRUE(runtime->IsLoaded());
	EXPECT_EQ(runtime->GetModel(), instance->GetModel());
	ASSERT_EQ(instance->GetSavedActuatorParams().size(), 4u) << "the table is taken again from the new model";
	EXPECT_EQ(instance->GetSavedActuatorParams()[3].Gain0, 40.0);
	for (int actuator = 0; actuator < 4; ++actuator)
		EXPECT_EQ(instance->GetModel()->actuator_gainprm[mjNGAIN * actuator], 0.0) << "every servo drives a policy joint";
}

} // namespace Vorna
