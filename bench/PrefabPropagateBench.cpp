// Propagating one changed component of a prefab to its instances: a prefab of 10 or 100 entities
// (a root with chains of ten parts, each with metadata and a box collider) instantiated 10 or 100
// times into an editor scene; one part's box friction changes and the change map names only that
// part. The growth ratios show how the cost follows the number of instances and the prefab's size:
// every instance tree is walked whole (children are matched at every level), so both should grow
// about linearly.

#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/ComponentStableName.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Scene.h"

#include "Support/FakeAssetManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <utility>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;
constexpr int Repeats = 5;

// One root and `entities` - 1 parts below it, in chains of ten.
Entity MakeTree(Scene& scene, int entities)
{
	Entity root = scene.CreateEntity("Robot");
	Entity parent = root;
	for (int index = 1; index < entities; ++index)
	{
		Entity part = scene.CreateChildEntity(index % 10 == 1 ? root : parent, fmt::format("Part {}", index));
		part.AddComponent<MetadataComponent>().Data = "part";
		part.AddComponent<BoxColliderComponent>();
		parent = part;
	}
	return root;
}

// The best of Repeats propagations of a changed friction to `instances` instances.
double BestSeconds(TestSupport::FakeAssetManager& assets, int entities, int instances)
{
	Ref<Scene> sources = Ref<Scene>::Create("Sources", true);
	Entity trees[] = { MakeTree(*sources, entities) };
	Ref<Prefab> prefab = Ref<Prefab>::Create();
	prefab->Handle = UUID(4242);
	Entity root = prefab->CreatePrefabFromEntities(trees);
	assets.Known[prefab->Handle] = prefab;

	Ref<Scene> scene = Ref<Scene>::Create("Level", true);
	for (int index = 0; index < instances; ++index)
		scene->Instantiate(prefab);

	// The last part of the first chain.
	Entity changed = prefab->GetScene()->GetEntityWithUUID(root.Children().at(0));
	while (!changed.Children().empty())
		changed = prefab->GetScene()->GetEntityWithUUID(changed.Children().back());
	const PrefabChangeMap changes { { changed.GetUUID(), { ComponentStableHashOf<BoxColliderComponent>() } } };

	double best = std::numeric_limits<double>::max();
	for (int run = 0; run < Repeats; ++run)
	{
		changed.GetComponent<BoxColliderComponent>().Friction = 0.1f * float(run + 1);
		const auto start = Clock::now();
		scene->GetPrefabManager().PropagateChanges(prefab->Handle, changes);
		best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
	}
	assets.Known.clear();
	return best;
}

} // namespace

int main()
{
	Log::Init();
	auto assets = Ref<TestSupport::FakeAssetManager>::Create();
	Project::SetActiveState(Ref<Project>::Create(), assets);

	std::map<std::pair<int, int>, double> seconds;
	for (int entities : { 10, 100 })
	{
		for (int instances : { 10, 100 })
		{
			seconds[{ entities, instances }] = BestSeconds(*assets, entities, instances);
			fmt::print("Propagate one changed component to {} instances of a {}-entity prefab: {:.3f} ms\n", instances, entities,
			           seconds[{ entities, instances }] * 1e3);
		}
	}
	for (int entities : { 10, 100 })
		fmt::print("Growth 10 -> 100 instances ({}-entity prefab): {:.2f}\n", entities, seconds[{ entities, 100 }] / seconds[{ entities, 10 }]);
	for (int instances : { 10, 100 })
		fmt::print("Growth 10 -> 100 entities ({} instances): {:.2f}\n", instances, seconds[{ 100, instances }] / seconds[{ 10, instances }]);

	Project::SetActiveState(nullptr, nullptr);
	Log::Shutdown();
	return 0;
}
