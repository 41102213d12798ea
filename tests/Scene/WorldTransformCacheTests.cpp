#include "Vorna/Scene/WorldTransformCache.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/TransformHierarchy.h"

#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace Vorna {

namespace {

void ExpectSameWorld(const ResolvedTransform& actual, const ResolvedTransform& expected, const std::string& where)
{
	EXPECT_EQ(actual.Translation, expected.Translation) << where;
	EXPECT_EQ(actual.Rotation, expected.Rotation) << where;
	EXPECT_EQ(actual.Scale, expected.Scale) << where;
}

// A scene that a seeded generator edits at random, with every way of reading world transforms
// checked against composing each chain afresh.
class RandomHierarchy
{
public:
	RandomHierarchy(Scene& scene, uint32_t seed) : m_Scene(scene), m_Random(seed) {}

	void Grow(size_t count)
	{
		for (size_t i = 0; i < count; ++i)
			Create();
	}

	// One random edit of the kinds the editor, physics and scripts make.
	void Edit()
	{
		switch (Pick(10))
		{
		case 0:
		case 1:
		case 2: Move(Any()); break;
		case 3: m_Scene.ParentEntity(Any(), Any()); break; // self-parenting is refused and logged
		case 4: Any().SetParent(Any()); break;             // links only, transforms untouched
		case 5: m_Scene.UnparentEntity(Any(), Pick(2) == 0); break;
		case 6: Destroy(); break;
		case 7: Create(); break;
		case 8: Relink(); break;
		case 9: Recreate(); break;
		}
	}

	// Every entity's world transform read by single queries (in random order), by the batch
	// calls, and by the uncached walk.
	void ExpectCacheMatchesChainWalk(const std::string& step)
	{
		std::vector<ResolvedTransform> expected;
		for (Entity entity : m_Entities)
			expected.push_back(TransformHierarchy::ResolveWorldUncached(entity));

		std::vector<size_t> order(m_Entities.size());
		for (size_t i = 0; i < order.size(); ++i)
			order[i] = i;
		std::shuffle(order.begin(), order.end(), m_Random);
		for (size_t i : order)
		{
			ExpectSameWorld(m_Scene.GetWorldTransform(m_Entities[i]), expected[i], step);
			EXPECT_EQ(m_Scene.GetWorldSpaceTransformMatrix(m_Entities[i]), expected[i].ToMatrix()) << step;
		}

		std::vector<Entity> shuffled;
		for (size_t i : order)
			shuffled.push_back(m_Entities[i]);
		std::vector<ResolvedTransform> worlds(shuffled.size());
		std::vector<glm::mat4> matrices(shuffled.size());
		m_Scene.GetWorldTransforms(shuffled, worlds);
		m_Scene.GetWorldSpaceTransformMatrices(shuffled, matrices);
		for (size_t k = 0; k < order.size(); ++k)
		{
			ExpectSameWorld(worlds[k], expected[order[k]], step + " (batch)");
			EXPECT_EQ(matrices[k], expected[order[k]].ToMatrix()) << step << " (batch)";
		}
	}

