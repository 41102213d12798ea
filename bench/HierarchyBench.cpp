// World transforms of a 10k-entity hierarchy, as a renderer asks for them every frame, against one
// top-down pass over a flat array that reuses each parent's world transform.
//
// Ours: the scene's per-frame batch query (every link checked once, nothing composed when nothing
// changed). Beside it, for context: the same after one leaf moved (its chain only), after the root
// moved (everything composed again), one query per entity (each checks its whole chain), and the
// uncached walk up the chain for every entity.

#include "BenchTiming.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/TransformHierarchy.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <cmath>
#include <vector>

namespace {

constexpr size_t EntityCount = 10'000;
constexpr size_t Branching = 4; // a 4-ary tree: depth 7 at 10k entities

size_t ParentOf(size_t index) { return (index - 1) / Branching; }

void Place(Vorna::TransformComponent& transform, size_t index)
{
	const float f = float(index % 17);
	transform.Translation = { 0.1f * f, 1.0f, -0.05f * f };
	transform.SetRotationEuler({ 0.01f * f, 0.02f * f, -0.015f * f });
	transform.Scale = { 1.0f + 0.001f * f, 1.0f, 1.0f };
}

float Checksum(const std::vector<glm::mat4>& matrices)
{
	float sum = 0.0f;
	for (const glm::mat4& matrix : matrices)
		sum += matrix[3][0];
	return sum;
}

} // namespace

int main()
{
	using namespace Vorna;
	Ref<Scene> scene = Ref<Scene>::Create("Bench");
	std::vector<Entity> entities;
	std::vector<TransformComponent> locals(EntityCount);
	entities.reserve(EntityCount);
	for (size_t i = 0; i < EntityCount; ++i)
	{
		entities.push_back(i == 0 ? scene->CreateEntity("Root") : scene->CreateChildEntity(entities[ParentOf(i)], "Node"));
		Place(entities.back().GetComponent<TransformComponent>(), i);
		Place(locals[i], i);
	}

	std::vector<glm::mat4> ours(EntityCount);
	const double steady = Bench::SecondsPerCall([&] { scene->GetWorldSpaceTransformMatrices(entities, ours); });

	// One leaf, then the root, moves back and forth between frames.
	TransformComponent& leaf = entities.back().GetComponent<TransformComponent>();
	TransformComponent& root = entities.front().GetComponent<TransformComponent>();
	float nudge = 0.001f;
	const double leafMoved = Bench::SecondsPerCall([&] {
		leaf.Translation.x += (nudge = -nudge);
		scene->GetWorldSpaceTransformMatrices(entities, ours);
	});
	const double rootMoved = Bench::SecondsPerCall([&] {
		root.Translation.x += (nudge = -nudge);
		scene->GetWorldSpaceTransformMatrices(entities, ours);
	});
	const float ourChecksum = Checksum(ours);

	const double perEntity = Bench::SecondsPerCall([&] {
		for (size_t i = 0; i < EntityCount; ++i)
			ours[i] = scene->GetWorldSpaceTransformMatrix(entities[i]);
	});
	const double chainWalk = Bench::SecondsPerCall([&] {
		for (size_t i = 0; i < EntityCount; ++i)
			ours[i] = TransformHierarchy::ResolveWorldUncached(entities[i]).ToMatrix();
	});

	// Reference: parents precede children in the array, so one pass composes each from its parent.
	locals.front() = root;
	locals.back() = leaf;
	std::vector<ResolvedTransform> worlds(EntityCount);
	std::vector<glm::mat4> matrices(EntityCount);
	const double reference = Bench::SecondsPerCall([&] {
		worlds[0] = TransformHierarchy::ResolveLocal(locals[0]);
		for (size_t i = 1; i < EntityCount; ++i)
			worlds[i] = TransformHierarchy::ComposeChildWorld(worlds[ParentOf(i)], locals[i]);
		for (size_t i = 0; i < EntityCount; ++i)
			matrices[i] = worlds[i].ToMatrix();
	});
	const float referenceChecksum = Checksum(matrices);

	fmt::print("HierarchyBench: world matrices of {} entities in a {}-ary tree, per frame (best of 5 runs)\n", EntityCount, Branching);
	fmt::print("scene (cached, per-frame batch) {:.3f} ms/frame   flat cached pass {:.3f} ms/frame   ratio {:.2f}\n", steady * 1e3, reference * 1e3, steady / reference);
	fmt::print("  one leaf moved each frame     {:.3f} ms/frame   ratio {:.2f}\n", leafMoved * 1e3, leafMoved / reference);
	fmt::print("  root moved each frame         {:.3f} ms/frame   ratio {:.2f}\n", rootMoved * 1e3, rootMoved / reference);
	fmt::print("  one query per entity          {:.3f} ms/frame   ratio {:.2f}\n", perEntity * 1e3, perEntity / reference);
	fmt::print("  uncached chain walk           {:.3f} ms/frame   ratio {:.2f}\n", chainWalk * 1e3, chainWalk / reference);
	if (std::abs(ourChecksum - referenceChecksum) > 1e-3f * std::abs(referenceChecksum))
		fmt::print("checksums differ: {} vs {}\n", ourChecksum, referenceChecksum);
	return 0;
}
