#include "Vorna/Script/ScriptGlue/MujocoSceneComponentCalls.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/PolicyApplier.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Scene/MujocoSceneFixture.h"
#include "Support/ManagedText.h"

#include <mujoco/mujoco.h>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using TestSupport::ManagedText;
using TestSupport::TakeManagedText;

using namespace InternalCalls;
using TestSupport::ExpectNear;

constexpr uint32_t Far = 0xFFFFFFFFu; // an index no model reaches

std::string Show(const glm::vec3& v)
{
	// Adding 0 shows -0 as 0: a turned zero vector may come out signed.
	return fmt::format("({:g},{:g},{:g})", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
}

std::string Show(const glm::quat& q)
{
	return fmt::format("({:g},{:g},{:g},{:g})", q.x + 0.0f, q.y + 0.0f, q.z + 0.0f, q.w + 0.0f);
}

void ExpectVec(const glm::vec3& actual, const mjtNum* expected, float tolerance = 1e-5f)
{
	for (int axis = 0; axis < 3; ++axis)
		EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
}

// Counts the policy hooks the calls reach; drives the joints it is told to.
class RecordingApplier : public Policy::PolicyApplier
{
public:
	explicit RecordingApplier(std::vector<int> joints) : m_Joints(std::move(joints)) {}
	void EnsureRuntimesLoaded(Scene*, mjModel*, mjData*) override { ++Ensured; }
	void ReseedAllPolicyRuntimes() override { ++Reseeded; }
	bool HasReadySlot() const override { return !m_Joints.empty(); }
	bool ControlsJointId(int jointId) const override { return std::find(m_Joints.begin(), m_Joints.end(), jointId) != m_Joints.end(); }
	int Ensured = 0;
	int Reseeded = 0;

private:
	std::vector<int> m_Joints;
};

// A scene with the committed robots, made current for scripts, and played on request.
class MujocoSceneCallsTest : public TestSupport::MujocoSceneFixture
{
protected:
	void SetUp() override
	{
		MujocoSceneFixture::SetUp();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		InternalCallsHelpers::ResetReportedCallErrors();
	}

	void TearDown() override
	{
		if (m_Scene->IsPlaying())
			m_Scene->OnRuntimeStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		MujocoSceneFixture::TearDown();
	}

	Entity AddRobot(const std::string& name)
	{
		const std::string xml = TestSupport::ReadTextFile(TestSupport::MujocoFixturesDirectory() / (name + ".xml"));
		return GetScene().InstantiateMujocoScene(AddMujocoAsset(name, xml));
	}

	static MujocoSceneInstance& InstanceOf(Entity entity) { return *entity.GetComponent<MujocoSceneComponent>().Instance; }
	static uint64_t Id(Entity entity) { return entity.GetUUID(); }

	// Whole steps of the scene's runner until the simulation clock has moved.
	void Step(Entity robot, int steps = 1)
	{
		for (int i = 0; i < steps; ++i)
		{
			const double before = InstanceOf(robot).GetData()->time;
			while (InstanceOf(robot).GetData()->time == before)
				GetScene().GetTimeManager().DeterministicStep();
		}
	}
};

// Drives both arm joints by hand: the shoulder servo toward 0.5 rad, the elbow motor at 3 N m.
void SwingByHand(uint64_t arm)
{
	MujocoSceneComponent_SetControlledManually(arm, 1);
	const float controls[3] = { 0.5f, 3.0f, 0.0f };
	MujocoSceneComponent_SetFullCtrl(arm, controls, 3);
}

int BodyId(const mjModel* model, const char* name)
{
	return mj_name2id(model, mjOBJ_BODY, name);
}

} // namespace

TEST_F(MujocoSceneCallsTest, ManualControlKeepsScriptControlsThroughAStep)
{
	Entity arm = AddRobot("script_arm");
	GetScene().OnRuntimeStart();
	const uint64_t id = Id(arm);
	const int32_t elbow = MujocoSceneComponent_GetActuator(id, ManagedText("elbow_motor"));
	ASSERT_EQ(elbow, 1);

	MujocoSceneComponent_SetControlledManually(id, 7);
	EXPECT_TRUE(MujocoSceneComponent_IsControlledManually(id));
	MujocoSceneComponent_Actuator_SetValue(id, elbow, 2.5);
	Step(arm);
	EXPECT_EQ(InstanceOf(arm).GetData()->ctrl[1], 2.5);
	EXPECT_EQ(MujocoSceneComponent_Actuator_GetValue(id, elbow), 2.5);

	// Without manual control the control law takes the actuator back at the next step.
	MujocoSceneComponent_SetControlledManually(id, 0);
	MujocoSceneComponent_Actuator_SetValue(id, elbow, 2.5);
	Step(arm);
	EXPECT_NE(InstanceOf(arm).GetData()->ctrl[1], 2.5);

	// An actuator switched out of the control computation, and back.
	EXPECT_TRUE(MujocoSceneComponent_Actuator_UsesIK(id, elbow));
	MujocoSceneComponent_Actuator_SetIK(id, elbow, 0);
	EXPECT_FALSE(MujocoSceneComponent_Actuator_UsesIK(id, elbow));
	MujocoSceneComponent_Actuator_SetIK(id, elbow, 1);
	EXPECT_TRUE(MujocoSceneComponent_Actuator_UsesIK(id, elbow));
}

