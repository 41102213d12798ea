#include "Vorna/Core/ECS/Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna::ECS {

namespace {

struct Position
{
	int X = 0;
};

struct Velocity
{
	int DX = 0;
};

uint32_t IndexOf(EntityHandle entity) { return EntityTraits::ToIndex(entity); }
uint32_t VersionOf(EntityHandle entity) { return EntityTraits::ToVersion(entity); }

// One new entity per value, each with a Position holding it.
std::vector<EntityHandle> MakePositions(Registry& registry, std::initializer_list<int> values)
{
	std::vector<EntityHandle> entities;
	for (int value : values)
	{
		entities.push_back(registry.create());
		registry.emplace<Position>(entities.back(), value);
	}
	return entities;
}

template<typename T>
std::vector<EntityHandle> Walk(Registry& registry)
{
	std::vector<EntityHandle> visited;
	for (EntityHandle entity : registry.view<T>())
		visited.push_back(entity);
	return visited;
}

// Records every signal it receives as "<what> <index> <component present>".
struct Recorder
{
	template<typename T>
	void Construct(Registry& registry, EntityHandle entity) { Record<T>("construct", registry, entity); }
	template<typename T>
	void Update(Registry& registry, EntityHandle entity) { Record<T>("update", registry, entity); }
	template<typename T>
	void Destroy(Registry& registry, EntityHandle entity) { Record<T>("destroy", registry, entity); }

	template<typename T>
	void Record(const char* what, Registry& registry, EntityHandle entity)
	{
		Events.push_back(std::string(what) + (std::is_same_v<T, Position> ? " Position " : " Velocity ") + std::to_string(IndexOf(entity)) +
			(registry.all_of<T>(entity) ? " present" : " absent"));
	}

	std::vector<std::string> Events;
};

} // namespace

TEST(RegistryTest, FreedIndicesComeBackLastFreedFirstWithTheVersionRaised)
{
	Registry registry;
	const EntityHandle a = registry.create();
	const EntityHandle b = registry.create();
	const EntityHandle c = registry.create();
	EXPECT_EQ(std::vector<uint32_t>({ IndexOf(a), IndexOf(b), IndexOf(c) }), std::vector<uint32_t>({ 0, 1, 2 }));
	EXPECT_EQ(VersionOf(a), 0u);

	registry.destroy(a);
	registry.destroy(c);
	EXPECT_FALSE(registry.valid(a));
	EXPECT_EQ(registry.alive(), 1u);

	const EntityHandle reusedC = registry.create();
	const EntityHandle reusedA = registry.create();
	EXPECT_EQ(reusedC, EntityTraits::Combine(2, 1));
	EXPECT_EQ(reusedA, EntityTraits::Combine(0, 1));
	EXPECT_FALSE(registry.valid(a)) << "a stale handle stays invalid after its index is reused";
	EXPECT_FALSE(registry.valid(c));
	EXPECT_TRUE(registry.valid(reusedA));
	EXPECT_EQ(IndexOf(registry.create()), 3u) << "no freed index left, so a fresh one";

	EXPECT_FALSE(registry.valid(Null));
	EXPECT_EQ(EntityTraits::ToIntegral(Null), 0x000FFFFFu);
	EXPECT_TRUE(IsNull(EntityTraits::Combine(0xFFFFF, 3)));
}

TEST(RegistryTest, WalksRunLastToFirstAndSwapAndPopMovesTheLastIntoTheHole)
{
	Registry registry;
	const std::vector<EntityHandle> e = MakePositions(registry, { 0, 1, 2, 3 });
	EXPECT_EQ(Walk<Position>(registry), std::vector<EntityHandle>({ e[3], e[2], e[1], e[0] }));

	registry.remove<Position>(e[1]); // packed [0 1 2 3] -> [0 3 2]
	EXPECT_EQ(Walk<Position>(registry), std::vector<EntityHandle>({ e[2], e[3], e[0] }));
	EXPECT_EQ(registry.get<Position>(e[3]).X, 3) << "the moved element keeps its value";

	// Removing the entity being visited never skips or repeats another one.
	std::vector<EntityHandle> visited;
	for (EntityHandle entity : registry.view<Position>())
	{
		visited.push_back(entity);
		registry.remove<Position>(entity);
	}
	EXPECT_EQ(visited, std::vector<EntityHandle>({ e[2], e[3], e[0] }));
	EXPECT_TRUE(registry.storage<Position>().empty());
}

TEST(RegistryTest, ComponentAccessAddsReplacesAndRemoves)
{
	Registry registry;
	const EntityHandle entity = registry.create();
	EXPECT_EQ(registry.try_get<Position>(entity), nullptr);
	EXPECT_FALSE((registry.any_of<Position, Velocity>(entity)));

	registry.emplace<Position>(entity, 7);
	EXPECT_TRUE(registry.all_of<Position>(entity));
	EXPECT_FALSE((registry.all_of<Position, Velocity>(entity)));
	EXPECT_TRUE((registry.any_of<Position, Velocity>(entity)));

	EXPECT_EQ(registry.emplace_or_replace<Position>(entity, 9).X, 9);
	EXPECT_EQ(registry.emplace_or_replace<Velocity>(entity, 2).DX, 2);
	EXPECT_EQ((registry.remove<Position, Velocity>(entity)), 2u);
	EXPECT_EQ((registry.remove<Position, Velocity>(entity)), 0u);

	// Elements stay where they are while others are added.
	Position& first = registry.emplace<Position>(entity, 1);
	for (int i = 0; i < 5000; ++i)
		registry.emplace<Position>(registry.create(), i);
	EXPECT_EQ(&registry.get<Position>(entity), &first);
	EXPECT_EQ(first.X, 1);
}

