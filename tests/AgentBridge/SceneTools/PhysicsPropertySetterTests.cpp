#include "AgentBridge/SceneTools/PhysicsPropertySetter.h"

#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"

#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace Vorna {

namespace {

using Field = std::variant<float, bool, glm::vec3, EBodyType>;
using FieldReader = Field (*)(Entity&);

// "Crate" holds a rigid body and all three colliders, each field away from its default; "Ball"
// holds a sphere collider only.
class PhysicsPropertySetterTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		BuildScene();
	}

	void BuildScene()
	{
		m_Scene = Ref<Scene>::Create("Physics");
		Crate = GetScene().CreateEntity("Crate");
		Crate.AddComponent<RigidBodyComponent>() = { .BodyType = EBodyType::Kinematic, .Mass = 4.0f, .IsTrigger = true };
		Crate.AddComponent<BoxColliderComponent>() = { .HalfSize = { 0.25f, 0.5f, 0.75f }, .Offset = { 1.0f, 2.0f, 3.0f } };
		Crate.AddComponent<SphereColliderComponent>() = { .Radius = 0.3f };
		Crate.AddComponent<CapsuleColliderComponent>() = { .Radius = 0.2f, .HalfHeight = 0.6f };
		Ball = GetScene().CreateEntity("Ball");
		Ball.AddComponent<SphereColliderComponent>();
	}

	std::string Set(const std::string& component, const std::string& property, const std::string& value, const std::string& entity = "Crate")
	{
		return PhysicsPropertySetter::SetProperty(m_Scene, entity, component, property, value);
	}

	static uint64_t UndoCount() { return EditorStack::Get().GetCursor(); }

	Entity Crate;
	Entity Ball;
};

Field BodyType(Entity& e) { return e.GetComponent<RigidBodyComponent>().BodyType; }
Field Mass(Entity& e) { return e.GetComponent<RigidBodyComponent>().Mass; }
Field LinearDrag(Entity& e) { return e.GetComponent<RigidBodyComponent>().LinearDrag; }
Field DisableGravity(Entity& e) { return e.GetComponent<RigidBodyComponent>().DisableGravity; }
Field IsTrigger(Entity& e) { return e.GetComponent<RigidBodyComponent>().IsTrigger; }
Field BoxHalfSize(Entity& e) { return e.GetComponent<BoxColliderComponent>().HalfSize; }
Field BoxOffset(Entity& e) { return e.GetComponent<BoxColliderComponent>().Offset; }
Field SphereRadius(Entity& e) { return e.GetComponent<SphereColliderComponent>().Radius; }
Field SphereOffset(Entity& e) { return e.GetComponent<SphereColliderComponent>().Offset; }
Field CapsuleHalfHeight(Entity& e) { return e.GetComponent<CapsuleColliderComponent>().HalfHeight; }
Field CapsuleOffset(Entity& e) { return e.GetComponent<CapsuleColliderComponent>().Offset; }

