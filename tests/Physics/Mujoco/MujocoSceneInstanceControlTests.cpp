#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/PolicyApplier.h"

#include "MujocoBuildFixture.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace Vorna {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Four separate hinges about MuJoCo's Y, without gravity so nothing moves unless driven:
// "free_hinge" (unlimited, position servo), "limited" ([-1, 1], position servo with control range
// [-0.8, 0.8]), "spin" (velocity servo, and a tendon with a position servo) and "motor_joint"
// (motor, control range [-30, 30]). qpos and dof indices follow that order.
constexpr const char* ControlsModel = R"(
<mujoco model="controls">
  <compiler angle="radian"/>
  <option gravity="0 0 0"/>
  <worldbody>
    <body name="a"><joint name="free_hinge" axis="0 1 0"/><geom size="0.1" mass="1"/></body>
    <body name="b" pos="1 0 0"><joint name="limited" axis="0 1 0" range="-1 1"/><geom size="0.1" mass="1"/></body>
    <body name="c" pos="2 0 0"><joint name="spin" axis="0 1 0"/><geom size="0.1" mass="1"/></body>
    <body name="d" pos="3 0 0"><joint name="motor_joint" axis="0 1 0"/><geom size="0.1" mass="1"/></body>
  </worldbody>
  <tendon><fixed name="spin_tendon"><joint joint="spin" coef="1"/></fixed></tendon>
  <actuator>
    <position name="servo" joint="free_hinge" kp="10"/>
    <position name="limited_servo" joint="limited" kp="10" ctrlrange="-0.8 0.8"/>
    <velocity name="velocity" joint="spin" kv="1"/>
    <motor name="motor" joint="motor_joint" ctrlrange="-30 30"/>
    <position name="tendon_servo" tendon="spin_tendon" kp="1"/>
  </actuator>
</mujoco>
)";

// A policy applier that says it drives one joint.
class FakePolicyApplier : public Policy::PolicyApplier
{
public:
	explicit FakePolicyApplier(int joint) : m_Joint(joint) {}
	bool HasReadySlot() const override { return true; }
	bool ControlsJointId(int joint) const override { return joint == m_Joint; }

private:
	int m_Joint;
};

JointStates MakeStates(std::vector<double> positions, std::vector<double> velocities)
{
	JointStates states(uint32_t(positions.size()), uint32_t(velocities.size()));
	std::copy(positions.begin(), positions.end(), states.Positions().begin());
	std::copy(velocities.begin(), velocities.end(), states.Velocities().begin());
	return states;
}

class MujocoSceneInstanceControlTest : public TestSupport::MujocoBuildFixture
{
protected:
	void SetUp() override
	{
		MujocoBuildFixture::SetUp();
		MujocoSceneInstance::ResetGuardReports();
	}

	// The controls model at qpos (0.3, 0.6, 0.2, 0), qvel (0, 0, 1.5, 0), every control 7.
	Ref<MujocoSceneInstance> BuildControls()
	{
		Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddMujocoAsset("controls", ControlsModel)));
		EXPECT_TRUE(instance->IsCompiled());
		mjData* data = instance->GetData();
		const double qpos[] = { 0.3, 0.6, 0.2, 0.0 }, qvel[] = { 0.0, 0.0, 1.5, 0.0 };
		std::copy(std::begin(qpos), std::end(qpos), data->qpos);
		std::copy(std::begin(qvel), std::end(qvel), data->qvel);
		std::fill_n(data->ctrl, 5, 7.0);
		instance->ForwardUpdate();
		return instance;
	}

	std::string NewAppLog()
	{
		const std::string log = ReadEditorAppLog();
		std::string fresh = log.substr(std::min(m_AppLogRead, log.size()));
		m_AppLogRead = log.size();
		return fresh;
	}

	static size_t Count(const std::string& text, const std::string& part)
	{
		size_t count = 0;
		for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
			++count;
		return count;
	}

	size_t m_AppLogRead = 0;
};

} // namespace

