#include "Vorna/Physics/Mujoco/MujocoModelCache.h"

#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoProxySelection.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"

#include "MujocoBuildFixture.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace Vorna {

namespace {

class MujocoModelCacheTest : public TestSupport::MujocoBuildFixture
{
protected:
	// A root, a box under an offset parent, a hinged sphere, a mesh collider with bake settings and
	// a weld; created in reverse when `reversed`, as a scene file listing them the other way would.
	Entity BuildKeyScene(Scene& scene, const Ref<MujocoSceneAsset>& asset, bool reversed)
	{
		std::vector<std::function<void()>> steps = {
			[&] { AddRoot(scene, asset, { 0, 0, 0 }, 10); },
			[&] { SetEuler(AddEntity(scene, "parent", {}, { 0, 1, 0 }, 20), { 0.1f, 0, 0 }); },
			[&] { AddEntity(scene, "box", scene.GetEntityWithUUID(20), { 1, 0, 0 }, 30).AddComponent<MujocoBoxColliderComponent>(); },
			[&] {
				Entity sphere = AddEntity(scene, "sphere", {}, { 0, 0, 2 }, 40);
				sphere.AddComponent<MujocoSphereColliderComponent>();
				sphere.AddComponent<MujocoJointComponent>();
			},
			[&] {
				Entity mesh = AddEntity(scene, "mesh", {}, { 2, 0, 0 }, 50);
				mesh.AddComponent<MujocoMeshColliderComponent>().StaticMesh = 77;
				mesh.AddComponent<PhysicsDecompositionComponent>();
			},
			[&] {
				Entity weld = AddEntity(scene, "weld", {}, { 0, 0, 0 }, 60);
				weld.AddComponent<MujocoEqualityComponent>().Body2Entity = 40;
			},
		};
		// Reversed but for the box's parent, which must exist before the box.
		const std::vector<size_t> order = reversed ? std::vector<size_t>{ 5, 4, 3, 1, 2, 0 } : std::vector<size_t>{ 0, 1, 2, 3, 4, 5 };
		for (size_t step : order)
			steps[step]();
		return scene.GetEntityWithUUID(10);
	}

	uint64_t KeyOf(Entity root, const Ref<MujocoSceneAsset>& asset)
	{
		return ComputeMujocoModelCacheKey(MujocoProxySelection::ForRoot(root), asset->Handle, *asset, root.GetComponent<TransformComponent>().Translation);
	}
};

} // namespace

// The expected file name comes from model_cache_key.py beside this file, which folds the same
// fixture without the engine; it documents the fixture.
TEST_F(MujocoModelCacheTest, KeyOfATwoProxySceneMatchesTheIndependentComputation)
{
	ASSERT_EQ(mj_version(), 3007000) << "the golden key folds MuJoCo 3.7.0's version";
	const Ref<MujocoSceneAsset> asset = AddFixtureAsset("sphere", 42);
	Scene& scene = GetScene();
	Entity root = AddRoot(scene, asset, { 0.5f, 0, 0 });

	Entity box = AddEntity(scene, "box", {}, { 1, 0.5f, -2 }, 1001);
	SetEuler(box, { 0, 0.5f, 0 });
	box.GetComponent<TransformComponent>().Scale = { 2, 1, 1 };
	box.AddComponent<MujocoBoxColliderComponent>();
	Entity holder = AddEntity(scene, "holder", {}, { 0, 1, 0 }, 900);
	Entity sphere = AddEntity(scene, "sphere", holder, { 0, 0, 0 }, 1002);
	sphere.AddComponent<MujocoSphereColliderComponent>().Radius = 0.25f;
	sphere.AddComponent<MujocoJointComponent>().Position = { 0, 0, 0.3f };

	Ref<MujocoSceneInstance> instance = Build(root);
	ASSERT_TRUE(instance->IsCompiled());
	EXPECT_EQ(CacheFiles(), std::vector<std::string>{ "42-8ac00a0d9bd3df7b.mjb" });
}

