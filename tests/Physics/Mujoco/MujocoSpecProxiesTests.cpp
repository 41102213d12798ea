#include "Vorna/Physics/Mujoco/MujocoSpecProxies.h"

#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"

#include "MujocoBuildFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

namespace Vorna {

namespace {

class MujocoSpecProxiesTest : public TestSupport::MujocoBuildFixture
{
protected:
	void SetUp() override
	{
		MujocoBuildFixture::SetUp();
		m_Asset = AddFixtureAsset("sphere");
		m_Root = AddRoot(GetScene(), m_Asset);
	}

	static int BodyOf(const mjModel* model, const Entity& entity)
	{
		return mj_name2id(model, mjOBJ_BODY, fmt::format("pindo_body_{}", entity.GetUUID()).c_str());
	}

	static int JointOf(const mjModel* model, const Entity& entity)
	{
		return mj_name2id(model, mjOBJ_JOINT, fmt::format("pindo_joint_{}", entity.GetUUID()).c_str());
	}

	static void ExpectVector(const mjtNum* actual, const glm::vec3& expected)
	{
		for (int i = 0; i < 3; ++i)
			EXPECT_NEAR(actual[i], expected[i], 1e-5) << "component " << i;
	}

	// MuJoCo's quaternions are (w, x, y, z) and unsigned up to the sign.
	static void ExpectQuat(const mjtNum* actual, const glm::quat& expected)
	{
		const double sign = actual[0] * expected.w + actual[1] * expected.x + actual[2] * expected.y + actual[3] * expected.z < 0 ? -1.0 : 1.0;
		EXPECT_NEAR(sign * actual[0], expected.w, 1e-5);
		EXPECT_NEAR(sign * actual[1], expected.x, 1e-5);
		EXPECT_NEAR(sign * actual[2], expected.y, 1e-5);
		EXPECT_NEAR(sign * actual[3], expected.z, 1e-5);
	}