TEST_F(MujocoSceneInstanceControlTest, ControlLawByActuatorKindAndTarget)
{
	struct Case
	{
		const char* Name;
		std::function<void(MujocoSceneInstance&)> Prepare;
		std::array<double, 5> Ctrl; // servo, limited servo, velocity, motor, tendon servo
	};
	auto pending = [](std::vector<double> q, std::vector<double> v) {
		return [q, v](MujocoSceneInstance& instance) {
			const JointStates states = MakeStates(q, v);
			instance.SetPendingJointStates(&states);
		};
	};
	const std::vector<Case> cases = {
		// Servos hold the current state, the motor rests, the limited servo's hold lies in its control range.
		{ "no targets", [](MujocoSceneInstance&) {}, { 0.3, 0.6, 1.5, 0.0, 0.2 } },
		// The motor is 0.1 below its target: 200 x 0.1.
		{ "targets in range", pending({ 0.4, 0.5, 0.2, 0.1 }, { 0, 0, 2, 0 }), { 0.4, 0.5, 2.0, 20.0, 0.2 } },
		{ "non-finite targets hold the current state", pending({ NaN, 0.5, 0.2, NaN }, { 0, 0, NaN, 0 }), { 0.3, 0.5, 1.5, 0.0, 0.2 } },
		// Jump limit 0.5 from 0.3; joint range then control range; incoming velocity limit 60; control range 30.
		{ "targets beyond limits", pending({ 2.3, 5.0, 0.2, 5.0 }, { 0, 0, 80, 0 }), { 0.8, 0.8, 60.0, 30.0, 0.2 } },
		{ "shorter joint states hold the rest", pending({ 0.4 }, { 0 }), { 0.4, 0.6, 1.5, 0.0, 0.2 } },
		{ "a manual actuator keeps its control",
		  [&](MujocoSceneInstance& instance) {
			  instance.GetManualActuatorFlags()[0] = 1;
			  pending({ 0.4, 0.5, 0.2, 0.1 }, { 0, 0, 2, 0 })(instance);
		  },
		  { 7.0, 0.5, 2.0, 20.0, 0.2 } },
		{ "controlled manually: no control is written",
		  [&](MujocoSceneInstance& instance) {
			  instance.SetJointStateBypass(true);
			  pending({ 0.4, 0.5, 0.2, 0.1 }, { 0, 0, 2, 0 })(instance);
		  },
		  { 7.0, 7.0, 7.0, 7.0, 7.0 } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Ref<MujocoSceneInstance> instance = BuildControls();
		c.Prepare(*instance);
		instance->RecalculateControls();
		for (int i = 0; i < 5; ++i)
			EXPECT_NEAR(instance->GetData()->ctrl[i], c.Ctrl[size_t(i)], 1e-9) << "actuator " << i;
	}
}

TEST_F(MujocoSceneInstanceControlTest, LargeTargetsAreLimitedAndReportedOnce)
{
	Ref<MujocoSceneInstance> instance = BuildControls();
	NewAppLog();

	const JointStates states = MakeStates({ 2.3, 1.5, 0.2, 0.0 }, { 0.0, 0.7, 80.0, -80.0 });
	instance->SetPendingJointStates(&states);
	const JointStates& kept = *instance->GetPendingJointStates();
	EXPECT_EQ(kept.Positions()[1], 1.0) << "clamped to the hinge's range";
	EXPECT_EQ(kept.Velocities()[1], 0.0) << "a clamped joint stops";
	EXPECT_EQ(kept.Velocities()[2], 60.0);
	EXPECT_EQ(kept.Velocities()[3], -60.0);

	instance->RecalculateControls();
	EXPECT_DOUBLE_EQ(instance->GetData()->ctrl[0], 0.3 + 0.5);
	instance->GetData()->qpos[0] = 0.8;
	instance->RecalculateControls();
	EXPECT_DOUBLE_EQ(instance->GetData()->ctrl[0], 0.8 + 0.5) << "the next step moves the target another 0.5 at most";

	const std::string log = NewAppLog();
	EXPECT_EQ(Count(log, "clamped large position target jump for actuator 0 joint 'free_hinge'"), 1u);
	EXPECT_EQ(Count(log, "incoming JointStates out-of-range for joint 'limited'"), 1u);
	EXPECT_EQ(Count(log, "incoming JointStates high velocity at dof 2 (joint 'spin'): 80 -> 60"), 1u);
	EXPECT_EQ(Count(log, "high velocity"), 1u) << "the -80 is clamped silently";
}

TEST_F(MujocoSceneInstanceControlTest, GuardsRepairBadStates)
{
	struct Case
	{
		const char* Name;
		int Joint; // also its qpos and dof index
		double Qpos, Qvel;
		bool Sanitize; // else the control law's runaway repair, which acts while targets arrive
		double ExpectedQpos, ExpectedQvel, ExpectedApplied;
	};
	const Case cases[] = {
		{ "NaN position goes to the reference position", 0, NaN, 0.25, true, 0.0, 0.25, 0.0 },
		{ "velocity beyond 120 stops", 0, 0.3, 121.0, true, 0.3, 0.0, 0.0 },
		{ "sane state is left alone", 0, 0.3, 120.0, true, 0.3, 120.0, 5.0 },
		{ "limited joint is clamped", 1, 1.2, 0.3, true, 1.0, 0.3, 0.0 },
		{ "runaway joint goes back to its limit, stopped", 1, 2.5, 3.0, false, 1.0, 0.0, 5.0 },
		{ "0.8 beyond the limit is no runaway", 1, 1.8, 3.0, false, 1.8, 3.0, 5.0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Ref<MujocoSceneInstance> instance = BuildControls();
		mjData* data = instance->GetData();
		data->qpos[c.Joint] = c.Qpos;
		data->qvel[c.Joint] = c.Qvel;
		data->qfrc_applied[c.Joint] = 5.0;
		if (c.Sanitize)
		{
			instance->SanitizeJointStateBeforeControl();
		}
		else
		{
			const JointStates targets = MakeStates({ 0.3, 0.6, 0.2, 0.0 }, { 0, 0, 0, 0 });
			instance->SetPendingJointStates(&targets);
			instance->RecalculateControls();
		}
		EXPECT_EQ(data->qpos[c.Joint], c.ExpectedQpos);
		EXPECT_EQ(data->qvel[c.Joint], c.ExpectedQvel);
		EXPECT_EQ(data->qfrc_applied[c.Joint], c.ExpectedApplied);
	}
}

TEST_F(MujocoSceneInstanceControlTest, GravityCompensationHoldsOnlyAutomaticallyActuatedDofs)
{
	// Without actuators nothing is held, whatever was written before.
	{
		Ref<MujocoSceneInstance> arm = Build(AddRoot(GetScene(), AddMujocoAsset("arm")));
		std::fill_n(arm->GetData()->qfrc_applied, arm->GetModel()->nv, 9.0);
		arm->SimulateAcquisition({});
		arm->SimulateControl({});
		for (int dof = 0; dof < arm->GetModel()->nv; ++dof)
			EXPECT_EQ(arm->GetData()->qfrc_applied[dof], 0.0) << "dof " << dof;
	}

	Ref<MujocoSceneInstance> robot = Build(AddRoot(GetScene(), AddFixtureAsset("quadruped")));
	const mjModel* model = robot->GetModel();
	mjData* data = robot->GetData();
	const int flHip = model->jnt_dofadr[mj_name2id(model, mjOBJ_JOINT, "fl_hip")];
	const int frHip = mj_name2id(model, mjOBJ_JOINT, "fr_hip");
	const int frHipDof = model->jnt_dofadr[frHip];
	const int flKnee = model->jnt_dofadr[mj_name2id(model, mjOBJ_JOINT, "fl_knee")];
	robot->GetManualActuatorFlags()[size_t(mj_name2id(model, mjOBJ_ACTUATOR, "fl_hip_pos"))] = 1;
	robot->SetPolicyApplier(std::make_unique<FakePolicyApplier>(frHip));
	std::fill_n(data->qvel, model->nv, 0.4); // velocity-dependent bias terms too

	robot->SimulateAcquisition({});
	// The first half step's bias force is inverse dynamics at zero acceleration, bit for bit.
	std::vector<mjtNum> inverseDynamics(size_t(model->nv));
	mj_rne(model, data, 0, inverseDynamics.data());
	EXPECT_EQ(std::memcmp(inverseDynamics.data(), data->qfrc_bias, inverseDynamics.size() * sizeof(mjtNum)), 0);

	data->qfrc_applied[flHip] = 3.25;   // written by whoever drives the manual actuator
	data->qfrc_applied[frHipDof] = -1.5; // written by the policy
	robot->SimulateControl({});
	EXPECT_EQ(data->qfrc_applied[flHip], 3.25);
	EXPECT_EQ(data->qfrc_applied[frHipDof], -1.5);
	EXPECT_EQ(data->qfrc_applied[flKnee], inverseDynamics[size_t(flKnee)]);
	EXPECT_NE(data->qfrc_applied[flKnee], 0.0);
	for (int dof = 0; dof < 6; ++dof)
		EXPECT_EQ(data->qfrc_applied[dof], 0.0) << "the floating base is not held, dof " << dof;
}

} // namespace Vorna
