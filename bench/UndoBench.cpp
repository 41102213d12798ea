// The undo stack with entity records: 1,000 records of 10-entity trees (tag, transform, metadata and,
// on every other entity, a point light) pushed, undone and redone, against a bare serializer round
// trip of the same trees (entity writer, yaml-cpp parse, destruction, entity reader) without any
// record or stack, phase by phase. Pushing snapshots a tree, undo destroys it and redo reads it
// back, so a whole push-undo-redo cycle should cost about one round trip. No project is active; logging is not
// started.

#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/EntityCreation.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;

constexpr size_t RecordCount = 1'000;
constexpr size_t TreeSize = 10;
constexpr int Runs = 5;

double SecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

// `RecordCount` trees: a root with three children, each with two children of its own.
struct BenchScene
{
	Ref<Scene> Edited;
	std::vector<Entity> Roots;
};

BenchScene BuildScene()
{
	BenchScene bench{ Ref<Scene>::Create("UndoBench", true), {} };
	for (size_t tree = 0; tree < RecordCount; ++tree)
	{
		std::vector<Entity> entities;
		entities.push_back(bench.Edited->CreateEntity(fmt::format("Tree {}", tree)));
		for (size_t i = 1; i < TreeSize; ++i)
			entities.push_back(bench.Edited->CreateChildEntity(entities[i <= 3 ? 0 : (i - 2) / 2], fmt::format("Part {}", i)));
		for (size_t i = 0; i < entities.size(); ++i)
		{
			entities[i].GetComponent<TransformComponent>().Translation = { float(i) * 0.25f, float(tree), -1.5f };
			entities[i].AddComponent<MetadataComponent>().Data = "part";
			if (i % 2 == 0)
				entities[i].AddComponent<PointLightComponent>().Intensity = 0.5f;
		}
		bench.Roots.push_back(entities[0]);
	}
	return bench;
}

struct StackTimes
{
	double Push = std::numeric_limits<double>::max();
	double Undo = std::numeric_limits<double>::max();
	double Redo = std::numeric_limits<double>::max();
};

StackTimes TimeStack()
{
	StackTimes best;
	for (int run = 0; run < Runs; ++run)
	{
		BenchScene bench = BuildScene();
		EditorStack stack;

		Clock::time_point start = Clock::now();
		for (Entity root : bench.Roots)
			stack.Emplace<EntityCreation>(EntityCreation::Mode::Created, bench.Edited, root);
		best.Push = std::min(best.Push, SecondsSince(start));

		start = Clock::now();
		for (size_t i = 0; i < RecordCount; ++i)
			stack.Pop();
		best.Undo = std::min(best.Undo, SecondsSince(start));
		if (!bench.Edited->GetEntityMap().empty())
			std::abort();

		start = Clock::now();
		for (size_t i = 0; i < RecordCount; ++i)
			stack.Advance();
		best.Redo = std::min(best.Redo, SecondsSince(start));
		if (bench.Edited->GetEntityMap().size() != RecordCount * TreeSize)
			std::abort();
	}
	return best;
}

// Every entity of the tree, root first, children breadth-first.
std::vector<Entity> TreeOf(Scene& scene, Entity root)
{
	std::vector<Entity> tree = { root };
	for (size_t i = 0; i < tree.size(); ++i)
	{
		for (UUID child : tree[i].Children())
			tree.push_back(scene.GetEntityWithUUID(child));
	}
	return tree;
}

// The same three phases without records or stack: every tree written and parsed, every tree
// destroyed (newest first), every tree read back (oldest first).
StackTimes TimeRoundTrips()
{
	StackTimes best;
	for (int run = 0; run < Runs; ++run)
	{
		BenchScene bench = BuildScene();
		std::vector<YAML::Node> snapshots;
		snapshots.reserve(RecordCount);

		Clock::time_point start = Clock::now();
		for (Entity root : bench.Roots)
		{
			YAML::Emitter out;
			out << YAML::BeginSeq;
			for (Entity entity : TreeOf(*bench.Edited, root))
				SceneSerializer::SerializeEntity(out, entity, bench.Edited);
			out << YAML::EndSeq;
			snapshots.push_back(YAML::Load(out.c_str()));
		}
		best.Push = std::min(best.Push, SecondsSince(start));

		// Newest first, as undo goes, so the registry recycles its handles the same way.
		start = Clock::now();
		for (auto root = bench.Roots.rbegin(); root != bench.Roots.rend(); ++root)
			bench.Edited->DestroyEntity(*root);
		best.Undo = std::min(best.Undo, SecondsSince(start));

		start = Clock::now();
		for (const YAML::Node& snapshot : snapshots)
			SceneSerializer::DeserializeEntities(snapshot, bench.Edited, nullptr);
		best.Redo = std::min(best.Redo, SecondsSince(start));
		if (bench.Edited->GetEntityMap().size() != RecordCount * TreeSize)
			std::abort();
	}
	return best;
}

} // namespace

int main()
{
	const StackTimes stack = TimeStack();
	const StackTimes bare = TimeRoundTrips();
	const double records = double(RecordCount);
	const double cycle = stack.Push + stack.Undo + stack.Redo;
	const double roundTrip = bare.Push + bare.Undo + bare.Redo;

	fmt::print("UndoBench: {} records of {}-entity trees\n", RecordCount, TreeSize);
	fmt::print("  push (snapshot through the entity writer): {:9.0f} records/s  {:8.2f} ms   bare write+parse: {:9.0f} trees/s  {:8.2f} ms\n",
		records / stack.Push, stack.Push * 1e3, records / bare.Push, bare.Push * 1e3);
	fmt::print("  undo (destroy the tree):                   {:9.0f} records/s  {:8.2f} ms   bare destroy:     {:9.0f} trees/s  {:8.2f} ms\n",
		records / stack.Undo, stack.Undo * 1e3, records / bare.Undo, bare.Undo * 1e3);
	fmt::print("  redo (entity reader):                      {:9.0f} records/s  {:8.2f} ms   bare read:        {:9.0f} trees/s  {:8.2f} ms\n",
		records / stack.Redo, stack.Redo * 1e3, records / bare.Redo, bare.Redo * 1e3);
	fmt::print("  ratio push+undo+redo / bare serializer round trip: {:.2f}x the time\n", cycle / roundTrip);
	return 0;
}