	bool Empty() const { return m_Entities.empty(); }

private:
	size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(m_Random); }
	float Value(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_Random); }
	Entity Any() { return m_Entities[Pick(m_Entities.size())]; }

	void Create()
	{
		Entity parent = m_Entities.empty() || Pick(5) == 0 ? Entity() : Any();
		Entity entity = m_Scene.CreateChildEntity(parent, "Node");
		Move(entity);
		m_Entities.push_back(entity);
	}

	// A plain member write, as most code moves things.
	void Move(Entity entity)
	{
		TransformComponent& transform = entity.GetComponent<TransformComponent>();
		transform.Translation = { Value(-2, 2), Value(-2, 2), Value(-2, 2) };
		transform.SetRotationEuler({ Value(-3, 3), Value(-3, 3), Value(-3, 3) });
		transform.Scale = { Value(0.5f, 2), Value(0.5f, 2), Value(0.5f, 2) };
	}

	void Destroy()
	{
		if (m_Entities.size() < 3)
			return;
		// With its children kept, their parent UUIDs dangle and they count as roots.
		m_Scene.DestroyEntity(Any(), Pick(2) == 0);
		std::erase_if(m_Entities, [](Entity entity) { return !entity.IsValid(); });
	}

	// The parent UUID written directly, to one that names no entity or to the entity's own, with
	// the old parent's child list kept in step as the scene reader's repairs keep it.
	void Relink()
	{
		Entity entity = Any();
		if (Entity parent = entity.GetParent(); parent && parent != entity)
			std::erase(parent.Children(), entity.GetUUID());
		const bool dangling = !m_Scene.TryGetEntityWithUUID(m_LastDestroyedID);
		const UUID choices[] = { UUID(), entity.GetUUID(), dangling ? m_LastDestroyedID : UUID(0) };
		entity.GetComponent<RelationshipComponent>().ParentHandle = choices[Pick(3)];
	}

	// An entity made with the UUID of the last destroyed one: children still naming it attach again
	// (and are listed, as the scene reader lists them).
	void Recreate()
	{
		Entity victim = Any();
		m_LastDestroyedID = victim.GetUUID();
		m_Scene.DestroyEntity(victim, true);
		std::erase_if(m_Entities, [](Entity entity) { return !entity.IsValid(); });
		if (Pick(2) == 0)
		{
			Entity entity = m_Scene.CreateEntityWithID(m_LastDestroyedID, EntityDomain::Client, "Again", false);
			Move(entity);
			for (Entity other : m_Entities)
			{
				if (other.GetParentUUID() == m_LastDestroyedID)
					entity.Children().push_back(other.GetUUID());
			}
			m_Entities.push_back(entity);
		}
	}

	Scene& m_Scene;
	std::mt19937 m_Random;
	std::vector<Entity> m_Entities;
	UUID m_LastDestroyedID = 0;
};

// Roots and a complete tree of the given depth and branching, every entity placed differently.
std::vector<std::vector<Entity>> BuildTree(Scene& scene, int depth, int branching)
{
	std::vector<std::vector<Entity>> levels{ { scene.CreateEntity("Root") } };
	for (int level = 1; level <= depth; ++level)
	{
		levels.emplace_back();
		for (Entity parent : levels[level - 1])
			for (int i = 0; i < branching; ++i)
				levels[level].push_back(scene.CreateChildEntity(parent, "Node"));
	}
	float f = 0.0f;
	for (const std::vector<Entity>& level : levels)
		for (Entity entity : level)
		{
			TransformComponent& transform = entity.GetComponent<TransformComponent>();
			transform.Translation = { f, 1.0f, -f };
			transform.SetRotationEuler({ 0.1f * f, 0.0f, 0.2f });
			f += 0.25f;
		}
	return levels;
}

} // namespace

using WorldTransformCacheTest = TestSupport::SceneFixture;

TEST_F(WorldTransformCacheTest, AgreesWithTheChainWalkAfterEveryRandomEdit)
{
	for (uint32_t seed : { 1u, 2u, 3u })
	{
		Ref<Scene> scene = Ref<Scene>::Create("Random");
		RandomHierarchy hierarchy(*scene, seed);
		hierarchy.Grow(40);
		hierarchy.ExpectCacheMatchesChainWalk("initial tree, seed " + std::to_string(seed));
		for (int step = 0; step < 250 && !hierarchy.Empty() && !HasFailure(); ++step)
		{
			hierarchy.Edit();
			hierarchy.ExpectCacheMatchesChainWalk("seed " + std::to_string(seed) + ", edit " + std::to_string(step));
		}
	}
}

