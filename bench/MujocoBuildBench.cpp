// The model build of a MuJoCo scene instance in a play copy, on the shared quadruped fixture (an
// MJCF file with a 19800-triangle torso mesh) plus a box, a sphere and a hinged capsule proxy:
// a cold build (parse, proxies, compile, cache file written) beside a cache hit (file loaded,
// data made, overrides applied) of the same scene. MuJoCo's own mesh cache is emptied before every
// cold build, so it parses and compiles everything. Logging is not started, so the build's
// messages cost nothing.

#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include "BenchTiming.h"
#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Support/FakeAssetManager.h"

#include <fmt/format.h>
#include <mujoco/mujoco.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace Vorna;

Entity AddProxy(Scene& scene, const char* name, const glm::vec3& translation)
{
	Entity entity = scene.CreateEntity(name);
	entity.GetComponent<TransformComponent>().Translation = translation;
	return entity;
}

} // namespace

int main()
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "MujocoBuildBench";
	std::filesystem::remove_all(folder);
	if (!TestSupport::WriteMujocoFixtures(folder))
		return EXIT_FAILURE;
	const std::filesystem::path cache = folder / "Cache";

	auto assets = Ref<TestSupport::FakeAssetManager>::Create();
	auto project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = folder;
	Project::SetActiveState(project, assets);
	auto asset = Ref<MujocoSceneAsset>::Create(folder / "quadruped.xml");
	asset->Handle = UUID();
	assets->Known[asset->Handle] = asset;

	Ref<Scene> scene = Ref<Scene>::Create("Play");
	Entity root = scene->CreateEntity("quadruped");
	root.AddComponent<MujocoSceneComponent>(asset->Handle);
	AddProxy(*scene, "box", { 1, 0.5f, 0 }).AddComponent<MujocoBoxColliderComponent>();
	AddProxy(*scene, "sphere", { -1, 0.5f, 0 }).AddComponent<MujocoSphereColliderComponent>();
	Entity capsule = AddProxy(*scene, "capsule", { 0, 0.5f, 1 });
	capsule.AddComponent<MujocoCapsuleColliderComponent>();
	capsule.AddComponent<MujocoJointComponent>();

	auto build = [&] { return Ref<MujocoSceneInstance>::Create(asset->Handle, root, nullptr)->IsCompiled(); };
	if (!build() || !std::filesystem::exists(cache))
		return EXIT_FAILURE;

	bool built = true;
	const double cold = Bench::SecondsPerCall([&] {
		std::filesystem::remove_all(cache);
		mj_clearCache(mj_getCache());
		built = build() && built;
	});
	const double hit = Bench::SecondsPerCall([&] { built = build() && built; });

	fmt::print("Cold build (parse, proxies, compile, save): {:8.3f} ms\n", cold * 1e3);
	fmt::print("Cache hit (load, data, overrides):          {:8.3f} ms\n", hit * 1e3);
	fmt::print("Cold / cache-hit build ratio: {:.2f}x (goal >= 5x)\n", cold / hit);

	scene = nullptr;
	Project::SetActiveState(nullptr, nullptr);
	std::filesystem::remove_all(folder);
	return built ? EXIT_SUCCESS : EXIT_FAILURE;
}
