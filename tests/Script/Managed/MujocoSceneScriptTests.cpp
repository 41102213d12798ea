#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Script/ScriptEngine.h"

#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Scene/MujocoSceneFixture.h"

#include "Tessel/Type.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

namespace Vorna {

namespace {

// The committed arm, box and legged robots in a playing scene, with the MuJoCo scene scripts
// bound to the engine's core assembly in the embedded runtime.
class MujocoSceneScriptTest : public TestSupport::MujocoSceneFixture
{
protected:
	void SetUp() override
	{
		MujocoSceneFixture::SetUp();
		m_Arm = AddRobot("script_arm");
		m_Box = AddRobot("script_box");
		m_Legs = AddRobot("script_legs");
		m_Scene->OnRuntimeStart();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		m_Bound = std::make_unique<ScriptGlueTest::BoundCoreAssembly>();
		const std::filesystem::path scripts = std::filesystem::path(ScriptGlueTest::TestScriptsPath()).parent_path() / "MujocoSceneScripts.dll";
		Tessel::ManagedAssembly& assembly = m_Bound->Context.LoadAssembly(scripts.string());
		ASSERT_EQ(assembly.m_LoadStatus, 0);
		m_Scripts = &assembly.GetType("ScriptGlueTests.MujocoSceneScripts");
	}

	void TearDown() override
	{
		m_Bound.reset();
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

	// Runner steps until the arm's simulation clock has moved `steps` times.
	void Step(int steps)
	{
		for (int i = 0; i < steps; ++i)
		{
			const double before = InstanceOf(m_Arm).GetData()->time;
			while (InstanceOf(m_Arm).GetData()->time == before)
				GetScene().GetTimeManager().DeterministicStep();
		}
	}

	Entity m_Arm, m_Box, m_Legs;
	std::unique_ptr<ScriptGlueTest::BoundCoreAssembly> m_Bound;
	const Tessel::Type* m_Scripts = nullptr;
};

void ExpectVec(const float* actual, const mjtNum* expected, float tolerance = 1e-5f)
{
	for (int axis = 0; axis < 3; ++axis)
		EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
}

} // namespace

// A script drives the arm by hand and reads it back; the values are compared with mjData.
TEST_F(MujocoSceneScriptTest, ScriptDrivesAndReadsTheArm)
{
	const mjModel* model = InstanceOf(m_Arm).GetModel();
	const mjData* data = InstanceOf(m_Arm).GetData();

	const int32_t elbow = m_Scripts->InvokeStaticMethod<int32_t>("DriveArmByHand", Id(m_Arm));
	ASSERT_EQ(elbow, 1);
	Step(3);
	std::array<float, 4> controls{};
	m_Scripts->InvokeStaticMethod("ReadControls", Id(m_Arm), elbow, controls.data());
	EXPECT_EQ(data->ctrl[1], 2.5) << "manual control keeps the script's value through the steps";
	EXPECT_EQ(data->ctrl[0], 0.5);
	EXPECT_EQ(controls, (std::array<float, 4>{ 2.5f, 0.5f, 2.5f, float(data->ctrl[2]) }));

	Step(10);
	std::array<float, 14> body{};
	m_Scripts->InvokeStaticMethod("ReadLowerBody", Id(m_Arm), body.data());
	const int lower = mj_name2id(model, mjOBJ_BODY, "lower");
	const mjtNum* xpos = data->xpos + 3 * lower;
	ExpectVec(body.data(), xpos);
	const std::array<mjtNum, 3> engine = { xpos[0], xpos[2], -xpos[1] };
	ExpectVec(body.data() + 3, engine.data());
	const mjtNum* xquat = data->xquat + 4 * lower;
	const std::array<mjtNum, 4> quat = { xquat[1], xquat[2], xquat[3], xquat[0] };
	for (int i = 0; i < 4; ++i)
		EXPECT_NEAR(body[6 + i], quat[i], 1e-6) << i;
	const glm::quat turned = glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f) * glm::quat(body[9], body[6], body[7], body[8]);
	EXPECT_NEAR(body[10], turned.x, 1e-6);
	EXPECT_NEAR(body[13], turned.w, 1e-6);
	EXPECT_EQ(m_Scripts->InvokeStaticMethod<int32_t>("LookUpNames", Id(m_Arm), int32_t(lower)), 7);