TEST_F(MujocoSceneCallsTest, NamesAreExactAndIdsMatchMujoco)
{
	Entity arm = AddRobot("script_arm");
	const uint64_t id = Id(arm);
	const mjModel* model = InstanceOf(arm).GetModel();

	EXPECT_EQ(MujocoSceneComponent_GetBodyID(id, ManagedText("lower")), BodyId(model, "lower"));
	EXPECT_EQ(MujocoSceneComponent_GetBodyID(id, ManagedText("Lower")), -1);
	EXPECT_EQ(MujocoSceneComponent_GetBodyID(id, ManagedText("missing")), -1);
	EXPECT_EQ(MujocoSceneComponent_GetJointID(id, ManagedText("elbow")), mj_name2id(model, mjOBJ_JOINT, "elbow"));
	EXPECT_EQ(MujocoSceneComponent_GetGeomID(id, ManagedText("upper_geom")), mj_name2id(model, mjOBJ_GEOM, "upper_geom"));
	EXPECT_EQ(MujocoSceneComponent_GetSiteID(id, ManagedText("tip")), 0);
	EXPECT_EQ(MujocoSceneComponent_GetActuatorIndexByName(id, ManagedText("coupling_motor")), 2);
	EXPECT_EQ(MujocoSceneComponent_GetActuator(id, ManagedText("Coupling_motor")), -1);

	EXPECT_EQ(TakeManagedText(MujocoSceneComponent_GetBodyNameByIndex(id, 2)), "lower");
	EXPECT_EQ(TakeManagedText(MujocoSceneComponent_GetBodyNameByIndex(id, 0)), "world");
	EXPECT_EQ(TakeManagedText(MujocoSceneComponent_GetJointNameByIndex(id, 1)), "elbow");
	EXPECT_EQ(TakeManagedText(MujocoSceneComponent_GetActuatorNameByIndex(id, 0)), "shoulder_servo");
	EXPECT_EQ(TakeManagedText(MujocoSceneComponent_GetSiteNameByIndex(id, 0)), "tip");
	EXPECT_EQ(TakeManagedText(MujocoSceneComponent_GetGeomNameByIndex(id, 1)), "lower_geom");
	EXPECT_EQ(TakeManagedText(MujocoSceneComponent_GetJointNameByIndex(id, 2)), "") << "njnt";

	// The empty name finds no unnamed object.
	Entity legs = AddRobot("script_legs");
	EXPECT_EQ(TakeManagedText(MujocoSceneComponent_GetSiteNameByIndex(Id(legs), 0)), "") << "unnamed";
	EXPECT_EQ(MujocoSceneComponent_GetSiteID(Id(legs), ManagedText("")), -1);
	EXPECT_EQ(MujocoSceneComponent_GetBodyID(Id(legs), ManagedText("")), -1);
}

// Every body getter against mjData read directly, in both frames: the engine frame is the MuJoCo
// vector (x, y, z) as (x, z, -y), and A q for orientations, whatever the scene translation.
TEST_F(MujocoSceneCallsTest, BodyKinematicsInBothFramesMatchMujoco)
{
	Entity arm = AddRobot("script_arm");
	arm.GetComponent<TransformComponent>().Translation = { 5.0f, 6.0f, 7.0f };
	GetScene().OnRuntimeStart();
	const uint64_t id = Id(arm);
	SwingByHand(id);
	Step(arm, 20);
	const mjModel* model = InstanceOf(arm).GetModel();
	const mjData* data = InstanceOf(arm).GetData();
	const uint32_t lower = uint32_t(BodyId(model, "lower"));

	mjtNum velocity[6];
	mj_objectVelocity(model, data, mjOBJ_XBODY, int(lower), velocity, 0); // the body frame, not its centre of mass
	const glm::quat toEngine(0.70710677f, -0.70710677f, 0.0f, 0.0f);

	glm::vec3 mj, vn, bodyPosition;
	MujocoSceneComponent_GetPosition(id, lower, &bodyPosition, 0);
	MujocoSceneComponent_GetPosition(id, lower, &vn, 1);
	ExpectVec(bodyPosition, data->xpos + 3 * lower);
	mj = bodyPosition;
	ExpectNear(vn, glm::vec3(mj.x, mj.z, -mj.y));
	MujocoSceneComponent_GetVelocity(id, lower, &mj, 0);
	MujocoSceneComponent_GetVelocity(id, lower, &vn, 1);
	ExpectVec(mj, velocity + 3, 1e-4f);
	EXPECT_GT(glm::length(mj), 0.1f) << "the arm is moving";
	ExpectNear(vn, glm::vec3(mj.x, mj.z, -mj.y));
	MujocoSceneComponent_GetAngularVelocity(id, lower, &mj, 0);
	MujocoSceneComponent_GetAngularVelocity(id, lower, &vn, 1);
	ExpectVec(mj, velocity, 1e-4f);
	ExpectNear(vn, glm::vec3(mj.x, mj.z, -mj.y));

	glm::quat qmj, qvn;
	MujocoSceneComponent_GetOrientation(id, lower, &qmj, 0);
	MujocoSceneComponent_GetOrientation(id, lower, &qvn, 1);
	const mjtNum* xquat = data->xquat + 4 * lower;
	EXPECT_NEAR(qmj.w, xquat[0], 1e-6);
	EXPECT_NEAR(qmj.x, xquat[1], 1e-6);
	EXPECT_NEAR(qmj.y, xquat[2], 1e-6);
	EXPECT_NEAR(qmj.z, xquat[3], 1e-6);
	EXPECT_EQ(Show(qvn), Show(toEngine * qmj));

	glm::vec3 translation;
	MujocoSceneComponent_GetSceneTranslation(id, &translation);
	ExpectNear(translation, { 5.0f, 6.0f, 7.0f });
	glm::quat axis;
	MujocoSceneComponent_GetAxisVnToMj(id, &axis);
	EXPECT_EQ(Show(axis), Show(glm::quat(0.70710677f, 0.70710677f, 0.0f, 0.0f)));

	// The records give the same MuJoCo-frame values.
	glm::vec3 position, linear, angular;
	glm::quat rotation;
	ASSERT_TRUE(MujocoSceneComponent_GetBodyPoseMjFull(id, lower, &position, &rotation, &linear, &angular));
	EXPECT_EQ(Show(position), Show(bodyPosition));
	EXPECT_EQ(Show(rotation), Show(qmj));
	ExpectVec(linear, velocity + 3, 1e-4f);
	ExpectVec(angular, velocity, 1e-4f);
}

struct FrameCase
{
	glm::vec3 Mujoco;
	glm::vec3 Engine;
};

TEST_F(MujocoSceneCallsTest, PlacedBoxReadsInTheEngineFrameWithoutTheSceneOffset)
{
	Entity box = AddRobot("script_box");
	InstanceOf(box).SetSceneRootTransform(glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 20.0f, 30.0f)));
	const uint64_t id = Id(box);
	const uint32_t body = uint32_t(BodyId(InstanceOf(box).GetModel(), "box"));
	const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
	for (const FrameCase& c : { FrameCase{ { 1, 2, 3 }, { 1, 3, -2 } }, FrameCase{ { 0, 0, 1 }, { 0, 1, 0 } }, FrameCase{ { 0, 1, 0 }, { 0, 0, -1 } },
	                            FrameCase{ { -4, 0, 0 }, { -4, 0, 0 } } })
	{
		MujocoSceneComponent_WeldBody(id, body, &c.Mujoco, &level, 0);
		glm::vec3 engine;
		MujocoSceneComponent_GetPosition(id, body, &engine, 1);
		ExpectNear(engine, c.Engine);
	}

	// An id equal to nbody: zero, and the identity (in the engine frame, the frame turn itself).
	const uint32_t nbody = uint32_t(MujocoSceneComponent_GetModelNbody(id));
	glm::vec3 position(7.0f);
	glm::quat mj(7, 7, 7, 7), vn(7, 7, 7, 7);
	MujocoSceneComponent_GetPosition(id, nbody, &position, 1);
	MujocoSceneComponent_GetOrientation(id, nbody, &mj, 0);
	MujocoSceneComponent_GetOrientation(id, nbody, &vn, 1);
	EXPECT_EQ(Show(position), "(0,0,0)");
	EXPECT_EQ(Show(mj), "(0,0,0,1)");
	EXPECT_EQ(Show(vn), Show(glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f)));
}

