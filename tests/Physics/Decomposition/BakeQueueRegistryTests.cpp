// Finished bakes in the editor's asset registry: the first bake of a mesh and settings registers
// its ".vchull" file, a later bake of the same key rewrites that file under the same handle.

#include "Vorna/Physics/Decomposition/BakeQueue.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"

#include <thread>

namespace Vorna::Decomposition {

namespace {

class BakeQueueRegistryTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		AssetImporter::Init();
		OpenProject();
		auto mesh = Ref<StaticMesh>::Create(AssetHandle(0), false);
		mesh->Handle = 8001;
		m_Manager->AddMemoryOnlyAsset(mesh);
	}

	// A queue whose bakes answer at once with `hulls` tetrahedra under one key.
	std::unique_ptr<BakeQueue> MakeQueue(const size_t& hulls)
	{
		BakeQueueSpecification specification;
		specification.Bake = [&hulls](const PreFetchedMeshData&, UUID, const Settings&, BakeProgress*, const std::atomic<bool>*) {
			BakeResult result;
			result.Hulls.assign(hulls, ConvexHull{ { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }, { 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3 } });
			result.Key = 0x1122334455667788ull;
			return result;
		};
		return std::make_unique<BakeQueue>(std::move(specification));
	}

	static void PumpUntilIdle(BakeQueue& queue)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (queue.GetBakeOverlayState().Active && std::chrono::steady_clock::now() < deadline)
		{
			queue.ProcessBakeTasks();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		queue.ProcessBakeTasks();
	}
};

} // namespace

TEST_F(BakeQueueRegistryTest, FirstBakeRegistersTheFileAndARebakeKeepsItsHandle)
{
	Ref<Scene> scene = Ref<Scene>::Create("Robot");
	Entity entity = scene->CreateEntity("Gripper");
	entity.AddComponent<MujocoMeshColliderComponent>().StaticMesh = 8001;
	entity.AddComponent<PhysicsDecompositionComponent>();
	size_t hulls = 2;
	std::unique_ptr<BakeQueue> queue = MakeQueue(hulls);

	queue->QueueBakeAll(*scene);
	PumpUntilIdle(*queue);
	const UUID handle = entity.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset;
	ASSERT_NE(handle, 0u);
	const AssetMetadata metadata = m_Manager->GetMetadata(handle);
	EXPECT_EQ(metadata.Type, AssetType::ConvexHull);
	EXPECT_EQ(metadata.FilePath.generic_string(), "Physics/ConvexHulls/8001-1122334455667788.vchull");
	ASSERT_EQ(AssetManager::GetAsset<ConvexHullAsset>(handle)->Hulls.size(), 2u);

	// The same key again, now with three hulls: the same file and handle, reloaded.
	hulls = 3;
	entity.GetComponent<PhysicsDecompositionComponent>().RebakeRequested = true;
	queue->QueueBakeAll(*scene);
	PumpUntilIdle(*queue);
	EXPECT_EQ(entity.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset, handle);
	const Ref<ConvexHullAsset> reloaded = AssetManager::GetAsset<ConvexHullAsset>(handle);
	ASSERT_TRUE(reloaded);
	EXPECT_EQ(reloaded->Hulls.size(), 3u);
	EXPECT_EQ(reloaded->SourceMesh, 8001u);
}

} // namespace Vorna::Decomposition
