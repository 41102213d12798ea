// Prefab instantiation against entity duplication: a 100-entity prefab (a root with ten chains of
// ten parts, each with metadata, and a rigid body with a box collider on every other part)
// instantiated 100 times into an editor scene, beside duplicating the same tree 100 times in that
// scene. Both copy the same components and hierarchy; instantiation also links and registers each
// copy and turns references inside the tree, so its ratio to duplication shows what those cost.

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;
constexpr int Copies = 100;
constexpr int Repeats = 5;

// The tree: one root and 99 parts below it, in chains of ten.
Entity MakeTree(Scene& scene)
{
	Entity root = scene.CreateEntity("Robot");
	Entity parent = root;
	for (int index = 1; index < 100; ++index)
	{
		Entity part = scene.CreateChildEntity(index % 10 == 1 ? root : parent, fmt::format("Part {}", index));
		part.GetComponent<TransformComponent>().Translation = { float(index), 0.5f, 0.0f };
		part.AddComponent<MetadataComponent>().Data = "part";
		if (index % 2 == 0)
		{
			part.AddComponent<RigidBodyComponent>().Mass = 2.0f;
			part.AddComponent<BoxColliderComponent>();
		}
		parent = part;
	}
	return root;
}

// The best of Repeats runs of `copies` calls of `copy` into a fresh editor scene made by `prepare`.
template<typename Prepare, typename Copy>
double BestSeconds(Prepare prepare, Copy copy)
{
	double best = std::numeric_limits<double>::max();
	for (int run = 0; run < Repeats; ++run)
	{
		Ref<Scene> scene = Ref<Scene>::Create("Level", true);
		Entity tree = prepare(*scene);
		const auto start = Clock::now();
		for (int index = 0; index < Copies; ++index)
			copy(*scene, tree);
		best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
	}
	return best;
}

} // namespace

int main()
{
	Log::Init();
	Ref<Scene> sources = Ref<Scene>::Create("Sources", true);
	Entity tree = MakeTree(*sources);
	Ref<Prefab> prefab = Ref<Prefab>::Create();
	prefab->Handle = UUID(4242);
	Entity trees[] = { tree };
	prefab->CreatePrefabFromEntities(trees);
	// The prefab holds the tree under its "Prefab_Root": 101 entities per instance.

	const double instantiate = BestSeconds([](Scene&) { return Entity(); }, [&](Scene& scene, Entity) { scene.Instantiate(prefab); });
	const double duplicate = BestSeconds([](Scene& scene) { return MakeTree(scene); }, [](Scene& scene, Entity source) { scene.DuplicateEntity(source); });

	fmt::print("Instantiate a {}-entity prefab {} times: {:.3f} ms\n", prefab->GetScene()->GetEntityMap().size(), Copies, instantiate * 1e3);
	fmt::print("Duplicate the 100-entity tree {} times: {:.3f} ms\n", Copies, duplicate * 1e3);
	fmt::print("Ratio instantiate/duplicate: {:.2f}\n", instantiate / duplicate);
	prefab = nullptr;
	sources = nullptr;
	Log::Shutdown();
	return 0;
}