// A persisted weld holds the box through the instance's time-driven steps until it is released; a
// weld that is not persisted places the box once.
TEST_F(MujocoSceneCallsTest, WeldAndUnweldTheBox)
{
	Entity box = AddRobot("script_box");
	MujocoSceneInstance& instance = InstanceOf(box);
	const uint64_t id = Id(box);
	const uint32_t body = uint32_t(MujocoSceneComponent_GetBodyID(id, ManagedText("box")));
	const glm::vec3 high(0.0f, 0.0f, 2.0f);
	const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0.0f, 0.0f, 1.0f));
	auto height = [&] { return instance.GetData()->xpos[3 * body + 2]; };

	MujocoSceneComponent_WeldBody(id, body, &high, &turned, 1);
	EXPECT_DOUBLE_EQ(instance.GetData()->qpos[2], 2.0);
	EXPECT_FLOAT_EQ(float(instance.GetData()->qpos[3]), turned.w);
	EXPECT_FLOAT_EQ(float(instance.GetData()->qpos[6]), turned.z);
	EXPECT_DOUBLE_EQ(height(), 2.0) << "poses follow at once";
	instance.Simulate(Timestep(0.2f));
	EXPECT_NEAR(height(), 2.0, 1e-9) << "held";

	MujocoSceneComponent_UnweldBody(id, body);
	instance.Simulate(Timestep(0.2f));
	EXPECT_LT(height(), 1.9) << "falls once released";

	MujocoSceneComponent_WeldBody(id, body, &high, &turned, 0);
	EXPECT_DOUBLE_EQ(height(), 2.0);
	instance.Simulate(Timestep(0.2f));
	EXPECT_LT(height(), 1.9) << "a weld without persist places the box once";

	// A hinged body is refused with the warning and does not move.
	Entity arm = AddRobot("script_arm");
	const uint32_t lower = uint32_t(MujocoSceneComponent_GetBodyID(Id(arm), ManagedText("lower")));
	const double before = InstanceOf(arm).GetData()->xpos[3 * lower];
	MujocoSceneComponent_WeldBody(Id(arm), lower, &high, &turned, 1);
	EXPECT_EQ(InstanceOf(arm).GetData()->xpos[3 * lower], before);
	EXPECT_NE(ReadCoreLog().find("SetBodyPose skipped for body 2: non-FREE joint (type 3)"), std::string::npos);
}

TEST_F(MujocoSceneCallsTest, JointEntriesByIndexArrays)
{
	Entity box = AddRobot("script_box");
	MujocoSceneInstance& instance = InstanceOf(box);
	const uint64_t id = Id(box);
	for (int i = 0; i < 7; ++i)
		instance.GetData()->qpos[i] = 0.25 * (i + 1);
	for (int i = 0; i < 6; ++i)
		instance.GetData()->qvel[i] = -0.5 * (i + 1);

	const int32_t joint = MujocoSceneComponent_GetFreeJointID(id);
	ASSERT_EQ(joint, 0);
	EXPECT_EQ(MujocoSceneComponent_GetJointQposAdr(id, uint32_t(joint)), 0);
	EXPECT_EQ(MujocoSceneComponent_GetJointQvelAdr(id, uint32_t(joint)), 0);
	EXPECT_EQ(MujocoSceneComponent_GetJointPosition(id, 6), 1.75f) << "nq - 1";
	EXPECT_EQ(MujocoSceneComponent_GetJointPosition(id, 7), 0.0f) << "nq";

	// Exactly sized arrays: AddressSanitizer sees any write past them.
	const std::vector<uint32_t> indices = { 2, 0, 7, Far, 6 };
	auto out = std::make_unique<float[]>(indices.size());
	MujocoSceneComponent_GetJointPositions(id, indices.data(), int32_t(indices.size()), out.get());
	EXPECT_EQ(std::vector<float>(out.get(), out.get() + 5), (std::vector<float>{ 0.75f, 0.25f, 0.0f, 0.0f, 1.75f }));
	MujocoSceneComponent_GetJointVelocities(id, indices.data(), int32_t(indices.size()), out.get());
	EXPECT_EQ(std::vector<float>(out.get(), out.get() + 5), (std::vector<float>{ -1.5f, -0.5f, 0.0f, 0.0f, 0.0f }));

	for (int32_t count : { 0, -3 })
	{
		float untouched = 9.0f;
		MujocoSceneComponent_GetJointPositions(id, indices.data(), count, &untouched);
		MujocoSceneComponent_GetJointVelocities(id, indices.data(), count, &untouched);
		EXPECT_EQ(untouched, 9.0f) << count;
	}
}

// The free joint's starting pose is the keyframe's, not qpos0; reset goes there too.
TEST_F(MujocoSceneCallsTest, DefaultFreeJointPoseAndResetFollowTheKeyframe)
{
	Entity box = AddRobot("script_box");
	const uint64_t id = Id(box);
	glm::vec3 position;
	glm::quat rotation;
	MujocoSceneComponent_GetDefaultFreeJointPosition(id, 0, &position);
	MujocoSceneComponent_GetDefaultFreeJointQuaternion(id, 0, &rotation);
	EXPECT_EQ(Show(position), "(0.3,0,0.1)");
	EXPECT_EQ(Show(rotation), "(0,0,0,1)");

	// A stored quaternion of length 2 is normalised; a zero one becomes the identity.
	mjModel* model = InstanceOf(box).GetModel();
	for (const std::array<mjtNum, 4>& stored : { std::array<mjtNum, 4>{ 0, 0, 0, 2 }, std::array<mjtNum, 4>{ 0, 0, 0, 0 } })
	{
		std::copy(stored.begin(), stored.end(), model->key_qpos + 3);
		MujocoSceneComponent_GetDefaultFreeJointQuaternion(id, 0, &rotation);
		EXPECT_EQ(Show(rotation), stored[3] == 2 ? "(0,0,1,0)" : "(0,0,0,1)");
	}
	model->key_qpos[3] = 1.0;
	model->key_qpos[6] = 0.0;

	Entity arm = AddRobot("script_arm");
	MujocoSceneComponent_GetDefaultFreeJointPosition(Id(arm), 0, &position);
	EXPECT_EQ(Show(position), "(0,0,0)") << "a hinge has no free pose";

	std::array<float, 7> qpos{};
	MujocoSceneComponent_SetFullQpos(id, std::array<float, 7>{ 1, 1, 1, 1, 0, 0, 0 }.data(), 7);
	MujocoSceneComponent_ResetToInitialState(id, 0);
	ASSERT_EQ(MujocoSceneComponent_GetFullQpos(id, qpos.data(), 7), 7);
	EXPECT_EQ(qpos, (std::array<float, 7>{ 0.3f, 0, 0.1f, 1, 0, 0, 0 }));
}