// Every row runs on a fresh crate: the reply, the field afterwards (unchanged after an error) and
// one undo record for a success, none for an error.
TEST_F(PhysicsPropertySetterTest, PropertyTable)
{
	const char* const invalidBodyType = "'. Valid values: Static, Dynamic, Kinematic";
	const std::string spaced = std::string("ERROR: Invalid BodyType ' dynamic") + invalidBodyType;
	const std::string shortened = std::string("ERROR: Invalid BodyType 'dyn") + invalidBodyType;
	struct Case
	{
		const char* Component;
		const char* Property;
		const char* Value;
		std::string Reply;
		FieldReader Read;
		Field After;
	};
	const Case cases[] = {
		// Body type: letter case is free, nothing else is.
		{ "RigidBody", "BodyType", "DYNAMIC", "SUCCESS: Set BodyType to Dynamic", BodyType, EBodyType::Dynamic },
		{ "RigidBodyComponent", "Type", "sTaTiC", "SUCCESS: Set BodyType to Static", BodyType, EBodyType::Static },
		{ "RigidBody", "BodyType", " dynamic", spaced, BodyType, EBodyType::Kinematic },
		{ "RigidBody", "Type", "dyn", shortened, BodyType, EBodyType::Kinematic },
		// Floats and flags as parsed, nothing clamped.
		{ "RigidBody", "Mass", "0", "SUCCESS: Set Mass to 0.000000", Mass, 0.0f },
		{ "RigidBody", "Mass", "-1", "SUCCESS: Set Mass to -1.000000", Mass, -1.0f },
		{ "RigidBody", "Mass", "heavy", "ERROR: Invalid float format for Mass", Mass, 4.0f },
		{ "RigidBody", "LinearDrag", "inf", "ERROR: Invalid float format for LinearDrag", LinearDrag, 0.01f },
		{ "RigidBody", "DisableGravity", "yes", "SUCCESS: Set DisableGravity to true", DisableGravity, true },
		{ "RigidBody", "IsTrigger", "off", "SUCCESS: Set IsTrigger to false", IsTrigger, false },
		{ "RigidBody", "IsTrigger", "2", "ERROR: Invalid bool format for IsTrigger. Expected: 'true' or 'false'", IsTrigger, true },
		// Box: "Size" is the half extents, stored unhalved.
		{ "BoxCollider", "Size", "1 1 1", "SUCCESS: Set HalfSize to (1.000000, 1.000000, 1.000000)", BoxHalfSize, glm::vec3(1.0f) },
		{ "BoxCollider", "HalfSize", "1 2", "ERROR: Invalid vec3 format for HalfSize. Expected: 'x y z' (e.g., '0.5 0.5 0.5')", BoxHalfSize,
			glm::vec3(0.25f, 0.5f, 0.75f) },
		{ "BoxCollider", "Offset", "4 5 6 7", "SUCCESS: Set Offset to (4.000000, 5.000000, 6.000000)", BoxOffset, glm::vec3(4.0f, 5.0f, 6.0f) },
		{ "BoxCollider", "Offset", "4,5,6", "ERROR: Invalid vec3 format for Offset. Expected: 'x y z' (e.g., '0.0 0.0 0.0')", BoxOffset,
			glm::vec3(1.0f, 2.0f, 3.0f) },
		// Sphere and capsule: "Height" is the half height, stored unchanged.
		{ "SphereCollider", "Radius", "2", "SUCCESS: Set Radius to 2.000000", SphereRadius, 2.0f },
		{ "SphereCollider", "Offset", "0 1 0", "SUCCESS: Set Offset to (0.000000, 1.000000, 0.000000)", SphereOffset, glm::vec3(0.0f, 1.0f, 0.0f) },
		{ "SphereCollider", "HalfHeight", "1", "ERROR: Unknown property 'HalfHeight' for SphereColliderComponent. Available: Radius, Offset",
			SphereRadius, 0.3f },
		{ "CapsuleCollider", "Height", "2", "SUCCESS: Set HalfHeight to 2.000000", CapsuleHalfHeight, 2.0f },
		{ "CapsuleCollider", "HalfHeight", "", "ERROR: Invalid float format for HalfHeight", CapsuleHalfHeight, 0.6f },
		{ "CapsuleColliderComponent", "Offset", "0 0 -1", "SUCCESS: Set Offset to (0.000000, 0.000000, -1.000000)", CapsuleOffset,
			glm::vec3(0.0f, 0.0f, -1.0f) },
		{ "CapsuleCollider", "Size", "1", "ERROR: Unknown property 'Size' for CapsuleColliderComponent. Available: Radius, HalfHeight, Height, Offset",
			CapsuleHalfHeight, 0.6f },
		{ "BoxCollider", "size", "1 1 1", "ERROR: Unknown property 'size' for BoxColliderComponent. Available: HalfSize, Size, Offset", BoxHalfSize,
			glm::vec3(0.25f, 0.5f, 0.75f) },
		{ "RigidBody", "Drag", "1",
			"ERROR: Unknown property 'Drag' for RigidBodyComponent. Available: BodyType, Type, Mass, LinearDrag, AngularDrag, DisableGravity, IsTrigger",
			LinearDrag, 0.01f },
	};
	for (const Case& c : cases)
	{
		BuildScene();
		const uint64_t before = UndoCount();
		EXPECT_EQ(Set(c.Component, c.Property, c.Value), c.Reply) << c.Component << "." << c.Property << " = '" << c.Value << "'";
		EXPECT_EQ(c.Read(Crate), c.After) << c.Component << "." << c.Property << " = '" << c.Value << "'";
		EXPECT_EQ(UndoCount() - before, c.Reply.starts_with("SUCCESS") ? 1u : 0u) << c.Component << "." << c.Property;
	}
}

TEST_F(PhysicsPropertySetterTest, RefusalsBeforeTheProperty)
{
	const uint64_t before = UndoCount();
	EXPECT_EQ(PhysicsPropertySetter::SetProperty(nullptr, "Crate", "RigidBody", "Mass", "1"), "ERROR: No active scene");
	EXPECT_THAT(Set("RigidBody", "Mass", "1", "Ghost"), testing::StartsWith("ERROR: Entity 'Ghost' not found."));
	EXPECT_EQ(Set("RigidBody", "Mass", "1", "Ball"), "ERROR: Entity does not have RigidBodyComponent");
	EXPECT_EQ(Set("BoxCollider", "Size", "1 1 1", "Ball"), "ERROR: Entity does not have BoxColliderComponent");
	EXPECT_EQ(Set("CapsuleCollider", "Radius", "1", "Ball"), "ERROR: Entity does not have CapsuleColliderComponent");
	EXPECT_EQ(Set("MeshCollider", "Friction", "1"), "ERROR: Unknown physics component 'MeshCollider'. Supported: RigidBody, BoxCollider, SphereCollider, CapsuleCollider");
	EXPECT_EQ(UndoCount(), before);
}

TEST_F(PhysicsPropertySetterTest, UndoRestoresTheWholeComponent)
{
	ASSERT_EQ(Set("RigidBody", "BodyType", "dynamic"), "SUCCESS: Set BodyType to Dynamic");
	ASSERT_EQ(Set("RigidBody", "Mass", "9"), "SUCCESS: Set Mass to 9.000000");
	EditorStack::Get().Pop();
	EditorStack::Get().Pop();
	const RigidBodyComponent& body = Crate.GetComponent<RigidBodyComponent>();
	EXPECT_EQ(body.BodyType, EBodyType::Kinematic);
	EXPECT_EQ(body.Mass, 4.0f);
}

} // namespace

} // namespace Vorna
