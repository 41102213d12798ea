// Entity life at scale: creates 100k entities with the default components, looks each up by UUID
// and destroys them, against the bare registry doing the same component work with a plain map.

#include "Vorna/Core/ECS/Registry.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t EntityCount = 100'000;
constexpr int Rounds = 16;

struct Phases
{
	double Create = 0.0; // seconds
	double Lookup = 0.0;
	double Destroy = 0.0;
};

double SecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

Phases RunScene(const std::vector<std::string>& names)
{
	using namespace Vorna;
	Phases phases;
	Ref<Scene> scene = Ref<Scene>::Create("Bench");
	std::vector<UUID> ids;
	ids.reserve(names.size());

	auto start = Clock::now();
	for (const std::string& name : names)
		ids.push_back(scene->CreateEntity(name).GetUUID());
	phases.Create = SecondsSince(start);

	start = Clock::now();
	size_t found = 0;
	for (UUID id : ids)
		found += scene->TryGetEntityWithUUID(id) ? 1 : 0;
	phases.Lookup = SecondsSince(start);
	if (found != ids.size())
		fmt::print("lookup lost entities: {} of {}\n", found, ids.size());

	start = Clock::now();
	for (UUID id : ids)
		scene->DestroyEntity(id);
	phases.Destroy = SecondsSince(start);
	return phases;
}

// The same components, a map from UUID to handle, and nothing else.
Phases RunBareRegistry(const std::vector<std::string>& names)
{
	using namespace Vorna;
	Phases phases;
	ECS::Registry registry;
	std::unordered_map<UUID, ECS::EntityHandle> map;
	std::vector<UUID> ids;
	ids.reserve(names.size());

	auto start = Clock::now();
	for (const std::string& name : names)
	{
		const ECS::EntityHandle entity = registry.create();
		const UUID id;
		registry.emplace<IDComponent>(entity, id);
		registry.emplace<DomainComponent>(entity);
		registry.emplace<TransformComponent>(entity);
		registry.emplace<TagComponent>(entity, name);
		registry.emplace<RelationshipComponent>(entity);
		map[id] = entity;
		ids.push_back(id);
	}
	phases.Create = SecondsSince(start);

	start = Clock::now();
	size_t found = 0;
	for (UUID id : ids)
		found += registry.valid(map.at(id)) ? 1 : 0;
	phases.Lookup = SecondsSince(start);
	if (found != ids.size())
		fmt::print("lookup lost entities: {} of {}\n", found, ids.size());

	start = Clock::now();
	for (UUID id : ids)
	{
		registry.destroy(map.at(id));
		map.erase(id);
	}
	phases.Destroy = SecondsSince(start);
	return phases;
}

void PrintPhase(const char* name, double ours, double reference)
{
	const double count = double(EntityCount);
	fmt::print("{:<8} scene {:>12.0f} /s   bare registry {:>12.0f} /s   time ratio {:.2f}\n", name, count / ours, count / reference, ours / reference);
}

// The fastest of each phase over several alternating rounds, so that a busy machine disturbs the
// ratio as little as possible.
void KeepBest(Phases& best, const Phases& round)
{
	best.Create = std::min(best.Create, round.Create);
	best.Lookup = std::min(best.Lookup, round.Lookup);
	best.Destroy = std::min(best.Destroy, round.Destroy);
}

} // namespace

int main()
{
	std::vector<std::string> names;
	names.reserve(EntityCount);
	for (size_t i = 0; i < EntityCount; ++i)
		names.push_back(fmt::format("Entity {}", i));

	RunScene(names); // warm-up: page in the allocator
	constexpr double Never = 1e30;
	Phases scene{ Never, Never, Never };
	Phases reference{ Never, Never, Never };
	for (int round = 0; round < Rounds; ++round)
	{
		// Each path goes first in every other round, so neither always meets the other's leftovers.
		if (round % 2 == 0)
			KeepBest(scene, RunScene(names));
		KeepBest(reference, RunBareRegistry(names));
		if (round % 2 == 1)
			KeepBest(scene, RunScene(names));
	}

	fmt::print("EntityBench: {} entities with ID, domain, transform, tag and relationship components, best of {} rounds\n", EntityCount, Rounds);
	PrintPhase("create", scene.Create, reference.Create);
	PrintPhase("lookup", scene.Lookup, reference.Lookup);
	PrintPhase("destroy", scene.Destroy, reference.Destroy);
	const double ours = scene.Create + scene.Lookup + scene.Destroy;
	const double bare = reference.Create + reference.Lookup + reference.Destroy;
	fmt::print("total    scene {:.1f} ms   bare registry {:.1f} ms   ratio {:.2f}\n", ours * 1e3, bare * 1e3, ours / bare);
	return 0;
}
