#include "Vorna/Scene/TransformHierarchy.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "SceneTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace Vorna {

using TestSupport::ExpectNear;

namespace {

constexpr float HalfPi = 1.5707963f;

void Place(Entity entity, const glm::vec3& translation, const glm::vec3& euler, const glm::vec3& scale)
{
	TransformComponent& transform = entity.GetComponent<TransformComponent>();
	transform.Translation = translation;
	transform.SetRotationEuler(euler);
	transform.Scale = scale;
}

void ExpectSamePose(const TransformComponent& actual, const TransformComponent& expected)
{
	ExpectNear(actual.Translation, expected.Translation, 1e-4f);
	ExpectNear(actual.Scale, expected.Scale, 1e-4f);
	EXPECT_NEAR(std::abs(glm::dot(actual.GetRotation(), expected.GetRotation())), 1.0f, 1e-5f);
}

} // namespace

using TransformHierarchyTest = TestSupport::SceneFixture;

TEST_F(TransformHierarchyTest, WorldTransformsComposeUpTheChainWithoutShear)
{
	Scene& scene = GetScene();
	Entity parent = scene.CreateEntity("Parent");
	Entity child = scene.CreateChildEntity(parent, "Child");
	Entity grandchild = scene.CreateChildEntity(child, "Grandchild");
	Place(parent, { 1, 0, 0 }, { 0, 0, HalfPi }, { 2, 2, 2 });
	Place(child, { 1, 0, 0 }, { 0, 0, 0 }, { 1, 3, 1 });

	// (1,0,0) scaled by 2 is (2,0,0), rotated 90 degrees about Z is (0,2,0), moved by (1,0,0).
	const TransformComponent world = scene.GetWorldSpaceTransform(child);
	ExpectNear(world.Translation, { 1, 2, 0 });
	ExpectNear(world.Scale, { 2, 6, 2 });
	ExpectNear(world.GetRotationEuler(), { 0, 0, HalfPi });
	ExpectNear(child.GetWorldPosition(), { 1, 2, 0 });
	ExpectNear(scene.GetWorldSpaceTransform(parent).Translation, { 1, 0, 0 }); // a root's world transform is its local one
	ExpectNear(scene.GetWorldSpaceTransform(grandchild).Translation, { 1, 2, 0 });

	// Non-uniform parent scale over a rotated child: the decomposed world has perpendicular axes,
	// the product of the local matrices does not.
	Place(parent, { 0, 0, 0 }, { 0, 0, 0 }, { 2, 1, 1 });
	Place(child, { 0, 0, 0 }, { 0, 0, HalfPi / 2 }, { 1, 1, 1 });
	EXPECT_FALSE(TransformHierarchy::ContainsShear(scene.GetWorldSpaceTransformMatrix(child), 1e-4f));
	EXPECT_TRUE(TransformHierarchy::ContainsShear(TransformHierarchy::ResolveWorldMatrix(child), 1e-4f));
	EXPECT_EQ(TransformHierarchy::BuildGizmoMatrix(scene, child), scene.GetWorldSpaceTransformMatrix(child));

	// A parent UUID naming the entity itself counts as a root.
	child.GetComponent<RelationshipComponent>().ParentHandle = child.GetUUID();
	ExpectNear(scene.GetWorldSpaceTransform(child).GetRotationEuler(), { 0, 0, HalfPi / 2 });
	EXPECT_EQ(TransformHierarchy::ResolveWorldMatrix(child), child.GetComponent<TransformComponent>().GetTransform());
}

TEST_F(TransformHierarchyTest, ShearTestTakesTheTolerance)
{
	struct Case
	{
		float Dot;
		bool Sheared;
	};
	for (const Case& c : { Case{ 0.01f, true }, Case{ 0.00005f, false }, Case{ 0.0f, false } })
	{
		glm::mat4 matrix(1.0f);
		matrix[1] = glm::vec4(c.Dot, std::sqrt(1.0f - c.Dot * c.Dot), 0.0f, 0.0f);
		EXPECT_EQ(TransformHierarchy::ContainsShear(matrix, 1e-4f), c.Sheared) << "dot " << c.Dot;
	}
	glm::mat4 collapsed(1.0f);
	collapsed[0] = glm::vec4(0.0f);
	collapsed[1] = glm::vec4(0.3f, 1.0f, 0.0f, 0.0f);
	EXPECT_FALSE(TransformHierarchy::ContainsShear(collapsed, 1e-4f)) << "a collapsed axis is not shear";
}

