// The agent entity search over a 100k-entity scene (10,000 roots with 9 descendants each) against
// a bare pass over the registry's tags with the same case-insensitive test.
//
// Ours: one search_entities call with a name pattern that matches 1 % of the entities (the walk
// from every root, the tree of matches, its sorting and printing), and one overview call with an
// empty parentID, where every entity matches and 500 lines are printed. The filtered call is meant
// to stay below five times the bare pass.

#include "BenchTiming.h"

#include "AgentBridge/SceneTools/EntityQueryTools.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Utilities/StringUtils.h"

#include <fmt/format.h>

#include <string>

namespace {

constexpr uint64_t RootCount = 10'000;
constexpr uint64_t DescendantsPerRoot = 9; // three children, each with two children of its own
constexpr uint64_t TargetEvery = 100;      // every hundredth entity is a "Target": 1 % match

std::string NameOf(uint64_t id) { return id % TargetEvery == 0 ? fmt::format("Target_{}", id) : fmt::format("Part_{}", id); }

Vorna::Entity Add(Vorna::Scene& scene, uint64_t id, Vorna::Entity parent)
{
	using namespace Vorna;
	Entity entity = scene.CreateEntityWithID(UUID(id), EntityDomain::Client, NameOf(id), false);
	if (parent)
	{
		entity.GetComponent<RelationshipComponent>().ParentHandle = parent.GetUUID();
		parent.GetComponent<RelationshipComponent>().Children.push_back(entity.GetUUID());
	}
	return entity;
}

} // namespace

int main()
{
	using namespace Vorna;
	Ref<Scene> scene = Ref<Scene>::Create("Bench");
	uint64_t next = 1;
	for (uint64_t root = 0; root < RootCount; ++root)
	{
		const Entity top = Add(*scene, next++, {});
		for (int child = 0; child < 3; ++child)
		{
			const Entity middle = Add(*scene, next++, top);
			Add(*scene, next++, middle);
			Add(*scene, next++, middle);
		}
	}
	scene->SortEntities();

	size_t bareMatches = 0;
	const double bare = Bench::SecondsPerCall([&] {
		bareMatches = 0;
		for (const ECS::EntityHandle handle : scene->GetAllEntitiesWith<IDComponent, TagComponent>())
		{
			if (Utils::String::ContainsIgnoreCase(Entity(handle, scene.Raw()).GetComponent<TagComponent>().Tag, "target"))
				++bareMatches;
		}
	});

	std::string filteredReply;
	const double filtered = Bench::SecondsPerCall([&] { filteredReply = EntityQueryTools::SearchEntities(scene, { .namePattern = "target" }); });
	std::string overviewReply;
	const double overview = Bench::SecondsPerCall([&] { overviewReply = EntityQueryTools::SearchEntities(scene, { .parentID = "" }); });

	fmt::print("Entity search over {} entities ({} roots with {} descendants each)\n", next - 1, RootCount, DescendantsPerRoot);
	fmt::print("  bare tag pass (ContainsIgnoreCase):  {:8.3f} ms  ({} matches)\n", bare * 1e3, bareMatches);
	fmt::print("  search_entities namePattern (1 %):   {:8.3f} ms  ratio {:.2f}  ({})\n", filtered * 1e3, filtered / bare,
		filteredReply.substr(0, filteredReply.find('\n')));
	fmt::print("  search_entities parentID \"\" (cap):   {:8.3f} ms  ratio {:.2f}  ({})\n", overview * 1e3, overview / bare,
		overviewReply.substr(0, overviewReply.find('\n')));
	return 0;
}
