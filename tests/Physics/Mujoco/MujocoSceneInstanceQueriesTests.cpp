#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "MujocoBuildFixture.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <glm/geometric.hpp>

#include <vector>

namespace Vorna {

namespace {

// A static body at MuJoCo (1, 2, 3) carrying a sphere geom.
constexpr const char* MarkerModel = R"(
<mujoco model="marker">
  <worldbody>
    <body name="marker" pos="1 2 3">
      <geom name="marker_geom" type="sphere" size="0.1"/>
      <site name="marker_site" pos="0 0 0.5"/>
    </body>
  </worldbody>
</mujoco>
)";

// A torso on two legs over a floor. Each leg is a thigh (hip hinge) ending in a knee sphere and a
// shin (knee hinge) ending in a foot sphere, 0.4 m per segment, both spheres of radius 0.05. With
// the torso at height h and straight legs the feet sit at h - 0.8 and the knees at h - 0.4; a knee
// bent by 90 degrees puts the foot level with the knee.
constexpr const char* BipedModel = R"(
<mujoco model="biped">
  <worldbody>
    <geom name="floor" type="plane" size="5 5 0.1"/>
    <body name="torso" pos="0 0 2">
      <freejoint/>
      <geom type="box" size="0.1 0.2 0.1"/>
      <body name="l_thigh" pos="0 0.1 0">
        <joint name="l_hip" type="hinge" axis="0 1 0"/>
        <geom name="l_knee" type="sphere" size="0.05" pos="0 0 -0.4"/>
        <body name="l_shin" pos="0 0 -0.4">
          <joint name="l_knee_joint" type="hinge" axis="0 1 0"/>
          <geom name="l_foot" type="sphere" size="0.05" pos="0 0 -0.4"/>
        </body>
      </body>
      <body name="r_thigh" pos="0 -0.1 0">
        <joint name="r_hip" type="hinge" axis="0 1 0"/>
        <geom name="r_knee" type="sphere" size="0.05" pos="0 0 -0.4"/>
        <body name="r_shin" pos="0 0 -0.4">
          <joint name="r_knee_joint" type="hinge" axis="0 1 0"/>
          <geom name="r_foot" type="sphere" size="0.05" pos="0 0 -0.4"/>
        </body>
      </body>
    </body>
  </worldbody>
</mujoco>
)";

glm::vec3 ToVec3(const mjtNum* values)
{
	return { float(values[0]), float(values[1]), float(values[2]) };
}

class MujocoSceneInstanceQueriesTest : public TestSupport::MujocoBuildFixture
{
};

} // namespace

TEST_F(MujocoSceneInstanceQueriesTest, PosesCarryTheFrameRotationAndOnlyGeomPosesTheRootOffset)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddMujocoAsset("marker", MarkerModel), { 10, 0, 0 }));
	ASSERT_TRUE(instance->IsCompiled());
	const int body = instance->GetBodyId("marker");
	const int geom = instance->GetGeomId("marker_geom");
	ASSERT_GT(body, 0);
	ASSERT_GE(geom, 0);

	// Z up becomes Y up: MuJoCo (x, y, z) is the engine's (x, z, -y).
	TestSupport::ExpectNear(instance->GetBodyPositionMj(uint32_t(body)), { 1, 2, 3 });
	TestSupport::ExpectNear(instance->GetBodyPosition(uint32_t(body)), { 1, 3, -2 });
	TestSupport::ExpectNear(instance->GetGeomPoseVn(geom).Position, { 11, 3, -2 });
	TestSupport::ExpectNear(instance->GetSitePositionMj(uint32_t(instance->GetSiteId("marker_site"))), { 1, 2, 3.5f });

	// Invalid ids and names give the neutral values.
	const uint32_t beyond = uint32_t(instance->GetModel()->nbody);
	EXPECT_EQ(instance->GetBodyId("nobody"), -1);
	EXPECT_EQ(instance->GetGeomId("nogeom"), -1);
	EXPECT_EQ(instance->GetBodyOrientationMj(99), glm::quat(1, 0, 0, 0));
	EXPECT_EQ(instance->GetBodyPosition(beyond), glm::vec3(0));
	EXPECT_EQ(instance->GetGeomPoseVn(-1).Position, glm::vec3(0));
	EXPECT_EQ(instance->GetGeomPoseVn(instance->GetModel()->ngeom).Rotation, glm::quat(1, 0, 0, 0));
	EXPECT_EQ(instance->GetSitePositionMj(7), glm::vec3(0));
}

