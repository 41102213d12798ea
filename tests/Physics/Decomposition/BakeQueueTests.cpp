#include "Vorna/Physics/Decomposition/BakeQueue.h"

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Physics/Decomposition/BakeProgress.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "Physics/Decomposition/LBlockMesh.h"
#include "Scene/MujocoSceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Vorna::Decomposition {

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

// A background bake that waits at a gate the test opens, notices the cancel flag while it waits,
// and answers with `HullsPerBake` hulls under a fixed key. Records how many ran at once.
class GatedBakes
{
public:
	static constexpr uint64_t k_Key = 0x00ab00cd00ef0012ull;
	size_t HullsPerBake = 2;
	bool Throw = false;
	std::atomic<int> Calls = 0;
	std::atomic<int> Running = 0;
	std::atomic<int> MostRunning = 0;
	std::atomic<int> Cancelled = 0;

	void Close()
	{
		std::scoped_lock lock(m_Mutex);
		m_Open = false;
	}
	void Open()
	{
		{
			std::scoped_lock lock(m_Mutex);
			m_Open = true;
		}
		m_Condition.notify_all();
	}

	BackgroundBake Function()
	{
		return [this](const PreFetchedMeshData&, UUID, const Settings&, BakeProgress*, const std::atomic<bool>* cancel) {
			++Calls;
			const int now = ++Running;
			for (int most = MostRunning.load(); now > most && !MostRunning.compare_exchange_weak(most, now);)
			{
			}
			{
				std::unique_lock lock(m_Mutex);
				const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
				while (!m_Open && !cancel->load() && std::chrono::steady_clock::now() < deadline)
					m_Condition.wait_for(lock, std::chrono::milliseconds(5));
			}
			--Running;
			if (cancel->load())
			{
				++Cancelled;
				return BakeResult{};
			}
			if (Throw)
				throw std::runtime_error("voxeliser ran out of memory");
			BakeResult result;
			result.Hulls.assign(HullsPerBake, ConvexHull{ { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }, { 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3 } });
			result.Key = k_Key;
			result.Seconds = 0.25f;
			return result;
		};
	}

private:
	std::mutex m_Mutex;
	std::condition_variable m_Condition;
	bool m_Open = true;
};

class BakeQueueTest : public TestSupport::MujocoSceneFixture
{
protected:
	static constexpr uint64_t k_Mesh = 7001;
	static constexpr uint64_t k_OtherMesh = 7002;

	void SetUp() override
	{
		MujocoSceneFixture::SetUp();
		AssetImporter::Init();
		AddMesh(k_Mesh);
		AddMesh(k_OtherMesh);
		m_AppLog = ReadEditorAppLog().size();
	}

	void TearDown() override
	{
		m_Queue.reset();
		AssetImporter::Shutdown();
		MujocoSceneFixture::TearDown();
	}

	void AddMesh(uint64_t handle)
	{
		const FlatMeshData block = TestSupport::MakeLBlock(1);
		std::vector<Vertex> vertices(block.Vertices.size());
		for (size_t i = 0; i < vertices.size(); ++i)
			vertices[i].Position = block.Vertices[i];
		std::vector<Index> indices;
		for (const Triangle& t : block.Triangles)
			indices.push_back({ t[0], t[1], t[2] });
		auto source = Ref<MeshSource>::Create(std::move(vertices), std::move(indices), glm::mat4(1.0f));
		source->Handle = handle + 100;
		m_Assets->Known[source->Handle] = source;
		auto mesh = Ref<StaticMesh>::Create(source->Handle, false);
		mesh->Handle = handle;
		m_Assets->Known[mesh->Handle] = mesh;
	}

	BakeQueue& MakeQueue(uint32_t hardwareThreads = 8)
	{
		m_Queue = std::make_unique<BakeQueue>(BakeQueueSpecification{ hardwareThreads, m_Bakes.Function() });
		return *m_Queue;
	}

