// The play copy at 1k, 10k and 100k entities: Scene::CopyTo of an edited scene (trees of ten entities,
// each with a tag, a transform, metadata and, on every other entity, a rigid body and a box
// collider) against building the same entities with their components directly into a fresh scene.
// Copying must grow linearly: each tenfold size should take about ten times as long.

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;
constexpr int Repeats = 5;

double SecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

// Gives the entity the benchmark's components; `index` decides which ones.
void AddComponents(Entity entity, size_t index)
{
	entity.GetComponent<TransformComponent>().Translation = { float(index), 1.0f, 2.0f };
	entity.AddComponent<MetadataComponent>().Data = "part";
	if (index % 2 == 0)
	{
		entity.AddComponent<RigidBodyComponent>().Mass = 2.0f;
		entity.AddComponent<BoxColliderComponent>();
	}
}

Ref<Scene> MakeEditedScene(size_t count)
{
	Ref<Scene> scene = Ref<Scene>::Create("Edited", true);
	Entity parent;
	for (size_t i = 0; i < count; ++i)
	{
		Entity entity = scene->CreateChildEntity(i % 10 == 0 ? Entity() : parent, fmt::format("Entity {}", i));
		AddComponents(entity, i);
		parent = entity;
	}
	return scene;
}

double TimeCopy(Scene& source)
{
	double best = std::numeric_limits<double>::max();
	for (int run = 0; run < Repeats; ++run)
	{
		Ref<Scene> copy = Ref<Scene>::Create();
		const auto start = Clock::now();
		source.CopyTo(copy, EntityDomain::Client);
		best = std::min(best, SecondsSince(start));
	}
	return best;
}

// The same entities, components and links, created one type after another into a fresh scene.
double TimeBuild(Scene& source)
{
	std::vector<std::pair<UUID, Entity>> entities;
	for (const auto& [id, entity] : source.GetEntityMap())
		entities.emplace_back(id, entity);

	double best = std::numeric_limits<double>::max();
	for (int run = 0; run < Repeats; ++run)
	{
		Ref<Scene> target = Ref<Scene>::Create();
		const auto start = Clock::now();
		size_t index = 0;
		for (auto& [id, entity] : entities)
		{
			Entity built = target->CreateEntityWithID(id, EntityDomain::Client, entity.Name(), false);
			AddComponents(built, index++);
			built.GetComponent<RelationshipComponent>() = entity.GetComponent<RelationshipComponent>();
		}
		target->SortEntities();
		best = std::min(best, SecondsSince(start));
	}
	return best;
}

} // namespace

int main()
{
	Log::Init();
	fmt::print("Scene::CopyTo (play copy, Client domain), best of {} runs\n", Repeats);
	fmt::print("{:>9} {:>12} {:>12} {:>14} {:>12}\n", "entities", "copy ms", "build ms", "copy/build", "copy us/ent");

	std::vector<double> copyTimes;
	const size_t counts[] = { 1'000, 10'000, 100'000 };
	for (size_t count : counts)
	{
		Ref<Scene> source = MakeEditedScene(count);
		const double copy = TimeCopy(*source);
		const double build = TimeBuild(*source);
		fmt::print("{:>9} {:>12.3f} {:>12.3f} {:>14.2f} {:>12.3f}\n", count, copy * 1e3, build * 1e3, copy / build, copy * 1e6 / double(count));
		copyTimes.push_back(copy);
	}
	for (size_t i = 1; i < copyTimes.size(); ++i)
		fmt::print("growth {}k -> {}k: {:.2f} (linear: 10)\n", counts[i - 1] / 1000, counts[i] / 1000, copyTimes[i] / copyTimes[i - 1]);
	Log::Shutdown();
	return 0;
}