TEST_F(MujocoSceneCallsTest, ResetKeepsOrRestartsTheClockAndReseedsPolicies)
{
	Entity arm = AddRobot("script_arm");
	GetScene().OnRuntimeStart();
	Step(arm, 10);
	MujocoSceneInstance& instance = InstanceOf(arm);
	auto applier = std::make_unique<RecordingApplier>(std::vector<int>{});
	RecordingApplier& recording = *applier;
	instance.SetPolicyApplier(std::move(applier));
	const uint64_t id = Id(arm);
	const mjModel* model = instance.GetModel();

	instance.GetData()->time = 2.5;
	instance.GetData()->qvel[0] = 3.0;
	MujocoSceneComponent_ResetToInitialState(id, 1);
	EXPECT_EQ(MujocoSceneComponent_GetMujocoTime(id), 2.5);
	std::array<float, 2> qpos{}, qvel{ 9, 9 };
	ASSERT_EQ(MujocoSceneComponent_GetFullQpos(id, qpos.data(), 2), 2);
	EXPECT_EQ(qpos[0], float(model->qpos0[0]));
	EXPECT_EQ(qpos[1], float(model->qpos0[1]));
	MujocoSceneComponent_GetFullQvel(id, qvel.data(), 2);
	EXPECT_EQ(qvel, (std::array<float, 2>{ 0, 0 }));
	EXPECT_EQ(recording.Reseeded, 1);
	EXPECT_EQ(recording.Ensured, 1);
	EXPECT_TRUE(instance.ConsumeResetFlag());

	MujocoSceneComponent_ResetToInitialState(id, 0);
	EXPECT_EQ(MujocoSceneComponent_GetMujocoTime(id), 0.0);
	MujocoSceneComponent_ReseedPolicyPDTargets(id);
	EXPECT_EQ(recording.Reseeded, 3);
}

TEST_F(MujocoSceneCallsTest, WholeStateArraysAndSingleEntries)
{
	Entity arm = AddRobot("script_arm");
	const uint64_t id = Id(arm);
	const mjData* data = InstanceOf(arm).GetData();
	ASSERT_EQ(MujocoSceneComponent_GetModelNq(id), 2);
	ASSERT_EQ(MujocoSceneComponent_GetModelNu(id), 3);

	// More values than controls: nu written, the rest ignored.
	const std::vector<float> controls = { 0.5f, -1.0f, 2.0f, 99.0f };
	EXPECT_EQ(MujocoSceneComponent_SetFullCtrl(id, controls.data(), 4), 3);
	EXPECT_EQ(data->ctrl[2], 2.0);
	const std::vector<float> positions = { 0.1f };
	EXPECT_EQ(MujocoSceneComponent_SetFullQpos(id, positions.data(), 1), 1);
	EXPECT_EQ(data->qpos[0], double(0.1f));

	std::array<float, 5> out;
	out.fill(9.0f);
	EXPECT_EQ(MujocoSceneComponent_GetFullCtrl(id, out.data(), 5), 3);
	EXPECT_EQ(out, (std::array<float, 5>{ 0.5f, -1.0f, 2.0f, 9.0f, 9.0f }));
	out.fill(9.0f);
	EXPECT_EQ(MujocoSceneComponent_GetFullQpos(id, out.data(), 0), 0);
	EXPECT_EQ(MujocoSceneComponent_GetFullQpos(id, out.data(), -4), -4) << "a negative count comes back";
	EXPECT_EQ(MujocoSceneComponent_SetFullCtrl(id, out.data(), -4), -4);
	EXPECT_EQ(MujocoSceneComponent_GetFullQvel(id, nullptr, 5), 0);
	EXPECT_EQ(out[0], 9.0f);
	EXPECT_EQ(data->ctrl[0], 0.5);

	EXPECT_TRUE(MujocoSceneComponent_SetCtrlByIndex(id, 2, -0.25f));
	EXPECT_EQ(data->ctrl[2], -0.25);
	EXPECT_FALSE(MujocoSceneComponent_SetCtrlByIndex(id, 3, 1.0f));
	EXPECT_TRUE(MujocoSceneComponent_SetQposByIndex(id, 1, 0.75f));
	EXPECT_EQ(data->qpos[1], 0.75);
	EXPECT_FALSE(MujocoSceneComponent_SetQposByIndex(id, 2, 1.0f));
	EXPECT_TRUE(MujocoSceneComponent_SetQfrcAppliedByDof(id, 1, 4.0f));
	EXPECT_EQ(data->qfrc_applied[1], 4.0);
	EXPECT_FALSE(MujocoSceneComponent_SetQfrcAppliedByDof(id, 2, 4.0f));
}

TEST_F(MujocoSceneCallsTest, ActuatorAndJointParametersGainsAndPolicyClaims)
{
	Entity arm = AddRobot("script_arm");
	const uint64_t id = Id(arm);
	MujocoSceneInstance& instance = InstanceOf(arm);
	const mjModel* model = instance.GetModel();

	float low = 9, high = 9;
	EXPECT_TRUE(MujocoSceneComponent_GetActuatorCtrlRange(id, 0, &low, &high));
	EXPECT_EQ(std::make_pair(low, high), std::make_pair(-1.5f, 1.5f));
	EXPECT_FALSE(MujocoSceneComponent_GetActuatorCtrlRange(id, 2, &low, &high)) << "not control-limited";
	EXPECT_EQ(std::make_pair(low, high), std::make_pair(float(model->actuator_ctrlrange[4]), float(model->actuator_ctrlrange[5])));
	EXPECT_TRUE(MujocoSceneComponent_GetJointRange(id, 0, &low, &high));
	EXPECT_EQ(std::make_pair(low, high), std::make_pair(-2.0f, 2.0f));
	EXPECT_EQ(MujocoSceneComponent_GetJointType(id, 1), 3);
	EXPECT_EQ(MujocoSceneComponent_GetActuatorTrnJointID(id, 1), 1);
	EXPECT_EQ(MujocoSceneComponent_GetActuatorTrnJointID(id, 2), -1) << "a tendon";

	float gain = 9, bias = 9;
	ASSERT_TRUE(MujocoSceneComponent_GetActuatorGainPrms(id, 0, &gain, &bias));
	EXPECT_EQ(std::make_pair(gain, bias), std::make_pair(50.0f, 0.0f)) << "a position servo: kp, then bias 0";

	// A policy driving the shoulder claims its servo; the elbow motor and the tendon motor stay free.
	instance.SetPolicyApplier(std::make_unique<RecordingApplier>(std::vector<int>{ 0, 1 }));
	EXPECT_TRUE(MujocoSceneComponent_IsActuatorClaimedByPolicy(id, 0));
	EXPECT_FALSE(MujocoSceneComponent_IsActuatorClaimedByPolicy(id, 2));
	instance.SetPolicyApplier(std::make_unique<RecordingApplier>(std::vector<int>{ 0 }));
	EXPECT_TRUE(MujocoSceneComponent_SetActuatorGainPrms(id, 0, 80.0f, -80.0f));
	EXPECT_EQ(model->actuator_gainprm[0], 50.0) << "the policy keeps its own gains";
	EXPECT_EQ(instance.GetSavedActuatorParams()[0].Gain0, 80.0);
	EXPECT_TRUE(MujocoSceneComponent_SetActuatorGainPrms(id, 1, 2.0f, 0.5f));
	MujocoSceneComponent_GetActuatorGainPrms(id, 1, &gain, &bias);
	EXPECT_EQ(std::make_pair(gain, bias), std::make_pair(2.0f, 0.5f));
	EXPECT_FALSE(MujocoSceneComponent_SetActuatorGainPrms(id, 3, 2.0f, 0.5f));
}

