// World transforms of a 10k-entity hierarchy, resolved per entity up the parent chain as the
// renderers do every frame (no cache), against one top-down pass over a flat array that reuses
// each parent's world transform.

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/TransformHierarchy.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t EntityCount = 10'000;
constexpr size_t Branching = 4; // a 4-ary tree: depth 7 at 10k entities
constexpr int Frames = 50;

size_t ParentOf(size_t index) { return (index - 1) / Branching; }

void Place(Vorna::TransformComponent& transform, size_t index)
{
	const float f = float(index % 17);
	transform.Translation = { 0.1f * f, 1.0f, -0.05f * f };
	transform.SetRotationEuler({ 0.01f * f, 0.02f * f, -0.015f * f });
	transform.Scale = { 1.0f + 0.001f * f, 1.0f, 1.0f };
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

	// Ours: every entity resolves its own chain.
	float checksum = 0.0f;
	auto start = Clock::now();
	for (int frame = 0; frame < Frames; ++frame)
	{
		for (Entity entity : entities)
			checksum += scene->GetWorldSpaceTransformMatrix(entity)[3][0];
	}
	const double ours = std::chrono::duration<double>(Clock::now() - start).count() / Frames;

	// Reference: parents precede children in the array, so one pass composes each from its parent.
	std::vector<ResolvedTransform> worlds(EntityCount);
	float referenceChecksum = 0.0f;
	start = Clock::now();
	for (int frame = 0; frame < Frames; ++frame)
	{
		worlds[0] = TransformHierarchy::ResolveLocal(locals[0]);
		for (size_t i = 1; i < EntityCount; ++i)
			worlds[i] = TransformHierarchy::ComposeChildWorld(worlds[ParentOf(i)], locals[i]);
		for (const ResolvedTransform& world : worlds)
			referenceChecksum += world.ToMatrix()[3][0];
	}
	const double reference = std::chrono::duration<double>(Clock::now() - start).count() / Frames;

	fmt::print("HierarchyBench: world matrices of {} entities in a {}-ary tree, mean of {} frames\n", EntityCount, Branching, Frames);
	fmt::print("scene (per-entity chain walk) {:.3f} ms/frame   flat cached pass {:.3f} ms/frame   ratio {:.2f}\n", ours * 1e3, reference * 1e3, ours / reference);
	if (std::abs(checksum - referenceChecksum) > 1e-3f * std::abs(referenceChecksum))
		fmt::print("checksums differ: {} vs {}\n", checksum, referenceChecksum);
	return 0;
}
