// Cooking a 50 562-triangle mesh collider (one wavy 160 × 160 grid submesh): a cold cook that
// computes the hull and writes both cache files, beside a warm one that finds both files present
// and reads them back (the mesh cache emptied before each, so every call goes to the files). The
// ratio is how much the cache files save.

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Bullet/BulletCookingFactory.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/MeshColliderCache.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include "BenchTiming.h"
#include "Support/FakeAssetManager.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

using namespace Vorna;

int main()
{
	Log::Init();
	const std::filesystem::path root = std::filesystem::temp_directory_path() / "CookingBench";
	std::filesystem::remove_all(root);
	auto assets = Ref<TestSupport::FakeAssetManager>::Create();
	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = root;
	Project::SetActiveState(project, assets);
	PhysicsSystem::Init();

	constexpr uint32_t Side = 160;
	std::vector<Vertex> vertices;
	for (uint32_t z = 0; z < Side; ++z)
		for (uint32_t x = 0; x < Side; ++x)
			vertices.push_back({ { float(x) * 0.1f, 0.3f * std::sin(float(x) * 0.2f) * std::cos(float(z) * 0.15f), float(z) * 0.1f } });
	std::vector<Index> indices;
	for (uint32_t z = 0; z + 1 < Side; ++z)
		for (uint32_t x = 0; x + 1 < Side; ++x)
		{
			const uint32_t i = z * Side + x;
			indices.push_back({ i, i + Side, i + 1 });
			indices.push_back({ i + 1, i + Side, i + Side + 1 });
		}
	const size_t triangles = indices.size();
	auto source = Ref<MeshSource>::Create(std::move(vertices), std::move(indices), glm::mat4(1.0f));
	source->Handle = 1001;
	assets->Known[source->Handle] = source;
	auto mesh = Ref<StaticMesh>::Create(source->Handle, false);
	mesh->Handle = 1002;
	assets->Known[mesh->Handle] = mesh;
	auto collider = Ref<MeshColliderAsset>::Create(mesh->Handle, ColliderMaterial{});
	collider->Handle = 1003;
	assets->Known[collider->Handle] = collider;

	MeshCookingFactory& factory = *PhysicsSystem::GetPhysicsAPI()->GetMeshCookingFactory();
	const double cold = Bench::SecondsPerCall([&] { factory.CookMesh(collider, true); });
	const uint64_t cooksBefore = BulletCookingFactory::GetCookCount();
	const double warm = Bench::SecondsPerCall([&] {
		PhysicsSystem::GetMeshCache().Clear();
		factory.CookMesh(collider, false);
	});
	const bool cookedNothing = BulletCookingFactory::GetCookCount() == cooksBefore;

	fmt::print("Mesh collider of {} triangles: {} and {}\n", triangles, MeshCookingFactory::GetSimpleColliderPath(collider->Handle).filename().string(),
		MeshCookingFactory::GetComplexColliderPath(collider->Handle).filename().string());
	fmt::print("  cold cook (hull, files written)   {:10.3f} ms\n", cold * 1e3);
	fmt::print("  both files present (read back)    {:10.3f} ms   ({})\n", warm * 1e3, cookedNothing ? "nothing cooked" : "COOKED AGAIN");
	fmt::print("  ratio cold / warm                 {:10.2f}x\n", cold / warm);

	PhysicsSystem::Shutdown();
	Project::SetActiveState(nullptr, nullptr);
	std::filesystem::remove_all(root);
	Log::Shutdown();
	return cookedNothing ? 0 : 1;
}