TEST_F(MujocoSceneCallsTest, BodyTreeAndDescriptorRecords)
{
	Entity arm = AddRobot("script_arm");
	Entity box = AddRobot("script_box");
	const uint64_t id = Id(arm);
	EXPECT_EQ(MujocoSceneComponent_GetBodyParentID(id, 0), -1);
	EXPECT_EQ(MujocoSceneComponent_GetBodyParentID(id, 2), 1);
	EXPECT_EQ(MujocoSceneComponent_GetBodyRootID(id, 0), 0);
	EXPECT_EQ(MujocoSceneComponent_GetBodyRootID(id, 2), 1);
	EXPECT_FLOAT_EQ(MujocoSceneComponent_GetBodyMass(id, 1), 1.0f);
	EXPECT_EQ(MujocoSceneComponent_GetBodyFreeJointIndex(id, 1), -1) << "hinges only";
	EXPECT_EQ(MujocoSceneComponent_GetBodyFreeJointIndex(Id(box), 1), 0);
	EXPECT_EQ(MujocoSceneComponent_GetBodyFreeJointIndex(Id(box), 0), -1) << "the world";

	int32_t body = 9, type = 9, group = 9, contype = 9, conaffinity = 9;
	glm::vec3 size;
	ASSERT_TRUE(MujocoSceneComponent_GetSiteDescriptor(id, 0, &body, &type, &size));
	EXPECT_EQ(std::make_pair(body, type), std::make_pair(2, int32_t(mjGEOM_SPHERE)));
	EXPECT_EQ(Show(size), "(0.01,0.02,0.03)");
	ASSERT_TRUE(MujocoSceneComponent_GetGeomDescriptor(Id(box), 1, &body, &type, &group, &contype, &conaffinity, &size));
	EXPECT_EQ((std::array<int32_t, 5>{ body, type, group, contype, conaffinity }), (std::array<int32_t, 5>{ 1, mjGEOM_BOX, 2, 1, 3 }));
	EXPECT_EQ(Show(size), "(0.1,0.1,0.1)");
	EXPECT_FALSE(MujocoSceneComponent_GetGeomDescriptor(Id(box), 2, &body, &type, &group, &contype, &conaffinity, &size));
	EXPECT_EQ((std::array<int32_t, 5>{ body, type, group, contype, conaffinity }), (std::array<int32_t, 5>{ -1, -1, -1, 0, 0 }));

	// The level arm's site has the identity matrix; the box turned half about Z gives (0, 0, 1, 0).
	glm::vec3 position, velocity;
	glm::quat rotation;
	ASSERT_TRUE(MujocoSceneComponent_GetSitePoseMjFull(id, 0, &position, &rotation, &velocity));
	EXPECT_EQ(Show(rotation), "(0,0,0,1)");
	ExpectVec(position, InstanceOf(arm).GetData()->site_xpos);
	const glm::vec3 place(0.0f, 0.0f, 1.0f);
	const glm::quat half(0.0f, 0.0f, 0.0f, 1.0f);
	MujocoSceneComponent_WeldBody(Id(box), 1, &place, &half, 0);
	ASSERT_TRUE(MujocoSceneComponent_GetGeomPoseMj(Id(box), 1, &position, &rotation));
	EXPECT_EQ(Show(rotation), "(0,0,1,0)");
	EXPECT_EQ(Show(position), "(0,0,1)");

	// Only the rotation asked for: it alone is written; an id equal to nbody leaves the identity.
	rotation = glm::quat(7, 7, 7, 7);
	EXPECT_FALSE(MujocoSceneComponent_GetBodyPoseMjFull(id, 3, nullptr, &rotation, nullptr, nullptr));
	EXPECT_EQ(Show(rotation), "(0,0,0,1)");
}

struct ConeCase
{
	int Cone;
	const char* Name;
};

// A box resting on the floor pushes with its weight: the summed contact force is m g, whichever
// friction cone the solver uses (a pyramidal contact has 2 (dim - 1) rows, not dim).
TEST_F(MujocoSceneCallsTest, RestingBoxContactForceIsItsWeight)
{
	for (const ConeCase& c : { ConeCase{ mjCONE_PYRAMIDAL, "pyramidal" }, ConeCase{ mjCONE_ELLIPTIC, "elliptic" } })
	{
		SCOPED_TRACE(c.Name);
		Entity box = AddRobot("script_box");
		MujocoSceneInstance& instance = InstanceOf(box);
		instance.GetModel()->opt.cone = c.Cone;
		const uint64_t id = Id(box);
		MujocoSceneComponent_ResetToInitialState(id, 0); // at rest on the floor
		for (int i = 0; i < 200; ++i)
			mj_step(instance.GetModel(), instance.GetData());
		const uint32_t boxGeom = uint32_t(MujocoSceneComponent_GetGeomID(id, ManagedText("box_geom")));
		const uint32_t floor = uint32_t(MujocoSceneComponent_GetGeomID(id, ManagedText("floor")));
		const double weight = 2.0 * -instance.GetModel()->opt.gravity[2];
		EXPECT_TRUE(MujocoSceneComponent_IsGeomInContact(id, boxGeom));
		EXPECT_NEAR(MujocoSceneComponent_GetGeomContactForce(id, boxGeom), weight, 0.01 * weight);
		EXPECT_NEAR(MujocoSceneComponent_GetGeomContactForce(id, floor), weight, 0.01 * weight);
		GetScene().DestroyEntity(box);
	}
}

