#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "MujocoBuildFixture.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <glm/geometric.hpp>

#include <functional>
#include <vector>

namespace Vorna {

namespace {

// One body of each kind SetBodyPose tells apart: a hinged body, a free body, a jointless child of
// the world and a jointless body below it.
constexpr const char* PosingModel = R"(
<mujoco model="posing">
  <worldbody>
    <body name="hinged" pos="0 0 1">
      <joint type="hinge" axis="0 1 0"/>
      <geom type="sphere" size="0.1"/>
    </body>
    <body name="free" pos="1 0 1">
      <freejoint/>
      <geom type="sphere" size="0.1"/>
    </body>
    <body name="static" pos="2 0 1">
      <geom type="sphere" size="0.1"/>
      <body name="deeper" pos="0 0 0.5">
        <geom type="sphere" size="0.1"/>
      </body>
    </body>
  </worldbody>
</mujoco>
)";

glm::vec3 ToVec3(const mjtNum* values)
{
	return { float(values[0]), float(values[1]), float(values[2]) };
}

class MujocoSceneInstancePosingTest : public TestSupport::MujocoBuildFixture
{
protected:
	std::string NewCoreLog()
	{
		const std::string log = ReadCoreLog();
		std::string added = log.substr(std::min(m_CoreLogRead, log.size()));
		m_CoreLogRead = log.size();
		return added;
	}

	size_t m_CoreLogRead = 0;
};

} // namespace

TEST_F(MujocoSceneInstancePosingTest, ForcesAddUpAndTurnTheBodyAboutItsCentreOfMass)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddFixtureAsset("sphere"), { 10, 0, 0 }));
	const int ball = instance->GetBodyId("ball");
	const glm::quat toMujoco = instance->GetAxisVnToMj();
	const glm::vec3 centre = instance->GetSimulationOffset() + instance->GetMujocoToEngineRotation() * instance->GetBodyCenterOfMassMj(ball);
	const float* wrench = instance->GetWrenchBuffer().data() + 6 * ball;

	// Through the centre of mass: forces add up, no torque. Engine up is MuJoCo +Z.
	ASSERT_TRUE(instance->AddBodyForceWorld(ball, { 0, 5, 0 }, centre));
	ASSERT_TRUE(instance->AddBodyForceWorld(ball, { 0, 2, 0 }, centre));
	TestSupport::ExpectNear({ wrench[0], wrench[1], wrench[2] }, { 0, 0, 7 });
	TestSupport::ExpectNear({ wrench[3], wrench[4], wrench[5] }, { 0, 0, 0 });

	// Off the centre: the torque is the lever arm crossed with the force, turned into MuJoCo axes.
	instance->ClearWrenches();
	const glm::vec3 arm(1, 0, 0), force(0, 0, 1), torque(0.5f, -2, 0);
	ASSERT_TRUE(instance->AddBodyForceWorld(ball, force, centre + arm));
	ASSERT_TRUE(instance->AddBodyTorqueWorld(ball, torque));
	TestSupport::ExpectNear({ wrench[0], wrench[1], wrench[2] }, toMujoco * force);
	TestSupport::ExpectNear({ wrench[3], wrench[4], wrench[5] }, toMujoco * (glm::cross(arm, force) + torque));
}

TEST_F(MujocoSceneInstancePosingTest, AQueuedForceActsForOneTickInEveryStepForm)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddFixtureAsset("sphere")));
	const mjData* data = instance->GetData();
	const int ball = instance->GetBodyId("ball");
	auto queueLift = [&] { ASSERT_TRUE(instance->AddBodyForceWorld(ball, { 0, 9.81f, 0 }, instance->GetMujocoToEngineRotation() * instance->GetBodyCenterOfMassMj(ball))); };
	auto zeroQueue = [&] { return std::all_of(instance->GetWrenchBuffer().begin(), instance->GetWrenchBuffer().end(), [](float v) { return v == 0.0f; }); };

	// Phased: in the applied forces while the step runs, gone from the queue after it.
	queueLift();
	instance->SimulateAcquisition({});
	EXPECT_FLOAT_EQ(float(data->xfrc_applied[6 * ball + 2]), 9.81f);
	instance->SimulateControl({});
	instance->SimulatePhysics({});
	EXPECT_TRUE(zeroQueue());
	instance->SimulateAcquisition({});
	EXPECT_EQ(data->xfrc_applied[6 * ball + 2], 0.0);
	instance->SimulateControl({});
	instance->SimulatePhysics({});

	// Substeps: the force that cancels gravity holds the 1 kg ball through all four.
	const double velocity = data->qvel[2];
	queueLift();
	instance->SimulateWithSubsteps({}, 4);
	EXPECT_NEAR(data->qvel[2], velocity, 1e-5);
	EXPECT_TRUE(zeroQueue());
}