TEST_F(WorldTransformCacheTest, WritesThroughHeldReferencesAreSeen)
{
	Scene& scene = GetScene();
	Entity parent = scene.CreateEntity("Parent");
	Entity child = scene.CreateChildEntity(parent, "Child");
	TransformComponent& parentTransform = parent.GetComponent<TransformComponent>();
	TransformComponent& childTransform = child.GetComponent<TransformComponent>();
	childTransform.Translation = { 1, 0, 0 };

	// Code that keeps a reference, asks for a world transform, then writes: no write announces
	// itself, yet none may leave a stale answer behind.
	EXPECT_EQ(scene.GetWorldTransform(child).Translation, glm::vec3(1, 0, 0));
	parentTransform.Translation = { 0, 5, 0 };
	EXPECT_EQ(scene.GetWorldTransform(child).Translation, glm::vec3(1, 5, 0));
	parentTransform.Scale = { 3, 1, 1 };
	EXPECT_EQ(scene.GetWorldSpaceTransformMatrix(child)[3], glm::vec4(3, 5, 0, 1));
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<TransformComponent>())
		scene.GetRegistry().get<TransformComponent>(handle).Translation.z = 2;
	EXPECT_EQ(scene.GetWorldTransform(child).Translation, glm::vec3(3, 5, 4));
	child.GetComponent<RelationshipComponent>().ParentHandle = 0;
	EXPECT_EQ(scene.GetWorldTransform(child).Translation, glm::vec3(1, 0, 2));
}

TEST_F(WorldTransformCacheTest, AnEditComposesOnlyWhatItMoves)
{
	Scene& scene = GetScene();
	const std::vector<std::vector<Entity>> levels = BuildTree(scene, 4, 3);
	std::vector<Entity> all;
	for (const std::vector<Entity>& level : levels)
		all.insert(all.end(), level.begin(), level.end());
	std::vector<glm::mat4> matrices(all.size());
	Entity root = levels.front().front();
	Entity leaf = levels.back().back();

	scene.GetWorldSpaceTransformMatrices(all, matrices);
	const uint64_t warm = scene.GetWorldTransformCompositionCount();
	EXPECT_EQ(warm, all.size());
	scene.GetWorldSpaceTransformMatrices(all, matrices);
	for (Entity entity : all)
		scene.GetWorldSpaceTransformMatrix(entity);
	EXPECT_EQ(scene.GetWorldTransformCompositionCount(), warm) << "nothing changed, nothing composed";

	leaf.GetComponent<TransformComponent>().Translation.x += 1.0f;
	scene.GetWorldSpaceTransformMatrices(all, matrices);
	EXPECT_EQ(scene.GetWorldTransformCompositionCount(), warm + 1) << "a moved leaf composes itself alone";

	// A moved root: asking for one leaf composes its chain only; the rest follows when asked for.
	root.GetComponent<TransformComponent>().Translation.y += 1.0f;
	scene.GetWorldSpaceTransformMatrix(leaf);
	EXPECT_EQ(scene.GetWorldTransformCompositionCount(), warm + 1 + levels.size());
	scene.GetWorldSpaceTransformMatrices(all, matrices);
	EXPECT_EQ(scene.GetWorldTransformCompositionCount(), warm + 1 + all.size());

	// Moved and moved back before anyone asked: nothing to compose.
	const uint64_t before = scene.GetWorldTransformCompositionCount();
	root.GetComponent<TransformComponent>().Scale = { 2, 2, 2 };
	root.GetComponent<TransformComponent>().Scale = { 1, 1, 1 };
	scene.GetWorldSpaceTransformMatrices(all, matrices);
	EXPECT_EQ(scene.GetWorldTransformCompositionCount(), before);
}

TEST_F(WorldTransformCacheTest, ALoopInTheParentLinksIsFatal)
{
	Scene& scene = GetScene();
	Entity a = scene.CreateEntity("A");
	Entity b = scene.CreateChildEntity(a, "B");
	// Only a file or a bug can make this: the hierarchy operations refuse loops.
	a.GetComponent<RelationshipComponent>().ParentHandle = b.GetUUID();
	EXPECT_DEATH(scene.GetWorldTransform(b), "form a loop");
}

} // namespace Vorna