TEST_F(MujocoSceneCallsTest, SiteVelocityMatchesMujoco)
{
	Entity arm = AddRobot("script_arm");
	GetScene().OnRuntimeStart();
	SwingByHand(Id(arm));
	Step(arm, 15);
	const MujocoSceneInstance& instance = InstanceOf(arm);
	mjtNum velocity[6];
	mj_objectVelocity(instance.GetModel(), instance.GetData(), mjOBJ_SITE, 0, velocity, 0);
	glm::vec3 linear, position;
	MujocoSceneComponent_GetSiteLinearVelocityMj(Id(arm), 0, &linear);
	MujocoSceneComponent_GetSitePositionMj(Id(arm), 0, &position);
	ExpectVec(linear, velocity + 3, 1e-4f);
	EXPECT_GT(glm::length(linear), 0.1f);
	ExpectVec(position, instance.GetData()->site_xpos);
}

TEST_F(MujocoSceneCallsTest, GroundContactOtherThanFeet)
{
	Entity legs = AddRobot("script_legs");
	MujocoSceneInstance& instance = InstanceOf(legs);
	instance.ResetToInitialState(false);
	const uint64_t id = Id(legs);
	const uint32_t left = uint32_t(MujocoSceneComponent_GetGeomID(id, ManagedText("left_foot")));
	const uint32_t right = uint32_t(MujocoSceneComponent_GetGeomID(id, ManagedText("right_foot")));
	const std::vector<uint32_t> feet = { left, right };

	EXPECT_FALSE(MujocoSceneComponent_HasNonFootGroundContact(id, feet.data(), 2)) << "standing on both feet";
	EXPECT_TRUE(MujocoSceneComponent_HasNonFootGroundContact(id, feet.data(), 1)) << "the right foot is not listed";
	EXPECT_TRUE(MujocoSceneComponent_HasNonFootGroundContact(id, nullptr, 0)) << "no feet: any ground contact";

	// Lying on the floor: the torso touches.
	MujocoSceneComponent_SetQposByIndex(id, 2, 0.04f);
	instance.ForwardUpdate();
	EXPECT_TRUE(MujocoSceneComponent_HasNonFootGroundContact(id, feet.data(), 2));
}