	// Joint positions and velocities by index arrays, one index past the model.
	const std::array<int32_t, 3> indices = { 1, 0, 2 };
	std::array<float, 6> joints{};
	m_Scripts->InvokeStaticMethod("ReadJoints", Id(m_Arm), const_cast<int32_t*>(indices.data()), int32_t(3), joints.data());
	EXPECT_EQ(joints, (std::array<float, 6>{ float(data->qpos[1]), float(data->qpos[0]), 0.0f, float(data->qvel[1]), float(data->qvel[0]), 0.0f }));
}

TEST_F(MujocoSceneScriptTest, ScriptWeldsTheBoxAndReadsContactsAndASite)
{
	MujocoSceneInstance& box = InstanceOf(m_Box);
	m_Scripts->InvokeStaticMethod("WeldBox", Id(m_Box), 1.0f, 2.0f, 3.0f, true);
	EXPECT_EQ(box.GetData()->qpos[0], 1.0);
	EXPECT_EQ(box.GetData()->qpos[2], 3.0);
	box.Simulate(Timestep(0.1f));
	EXPECT_NEAR(box.GetData()->qpos[2], 3.0, 1e-9) << "welded";
	m_Scripts->InvokeStaticMethod("UnweldBox", Id(m_Box));
	box.Simulate(Timestep(0.1f));
	EXPECT_LT(box.GetData()->qpos[2], 2.99) << "released";

	// Back at rest on the floor; the arm swings by hand.
	m_Scripts->InvokeStaticMethod("Reset", Id(m_Box), false);
	m_Scripts->InvokeStaticMethod<int32_t>("DriveArmByHand", Id(m_Arm));
	Step(100);
	std::array<float, 6> read{};
	m_Scripts->InvokeStaticMethod("ReadContactsAndSite", Id(m_Box), Id(m_Arm), Id(m_Legs), read.data());
	EXPECT_EQ(read[0], 1.0f);
	EXPECT_NEAR(read[1], 2.0 * 9.81, 0.2) << "a resting 2 kg box pushes with its weight";
	const MujocoSceneInstance& arm = InstanceOf(m_Arm);
	mjtNum velocity[6];
	mj_objectVelocity(arm.GetModel(), arm.GetData(), mjOBJ_SITE, 0, velocity, 0);
	ExpectVec(read.data() + 2, velocity + 3, 1e-4f);
	EXPECT_EQ(read[5], 0.0f) << "the legs stand on their feet";
}

TEST_F(MujocoSceneScriptTest, ScriptWritesWholeStateArraysAndResetsToQpos0)
{
	MujocoSceneInstance& arm = InstanceOf(m_Arm);
	std::array<float, 5> state{};
	EXPECT_EQ(m_Scripts->InvokeStaticMethod<int32_t>("RoundTripState", Id(m_Arm), state.data()), 203);
	EXPECT_EQ(state, (std::array<float, 5>{ 0.25f, -0.5f, 1.0f, -2.0f, 0.5f }));
	EXPECT_EQ(arm.GetData()->qpos[1], -0.5);

	Step(5);
	const double time = arm.GetData()->time;
	m_Scripts->InvokeStaticMethod("Reset", Id(m_Arm), true);
	std::array<float, 2> qpos{ 9.0f, 9.0f };
	EXPECT_EQ(m_Scripts->InvokeStaticMethod<double>("ReadQpos", Id(m_Arm), qpos.data()), time);
	EXPECT_EQ(qpos, (std::array<float, 2>{ float(arm.GetModel()->qpos0[0]), float(arm.GetModel()->qpos0[1]) }));
	m_Scripts->InvokeStaticMethod("Reset", Id(m_Arm), false);
	EXPECT_EQ(m_Scripts->InvokeStaticMethod<double>("ReadQpos", Id(m_Arm), qpos.data()), 0.0);
}

TEST_F(MujocoSceneScriptTest, ScriptMisuseAnswersDefaultsAndWritesNothingPastTheArrays)
{
	Entity unbuilt = AddRobot("script_arm");
	unbuilt.GetComponent<MujocoSceneComponent>().Instance = nullptr;
	EXPECT_EQ(m_Scripts->InvokeStaticMethod<int32_t>("Misuse", Id(m_Arm), Id(unbuilt)), 255);
}

} // namespace Vorna
