#include "Vorna/Policy/Observation.h"

#include "Vorna/Policy/CommandStore.h"
#include "Vorna/Policy/PolicyDescriptor.h"

#include <mujoco/mujoco.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace Vorna::Policy {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// A free-floating base with three hinges: qpos = base position (0-2), base quaternion (3-6),
// hinges (7-9); qvel = base linear (0-2), base angular (3-5), hinges (6-8).
constexpr const char* FreeBaseRobot = R"(
<mujoco>
  <worldbody>
    <body name="base" pos="0 0 0.5">
      <freejoint/>
      <geom type="box" size="0.2 0.1 0.05" mass="5"/>
      <body name="thigh" pos="0.2 0 0">
        <joint name="hip" type="hinge" axis="0 1 0"/>
        <geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.02" mass="0.5"/>
        <body name="shin" pos="0 0 -0.2">
          <joint name="knee" type="hinge" axis="0 1 0"/>
          <geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.02" mass="0.3"/>
          <body name="foot" pos="0 0 -0.2">
            <joint name="ankle" type="hinge" axis="0 1 0"/>
            <geom type="sphere" size="0.03" mass="0.1"/>
          </body>
        </body>
      </body>
    </body>
  </worldbody>
</mujoco>)";

// The same three hinges on a base bolted to the world: qpos and qvel hold three values each.
constexpr const char* FixedBaseRobot = R"(
<mujoco>
  <worldbody>
    <body name="thigh" pos="0 0 1">
      <joint name="hip" type="hinge"/>
      <geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.02"/>
      <body name="shin" pos="0 0 -0.2">
        <joint name="knee" type="hinge"/>
        <geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.02"/>
        <body name="foot" pos="0 0 -0.2">
          <joint name="ankle" type="hinge"/>
          <geom type="sphere" size="0.03"/>
        </body>
      </body>
    </body>
  </worldbody>
</mujoco>)";

struct ModelDeleter { void operator()(mjModel* model) const { mj_deleteModel(model); } };
struct DataDeleter { void operator()(mjData* data) const { mj_deleteData(data); } };
struct SpecDeleter { void operator()(mjSpec* spec) const { mj_deleteSpec(spec); } };

// A compiled robot whose state the test sets by hand, and the runtime's bookkeeping for it.
class ObservationTest : public ::testing::Test
{
protected:
	void Build(const char* xml, int32_t firstHingeQpos, int32_t firstHingeDof)
	{
		std::array<char, 1024> error{};
		std::unique_ptr<mjSpec, SpecDeleter> spec(mj_parseXMLString(xml, nullptr, error.data(), int(error.size())));
		ASSERT_NE(spec, nullptr) << error.data();
		m_Model.reset(mj_compile(spec.get(), nullptr));
		ASSERT_NE(m_Model, nullptr);
		m_Data.reset(mj_makeData(m_Model.get()));
		m_QposAddresses = { firstHingeQpos, firstHingeQpos + 1, firstHingeQpos + 2 };
		m_DofAddresses = { firstHingeDof, firstHingeDof + 1, firstHingeDof + 2 };
	}

	void SetUp() override
	{
		Build(FreeBaseRobot, 7, 6);
		m_Descriptor.ActuatedJoints = { "hip", "knee", "ankle" };
		// The layout the descriptor generator writes for a walking policy.
		for (ObsFieldType type : { ObsFieldType::BaseLinVelBase, ObsFieldType::BaseAngVelBase, ObsFieldType::ProjectedGravity,
				 ObsFieldType::JointPosRel, ObsFieldType::JointVel, ObsFieldType::LastAction })
			m_Descriptor.Observation.push_back({ type, {}, 0.0f });
		m_Descriptor.Observation.push_back({ ObsFieldType::Command, { "SetVx", "SetVy", "SetYawRate" }, 0.0f });
	}

	// Base orientation as the rotation by `degrees` about a world axis.
	void TurnBase(double degrees, std::array<double, 3> axis)
	{
		const double half = degrees * M_PI / 360.0;
		m_Data->qpos[3] = std::cos(half);
		for (int i = 0; i < 3; ++i)
			m_Data->qpos[4 + i] = axis[i] * std::sin(half);
	}