TEST_F(MujocoSceneInstanceQueriesTest, BodyVelocitiesMatchMujocosOwnForRootAndChildLinks)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddFixtureAsset("arm2"), { 3, 0, 0 }));
	const mjModel* model = instance->GetModel();
	mjData* data = instance->GetData();
	data->qpos[0] = 0.4;
	data->qpos[1] = -0.7;
	data->qvel[0] = 1.5;
	data->qvel[1] = -2.0;
	mj_forward(model, data);
	const glm::quat toEngine = instance->GetMujocoToEngineRotation();

	for (const char* name : { "upper", "lower" })
	{
		SCOPED_TRACE(name);
		const int body = instance->GetBodyId(name);
		// The body frame's velocity, world-oriented: [angular, linear].
		mjtNum expected[6];
		mj_objectVelocity(model, data, mjOBJ_XBODY, body, expected, 0);
		TestSupport::ExpectNear(instance->GetBodyLinearVelocityMj(uint32_t(body)), ToVec3(expected + 3));
		TestSupport::ExpectNear(instance->GetBodyAngularVelocityMj(uint32_t(body)), ToVec3(expected));
		TestSupport::ExpectNear(instance->GetBodyLinearVelocity(uint32_t(body)), toEngine * ToVec3(expected + 3));

		// At the centre of mass the body moves as its inertial frame does.
		mjtNum atCentre[6];
		mj_objectVelocity(model, data, mjOBJ_BODY, body, atCentre, 0);
		const glm::vec3 centre = instance->GetSimulationOffset() + toEngine * instance->GetBodyCenterOfMassMj(body);
		TestSupport::ExpectNear(instance->GetBodyLinearVelocityAtPoint(body, centre), toEngine * ToVec3(atCentre + 3));
	}
}

TEST_F(MujocoSceneInstanceQueriesTest, GroundContactsTellFeetFromOtherParts)
{
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddMujocoAsset("biped", BipedModel)));
	const mjModel* model = instance->GetModel();
	mjData* data = instance->GetData();
	const uint32_t leftFoot = uint32_t(instance->GetGeomId("l_foot")), rightFoot = uint32_t(instance->GetGeomId("r_foot"));
	const uint32_t leftKnee = uint32_t(instance->GetGeomId("l_knee"));
	const int leftKneeJoint = model->jnt_qposadr[mj_name2id(model, mjOBJ_JOINT, "l_knee_joint")];

	enum class Pose { InTheAir, Standing, KneeDown };
	auto place = [&](Pose pose) {
		mj_resetData(model, data);
		// The spheres reach 1 cm into the floor where they touch it.
		data->qpos[2] = pose == Pose::InTheAir ? 2.0 : pose == Pose::Standing ? 0.84 : 0.44;
		data->qpos[leftKneeJoint] = pose == Pose::KneeDown ? 1.5707963 : 0.0;
		mj_forward(model, data);
	};

	const std::vector<uint32_t> bothFeet = { leftFoot, rightFoot };
	const std::vector<uint32_t> oneFoot = { leftFoot };
	const struct
	{
		const char* Name;
		Pose Where;
		std::vector<uint32_t> Feet;
		bool Expected;
	} cases[] = {
		{ "only the feet down, both listed", Pose::Standing, bothFeet, false },
		{ "a knee down", Pose::KneeDown, bothFeet, true },
		{ "an unlisted foot down", Pose::Standing, oneFoot, true },
		{ "empty list, anything down", Pose::Standing, {}, true },
		{ "nothing down", Pose::InTheAir, {}, false },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		place(c.Where);
		EXPECT_EQ(instance->HasNonFootGroundContact(c.Feet), c.Expected);
	}

	place(Pose::Standing);
	EXPECT_TRUE(instance->IsGeomInContact(leftFoot));
	EXPECT_FALSE(instance->IsGeomInContact(leftKnee));
	EXPECT_GT(instance->GetGeomContactForce(leftFoot), 0.0f);
	EXPECT_EQ(instance->GetGeomContactForce(leftKnee), 0.0f);
	EXPECT_EQ(instance->GetGeomContactForce(uint32_t(model->ngeom)), 0.0f);
	EXPECT_FALSE(instance->IsGeomInContact(uint32_t(model->ngeom)));
}

} // namespace Vorna
