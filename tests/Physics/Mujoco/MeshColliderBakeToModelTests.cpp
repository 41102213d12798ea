// From a mesh collider without hulls to a compiled model: the background bake, the ConvexHull
// asset it leaves, and the geoms the model build makes of it.

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Physics/Decomposition/BakeQueue.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include "MujocoBuildFixture.h"
#include "Physics/Decomposition/LBlockMesh.h"

#include <mujoco/mujoco.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

namespace Vorna {

namespace {

using ::testing::ContainsRegex;

class MeshColliderBakeToModelTest : public TestSupport::MujocoBuildFixture
{
protected:
	static constexpr uint64_t k_Mesh = 6001;

	void SetUp() override
	{
		MujocoBuildFixture::SetUp();
		AssetImporter::Init();
		const Decomposition::FlatMeshData block = TestSupport::MakeLBlock(2);
		std::vector<Vertex> vertices(block.Vertices.size());
		for (size_t i = 0; i < vertices.size(); ++i)
			vertices[i].Position = block.Vertices[i];
		std::vector<Index> indices;
		for (const Decomposition::Triangle& t : block.Triangles)
			indices.push_back({ t[0], t[1], t[2] });
		auto source = Ref<MeshSource>::Create(std::move(vertices), std::move(indices), glm::mat4(1.0f));
		source->Handle = 6000;
		m_Assets->Known[source->Handle] = source;
		auto mesh = Ref<StaticMesh>::Create(source->Handle, false);
		mesh->Handle = k_Mesh;
		m_Assets->Known[mesh->Handle] = mesh;
	}

	void TearDown() override
	{
		AssetImporter::Shutdown();
		MujocoBuildFixture::TearDown();
	}

	// What the editor does before its compile: gathers the hull assets and the mesh data.
	static void Prefetch(Scene& scene, MujocoCompileProgress& progress)
	{
		for (const ECS::EntityHandle handle : scene.GetAllEntitiesWith<MujocoMeshColliderComponent>())
		{
			const auto& collider = scene.GetRegistry().get<MujocoMeshColliderComponent>(handle);
			progress.HullAssets[collider.ConvexHullAsset] = AssetManager::GetAsset<ConvexHullAsset>(collider.ConvexHullAsset);
			progress.PreFetchedMeshes[collider.StaticMesh] = DecompositionManager::Get().PreFetchMeshData(collider.StaticMesh);
		}
	}

	static void PumpUntilIdle(Decomposition::BakeQueue& queue)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while (queue.GetBakeOverlayState().Active && std::chrono::steady_clock::now() < deadline)
		{
			queue.ProcessBakeTasks();
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		queue.ProcessBakeTasks();
	}
};

} // namespace

TEST_F(MeshColliderBakeToModelTest, BackgroundBakeBecomesAnAssetAndOneGeomPerHull)
{
	Entity root = AddRoot(GetScene(), AddFixtureAsset("sphere"));
	Entity robot = AddEntity(GetScene(), "Robot");
	Entity arm = AddEntity(GetScene(), "Arm", robot);
	Entity gripper = AddEntity(GetScene(), "Gripper", arm, { 0, 2, 0 });
	gripper.AddComponent<MujocoMeshColliderComponent>().StaticMesh = k_Mesh;
	gripper.AddComponent<PhysicsDecompositionComponent>().ConvexVoxelResolution = 100000;
	const size_t logStart = ReadEditorAppLog().size();

	Decomposition::BakeQueue queue;
	queue.QueueBakeAll(GetScene());
	PumpUntilIdle(queue);
	const std::string log = ReadEditorAppLog().substr(logStart);
	EXPECT_THAT(log, ContainsRegex("Convex bake complete \\[V-HACD\\]: [0-9]+ hull\\(s\\) \\(baked\\) in [0-9]+\\.[0-9]{2}s for 'Robot -> Arm -> Gripper'"));
	EXPECT_THAT(log, ContainsRegex("All convex bakes complete: 1 meshes in [0-9.]+s \\(wall\\) / [0-9.]+s \\(cumulative\\)"));

	const UUID hullHandle = gripper.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset;
	const Ref<ConvexHullAsset> hulls = AssetManager::GetAsset<ConvexHullAsset>(hullHandle);
	ASSERT_TRUE(hulls);
	ASSERT_GE(hulls->Hulls.size(), 2u); // the L-block is concave
	size_t files = 0;
	for (const auto& entry : std::filesystem::directory_iterator(m_Folder / "Assets" / "Physics" / "ConvexHulls"))
	{
		EXPECT_TRUE(std::regex_match(entry.path().filename().string(), std::regex("6001-[0-9a-f]{16}\\.vchull")));
		++files;
	}
	EXPECT_EQ(files, 1u);

	MujocoCompileProgress progress;
	Prefetch(GetScene(), progress);
	const mjModel* model = Build(root, &progress)->GetModel();
	ASSERT_NE(model, nullptr);
	const UUID id = gripper.GetUUID();
	for (size_t i = 0; i < hulls->Hulls.size(); ++i)
	{
		const std::string name = i == 0 ? fmt::format("pindo_geom_{}", id) : fmt::format("pindo_geom_{}_{}", id, i);
		const int geom = mj_name2id(model, mjOBJ_GEOM, name.c_str());
		ASSERT_GE(geom, 0) << name;
		EXPECT_EQ(model->geom_type[geom], mjGEOM_MESH);
	}
	EXPECT_EQ(mj_name2id(model, mjOBJ_GEOM, fmt::format("pindo_geom_{}_{}", id, hulls->Hulls.size()).c_str()), -1);
	EXPECT_THAT(ReadCoreLog(), ::testing::Not(::testing::HasSubstr("baking at runtime")));

	// The hulls are there: a second Play bakes nothing.
	queue.QueueBakeAll(GetScene());
	EXPECT_FALSE(queue.GetBakeOverlayState().Active);
}

} // namespace Vorna