	ObservationInputs Inputs()
	{
		ObservationInputs inputs;
		inputs.Model = m_Model.get();
		inputs.Data = m_Data.get();
		inputs.JointQposAddresses = &m_QposAddresses;
		inputs.JointDofAddresses = &m_DofAddresses;
		inputs.DefaultJointPositions = &m_Defaults;
		inputs.PreviousAction = &m_PreviousAction;
		inputs.Commands = &m_Commands;
		return inputs;
	}

	std::unique_ptr<mjModel, ModelDeleter> m_Model;
	std::unique_ptr<mjData, DataDeleter> m_Data;
	std::vector<int32_t> m_QposAddresses;
	std::vector<int32_t> m_DofAddresses;
	std::vector<float> m_Defaults = { 0.05f, 0.0f, 0.1f };
	std::vector<float> m_PreviousAction = { 0.5f, 0.6f, 0.7f };
	CommandStore m_Commands;
	PolicyDescriptor m_Descriptor;
};

constexpr float Tolerance = 1e-6f;

} // namespace

TEST_F(ObservationTest, TheWalkingLayoutReadsTheRobotInItsBaseFrame)
{
	// Turned 90 degrees to the left and moving along world +X: the robot moves to its right (-Y).
	TurnBase(90.0, { 0, 0, 1 });
	m_Data->qpos[2] = 0.42;
	const double hinges[3] = { 0.1, -0.2, 0.3 }, hingeSpeeds[3] = { 1.0, 2.0, 3.0 };
	for (int i = 0; i < 3; ++i)
	{
		m_Data->qpos[7 + i] = hinges[i];
		m_Data->qvel[6 + i] = hingeSpeeds[i];
	}
	m_Data->qvel[0] = 1.0;
	m_Data->qvel[3] = 0.1, m_Data->qvel[4] = 0.2, m_Data->qvel[5] = 0.3; // already in the base frame
	m_Commands.SetFloat("SetVx", 0.4f);
	m_Commands.SetFloat("SetVy", -0.1f);

	const std::vector<float> observation = BuildObservation(m_Descriptor, Inputs());
	ASSERT_EQ(observation.size(), 3u * 3u + 12u);
	const std::vector<float> expected = {
		0.0f, -1.0f, 0.0f,        // base linear velocity, base frame
		0.1f, 0.2f, 0.3f,         // base angular velocity
		0.0f, 0.0f, -1.0f,        // gravity: the turn is about the vertical
		0.05f, -0.2f, 0.2f,       // hinge positions less the defaults
		1.0f, 2.0f, 3.0f,         // hinge velocities
		0.5f, 0.6f, 0.7f,         // last action
		0.4f, -0.1f, 0.0f,        // commands; SetYawRate was never set
	};
	EXPECT_THAT(observation, Pointwise(FloatNear(Tolerance), expected));
}

TEST_F(ObservationTest, TheBaseFrameFollowsTheBaseOrientation)
{
	const struct
	{
		const char* Name;
		double Degrees;
		std::array<double, 3> Axis;
		std::array<float, 3> Velocity; // of a world velocity (1, 2, 3), in the base frame
		std::array<float, 3> Gravity;
	} cases[] = {
		{ "upright", 0.0, { 0, 0, 1 }, { 1, 2, 3 }, { 0, 0, -1 } },
		// Rolled 90 degrees about X: the base's +Y points up, so down is its -Y.
		{ "rolled", 90.0, { 1, 0, 0 }, { 1, 3, -2 }, { 0, -1, 0 } },
		// Upside down about X.
		{ "flipped", 180.0, { 1, 0, 0 }, { 1, -2, -3 }, { 0, 0, 1 } },
	};
	m_Descriptor.Observation = { { ObsFieldType::BaseLinVelBase, {}, 0.0f }, { ObsFieldType::ProjectedGravity, {}, 0.0f } };
	for (const auto& [name, degrees, axis, velocity, gravity] : cases)
	{
		SCOPED_TRACE(name);
		TurnBase(degrees, axis);
		m_Data->qvel[0] = 1.0, m_Data->qvel[1] = 2.0, m_Data->qvel[2] = 3.0;
		const std::vector<float> expected = { velocity[0], velocity[1], velocity[2], gravity[0], gravity[1], gravity[2] };
		EXPECT_THAT(BuildObservation(m_Descriptor, Inputs()), Pointwise(FloatNear(Tolerance), expected));
	}
}