	Entity AddCollider(const std::string& name, uint64_t mesh, Entity parent = {})
	{
		Entity entity = GetScene().CreateEntity(name);
		if (parent)
			entity.SetParent(parent);
		entity.AddComponent<MujocoMeshColliderComponent>().StaticMesh = mesh;
		entity.AddComponent<PhysicsDecompositionComponent>();
		return entity;
	}

	// Pumps until nothing is queued or running, then once more to take the last results in.
	void PumpUntilIdle()
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (m_Queue->GetBakeOverlayState().Active && std::chrono::steady_clock::now() < deadline)
		{
			m_Queue->ProcessBakeTasks();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		m_Queue->ProcessBakeTasks();
	}

	std::string NewAppLog() const { return ReadEditorAppLog().substr(m_AppLog); }

	std::filesystem::path HullFile(uint64_t mesh) const
	{
		return m_Folder / "Assets" / "Physics" / "ConvexHulls" / fmt::format("{}-{:016x}.vchull", mesh, GatedBakes::k_Key);
	}

	GatedBakes m_Bakes;
	std::unique_ptr<BakeQueue> m_Queue;
	size_t m_AppLog = 0;
};

} // namespace

// Every entity that asks for the same mesh with identical settings shares one bake and its asset;
// names follow the hierarchy; an entity with a current hull asset is left alone until flagged.
TEST_F(BakeQueueTest, QueueBakeAllMergesNamesAndAssignsOneAsset)
{
	BakeQueue& queue = MakeQueue();
	Entity robot = GetScene().CreateEntity("Robot");
	Entity arm = GetScene().CreateEntity("Arm");
	arm.SetParent(robot);
	Entity gripper = AddCollider("Gripper", k_Mesh, arm);
	Entity twin = AddCollider("Gripper", k_Mesh, arm);
	Entity untagged = AddCollider("", k_OtherMesh, robot);
	untagged.GetComponent<PhysicsDecompositionComponent>().ConvexPadding = 0.01f;
	untagged.GetComponent<PhysicsDecompositionComponent>().RebakeRequested = true;
	Entity current = AddCollider("Current", k_OtherMesh);
	auto stale = Ref<ConvexHullAsset>::Create();
	stale->Handle = 555;
	m_Assets->Known[stale->Handle] = stale;
	current.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset = 555;
	Entity noMesh = AddCollider("NoMesh", 999);

	queue.QueueBakeAll(GetScene());
	const BakeOverlayState queued = queue.GetBakeOverlayState();
	EXPECT_TRUE(queued.Active);
	EXPECT_EQ(queued.MeshesRemaining, 2u);
	EXPECT_EQ(queued.CollidersRemaining, 3u);
	PumpUntilIdle();

	EXPECT_EQ(m_Bakes.Calls.load(), 2);
	const UUID shared = gripper.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset;
	EXPECT_NE(shared, 0u);
	EXPECT_EQ(twin.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset, shared);
	EXPECT_NE(untagged.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset, 0u);
	EXPECT_NE(untagged.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset, shared);
	EXPECT_FALSE(untagged.GetComponent<PhysicsDecompositionComponent>().RebakeRequested);
	EXPECT_EQ(current.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset, 555u);
	EXPECT_EQ(noMesh.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset, 0u);
	EXPECT_TRUE(std::filesystem::exists(HullFile(k_Mesh)));
	const Ref<ConvexHullAsset> asset = AssetManager::GetAsset<ConvexHullAsset>(shared);
	ASSERT_TRUE(asset);
	EXPECT_EQ(asset->Hulls.size(), 2u);
	EXPECT_EQ(asset->SourceMesh, k_Mesh);

	const std::string log = NewAppLog();
	EXPECT_THAT(log, ContainsRegex("Convex bake complete \\[V-HACD\\]: 2 hull\\(s\\) \\(baked\\) in 0\\.25s for 'Robot -> Arm -> Gripper'"));
	EXPECT_THAT(log, HasSubstr("for 'Robot -> Unnamed Mesh'"));
	EXPECT_THAT(log, ContainsRegex("All convex bakes complete: 2 meshes in [0-9]+\\.[0-9]{2}s \\(wall\\) / 0\\.50s \\(cumulative\\)"));
	const BakeOverlayState done = queue.GetBakeOverlayState();
	EXPECT_FALSE(done.Active);
	EXPECT_EQ(done.Completed, 2u);

	// Everything has its hulls now: a second run bakes nothing, unless a setting changed.
	queue.QueueBakeAll(GetScene());
	EXPECT_FALSE(queue.GetBakeOverlayState().Active);
	EXPECT_EQ(queue.GetBakeOverlayState().Completed, 0u);
	current.GetComponent<PhysicsDecompositionComponent>().CacheOutOfDate = true;
	queue.QueueBakeAll(GetScene());
	EXPECT_EQ(queue.GetBakeOverlayState().MeshesRemaining, 1u);
	PumpUntilIdle();
	EXPECT_FALSE(current.GetComponent<PhysicsDecompositionComponent>().CacheOutOfDate);
	EXPECT_NE(current.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset, 555u);
}