TEST(RegistryTest, ListenersRunInConnectionOrderAroundTheElementsLife)
{
	Registry registry;
	Recorder first;
	Recorder second;
	registry.on_construct<Position>().connect<&Recorder::Construct<Position>>(&first);
	registry.on_construct<Position>().connect<&Recorder::Construct<Position>>(&second);
	registry.on_construct<Position>().connect<&Recorder::Construct<Position>>(&first); // again: replaces, still once
	registry.on_update<Position>().connect<&Recorder::Update<Position>>(&first);
	registry.on_destroy<Position>().connect<&Recorder::Destroy<Position>>(&first);

	const EntityHandle entity = registry.create();
	registry.emplace<Position>(entity);
	registry.emplace_or_replace<Position>(entity, 3);
	registry.patch<Position>(entity, [](Position& position) { position.X = 4; });
	registry.remove<Position>(entity);

	EXPECT_EQ(first.Events, std::vector<std::string>({ "construct Position 0 present", "update Position 0 present", "update Position 0 present",
								 "destroy Position 0 present" }));
	EXPECT_EQ(second.Events, std::vector<std::string>({ "construct Position 0 present" }));

	registry.on_construct<Position>().disconnect<&Recorder::Construct<Position>>(&first);
	registry.emplace<Position>(entity);
	EXPECT_EQ(first.Events.size(), 4u);
	EXPECT_EQ(second.Events.size(), 2u);
}

TEST(RegistryTest, DestroyAndClearWalkStoragesFromTheLastMadeToTheFirst)
{
	Registry registry;
	Recorder recorder;
	registry.on_destroy<Position>().connect<&Recorder::Destroy<Position>>(&recorder); // Position's storage is made first
	registry.on_destroy<Velocity>().connect<&Recorder::Destroy<Velocity>>(&recorder);

	const EntityHandle a = registry.create();
	const EntityHandle b = registry.create();
	for (EntityHandle entity : { a, b })
	{
		registry.emplace<Position>(entity);
		registry.emplace<Velocity>(entity);
	}

	registry.destroy(a);
	EXPECT_EQ(recorder.Events, std::vector<std::string>({ "destroy Velocity 0 present", "destroy Position 0 present" }));

	recorder.Events.clear();
	const EntityHandle c = registry.create();
	registry.emplace<Position>(c);
	registry.clear();
	EXPECT_EQ(recorder.Events, std::vector<std::string>({ "destroy Velocity 1 present", "destroy Position 0 present", "destroy Position 1 present" }));
	EXPECT_FALSE(registry.valid(b));
	EXPECT_FALSE(registry.valid(c));
	EXPECT_EQ(registry.alive(), 0u);
	EXPECT_EQ(registry.create(), EntityTraits::Combine(1, 1));
	EXPECT_EQ(registry.create(), EntityTraits::Combine(0, 2)) << "index 0 was freed twice";
}

TEST(RegistryTest, TwoTypeViewsVisitOnlyEntitiesWithBoth)
{
	Registry registry;
	const std::vector<EntityHandle> e = MakePositions(registry, { 0, 1, 2, 3, 4 });
	for (int i : { 0, 2, 4 })
		registry.emplace<Velocity>(e[i], 10 * i);

	auto view = registry.view<Position, Velocity>();
	EXPECT_EQ(view.size_hint(), 3u);
	std::vector<int> sums;
	view.each([&](EntityHandle entity, Position& position, Velocity& velocity) {
		EXPECT_EQ(&registry.get<Position>(entity), &position);
		sums.push_back(position.X + velocity.DX);
	});
	EXPECT_EQ(sums, std::vector<int>({ 44, 22, 0 })) << "the walk follows Velocity, the smaller storage, last to first";

	auto [position, velocity] = view.get<Position, Velocity>(e[2]);
	EXPECT_EQ(position.X + velocity.DX, 22);
	EXPECT_FALSE(view.contains(e[1]));
	EXPECT_EQ(view.front(), e[4]);
}

TEST(RegistryTest, SortOrdersTheWalkAndKeptOrdersSurviveChanges)
{
	Registry registry;
	const std::vector<EntityHandle> e = MakePositions(registry, { 3, 1, 2 });
	registry.sort<Position>([](const Position& lhs, const Position& rhs) { return lhs.X < rhs.X; });
	EXPECT_EQ(Walk<Position>(registry), std::vector<EntityHandle>({ e[1], e[2], e[0] }));
	EXPECT_EQ(registry.get<Position>(e[0]).X, 3) << "elements move with their entities";

	// Ascending handles, kept through removals and reuse of freed indices.
	auto ascending = [](EntityHandle lhs, EntityHandle rhs) { return EntityTraits::ToIntegral(lhs) < EntityTraits::ToIntegral(rhs); };
	registry.storage<Position>().keep_sorted(ascending);
	EXPECT_EQ(Walk<Position>(registry), std::vector<EntityHandle>({ e[0], e[1], e[2] }));
	registry.destroy(e[0]);
	const EntityHandle d = registry.create(); // index 0, version 1: the largest handle
	registry.emplace<Position>(d, 4);
	EXPECT_EQ(Walk<Position>(registry), std::vector<EntityHandle>({ e[1], e[2], d }));
	EXPECT_EQ(registry.get<Position>(d).X, 4);
}

TEST(RegistryDeathTest, MisuseIsFatal)
{
	Registry registry;
	const EntityHandle entity = registry.create();
	registry.emplace<Position>(entity);
	EXPECT_DEATH(registry.emplace<Position>(entity), "Entity already has this component");
	EXPECT_DEATH(registry.get<Velocity>(entity), "Storage has no element for this entity");
	registry.destroy(entity);
	EXPECT_DEATH(registry.emplace<Velocity>(entity), "Invalid entity handle");
}

} // namespace Vorna::ECS
