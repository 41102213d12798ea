// Instantiating a 500-node mesh into a scene of 50k entities, against creating the same 500
// entities with the same components directly. Each round removes what it made, so the scene stays
// at its size.

#include "Vorna/Animation/Skeleton.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Scene.h"

#include "BenchTiming.h"
#include "Support/FakeAssetManager.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

using namespace Vorna;

constexpr uint32_t NodeCount = 500;
constexpr uint32_t SceneSize = 50'000;
constexpr uint32_t Fanout = 4;

// A four-way tree of named nodes, each drawing one submesh.
Ref<MeshSource> MakeSource()
{
	auto source = Ref<MeshSource>::Create(std::vector<Vertex>{}, std::vector<Index>{}, std::vector<Submesh>(NodeCount));
	std::vector<MeshNode>& nodes = source->GetNodes();
	nodes.resize(NodeCount);
	for (uint32_t index = 0; index < NodeCount; ++index)
	{
		nodes[index].Name = fmt::format("Node{}", index);
		nodes[index].Submeshes = { index };
		if (index > 0)
		{
			nodes[index].Parent = (index - 1) / Fanout;
			nodes[nodes[index].Parent].Children.push_back(index);
		}
	}
	return source;
}

// The same entities as the mesh's tree, made one by one with their components.
Entity CreateDirectly(Scene& scene, const MeshSource& source, AssetHandle mesh)
{
	Entity root = scene.CreateEntity("Mesh");
	root.AddComponent<MeshComponent>().Mesh = mesh;
	std::vector<Entity> made(NodeCount);
	for (uint32_t index = 0; index < NodeCount; ++index)
	{
		const MeshNode& node = source.GetNodes()[index];
		Entity entity = scene.CreateChildEntity(node.IsRoot() ? root : made[node.Parent], node.Name);
		entity.GetComponent<TransformComponent>().SetTransform(node.LocalTransform);
		entity.AddComponent<MeshTagComponent>();
		SubmeshComponent& submesh = entity.AddComponent<SubmeshComponent>();
		submesh.Mesh = mesh;
		submesh.SubmeshIndex = index;
		made[index] = entity;
	}
	return root;
}

} // namespace

int main()
{
	Log::Init();
	auto assets = Ref<TestSupport::FakeAssetManager>::Create();
	Project::SetActiveState(Ref<Project>::Create(), assets);
	{
		Ref<MeshSource> source = MakeSource();
		source->Handle = UUID();
		assets->Known[source->Handle] = source;
		auto mesh = Ref<Mesh>::Create(source->Handle);
		mesh->Handle = UUID();
		assets->Known[mesh->Handle] = mesh;

		Ref<Scene> scene = Ref<Scene>::Create("Bench");
		for (uint32_t index = 0; index < SceneSize; ++index)
			scene->CreateEntity(fmt::format("Filler{}", index));

		const double instantiate = Bench::SecondsPerCall([&] { scene->DestroyEntity(scene->InstantiateMesh(mesh)); });
		const double direct = Bench::SecondsPerCall([&] { scene->DestroyEntity(CreateDirectly(*scene, *source, mesh->Handle)); });

		fmt::print("MeshInstantiateBench: {}-node mesh into a {}-entity scene (create and destroy)\n", NodeCount, SceneSize);
		fmt::print("  InstantiateMesh:      {:.3f} ms\n", instantiate * 1e3);
		fmt::print("  entities in bulk:     {:.3f} ms\n", direct * 1e3);
		fmt::print("  ratio:                {:.2f} (target at most 2)\n", instantiate / direct);
	}
	Project::SetActiveState(nullptr, nullptr);
	Log::Shutdown();
	return 0;
}
