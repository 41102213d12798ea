#include "AgentBridge/SceneTools/MujocoPropertySetter.h"

#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "AgentBridge/SceneTools/SceneToolAssetProject.h"
#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace Vorna {

namespace {

using JointType = MujocoJointComponent::JointType;

// One call on a fresh entity that carries every editable MuJoCo component at its defaults; `After`
// checks what the entity holds afterwards (unchanged fields included for refusals).
struct SetCase
{
	const char* Component;
	const char* Property;
	const char* Value;
	const char* Reply;
	std::function<bool(Entity)> After;
};

template<typename T>
T& Get(Entity entity)
{
	return entity.GetComponent<T>();
}

const SetCase SetCases[] = {
	{ "MujocoSphereCollider", "Radius", "0.05", "SUCCESS: Set Radius to 0.050000", [](Entity e) { return Get<MujocoSphereColliderComponent>(e).Radius == 0.05f; } },
	{ "MujocoSphereCollider", "Radius", "-1", "SUCCESS: Set Radius to -1.000000", [](Entity e) { return Get<MujocoSphereColliderComponent>(e).Radius == -1.0f; } },
	{ "MujocoBoxColliderComponent", "Density", "2.5kg", "SUCCESS: Set Density to 2.500000", [](Entity e) { return Get<MujocoBoxColliderComponent>(e).Density == 2.5f; } },
	{ "MujocoBoxCollider", "Radius", "1", "ERROR: Unknown property 'Radius' for MujocoBoxColliderComponent. Available: Density, Friction, Contype, Conaffinity",
		[](Entity e) { return Get<MujocoBoxColliderComponent>(e).Density == 500.0f; } },
	{ "MujocoSphereCollider", "Friction", "1 0.005 0.0001 9", "SUCCESS: Set Friction to (1.000000, 0.005000, 0.000100)",
		[](Entity e) { return Get<MujocoSphereColliderComponent>(e).Friction == glm::vec3(1.0f, 0.005f, 0.0001f); } },
	{ "MujocoSphereCollider", "Friction", "1 0.005", "ERROR: Invalid vec3 format for Friction. Expected: 'slide torsion roll' (e.g., '1.0 0.1 0.01')",
		[](Entity e) { return Get<MujocoSphereColliderComponent>(e).Friction == glm::vec3(1.0f, 0.1f, 0.01f); } },
	{ "MujocoCapsuleCollider", "Contype", "1.9", "SUCCESS: Set Contype to 1", [](Entity e) { return Get<MujocoCapsuleColliderComponent>(e).Contype == 1; } },
	{ "MujocoCylinderCollider", "Conaffinity", "-1", "SUCCESS: Set Conaffinity to -1", [](Entity e) { return Get<MujocoCylinderColliderComponent>(e).Conaffinity == -1; } },
	{ "MujocoBoxCollider", "Contype", "x", "ERROR: Invalid int format for Contype", [](Entity e) { return Get<MujocoBoxColliderComponent>(e).Contype == 1; } },
	{ "MujocoCylinderCollider", "HalfHeight", "0.25", "SUCCESS: Set HalfHeight to 0.250000", [](Entity e) { return Get<MujocoCylinderColliderComponent>(e).HalfHeight == 0.25f; } },
	{ "MujocoCapsuleCollider", "HalfHeight", "tall", "ERROR: Invalid float format for HalfHeight", [](Entity e) { return Get<MujocoCapsuleColliderComponent>(e).HalfHeight == 0.5f; } },
	{ "MujocoMeshCollider", "Radius", "1", "ERROR: Unknown property 'Radius' for MujocoMeshColliderComponent. Available: StaticMesh, Density, Friction, Contype, Conaffinity",
		[](Entity) { return true; } },
	{ "MujocoMeshCollider", "StaticMesh", "abc", "ERROR: Invalid asset handle format for StaticMesh", [](Entity e) { return Get<MujocoMeshColliderComponent>(e).StaticMesh == 0; } },
	{ "MujocoMeshCollider", "StaticMesh", "18446744073709551616", "ERROR: Invalid asset handle format for StaticMesh",
		[](Entity e) { return Get<MujocoMeshColliderComponent>(e).StaticMesh == 0; } },
	{ "MujocoJoint", "Type", "slide", "SUCCESS: Set Type to slide", [](Entity e) { return Get<MujocoJointComponent>(e).Type == JointType::Slide; } },
	{ "MujocoJoint", "Type", "Free", "SUCCESS: Set Type to Free", [](Entity e) { return Get<MujocoJointComponent>(e).Type == JointType::Free; } },
	{ "MujocoJoint", "Type", "HINGE", "ERROR: Invalid joint type 'HINGE'. Valid types: free, ball, slide, hinge",
		[](Entity e) { return Get<MujocoJointComponent>(e).Type == JointType::Hinge; } },
	{ "MujocoJoint", "Limited", "TRUE", "SUCCESS: Set Limited to true", [](Entity e) { return Get<MujocoJointComponent>(e).Limited; } },
	{ "MujocoJoint", "Limited", "maybe", "ERROR: Invalid bool format for Limited. Expected: 'true' or 'false'", [](Entity e) { return !Get<MujocoJointComponent>(e).Limited; } },
	{ "MujocoJoint", "LimitMin", "10", "SUCCESS: Set LimitMin to 10.000000", [](Entity e) { return Get<MujocoJointComponent>(e).LimitMin == 10.0f && !Get<MujocoJointComponent>(e).Limited; } },
	{ "MujocoJoint", "LimitMax", "-10", "SUCCESS: Set LimitMax to -10.000000", [](Entity e) { return Get<MujocoJointComponent>(e).LimitMax == -10.0f; } },
	{ "MujocoJoint", "Axis", "0 0 0", "SUCCESS: Set Axis to (0.000000, 0.000000, 0.000000)", [](Entity e) { return Get<MujocoJointComponent>(e).Axis == glm::vec3(0.0f); } },
	{ "MujocoJoint", "Position", "1,2,3", "ERROR: Invalid vec3 format for Position. Expected: 'x y z' (e.g., '0.0 1.0 0.0')",
		[](Entity e) { return Get<MujocoJointComponent>(e).Position == glm::vec3(0.0f); } },
	{ "MujocoJointComponent", "Armature", "0.02", "SUCCESS: Set Armature to 0.020000", [](Entity e) { return Get<MujocoJointComponent>(e).Armature == 0.02f; } },
	{ "MujocoJoint", "damping", "1", "ERROR: Unknown property 'damping' for MujocoJointComponent. Available: Type, Position, Axis, Limited, LimitMin, LimitMax, Stiffness, Damping, Armature",
		[](Entity) { return true; } },
	{ "MujocoScene", "Density", "1", "ERROR: Unknown MuJoCo component 'MujocoScene'. Supported: MujocoBoxCollider, MujocoSphereCollider, MujocoCapsuleCollider, MujocoCylinderCollider, "
		"MujocoMeshCollider, MujocoJoint", [](Entity) { return true; } },
};

class MujocoPropertySetterTest : public TestSupport::SceneFixture
{
protected:
	Entity MakeFullyEquipped()
	{
		Entity entity = GetScene().CreateEntity("Probe");
		entity.AddComponent<MujocoBoxColliderComponent>();
		entity.AddComponent<MujocoSphereColliderComponent>();
		entity.AddComponent<MujocoCapsuleColliderComponent>();
		entity.AddComponent<MujocoCylinderColliderComponent>();
		entity.AddComponent<MujocoMeshColliderComponent>();
		entity.AddComponent<MujocoJointComponent>();
		return entity;
	}
};

class MujocoPropertyTableTest : public MujocoPropertySetterTest, public ::testing::WithParamInterface<SetCase>
{
};

} // namespace

