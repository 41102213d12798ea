#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Policy/PolicyRobotFixture.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <cmath>

namespace Vorna {

namespace {

using MujocoSceneInstanceTorquePolicyTest = TestSupport::PolicyRobotFixture;

// Two hinges held by stabilisation alone: "servoed" (reference 0.3, range [0, 0.2]) under a
// position servo with control range [-0.1, 0.1], and "motored" (reference 0.7) under a motor with
// control range [0.5, 1] with no gain (a motor that does nothing); and a site actuator.
constexpr const char* StabiliseModel = R"(
<mujoco>
  <compiler angle="radian"/>
  <option gravity="0 0 0"/>
  <worldbody>
    <body><joint name="servoed" axis="0 1 0" ref="0.3" range="0 0.2"/><geom size="0.1" mass="1"/></body>
    <body pos="1 0 0"><joint name="motored" axis="0 1 0" ref="0.7"/><geom size="0.1" mass="1"/><site name="tip"/></body>
  </worldbody>
  <actuator>
    <position joint="servoed" kp="10" ctrlrange="-0.1 0.1"/>
    <general joint="motored" gainprm="0" ctrlrange="0.5 1"/>
    <motor site="tip" gear="1 0 0 0 0 0"/>
  </actuator>
</mujoco>
)";

double Gain(const MujocoSceneInstance& instance, int actuator) { return instance.GetModel()->actuator_gainprm[mjNGAIN * actuator]; }
double Bias(const MujocoSceneInstance& instance, int actuator, int i) { return instance.GetModel()->actuator_biasprm[mjNBIAS * actuator + i]; }

} // namespace

TEST_F(MujocoSceneInstanceTorquePolicyTest, DrivenActuatorsAreSilencedAndComeBackWhenTheSlotGoes)
{
	Entity robot = AddRobot();
	Slots(robot).push_back(Slot(1, WriteLegPolicy("leg")));
	MujocoSceneInstance& instance = InstanceOf(robot);
	const mjData* data = instance.GetData();
	instance.SimulateAcquisition({});

	for (const char* servo : { "hip_servo", "knee_servo", "ankle_servo" })
	{
		const int actuator = Actuator(instance, servo);
		EXPECT_EQ(Gain(instance, actuator), 0.0) << servo;
		EXPECT_EQ(Bias(instance, actuator, 1), 0.0) << servo;
		EXPECT_EQ(data->ctrl[actuator], 0.0) << servo;
	}
	// The gripper keeps its servo and is held at its reference 0.2; the tendon servo rests.
	EXPECT_EQ(Gain(instance, Actuator(instance, "grip_servo")), 20.0);
	EXPECT_DOUBLE_EQ(data->ctrl[Actuator(instance, "grip_servo")], 0.2);
	EXPECT_EQ(data->ctrl[Actuator(instance, "grip_tendon_servo")], 0.0);
	instance.SimulateControl({});
	instance.SimulatePhysics({});

	Slots(robot).front().Active = false;
	instance.SimulateAcquisition({});
	EXPECT_FALSE(instance.HasActivePolicySlot());
	EXPECT_EQ(Gain(instance, Actuator(instance, "hip_servo")), 50.0);
	EXPECT_EQ(Bias(instance, Actuator(instance, "hip_servo"), 1), -50.0);
}

TEST_F(MujocoSceneInstanceTorquePolicyTest, StabilisationHoldsEachJointWithinItsRanges)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddMujocoAsset("stabilise", StabiliseModel)));
	mjData* data = instance->GetData();
	data->ctrl[2] = 4.0;
	instance->StabilizeFingerJointsForTorquePolicy();
	EXPECT_DOUBLE_EQ(data->ctrl[0], 0.1) << "0.3 clamped to the joint's 0.2, then to the control's 0.1";
	EXPECT_DOUBLE_EQ(data->ctrl[1], 0.5) << "a motor rests at 0, within its range";
	EXPECT_EQ(data->ctrl[2], 0.0) << "a site actuator rests";
}

TEST_F(MujocoSceneInstanceTorquePolicyTest, GainSettersWaitForThePolicyToReleaseTheJoint)
{
	Entity robot = AddRobot();
	MujocoSceneInstance& instance = InstanceOf(robot);
	EXPECT_FALSE(instance.SetActuatorGainPrms(uint32_t(instance.GetModel()->nu), 1.0f, 1.0f));
	EXPECT_TRUE(instance.GetSavedActuatorParams().empty()) << "no table for a refused call";
	EXPECT_FALSE(instance.SetQfrcAppliedByDof(uint32_t(instance.GetModel()->nv), 1.0f));
	EXPECT_TRUE(instance.SetQfrcAppliedByDof(2, 4.5f));
	EXPECT_EQ(instance.GetData()->qfrc_applied[2], 4.5);

	Slots(robot).push_back(Slot(1, WriteLegPolicy("leg")));
	PhasedStep(instance);
	const int knee = Actuator(instance, "knee_servo");
	EXPECT_TRUE(instance.SetActuatorGainPrms(uint32_t(knee), 80.0f, -3.0f));
	EXPECT_EQ(Gain(instance, knee), 0.0) << "the policy still drives the knee";

	// A whitelist without the knee hands it back at the next neutralisation, with the new values.
	Slots(robot).front().DrivenJoints = { "hip", "ankle" };
	PhasedStep(instance);
	EXPECT_EQ(Gain(instance, knee), 80.0);
	EXPECT_EQ(Bias(instance, knee, 0), -3.0);
}

} // namespace Vorna