TEST_F(MujocoSceneInstancePosingTest, SetBodyPoseMovesOnlyWhatItMay)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddMujocoAsset("posing", PosingModel)));
	mjModel* model = instance->GetModel();
	mjData* data = instance->GetData();
	const glm::vec3 target(5, 6, 7);
	const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0, 0, 1));

	const struct
	{
		const char* Body;
		bool Written;
		glm::vec3 ExpectedPosition; // xpos after the call
		const char* Log;
	} cases[] = {
		{ "hinged", false, { 0, 0, 1 }, "SetBodyPose skipped for body 1: non-FREE joint (type 3). Use joint state to position articulated bodies." },
		{ "free", true, target, nullptr },
		{ "static", true, target, nullptr },
		{ "deeper", false, target + turned * glm::vec3(0, 0, 0.5f), nullptr }, // follows its moved parent, no more
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Body);
		const int body = instance->GetBodyId(c.Body);
		ASSERT_GT(body, 0);
		std::fill_n(data->qvel, model->nv, 1.0);
		NewCoreLog();

		EXPECT_EQ(instance->SetBodyPose(uint32_t(body), target, turned), c.Written);
		TestSupport::ExpectNear(ToVec3(data->xpos + 3 * body), c.ExpectedPosition);
		const std::string log = NewCoreLog();
		if (c.Log)
		{
			EXPECT_NE(log.find(c.Log), std::string::npos) << log;
		}
		if (std::string(c.Body) == "free")
		{
			const int dof = model->jnt_dofadr[model->body_jntadr[body]];
			EXPECT_TRUE(std::all_of(data->qvel + dof, data->qvel + dof + 6, [](mjtNum v) { return v == 0.0; })) << "a posed free body stops";
			EXPECT_NEAR(glm::dot(instance->GetBodyOrientationMj(uint32_t(body)), turned), 1.0f, 1e-6f);
		}
	}
	EXPECT_EQ(data->qpos[0], 0.0) << "the hinge kept its angle";
}

TEST_F(MujocoSceneInstancePosingTest, BodyIdsOutsideTheModelAreRefusedAndChangeNothing)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddFixtureAsset("sphere")));
	const int beyond = instance->GetModel()->nbody;
	const std::vector<float> wrenches = instance->GetWrenchBuffer();
	const std::vector<mjtNum> qpos(instance->GetData()->qpos, instance->GetData()->qpos + instance->GetModel()->nq);
	const glm::vec3 one(1.0f);
	const glm::quat identity(1, 0, 0, 0);

	const struct
	{
		const char* Name;
		std::function<bool()> Call; // true when the call reported success or returned a value
	} cases[] = {
		{ "AddBodyForceWorld", [&] { return instance->AddBodyForceWorld(beyond, one, one); } },
		{ "AddBodyForceWorld", [&] { return instance->AddBodyForceWorld(-1, one, one); } },
		{ "AddBodyTorqueWorld", [&] { return instance->AddBodyTorqueWorld(beyond + 1000, one); } },
		{ "SetBodyPose", [&] { return instance->SetBodyPose(uint32_t(beyond), one, identity); } },
		{ "WeldBody", [&] { return instance->WeldBody(uint32_t(-1), one, identity); } },
		{ "GetBodyCenterOfMassMj", [&] { return instance->GetBodyCenterOfMassMj(beyond) != glm::vec3(0); } },
		{ "GetBodyLinearVelocityAtPoint", [&] { return instance->GetBodyLinearVelocityAtPoint(-5, one) != glm::vec3(0); } },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		NewCoreLog();
		EXPECT_FALSE(c.Call());
		EXPECT_NE(NewCoreLog().find(std::string("[Mujoco] ") + c.Name + " refused"), std::string::npos);
	}
	EXPECT_EQ(instance->GetWrenchBuffer(), wrenches);
	EXPECT_TRUE(std::equal(qpos.begin(), qpos.end(), instance->GetData()->qpos));
	instance->Simulate(0.02f);
	EXPECT_LT(instance->GetData()->qpos[2], qpos[2]) << "no weld was stored";
}

} // namespace Vorna