TEST_F(ObservationTest, MaskingAndFreezingZeroOnlyTheirJoints)
{
	m_Descriptor.Observation = { { ObsFieldType::JointPosRel, {}, 0.0f }, { ObsFieldType::JointVel, {}, 0.0f }, { ObsFieldType::LastAction, {}, 0.0f } };
	for (int i = 0; i < 3; ++i)
	{
		m_Data->qpos[7 + i] = 1.0 + i;
		m_Data->qvel[6 + i] = 10.0 + i;
	}
	m_Defaults = { 0.0f, 0.0f, 0.0f };
	m_PreviousAction = { 0.5f, 0.6f }; // one short of the joints

	const std::vector<int32_t> frozen = { 1, 3, -1 };
	const std::vector<bool> drivesFirstTwo = { true, true, false };
	const std::vector<bool> shortMask = { true, false };
	const struct
	{
		const char* Name;
		const std::vector<int32_t>* Frozen;
		const std::vector<bool>* Mask;
		std::vector<float> Expected;
	} cases[] = {
		{ "nothing held", nullptr, nullptr, { 1, 2, 3, 10, 11, 12, 0.5f, 0.6f } },
		{ "frozen indices outside the joints are ignored", &frozen, nullptr, { 1, 0, 3, 10, 0, 12, 0.5f, 0.6f } },
		{ "an undriven joint reads 0 and the action is padded", nullptr, &drivesFirstTwo, { 1, 2, 0, 10, 11, 0, 0.5f, 0.6f, 0 } },
		{ "a mask of another length is ignored", nullptr, &shortMask, { 1, 2, 3, 10, 11, 12, 0.5f, 0.6f } },
	};
	for (const auto& [name, frozenIndices, mask, expected] : cases)
	{
		SCOPED_TRACE(name);
		ObservationInputs inputs = Inputs();
		inputs.FrozenJointIndices = frozenIndices;
		inputs.DrivenMask = mask;
		inputs.ClampObservationForUnclaimedJoints = true;
		EXPECT_THAT(BuildObservation(m_Descriptor, inputs), Pointwise(FloatNear(Tolerance), expected));
	}
}

TEST_F(ObservationTest, UnmappedJointsAndMissingCommandsReadZero)
{
	m_Descriptor.Observation = { { ObsFieldType::JointPosRel, {}, 0.0f }, { ObsFieldType::Command, { "SetVx" }, 0.0f },
		{ ObsFieldType::BasePosZ, {}, 0.0f }, { ObsFieldType::Const, {}, 2.5f } };
	m_Data->qpos[2] = 0.75;
	m_Data->qpos[7] = 1.0, m_Data->qpos[8] = 1.0, m_Data->qpos[9] = 1.0;
	m_QposAddresses = { 7, -1, 1000 }; // unmapped, and beyond qpos
	m_Defaults = { 0.25f, 0.5f, 0.5f };
	ObservationInputs inputs = Inputs();
	inputs.Commands = nullptr;
	EXPECT_THAT(BuildObservation(m_Descriptor, inputs), Pointwise(FloatNear(Tolerance), std::vector<float>{ 0.75f, 0, 0, 0, 0.75f, 2.5f }));
}

TEST_F(ObservationTest, NothingIsBuiltWithoutALayoutOrState)
{
	EXPECT_TRUE(BuildObservation(PolicyDescriptor(), Inputs()).empty());
	ObservationInputs noData = Inputs();
	noData.Data = nullptr;
	EXPECT_TRUE(BuildObservation(m_Descriptor, noData).empty());
	ObservationInputs noAction = Inputs();
	noAction.PreviousAction = nullptr;
	EXPECT_TRUE(BuildObservation(m_Descriptor, noAction).empty());
}

TEST_F(ObservationTest, ARobotFixedToTheWorldReadsAsABaseAtRest)
{
	// nq = nv = 3: the base addresses of 0 a runtime passes must not read past the arrays (the
	// sanitized build would catch it).
	Build(FixedBaseRobot, 0, 0);
	m_Data->qpos[0] = 0.3, m_Data->qvel[0] = -1.0;
	m_Defaults = { 0.0f, 0.0f, 0.0f };
	m_Descriptor.Observation.push_back({ ObsFieldType::BasePosZ, {}, 0.0f });
	const std::vector<float> expected = { 0, 0, 0, 0, 0, 0, 0, 0, -1, 0.3f, 0, 0, -1, 0, 0, 0.5f, 0.6f, 0.7f, 0, 0, 0, 0 };
	EXPECT_THAT(BuildObservation(m_Descriptor, Inputs()), Pointwise(FloatNear(Tolerance), expected));
}

} // namespace Vorna::Policy