TEST_F(MujocoModelCacheTest, KeyChangesWithWhatTheModelIsBuiltFromAndNothingElse)
{
	const Ref<MujocoSceneAsset> asset = AddFixtureAsset("sphere");
	const uint64_t base = KeyOf(BuildKeyScene(GetScene(), asset, false), asset);

	struct Case
	{
		const char* Name;
		std::function<void(Scene&)> Change;
		bool SameKey;
	};
	auto get = [](Scene& scene, UUID id) { return scene.GetEntityWithUUID(id); };
	const std::vector<Case> cases = {
		{ "nothing", [](Scene&) {}, true },
		{ "ids a build writes back", [&](Scene& s) {
			 get(s, 40).GetComponent<MujocoJointComponent>().JointId = 7;
			 auto& box = get(s, 30).GetComponent<MujocoBoxColliderComponent>();
			 box.ProxyBodyId = 3;
			 box.ProxyGeomId = 4;
			 get(s, 50).GetComponent<MujocoMeshColliderComponent>().ProxyGeomId = 9;
		 }, true },
		{ "a proxy moved", [&](Scene& s) { get(s, 30).GetComponent<TransformComponent>().Translation.x = 1.5f; }, false },
		{ "a proxy's parent turned", [&](Scene& s) { SetEuler(get(s, 20), { 0.2f, 0, 0 }); }, false },
		{ "a proxy scaled", [&](Scene& s) { get(s, 40).GetComponent<TransformComponent>().Scale.y = 2; }, false },
		{ "the root moved", [&](Scene& s) { get(s, 10).GetComponent<TransformComponent>().Translation.z = 1; }, false },
		{ "a collider field", [&](Scene& s) { get(s, 30).GetComponent<MujocoBoxColliderComponent>().Friction.x = 0.5f; }, false },
		{ "a joint field", [&](Scene& s) { get(s, 40).GetComponent<MujocoJointComponent>().Limited = true; }, false },
		{ "a detail region", [&](Scene& s) { get(s, 50).GetComponent<PhysicsDecompositionComponent>().ConvexDetailRegions.emplace_back(); }, false },
		{ "a mesh collider's mesh", [&](Scene& s) { get(s, 50).GetComponent<MujocoMeshColliderComponent>().StaticMesh = 78; }, false },
		{ "an equality anchor", [&](Scene& s) { get(s, 60).GetComponent<MujocoEqualityComponent>().Anchor.y = 1; }, false },
		{ "the asset's axis conversion", [&](Scene&) { asset->SetConvertZUpToYUp(false); }, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		for (bool reversed : { false, true })
		{
			asset->SetConvertZUpToYUp(true);
			Ref<Scene> scene = Ref<Scene>::Create("Copy");
			Entity root = BuildKeyScene(*scene, asset, reversed);
			c.Change(*scene);
			EXPECT_EQ(KeyOf(root, asset) == base, c.SameKey) << (reversed ? "entities created in reverse" : "entities created in order");
		}
	}
}

// The scene a play copy compiles: the quadruped, a box, a sphere and a hinged capsule. A second
// copy loads what the first compiled; moving the box compiles and stores another model.
TEST_F(MujocoModelCacheTest, PlayCopiesCompileOnceAndThenLoad)
{
	const Ref<MujocoSceneAsset> asset = AddFixtureAsset("quadruped");
	Ref<Scene> edited = Ref<Scene>::Create("Edited", true);
	Entity robot = AddRoot(*edited, asset);
	Build(robot);
	Entity box = AddEntity(*edited, "box", {}, { 1, 0.5f, 0 });
	box.AddComponent<MujocoBoxColliderComponent>();
	AddEntity(*edited, "sphere", {}, { -1, 0.5f, 0 }).AddComponent<MujocoSphereColliderComponent>();
	Entity capsule = AddEntity(*edited, "capsule", {}, { 0, 0.5f, 1 });
	capsule.AddComponent<MujocoCapsuleColliderComponent>();
	capsule.AddComponent<MujocoJointComponent>();
	EXPECT_TRUE(CacheFiles().empty()) << "edited scenes keep no models";

	// Each play copy: whether its robot compiled, and the build stages it logged.
	size_t logRead = ReadCoreLog().size();
	auto play = [&] {
		Ref<Scene> copy = Ref<Scene>::Create("Play");
		edited->CopyTo(copy, EntityDomain::Client);
		MujocoCompileProgress progress;
		copy->CompileMujocoInstances(&progress);
		const Ref<MujocoSceneInstance>& instance = copy->GetEntityWithUUID(robot.GetUUID()).GetComponent<MujocoSceneComponent>().Instance;
		EXPECT_TRUE(instance && instance->IsCompiled() && progress.CompletedInstances == 1);
		const std::string log = ReadCoreLog();
		const std::string stages = log.substr(logRead);
		logRead = log.size();
		return stages;
	};

	std::string stages = play();
	EXPECT_NE(stages.find("Build stage of 'quadruped': Parsing model"), std::string::npos);
	EXPECT_EQ(stages.find("Loading cached model"), std::string::npos);
	const std::vector<std::string> first = CacheFiles();
	ASSERT_EQ(first.size(), 1u);
	EXPECT_EQ(first[0].rfind(fmt::format("{}-", asset->Handle), 0), 0u);
	EXPECT_EQ(first[0].size(), fmt::format("{}", asset->Handle).size() + 1 + 16 + 4);
	const auto written = std::filesystem::last_write_time(CacheFolder() / first[0]);

	stages = play();
	EXPECT_NE(stages.find("Build stage of 'quadruped': Loading cached model"), std::string::npos);
	EXPECT_EQ(stages.find("Parsing model"), std::string::npos);
	EXPECT_EQ(CacheFiles(), first);
	EXPECT_EQ(std::filesystem::last_write_time(CacheFolder() / first[0]), written) << "a load writes nothing";

	box.GetComponent<TransformComponent>().Translation.x = 2;
	EXPECT_NE(play().find("Parsing model"), std::string::npos);
	EXPECT_EQ(CacheFiles().size(), 2u);
}

// A file MuJoCo refuses is a miss: the model is compiled and the file replaced by a good one.
TEST_F(MujocoModelCacheTest, AnUnreadableFileIsCompiledOverAndAMissingFolderBuildsWithoutCache)
{
	const Ref<MujocoSceneAsset> asset = AddFixtureAsset("sphere");
	Entity root = AddRoot(GetScene(), asset);
	ASSERT_TRUE(Build(root)->IsCompiled());
	const std::vector<std::string> files = CacheFiles();
	ASSERT_EQ(files.size(), 1u);
	const std::filesystem::path file = CacheFolder() / files[0];
	std::ofstream(file, std::ios::trunc) << "not a model";

	ASSERT_TRUE(Build(root)->IsCompiled());
	mjModel* reloaded = LoadCachedMujocoModel(file);
	EXPECT_NE(reloaded, nullptr) << "the refused file was replaced";
	mj_deleteModel(reloaded);

	// A project without a folder has nowhere to keep models: one error, and the build goes on.
	Project::GetActive()->GetConfig().ProjectDirectory.clear();
	ASSERT_TRUE(Build(root)->IsCompiled());
	EXPECT_EQ(CountOccurrences(ReadEditorAppLog(), "building the model without the cache"), 1u);
}

} // namespace Vorna