// A success records exactly one undo step; a refusal records none and leaves the values alone.
TEST_P(MujocoPropertyTableTest, SetsOrRefusesOneProperty)
{
	const SetCase& c = GetParam();
	Entity entity = MakeFullyEquipped();
	const uint64_t recordsBefore = EditorStack::Get().GetOperationCount();

	const std::string reply = MujocoPropertySetter::SetProperty(m_Scene, "Probe", c.Component, c.Property, c.Value);

	EXPECT_EQ(reply, c.Reply);
	EXPECT_TRUE(c.After(entity)) << "values after the call are wrong";
	EXPECT_EQ(EditorStack::Get().GetOperationCount() - recordsBefore, reply.starts_with("SUCCESS") ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Properties, MujocoPropertyTableTest, ::testing::ValuesIn(SetCases));

TEST_F(MujocoPropertySetterTest, RefusesWithoutSceneEntityOrComponent)
{
	GetScene().CreateEntity("Bare").AddComponent<MujocoBoxColliderComponent>();
	const uint64_t recordsBefore = EditorStack::Get().GetOperationCount();

	EXPECT_EQ(MujocoPropertySetter::SetProperty(nullptr, "Bare", "MujocoJoint", "Damping", "1"), "ERROR: No active scene");
	EXPECT_THAT(MujocoPropertySetter::SetProperty(m_Scene, "Nobody", "MujocoJoint", "Damping", "1"), testing::StartsWith("ERROR: Entity 'Nobody' not found."));
	EXPECT_EQ(MujocoPropertySetter::SetProperty(m_Scene, "Bare", "MujocoJoint", "Damping", "1"), "ERROR: Entity does not have MujocoJointComponent");
	EXPECT_EQ(EditorStack::Get().GetOperationCount(), recordsBefore);
}

TEST_F(MujocoPropertySetterTest, EachUndoTakesBackOneSet)
{
	Entity entity = GetScene().CreateEntity("Block");
	entity.AddComponent<MujocoBoxColliderComponent>().Density = 100.0f;

	ASSERT_THAT(MujocoPropertySetter::SetProperty(m_Scene, "Block", "MujocoBoxCollider", "Density", "200"), testing::StartsWith("SUCCESS"));
	ASSERT_THAT(MujocoPropertySetter::SetProperty(m_Scene, "Block", "MujocoBoxCollider", "Density", "300"), testing::StartsWith("SUCCESS"));

	EditorStack::Get().Pop();
	EXPECT_EQ(entity.GetComponent<MujocoBoxColliderComponent>().Density, 200.0f);
	EditorStack::Get().Pop();
	EXPECT_EQ(entity.GetComponent<MujocoBoxColliderComponent>().Density, 100.0f);
	EditorStack::Get().Advance();
	EXPECT_EQ(entity.GetComponent<MujocoBoxColliderComponent>().Density, 200.0f);
}

class MujocoMeshColliderHandleTest : public TestSupport::SceneToolAssetProjectTest
{
};

// The collider's mesh is decomposed into hulls: only a registered static mesh, or 0 to clear it.
TEST_F(MujocoMeshColliderHandleTest, AcceptsOnlyRegisteredStaticMeshesOrZero)
{
	Entity entity = m_Scene->CreateEntity("Rock");
	UUID& mesh = entity.AddComponent<MujocoMeshColliderComponent>().StaticMesh;
	const auto set = [&](const std::string& value) { return MujocoPropertySetter::SetProperty(m_Scene, "Rock", "MujocoMeshCollider", "StaticMesh", value); };

	EXPECT_EQ(set("102"), "SUCCESS: Set StaticMesh to 102");
	EXPECT_EQ(uint64_t(mesh), Crate);
	EXPECT_EQ(set("123abc"), "SUCCESS: Set StaticMesh to 123abc");
	EXPECT_EQ(uint64_t(mesh), Barrel);

	EXPECT_EQ(set("103"), "ERROR: Asset 'Brick' (handle 103) is not a StaticMesh asset");
	EXPECT_EQ(set("104"), "ERROR: Asset 'Robot' (handle 104) is not a StaticMesh asset");
	EXPECT_EQ(set("-1"), "ERROR: Mesh asset with handle -1 does not exist in the project");
	EXPECT_EQ(uint64_t(mesh), Barrel);

	EXPECT_EQ(set("0"), "SUCCESS: Set StaticMesh to 0");
	EXPECT_EQ(uint64_t(mesh), 0u);
}

} // namespace Vorna