	Ref<MujocoSceneAsset> m_Asset;
	Entity m_Root;
};

} // namespace

// A body's axes are its entity's: a child's pose in its parent body is the child entity's local
// transform (the parent unscaled), whatever the parent's own pose.
TEST_F(MujocoSpecProxiesTest, NestedProxyBodiesHoldTheirLocalPoses)
{
	Entity parent = AddEntity(GetScene(), "parent", {}, { 1, 2, 3 });
	SetEuler(parent, { 0.3f, 0.5f, 0.2f });
	parent.AddComponent<MujocoBoxColliderComponent>();
	Entity child = AddEntity(GetScene(), "child", parent, { 0.5f, 0, 0.25f });
	SetEuler(child, { 0, 0, 0.7f });
	child.AddComponent<MujocoSphereColliderComponent>();

	const mjModel* model = Build(m_Root)->GetModel();
	ASSERT_NE(model, nullptr);
	const int parentBody = BodyOf(model, parent);
	const int childBody = BodyOf(model, child);
	ASSERT_GT(parentBody, 0);
	ASSERT_GT(childBody, 0);
	EXPECT_EQ(model->body_parentid[parentBody], 0);
	EXPECT_EQ(model->body_parentid[childBody], parentBody);
	ExpectVector(model->body_pos + 3 * parentBody, { 1, -3, 2 }); // engine (x, y, z) is MuJoCo (x, -z, y)
	ExpectVector(model->body_pos + 3 * childBody, { 0.5f, 0, 0.25f });
	ExpectQuat(model->body_quat + 4 * childBody, glm::angleAxis(0.7f, glm::vec3(0, 0, 1)));
}

// A collider-less entity between two proxies: the child's pose is taken in the body it hangs on.
TEST_F(MujocoSpecProxiesTest, ProxyBelowAnOffsetEmptyEntityIsPlacedInTheBodyItHangsOn)
{
	Entity top = AddEntity(GetScene(), "top", {}, { 0, 1, 0 });
	top.AddComponent<MujocoBoxColliderComponent>();
	Entity between = AddEntity(GetScene(), "between", top, { 0, 0, 2 });
	SetEuler(between, { 0, glm::radians(90.0f), 0 });
	Entity child = AddEntity(GetScene(), "child", between, { 1, 0, 0 });
	child.AddComponent<MujocoSphereColliderComponent>();

	const mjModel* model = Build(m_Root)->GetModel();
	ASSERT_NE(model, nullptr);
	const int childBody = BodyOf(model, child);
	EXPECT_EQ(model->body_parentid[childBody], BodyOf(model, top));
	ExpectVector(model->body_pos + 3 * childBody, { 0, 0, 1 }); // 2 along Z, then 1 along X turned onto -Z
	ExpectQuat(model->body_quat + 4 * childBody, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
}

TEST_F(MujocoSpecProxiesTest, JointsFollowTheirComponents)
{
	using JointType = MujocoJointComponent::JointType;
	auto addJointed = [&](const char* name, Entity parent, JointType type) {
		Entity entity = AddEntity(GetScene(), name, parent, { 0, 0, 0 });
		entity.AddComponent<MujocoCapsuleColliderComponent>();
		MujocoJointComponent& joint = entity.AddComponent<MujocoJointComponent>();
		joint.Type = type;
		return entity;
	};
	Entity free = addJointed("free", {}, JointType::Free);
	Entity loose = addJointed("loose", free, JointType::Hinge);
	Entity limited = addJointed("limited", free, JointType::Hinge);
	limited.GetComponent<MujocoJointComponent>().Limited = true;
	limited.GetComponent<MujocoJointComponent>().LimitMin = -1.57f;
	limited.GetComponent<MujocoJointComponent>().LimitMax = 1.57f;
	Entity slide = addJointed("slide", free, JointType::Slide);
	slide.GetComponent<TransformComponent>().Scale = { 2, 2, 2 };
	slide.GetComponent<MujocoJointComponent>().Position = { 0.1f, 0, 0 };
	slide.GetComponent<MujocoJointComponent>().Axis = { 0, 0, 1 };
	Entity childFree = addJointed("childFree", free, JointType::Free);

	const mjModel* model = Build(m_Root)->GetModel();
	ASSERT_NE(model, nullptr);
	EXPECT_EQ(model->jnt_type[JointOf(model, free)], mjJNT_FREE);
	EXPECT_EQ(model->jnt_limited[JointOf(model, loose)], 0);
	const int limitedJoint = JointOf(model, limited);
	EXPECT_EQ(model->jnt_limited[limitedJoint], 1);
	EXPECT_NEAR(model->jnt_range[2 * limitedJoint], -1.57, 1e-6);
	EXPECT_NEAR(model->jnt_range[2 * limitedJoint + 1], 1.57, 1e-6);
	const int slideJoint = JointOf(model, slide);
	EXPECT_EQ(model->jnt_type[slideJoint], mjJNT_SLIDE);
	ExpectVector(model->jnt_pos + 3 * slideJoint, { 0.2f, 0, 0 });
	ExpectVector(model->jnt_axis + 3 * slideJoint, { 0, 0, 1 });

	EXPECT_EQ(JointOf(model, childFree), -1);
	EXPECT_EQ(model->body_jntnum[BodyOf(model, childFree)], 0);
	EXPECT_EQ(CountOccurrences(ReadEditorAppLog(), "MuJoCo does not support free joints on child bodies. Skipping joint creation for entity 'childFree'"), 1u);
}

// Anchors and relative poses are entity-local, like the body's axes: scaled, never turned.
TEST_F(MujocoSpecProxiesTest, EqualitiesTieBodiesAndJointsInTheEntitysOwnAxes)
{
	using EqualityType = MujocoEqualityComponent::EqualityType;
	Entity held = AddEntity(GetScene(), "held", {}, { 0, 1, 0 });
	held.AddComponent<MujocoBoxColliderComponent>();
	held.AddComponent<MujocoJointComponent>().Type = MujocoJointComponent::JointType::Free;
	MujocoEqualityComponent& weld = held.AddComponent<MujocoEqualityComponent>();
	weld.Type = EqualityType::Weld; // to the world: no second body
	weld.Anchor = { 0, 0, 1 };
	weld.RelPosePosition = { 0.5f, 0, 0 };
	weld.RelPoseOrientation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));

	Entity scaled = AddEntity(GetScene(), "scaled", {}, { 2, 0, 0 });
	scaled.GetComponent<TransformComponent>().Scale = { 2, 2, 2 };
	scaled.AddComponent<MujocoSphereColliderComponent>();
	scaled.AddComponent<MujocoJointComponent>();
	MujocoEqualityComponent& connect = scaled.AddComponent<MujocoEqualityComponent>();
	connect.Type = EqualityType::Connect;
	connect.Body2Entity = held.GetUUID();
	connect.Anchor = { 0.5f, 0, 0 };

	Entity coupled = AddEntity(GetScene(), "coupled", {}, { -2, 0, 0 });
	coupled.AddComponent<MujocoSphereColliderComponent>();
	coupled.AddComponent<MujocoJointComponent>();
	MujocoEqualityComponent& joint = coupled.AddComponent<MujocoEqualityComponent>();
	joint.Type = EqualityType::Joint;
	joint.Joint2Entity = scaled.GetUUID();

	const mjModel* model = Build(m_Root)->GetModel();
	ASSERT_NE(model, nullptr);
	ASSERT_EQ(model->neq, 3);
	for (int eq = 0; eq < model->neq; ++eq)
	{
		const mjtNum* data = model->eq_data + eq * mjNEQDATA;
		switch (model->eq_type[eq])
		{
			case mjEQ_WELD:
				EXPECT_EQ(model->eq_obj1id[eq], BodyOf(model, held));
				EXPECT_EQ(model->eq_obj2id[eq], 0) << "MuJoCo's world";
				ExpectVector(data, { 0, 0, 1 });
				ExpectVector(data + 3, { 0.5f, 0, 0 });
				ExpectQuat(data + 6, weld.RelPoseOrientation);
				break;
			case mjEQ_CONNECT:
				EXPECT_EQ(model->eq_obj1id[eq], BodyOf(model, scaled));
				EXPECT_EQ(model->eq_obj2id[eq], BodyOf(model, held));
				ExpectVector(data, { 1, 0, 0 });
				break;
			case mjEQ_JOINT:
				EXPECT_EQ(model->eq_obj1id[eq], JointOf(model, coupled));
				EXPECT_EQ(model->eq_obj2id[eq], JointOf(model, scaled));
				break;
			default: ADD_FAILURE() << "unexpected equality type " << model->eq_type[eq];
		}
	}
}