// Every call without an instance (a component not yet built), and with ids and indices past the
// model on a live instance: each answers its default and writes only what its row says. Outputs
// start as 7 so that a write shows; arrays are exactly sized for AddressSanitizer.
TEST_F(MujocoSceneCallsTest, EveryCallAnswersItsDefault)
{
	struct Row
	{
		const char* Call;
		std::function<std::string(uint64_t entity, uint32_t index)> Run;
		std::string WithoutInstance;
		std::string PastTheModel;
	};
	const glm::vec3 v7(7.0f);
	const glm::quat q7(7.0f, 7.0f, 7.0f, 7.0f);
	auto vec = [v7](auto call) { glm::vec3 out = v7; call(&out); return Show(out); };
	auto quat = [q7](auto call) { glm::quat out = q7; call(&out); return Show(out); };
	auto floats = [](auto call) {
		auto out = std::make_unique<float[]>(2);
		out[0] = out[1] = 7.0f;
		const int32_t result = call(out.get());
		return fmt::format("{} [{:g},{:g}]", result, out[0], out[1]);
	};
	auto range = [](auto call) {
		float low = 7, high = 7;
		const bool limited = call(&low, &high);
		return fmt::format("{} {:g} {:g}", limited, low, high);
	};
	const std::vector<Row> rows = {
		{ "IsControlledManually", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_IsControlledManually(e)); }, "false", "false" },
		{ "SetControlledManually", [](uint64_t e, uint32_t) { MujocoSceneComponent_SetControlledManually(e, 1); return std::string("-"); }, "-", "-" },
		{ "GetActuator", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetActuator(e, ManagedText("coupling_motor"))); }, "2", "2" },
		{ "Actuator_SetIK", [](uint64_t e, uint32_t i) { MujocoSceneComponent_Actuator_SetIK(e, int32_t(i), 0); return std::string("-"); }, "-", "-" },
		{ "Actuator_UsesIK", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_Actuator_UsesIK(e, int32_t(i))); }, "true", "false" },
		{ "Actuator_SetValue", [](uint64_t e, uint32_t i) { MujocoSceneComponent_Actuator_SetValue(e, int32_t(i), 3.0); return std::string("-"); }, "-", "-" },
		{ "Actuator_GetValue", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_Actuator_GetValue(e, int32_t(i))); }, "0", "0" },
		{ "GetBodyID", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetBodyID(e, ManagedText("nobody"))); }, "-1", "-1" },
		{ "GetPosition", [&](uint64_t e, uint32_t i) { return vec([&](glm::vec3* o) { MujocoSceneComponent_GetPosition(e, i, o, 0); }); }, "(7,7,7)", "(0,0,0)" },
		{ "GetOrientation", [&](uint64_t e, uint32_t i) { return quat([&](glm::quat* o) { MujocoSceneComponent_GetOrientation(e, i, o, 0); }); }, "(7,7,7,7)", "(0,0,0,1)" },
		{ "GetVelocity", [&](uint64_t e, uint32_t i) { return vec([&](glm::vec3* o) { MujocoSceneComponent_GetVelocity(e, i, o, 1); }); }, "(7,7,7)", "(0,0,0)" },
		{ "GetAngularVelocity", [&](uint64_t e, uint32_t i) { return vec([&](glm::vec3* o) { MujocoSceneComponent_GetAngularVelocity(e, i, o, 1); }); }, "(7,7,7)", "(0,0,0)" },
		{ "GetAxisVnToMj", [&](uint64_t e, uint32_t) { return quat([&](glm::quat* o) { MujocoSceneComponent_GetAxisVnToMj(e, o); }); }, "(7,7,7,7)", "(0.707107,0,0,0.707107)" },
		{ "GetSceneTranslation", [&](uint64_t e, uint32_t) { return vec([&](glm::vec3* o) { MujocoSceneComponent_GetSceneTranslation(e, o); }); }, "(7,7,7)", "(0,0,0)" },
		{ "GetFreeJointID", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetFreeJointID(e)); }, "-1", "-1" },
		{ "GetDefaultFreeJointPosition", [&](uint64_t e, uint32_t i) { return vec([&](glm::vec3* o) { MujocoSceneComponent_GetDefaultFreeJointPosition(e, i, o); }); }, "(0,0,0)", "(0,0,0)" },
		{ "GetDefaultFreeJointQuaternion", [&](uint64_t e, uint32_t i) { return quat([&](glm::quat* o) { MujocoSceneComponent_GetDefaultFreeJointQuaternion(e, i, o); }); }, "(0,0,0,1)", "(0,0,0,1)" },
		{ "GetJointID", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetJointID(e, ManagedText("nojoint"))); }, "-1", "-1" },
		{ "GetJointQposAdr", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetJointQposAdr(e, i)); }, "-1", "-1" },
		{ "GetJointQvelAdr", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetJointQvelAdr(e, i)); }, "-1", "-1" },
		{ "GetJointPosition", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetJointPosition(e, i)); }, "0", "0" },
		{ "GetJointPositions", [&](uint64_t e, uint32_t i) { return floats([&](float* o) { const uint32_t idx[2] = { i, i }; MujocoSceneComponent_GetJointPositions(e, idx, 2, o); return 0; }); }, "0 [7,7]", "0 [0,0]" },
		{ "GetJointVelocity", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetJointVelocity(e, i)); }, "0", "0" },
		{ "GetJointVelocities", [&](uint64_t e, uint32_t i) { return floats([&](float* o) { const uint32_t idx[2] = { i, 0 }; MujocoSceneComponent_GetJointVelocities(e, idx, 2, o); return 0; }); }, "0 [7,7]", "0 [0,0]" },
		{ "WeldBody", [](uint64_t e, uint32_t i) { const glm::vec3 p(1.0f); const glm::quat r(1, 0, 0, 0); MujocoSceneComponent_WeldBody(e, i, &p, &r, 1); return std::string("-"); }, "-", "-" },
		{ "UnweldBody", [](uint64_t e, uint32_t i) { MujocoSceneComponent_UnweldBody(e, i); return std::string("-"); }, "-", "-" },
		{ "GetGeomID", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetGeomID(e, ManagedText("nogeom"))); }, "-1", "-1" },
		{ "IsGeomInContact", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_IsGeomInContact(e, i)); }, "false", "false" },
		{ "GetGeomContactForce", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetGeomContactForce(e, i)); }, "0", "0" },
		{ "HasNonFootGroundContact", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_HasNonFootGroundContact(e, &i, 1)); }, "false", "false" },
		{ "GetSiteID", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetSiteID(e, ManagedText("nosite"))); }, "-1", "-1" },
		{ "GetSitePositionMj", [&](uint64_t e, uint32_t i) { return vec([&](glm::vec3* o) { MujocoSceneComponent_GetSitePositionMj(e, i, o); }); }, "(0,0,0)", "(0,0,0)" },
		{ "GetSiteLinearVelocityMj", [&](uint64_t e, uint32_t i) { return vec([&](glm::vec3* o) { MujocoSceneComponent_GetSiteLinearVelocityMj(e, i, o); }); }, "(0,0,0)", "(0,0,0)" },
		{ "GetModelNq", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetModelNq(e)); }, "0", "2" },
		{ "GetModelNv", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetModelNv(e)); }, "0", "2" },
		{ "GetModelNu", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetModelNu(e)); }, "0", "3" },
		{ "GetModelNjnt", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetModelNjnt(e)); }, "0", "2" },
		{ "GetMujocoTime", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetMujocoTime(e)); }, "0", "0" },
		{ "GetJointNameByIndex", [](uint64_t e, uint32_t i) { return "'" + TakeManagedText(MujocoSceneComponent_GetJointNameByIndex(e, i)) + "'"; }, "''", "''" },
		{ "GetActuatorNameByIndex", [](uint64_t e, uint32_t i) { return "'" + TakeManagedText(MujocoSceneComponent_GetActuatorNameByIndex(e, i)) + "'"; }, "''", "''" },
		{ "GetFullQpos", [&](uint64_t e, uint32_t) { return floats([&](float* o) { return MujocoSceneComponent_GetFullQpos(e, o, -1); }); }, "0 [7,7]", "-1 [7,7]" },
		{ "GetFullQvel", [&](uint64_t e, uint32_t) { return floats([&](float* o) { return MujocoSceneComponent_GetFullQvel(e, o, 0); }); }, "0 [7,7]", "0 [7,7]" },
		{ "GetFullCtrl", [&](uint64_t e, uint32_t) { return floats([&](float* o) { return MujocoSceneComponent_GetFullCtrl(e, o, 0); }); }, "0 [7,7]", "0 [7,7]" },
		{ "SetFullCtrl", [](uint64_t e, uint32_t) { const float v[1] = { 0.0f }; return fmt::format("{}", MujocoSceneComponent_SetFullCtrl(e, v, -2)); }, "0", "-2" },
		{ "SetCtrlByIndex", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_SetCtrlByIndex(e, i, 1.0f)); }, "false", "false" },
		{ "GetActuatorIndexByName", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetActuatorIndexByName(e, ManagedText("elbow_motor"))); }, "-1", "1" },
		{ "GetActuatorCtrlRange", [&](uint64_t e, uint32_t i) { return range([&](float* l, float* h) { return MujocoSceneComponent_GetActuatorCtrlRange(e, i, l, h); }); }, "false 0 0", "false 0 0" },
		{ "GetActuatorTrnJointID", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetActuatorTrnJointID(e, i)); }, "-1", "-1" },
		{ "GetJointRange", [&](uint64_t e, uint32_t i) { return range([&](float* l, float* h) { return MujocoSceneComponent_GetJointRange(e, i, l, h); }); }, "false 0 0", "false 0 0" },
		{ "GetJointType", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetJointType(e, i)); }, "-1", "-1" },
		{ "SetFullQpos", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_SetFullQpos(e, nullptr, 2)); }, "0", "0" },
		{ "SetQposByIndex", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_SetQposByIndex(e, i, 1.0f)); }, "false", "false" },
		{ "ReseedPolicyPDTargets", [](uint64_t e, uint32_t) { MujocoSceneComponent_ReseedPolicyPDTargets(e); return std::string("-"); }, "-", "-" },
		{ "ResetToInitialState", [](uint64_t e, uint32_t) { MujocoSceneComponent_ResetToInitialState(e, 1); return std::string("-"); }, "-", "-" },
		{ "GetActuatorGainPrms", [&](uint64_t e, uint32_t i) { return range([&](float* g, float* b) { return MujocoSceneComponent_GetActuatorGainPrms(e, i, g, b); }); }, "false 0 0", "false 0 0" },
		{ "IsActuatorClaimedByPolicy", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_IsActuatorClaimedByPolicy(e, i)); }, "false", "false" },
		{ "SetActuatorGainPrms", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_SetActuatorGainPrms(e, i, 1.0f, 1.0f)); }, "false", "false" },
		{ "SetQfrcAppliedByDof", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_SetQfrcAppliedByDof(e, i, 1.0f)); }, "false", "false" },
		{ "GetModelNbody", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetModelNbody(e)); }, "0", "3" },
		{ "GetModelNsite", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetModelNsite(e)); }, "0", "1" },
		{ "GetModelNgeom", [](uint64_t e, uint32_t) { return fmt::format("{}", MujocoSceneComponent_GetModelNgeom(e)); }, "0", "2" },
		{ "GetBodyNameByIndex", [](uint64_t e, uint32_t i) { return "'" + TakeManagedText(MujocoSceneComponent_GetBodyNameByIndex(e, i)) + "'"; }, "''", "''" },
		{ "GetSiteNameByIndex", [](uint64_t e, uint32_t i) { return "'" + TakeManagedText(MujocoSceneComponent_GetSiteNameByIndex(e, i)) + "'"; }, "''", "''" },
		{ "GetGeomNameByIndex", [](uint64_t e, uint32_t i) { return "'" + TakeManagedText(MujocoSceneComponent_GetGeomNameByIndex(e, i)) + "'"; }, "''", "''" },
		{ "GetBodyParentID", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetBodyParentID(e, i)); }, "-1", "-1" },
		{ "GetBodyRootID", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetBodyRootID(e, i)); }, "-1", "-1" },
		{ "GetBodyMass", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetBodyMass(e, i)); }, "0", "0" },
		{ "GetBodyFreeJointIndex", [](uint64_t e, uint32_t i) { return fmt::format("{}", MujocoSceneComponent_GetBodyFreeJointIndex(e, i)); }, "-1", "-1" },
		{ "GetBodyPoseMjFull",
		  [](uint64_t e, uint32_t i) {
			  glm::vec3 p(7.0f), l(7.0f), a(7.0f);
			  glm::quat r(7, 7, 7, 7);
			  const bool found = MujocoSceneComponent_GetBodyPoseMjFull(e, i, &p, &r, &l, &a);
			  return fmt::format("{} {}{}{}{}", found, Show(p), Show(r), Show(l), Show(a));
		  },
		  "false (0,0,0)(0,0,0,1)(0,0,0)(0,0,0)", "false (0,0,0)(0,0,0,1)(0,0,0)(0,0,0)" },
		{ "GetSiteDescriptor",
		  [](uint64_t e, uint32_t i) {
			  int32_t body = 7, type = 7;
			  glm::vec3 size(7.0f);
			  const bool found = MujocoSceneComponent_GetSiteDescriptor(e, i, &body, &type, &size);
			  return fmt::format("{} {} {} {}", found, body, type, Show(size));
		  },
		  "false -1 -1 (0,0,0)", "false -1 -1 (0,0,0)" },
		{ "GetSitePoseMjFull",
		  [](uint64_t e, uint32_t i) {
			  glm::vec3 p(7.0f), l(7.0f);
			  glm::quat r(7, 7, 7, 7);
			  const bool found = MujocoSceneComponent_GetSitePoseMjFull(e, i, &p, &r, &l);
			  return fmt::format("{} {}{}{}", found, Show(p), Show(r), Show(l));
		  },
		  "false (0,0,0)(0,0,0,1)(0,0,0)", "false (0,0,0)(0,0,0,1)(0,0,0)" },
		{ "GetGeomDescriptor",
		  [](uint64_t e, uint32_t i) {
			  int32_t body = 7, type = 7, group = 7, contype = 7, conaffinity = 7;
			  glm::vec3 size(7.0f);
			  const bool found = MujocoSceneComponent_GetGeomDescriptor(e, i, &body, &type, &group, &contype, &conaffinity, &size);
			  return fmt::format("{} {} {} {} {} {} {}", found, body, type, group, contype, conaffinity, Show(size));
		  },
		  "false -1 -1 -1 0 0 (0,0,0)", "false -1 -1 -1 0 0 (0,0,0)" },
		{ "GetGeomPoseMj",
		  [](uint64_t e, uint32_t i) {
			  glm::vec3 p(7.0f);
			  glm::quat r(7, 7, 7, 7);
			  const bool found = MujocoSceneComponent_GetGeomPoseMj(e, i, &p, &r);
			  return fmt::format("{} {}{}", found, Show(p), Show(r));
		  },
		  "false (0,0,0)(0,0,0,1)", "false (0,0,0)(0,0,0,1)" },
	};
	ASSERT_EQ(rows.size(), 73u) << "one row per call of the family";

	Entity arm = AddRobot("script_arm");
	Entity unbuilt = AddRobot("script_arm");
	unbuilt.GetComponent<MujocoSceneComponent>().Instance = nullptr;
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.Call);
		EXPECT_EQ(row.Run(Id(unbuilt), 0), row.WithoutInstance) << "without an instance";
		EXPECT_EQ(row.Run(Id(arm), Far), row.PastTheModel) << "index past the model";
		EXPECT_EQ(row.Run(Id(arm), uint32_t(MujocoSceneComponent_GetModelNbody(Id(arm))) + 5), row.PastTheModel) << "index past the model";
	}
}