// Which requests share a bake: same scene, mesh and settings within the comparison's tolerance;
// an entity already in a running bake is not queued again.
TEST_F(BakeQueueTest, MergeRulesTable)
{
	struct Case
	{
		const char* Name;
		float SecondPadding;
		uint64_t SecondMesh;
		int ExpectedBakes;
	};
	const std::vector<Case> cases = {
		{ "identical settings merge", 0.001f, k_Mesh, 1 },
		{ "padding 0.00005 apart merges", 0.00105f, k_Mesh, 1 },
		{ "padding 0.001 apart bakes twice", 0.002f, k_Mesh, 2 },
		{ "another mesh bakes twice", 0.001f, k_OtherMesh, 2 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		m_Bakes.Calls = 0;
		BakeQueue& queue = MakeQueue();
		Settings first;
		Settings second;
		second.Padding = c.SecondPadding;
		queue.QueueBake(GetScene().GetUUID(), UUID(1), k_Mesh, first, "first");
		queue.QueueBake(GetScene().GetUUID(), UUID(2), c.SecondMesh, second, "second");
		EXPECT_EQ(queue.GetBakeOverlayState().MeshesRemaining, uint32_t(c.ExpectedBakes));
		EXPECT_EQ(queue.GetBakeOverlayState().CollidersRemaining, 2u);
		PumpUntilIdle();
		EXPECT_EQ(m_Bakes.Calls.load(), c.ExpectedBakes);
	}

	// While entity 1's bake runs, asking again for it changes nothing.
	m_Bakes.Close();
	BakeQueue& queue = MakeQueue();
	queue.QueueBake(GetScene().GetUUID(), UUID(1), k_Mesh, Settings{}, "first");
	queue.ProcessBakeTasks();
	EXPECT_TRUE(queue.IsBakeRunning(UUID(1)));
	queue.QueueBake(GetScene().GetUUID(), UUID(1), k_Mesh, Settings{}, "again");
	const BakeOverlayState state = queue.GetBakeOverlayState();
	EXPECT_EQ(state.MeshesRemaining, 1u);
	EXPECT_EQ(state.CollidersRemaining, 1u);
	ASSERT_EQ(state.ActiveBakes.size(), 1u);
	EXPECT_EQ(state.ActiveBakes[0].Name, "first");
	EXPECT_FALSE(queue.IsBakeRunning(UUID(2)));
	m_Bakes.Open();
	PumpUntilIdle();
	EXPECT_FALSE(queue.IsBakeRunning(UUID(1)));
}

// One bake at a time unless the settings allow concurrent baking; then half the hardware threads.
TEST_F(BakeQueueTest, ConcurrencyLimit)
{
	for (const auto& [threads, expected] : std::vector<std::pair<uint32_t, uint32_t>>{ { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 8, 4 }, { 9, 4 } })
		EXPECT_EQ(BakeQueue::MaxConcurrentBakesFor(threads), expected) << threads;

	for (const bool concurrent : { false, true })
	{
		SCOPED_TRACE(concurrent ? "concurrent" : "one at a time");
		m_Bakes.MostRunning = 0;
		m_Bakes.Close();
		BakeQueue& queue = MakeQueue(8);
		Settings settings;
		settings.ConcurrentBaking = concurrent;
		for (uint64_t entity = 1; entity <= 6; ++entity)
		{
			settings.MaxHulls = int32_t(entity); // six separate bakes
			queue.QueueBake(GetScene().GetUUID(), UUID(entity), k_Mesh, settings, "part");
		}
		queue.ProcessBakeTasks();
		const BakeOverlayState state = queue.GetBakeOverlayState();
		EXPECT_EQ(state.ActiveThreads, concurrent ? 4u : 1u);
		EXPECT_EQ(state.MeshesRemaining, 6u);
		queue.ProcessBakeTasks(); // nothing finished: nothing more starts
		EXPECT_EQ(queue.GetBakeOverlayState().ActiveThreads, concurrent ? 4u : 1u);
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (m_Bakes.Running.load() < (concurrent ? 4 : 1) && std::chrono::steady_clock::now() < deadline)
			std::this_thread::yield();
		m_Bakes.Open();
		PumpUntilIdle();
		EXPECT_EQ(m_Bakes.MostRunning.load(), concurrent ? 4 : 1);
		EXPECT_EQ(queue.GetBakeOverlayState().Completed, 6u); // no QueueBakeAll: counted from the queue's start
	}
}

// Stopping cancels the running bake and waits for it: no asset, no message, no flag changed.
TEST_F(BakeQueueTest, StopBakesLeavesNothingBehind)
{
	Entity entity = AddCollider("Gripper", k_Mesh);
	entity.GetComponent<PhysicsDecompositionComponent>().CacheOutOfDate = true;
	m_Bakes.Close();
	BakeQueue& queue = MakeQueue();
	queue.QueueBakeAll(GetScene());
	queue.ProcessBakeTasks();
	ASSERT_EQ(queue.GetBakeOverlayState().ActiveThreads, 1u);

	queue.StopBakes();
	EXPECT_EQ(m_Bakes.Cancelled.load(), 1);
	EXPECT_EQ(m_Bakes.Running.load(), 0);
	EXPECT_FALSE(queue.GetBakeOverlayState().Active);
	queue.ProcessBakeTasks();
	EXPECT_FALSE(std::filesystem::exists(m_Folder / "Assets" / "Physics" / "ConvexHulls") && !std::filesystem::is_empty(m_Folder / "Assets" / "Physics" / "ConvexHulls"));
	EXPECT_EQ(entity.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset, 0u);
	EXPECT_TRUE(entity.GetComponent<PhysicsDecompositionComponent>().CacheOutOfDate);
	EXPECT_THAT(NewAppLog(), Not(HasSubstr("Convex bake")));
}

// A scene closed before its bake ends still gets its asset file; a bake that throws is logged with
// the entity's name and counts as a bake without hulls.
TEST_F(BakeQueueTest, VanishedSceneAndThrowingBake)
{
	BakeQueue& queue = MakeQueue();
	queue.QueueBake(UUID(424242), UUID(1), k_Mesh, Settings{}, "Lost -> Part");
	PumpUntilIdle();
	EXPECT_TRUE(std::filesystem::exists(HullFile(k_Mesh)));
	EXPECT_THAT(NewAppLog(), HasSubstr("2 hull(s) (baked) in 0.25s for 'Lost -> Part'"));

	m_AppLog = ReadEditorAppLog().size();
	m_Bakes.Throw = true;
	Entity entity = AddCollider("Gripper", k_OtherMesh);
	queue.QueueBakeAll(GetScene());
	PumpUntilIdle();
	const std::string log = NewAppLog();
	EXPECT_THAT(log, HasSubstr("Convex bake failed for 'Gripper': voxeliser ran out of memory"));
	EXPECT_THAT(log, HasSubstr("Convex bake complete [V-HACD]: 0 hull(s) (baked) in 0.00s for 'Gripper'"));
	EXPECT_EQ(entity.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset, 0u);
	EXPECT_FALSE(std::filesystem::exists(HullFile(k_OtherMesh)));
}

} // namespace Vorna::Decomposition