TEST_F(MujocoSpecProxiesTest, ModelIdsAreWrittenBackOnlyInRuntimeScenes)
{
	Entity box = AddEntity(GetScene(), "box", {}, { 0, 1, 0 });
	box.AddComponent<MujocoBoxColliderComponent>();
	box.AddComponent<MujocoJointComponent>();

	Ref<MujocoSceneInstance> instance = Build(m_Root);
	const mjModel* model = instance->GetModel();
	ASSERT_NE(model, nullptr);
	const MujocoBoxColliderComponent& collider = box.GetComponent<MujocoBoxColliderComponent>();
	EXPECT_EQ(collider.ProxyBodyId, BodyOf(model, box));
	EXPECT_EQ(collider.ProxyGeomId, mj_name2id(model, mjOBJ_GEOM, fmt::format("pindo_geom_{}", box.GetUUID()).c_str()));
	EXPECT_GE(collider.ProxyGeomId, 0);
	EXPECT_EQ(box.GetComponent<MujocoJointComponent>().JointId, JointOf(model, box));
	ASSERT_NE(instance->FindProxyIds(box.GetUUID()), nullptr);
	EXPECT_EQ(instance->FindProxyIds(box.GetUUID())->Body, collider.ProxyBodyId);

	Ref<Scene> edited = Ref<Scene>::Create("Edited", true);
	Entity editedRoot = AddRoot(*edited, m_Asset);
	Entity editedBox = AddEntity(*edited, "box");
	editedBox.AddComponent<MujocoBoxColliderComponent>().ProxyBodyId = 12;
	const mjModel* editedModel = Build(editedRoot)->GetModel();
	ASSERT_NE(editedModel, nullptr);
	EXPECT_EQ(BodyOf(editedModel, editedBox), -1) << "edited scenes compile the MJCF alone";
	EXPECT_EQ(editedBox.GetComponent<MujocoBoxColliderComponent>().ProxyBodyId, 12);
}

// Two robots in one scene: scenery goes into both models, a moving proxy into its owner's only,
// and the components hold their owner's ids.
TEST_F(MujocoSpecProxiesTest, SeveralRootsShareStaticProxiesAndSplitMovingOnes)
{
	Entity first = AddRoot(GetScene(), m_Asset, { 0, 0, 0 }, 100);
	Entity second = AddRoot(GetScene(), m_Asset, { 5, 0, 0 }, 200);
	GetScene().DestroyEntity(m_Root);
	Entity floor = AddEntity(GetScene(), "floor");
	floor.AddComponent<MujocoBoxColliderComponent>();
	Entity carried = AddEntity(GetScene(), "carried", second, { 0, 1, 0 });
	carried.AddComponent<MujocoSphereColliderComponent>();
	carried.AddComponent<MujocoJointComponent>();
	Entity loose = AddEntity(GetScene(), "loose", {}, { 0, 1, 3 });
	loose.AddComponent<MujocoSphereColliderComponent>();
	loose.AddComponent<MujocoJointComponent>();

	Ref<MujocoSceneInstance> firstInstance = Build(first);
	Ref<MujocoSceneInstance> secondInstance = Build(second);
	const mjModel* firstModel = firstInstance->GetModel();
	const mjModel* secondModel = secondInstance->GetModel();
	ASSERT_TRUE(firstModel && secondModel);

	EXPECT_GT(BodyOf(firstModel, floor), 0);
	EXPECT_GT(BodyOf(secondModel, floor), 0);
	EXPECT_EQ(BodyOf(firstModel, carried), -1);
	EXPECT_GT(BodyOf(secondModel, carried), 0) << "under its own root";
	EXPECT_GT(BodyOf(firstModel, loose), 0) << "no root above it: the smallest UUID owns it";
	EXPECT_EQ(BodyOf(secondModel, loose), -1);

	EXPECT_EQ(carried.GetComponent<MujocoJointComponent>().JointId, JointOf(secondModel, carried));
	EXPECT_EQ(loose.GetComponent<MujocoJointComponent>().JointId, JointOf(firstModel, loose));
	EXPECT_EQ(floor.GetComponent<MujocoBoxColliderComponent>().ProxyBodyId, BodyOf(firstModel, floor));
	ASSERT_NE(secondInstance->FindProxyIds(floor.GetUUID()), nullptr);
	EXPECT_EQ(secondInstance->FindProxyIds(floor.GetUUID())->Body, BodyOf(secondModel, floor));
	EXPECT_EQ(secondInstance->FindProxyIds(loose.GetUUID()), nullptr);
}

} // namespace Vorna