TEST_F(TransformHierarchyTest, SettingWorldTransformsDerivesLocalOnes)
{
	Scene& scene = GetScene();
	Entity parent = scene.CreateEntity("Parent");
	Entity child = scene.CreateChildEntity(parent, "Child");
	Place(parent, { 1, 2, 3 }, { 0.2f, 0.4f, -0.3f }, { 2, 2, 2 });

	const glm::quat rotation(glm::vec3(0.5f, -0.2f, 0.1f));
	const glm::mat4 wanted = glm::translate(glm::mat4(1.0f), glm::vec3(-4, 5, 6)) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), glm::vec3(3, 3, 3));
	scene.SetWorldSpaceTransformMatrix(child, wanted);
	const TransformComponent world = scene.GetWorldSpaceTransform(child);
	ExpectNear(world.Translation, { -4, 5, 6 }, 1e-4f);
	ExpectNear(world.Scale, { 3, 3, 3 }, 1e-4f);
	EXPECT_NEAR(std::abs(glm::dot(world.GetRotation(), rotation)), 1.0f, 1e-5f);
	ExpectNear(child.GetComponent<TransformComponent>().Scale, { 1.5f, 1.5f, 1.5f }, 1e-5f);

	glm::mat4 sheared(1.0f);
	sheared[1] = glm::vec4(0.01f, 1.0f, 0.0f, 0.0f);
	EXPECT_DEATH(scene.SetWorldSpaceTransformMatrix(child, sheared), "Scene::SetWorldSpaceTransformMatrix does not accept sheared world transforms");

	// A collapsed parent axis keeps the child's local values on that axis.
	Place(parent, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 1, 1 });
	Place(child, { 7, 0, 0 }, { 0, 0, 0 }, { 5, 1, 1 });
	TransformComponent target;
	target.Translation = { 3, 4, 5 };
	target.Scale = { 2, 2, 2 };
	scene.SetWorldSpaceTransform(child, target);
	ExpectNear(child.GetComponent<TransformComponent>().Translation, { 7, 4, 5 });
	ExpectNear(child.GetComponent<TransformComponent>().Scale, { 5, 2, 2 });
}

TEST_F(TransformHierarchyTest, ParentingKeepsWorldPoses)
{
	Scene& scene = GetScene();
	Entity grandparent = scene.CreateEntity("Grandparent");
	Entity a = scene.CreateChildEntity(grandparent, "A");
	Entity mid = scene.CreateChildEntity(a, "Mid");
	Entity b = scene.CreateChildEntity(mid, "B");
	Entity e = scene.CreateEntity("E");
	Place(grandparent, { 0, 1, 0 }, { 0, 0.3f, 0 }, { 1, 1, 1 });
	Place(a, { 1, 0, 0 }, { 0, 0, HalfPi }, { 2, 2, 2 });
	Place(mid, { 0, 1, 0 }, { 0.5f, 0, 0 }, { 1, 1, 1 });
	Place(b, { 3, 0, 1 }, { 0, 0.2f, 0.4f }, { 0.5f, 0.5f, 0.5f });
	Place(e, { -2, 0, 5 }, { 0.1f, 0.2f, 0.3f }, { 1, 2, 1 });

	const TransformComponent eWorld = scene.GetWorldSpaceTransform(e);
	scene.ParentEntity(e, b);
	EXPECT_EQ(e.GetParent(), b);
	EXPECT_EQ(b.Children(), std::vector<UUID>({ e.GetUUID() }));
	ExpectSamePose(scene.GetWorldSpaceTransform(e), eWorld);

	scene.UnparentEntity(e, true);
	EXPECT_EQ(e.GetParentUUID(), 0u);
	EXPECT_TRUE(b.Children().empty());
	ExpectSamePose(e.GetComponent<TransformComponent>(), eWorld);

	// B lies below A: B first takes A's place under the grandparent, then A goes under B.
	const TransformComponent aWorld = scene.GetWorldSpaceTransform(a);
	const TransformComponent bWorld = scene.GetWorldSpaceTransform(b);
	scene.ParentEntity(a, b);
	EXPECT_EQ(b.GetParent(), grandparent);
	EXPECT_EQ(a.GetParent(), b);
	EXPECT_FALSE(a.IsAncestorOf(b));
	EXPECT_EQ(grandparent.Children(), std::vector<UUID>({ b.GetUUID() }));
	ExpectSamePose(scene.GetWorldSpaceTransform(a), aWorld);
	ExpectSamePose(scene.GetWorldSpaceTransform(b), bWorld);

	// A parent UUID naming no entity: unparenting changes nothing.
	e.GetComponent<RelationshipComponent>().ParentHandle = 4242;
	scene.UnparentEntity(e, true);
	EXPECT_EQ(e.GetParentUUID(), 4242u);
}

TEST_F(TransformHierarchyTest, SelfParentingAndLoopsAreRefused)
{
	Scene& scene = GetScene();
	Entity root = scene.CreateEntity("Root");
	Entity child = scene.CreateChildEntity(root, "Child");
	Entity other = scene.CreateChildEntity(root, "Other");

	scene.ParentEntity(root, root);
	root.SetParent(root);
	root.SetParent(child);
	EXPECT_EQ(root.GetParentUUID(), 0u);
	EXPECT_TRUE(root.Children() == std::vector<UUID>({ child.GetUUID(), other.GetUUID() }));
	EXPECT_TRUE(child.Children().empty());
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), "[Scene] Cannot parent entity"), 3u);

	// Relinking to the current parent changes nothing, not even the order of the children.
	child.SetParent(root);
	EXPECT_TRUE(root.Children() == std::vector<UUID>({ child.GetUUID(), other.GetUUID() }));
	EXPECT_EQ(scene.GetAllChildren(root).size(), 2u);
}

} // namespace Vorna