// A stale UUID and an entity without the component: the defaults, and one error per call and
// entity naming both.
TEST_F(MujocoSceneCallsTest, MisuseIsReportedOncePerCallAndEntity)
{
	Entity plain = GetScene().CreateEntity("plain");
	const uint64_t stale = 0x5EED;
	for (int i = 0; i < 3; ++i)
	{
		glm::vec3 out(7.0f);
		EXPECT_EQ(MujocoSceneComponent_GetModelNq(Id(plain)), 0);
		EXPECT_EQ(MujocoSceneComponent_GetBodyID(stale, ManagedText("upper")), -1);
		MujocoSceneComponent_GetPosition(Id(plain), 0, &out, 1);
		EXPECT_EQ(Show(out), "(7,7,7)");
	}
	std::vector<std::string> errors;
	const std::string log = ReadCoreLog();
	for (size_t start = 0, end; start < log.size(); start = end + 1)
	{
		end = std::min(log.find('\n', start), log.size());
		if (const std::string line = log.substr(start, end - start); line.find("[Scripting]") != std::string::npos)
			errors.push_back(line);
	}
	ASSERT_EQ(errors.size(), 3u);
	EXPECT_NE(errors[0].find("MujocoSceneComponent_GetModelNq"), std::string::npos);
	EXPECT_NE(errors[0].find("has no MujocoSceneComponent"), std::string::npos);
	EXPECT_NE(errors[1].find("MujocoSceneComponent_GetBodyID"), std::string::npos);
	EXPECT_NE(errors[2].find("MujocoSceneComponent_GetPosition"), std::string::npos);
}

} // namespace Vorna
