#include "Vorna/Scene/Scene.h"

#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

// Records the construction and destruction signals of one component type as "<event> <tag>".
struct HookRecorder
{
	void OnConstruct(ECS::Registry& registry, ECS::EntityHandle handle) { Record("construct", registry, handle); }
	void OnDestroy(ECS::Registry& registry, ECS::EntityHandle handle) { Record("destroy", registry, handle); }

	void Record(const char* what, ECS::Registry& registry, ECS::EntityHandle handle)
	{
		const TagComponent* tag = registry.try_get<TagComponent>(handle);
		Events.push_back(std::string(what) + " " + (tag ? tag->Tag : "?"));
	}

	std::vector<std::string> Events;
};

} // namespace

using SceneTest = TestSupport::SceneFixture;

TEST_F(SceneTest, LiveScenesAreFoundByUUIDUntilTheyDie)
{
	Ref<Scene> other = Scene::CreateEmpty();
	const UUID otherID = other->GetUUID();
	EXPECT_NE(otherID, GetScene().GetUUID());
	EXPECT_EQ(Scene::GetScene(GetScene().GetUUID()).Raw(), &GetScene());
	EXPECT_EQ(Scene::GetScene(otherID), other);
	EXPECT_EQ(other->GetName(), "Empty");
	EXPECT_TRUE(other->GetEntityMap().empty());
	EXPECT_EQ(other->GetAssetType(), AssetType::Scene);
	EXPECT_EQ(other->Handle, 0u);

	Entity sceneEntity = other->GetSceneEntity();
	EXPECT_EQ(sceneEntity.GetComponent<SceneComponent>().SceneID, otherID);
	EXPECT_FALSE(sceneEntity.HasComponent<IDComponent>());

	other = nullptr;
	EXPECT_FALSE(Scene::GetScene(otherID));
	EXPECT_FALSE(Scene::GetScene(0));
}

TEST_F(SceneTest, TheSceneTableServesABackgroundLoadThread)
{
	// The load thread builds and drops scenes while the main thread looks them up.
	std::atomic<bool> done = false;
	std::vector<std::atomic<uint64_t>> made(200);
	std::thread loader([&] {
		for (std::atomic<uint64_t>& id : made)
		{
			Ref<Scene> scene = Ref<Scene>::Create("Loading", true);
			scene->CreateEntity("Loaded");
			id = scene->GetUUID();
		}
		done = true;
	});
	while (!done)
	{
		for (const std::atomic<uint64_t>& id : made)
		{
			if (Ref<Scene> scene = Scene::GetScene(id.load()))
			{
				EXPECT_EQ(scene->GetName(), "Loading");
			}
		}
	}
	loader.join();
	std::set<uint64_t> distinct;
	for (const std::atomic<uint64_t>& id : made)
		distinct.insert(id.load());
	EXPECT_EQ(distinct.size(), made.size());
	EXPECT_EQ(Scene::GetScene(GetScene().GetUUID()).Raw(), &GetScene());
}

TEST_F(SceneTest, TransitionWithoutACallbackWarnsOnce)
{
	GetScene().OnSceneTransition(42);
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), "Cannot transition scene - no callback set!"), 1u);

	UUID requested = 0;
	GetScene().SetSceneTransitionCallback([&](UUID id) { requested = id; });
	GetScene().OnSceneTransition(7);
	EXPECT_EQ(requested, 7u);
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), "Cannot transition scene - no callback set!"), 1u);
}

TEST_F(SceneTest, CreatedEntitiesCarryTheDefaultComponents)
{
	Scene& scene = GetScene();
	Entity named = scene.CreateEntity("Named");
	Entity unnamed = scene.CreateEntity();

	EXPECT_TRUE((named.HasComponent<IDComponent, DomainComponent, TransformComponent, TagComponent, RelationshipComponent>()));
	EXPECT_NE(named.GetUUID(), 0u);
	EXPECT_EQ(named.Domain(), EntityDomain::Client);
	EXPECT_EQ(named.GetComponent<TransformComponent>().GetTransform(), glm::mat4(1.0f));
	EXPECT_FALSE(unnamed.HasComponent<TagComponent>());
	EXPECT_EQ(unnamed.Name(), "Unnamed");
	EXPECT_EQ(scene.GetEntityWithUUID(named.GetUUID()), named);
	EXPECT_FALSE(scene.TryGetEntityWithTag(""));

	Entity server = scene.CreateEntityWithID(1234, EntityDomain::Server, "Server", true);
	EXPECT_EQ(server.GetUUID(), 1234u);
	EXPECT_EQ(server.Domain(), EntityDomain::Server);
	EXPECT_EQ(scene.TryGetEntityWithUUID(1234), server);

	// A second entity with the same UUID takes the mapping; the first stays in the registry.
	Entity again = scene.CreateEntityWithID(1234, EntityDomain::Client, "Again", true);
	EXPECT_EQ(scene.TryGetEntityWithUUID(1234), again);
	EXPECT_TRUE(server.IsValid());
	scene.DestroyEntity(server);
	EXPECT_EQ(scene.TryGetEntityWithUUID(1234), again) << "destroying the unmapped twin keeps the mapping";

	// A stale parent handle gives a root entity.
	Entity parent = scene.CreateEntity("Parent");
	scene.DestroyEntity(parent);
	Entity orphan = scene.CreateChildEntity(parent, "Orphan");
	EXPECT_EQ(orphan.GetParentUUID(), 0u);
	EXPECT_FALSE(scene.TryGetEntityWithUUID(999));
}

TEST_F(SceneTest, TagLookupFindsTheLastMadeExactMatch)
{
	Scene& scene = GetScene();
	scene.CreateEntity("Cube");
	Entity second = scene.CreateEntity("Cube");
	scene.CreateEntity("Sphere");
	EXPECT_EQ(scene.TryGetEntityWithTag("Cube"), second);
	EXPECT_FALSE(scene.TryGetEntityWithTag("cube"));
	EXPECT_FALSE(scene.TryGetEntityWithTag("Cube "));
}

TEST_F(SceneTest, HandlesGoStaleAndWalksFollowHandleOrder)
{
	Scene& scene = GetScene();
	Entity a = scene.CreateEntity("A");
	Entity b = scene.CreateEntity("B");
	Entity c = scene.CreateEntity("C");
	scene.DestroyEntity(a);
	Entity d = scene.CreateEntity("D"); // reuses a's index with the next version

	EXPECT_EQ(ECS::EntityTraits::ToIndex(d.GetHandle()), ECS::EntityTraits::ToIndex(a.GetHandle()));
	EXPECT_FALSE(a.IsValid());
	EXPECT_FALSE(static_cast<bool>(a));
	EXPECT_TRUE(d.IsValid());
	EXPECT_FALSE(Entity().IsValid());
	EXPECT_EQ(ECS::EntityTraits::ToIntegral(Entity().GetHandle()), 0x000FFFFFu);

	std::vector<Entity> walked;
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<IDComponent>())
		walked.emplace_back(handle, &scene);
	EXPECT_EQ(walked, std::vector<Entity>({ b, c, d }));
}

TEST_F(SceneTest, ComponentTemplatesFireListenersOnlyOnChange)
{
	Scene& scene = GetScene();
	HookRecorder recorder;
	scene.GetRegistry().on_construct<MetadataComponent>().connect<&HookRecorder::OnConstruct>(&recorder);
	scene.GetRegistry().on_destroy<MetadataComponent>().connect<&HookRecorder::OnDestroy>(&recorder);

	Entity entity = scene.CreateEntity("E");
	entity.AddComponent<MetadataComponent>("first");
	EXPECT_EQ(entity.AddOrGetComponent<MetadataComponent>("second").Data, "first");
	entity.RemoveComponentIfExists<MetadataComponent>();
	entity.RemoveComponentIfExists<MetadataComponent>();
	EXPECT_EQ(entity.TryGetComponent<MetadataComponent>(), nullptr);
	EXPECT_EQ(recorder.Events, std::vector<std::string>({ "construct E", "destroy E" }));
}

TEST_F(SceneTest, MisusingAnEntityIsFatal)
{
	Scene& scene = GetScene();
	Entity entity = scene.CreateEntity("E");
	EXPECT_DEATH(entity.AddComponent<TagComponent>(), "Entity already has component!");
	EXPECT_DEATH(entity.GetComponent<MetadataComponent>(), "Entity doesn't have component!");
	EXPECT_DEATH(scene.GetEntityWithUUID(12345), "Invalid entity ID or entity doesn't exist in scene!");
	scene.DestroyEntity(entity);
	EXPECT_DEATH(entity.HasComponent<TagComponent>(), "Verify Failed");
}

// Root
// ├── A          (A's children list also names a UUID that is not in the scene)
// │   ├── A1
// │   └── A2
// └── B
class SceneTreeTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Scene& scene = GetScene();
		Root = scene.CreateEntity("Root");
		A = scene.CreateChildEntity(Root, "A");
		A1 = scene.CreateChildEntity(A, "A1");
		A.Children().push_back(DanglingID);
		A2 = scene.CreateChildEntity(A, "A2");
		B = scene.CreateChildEntity(Root, "B");
	}

	static constexpr uint64_t DanglingID = 777;
	Entity Root, A, A1, A2, B;
};

TEST_F(SceneTreeTest, WalkersSkipChildUUIDsThatNameNoEntity)
{
	Scene& scene = GetScene();
	EXPECT_EQ(scene.GetAllChildren(Root), std::vector<UUID>({ A.GetUUID(), A1.GetUUID(), A2.GetUUID(), B.GetUUID() }));
	EXPECT_TRUE(Root.IsAncestorOf(A2));
	EXPECT_FALSE(Root.IsAncestorOf(Root));
	EXPECT_FALSE(A.IsAncestorOf(B));
	EXPECT_TRUE(A2.IsDescendantOf(Root));
	EXPECT_EQ(A1.GetParent(), A);
	EXPECT_FALSE(Root.GetParent());

	// A parent UUID that names no entity reads as a root.
	A1.GetComponent<RelationshipComponent>().ParentHandle = DanglingID;
	EXPECT_FALSE(A1.GetParent());
}

TEST_F(SceneTreeTest, DestroyingASubtreeTellsListenersAndUnlinksTheTop)
{
	Scene& scene = GetScene();
	std::vector<std::string> destroyed;
	scene.SetEntityDestroyedCallback([&](Entity entity) { destroyed.push_back(entity.Name()); });
	const UUID a1 = A1.GetUUID();
	SelectionManager::Select(scene.GetUUID(), a1);

	scene.DestroyEntity(A);
	EXPECT_EQ(destroyed, std::vector<std::string>({ "A1", "A2", "A" })) << "children first, in list order";
	for (Entity gone : { A, A1, A2 })
		EXPECT_FALSE(gone.IsValid());
	EXPECT_EQ(Root.Children(), std::vector<UUID>({ B.GetUUID() }));
	EXPECT_FALSE(SelectionManager::IsSelected(a1));
	EXPECT_EQ(scene.GetEntityMap().size(), 2u);
}

TEST_F(SceneTreeTest, DestroyingWithExcludeChildrenLeavesThemNamingTheirParent)
{
	Scene& scene = GetScene();
	const UUID id = A.GetUUID();
	scene.DestroyEntity(id, true);
	EXPECT_FALSE(A.IsValid());
	EXPECT_TRUE(A1.IsValid());
	EXPECT_EQ(A1.GetParentUUID(), id);
	EXPECT_FALSE(A1.GetParent());
	EXPECT_EQ(Root.Children(), std::vector<UUID>({ B.GetUUID() }));

	scene.DestroyEntity(id); // gone already: nothing happens
	scene.DestroyEntity(A);
	EXPECT_EQ(scene.GetEntityMap().size(), 4u);
}

TEST_F(SceneTreeTest, SubmittedDestructionWaitsForTheLateUpdateAndHappensOnce)
{
	Scene& scene = GetScene();
	std::vector<std::string> destroyed;
	scene.SetEntityDestroyedCallback([&](Entity entity) { destroyed.push_back(entity.Name()); });

	scene.SubmitToDestroyEntity(B);
	scene.SubmitToDestroyEntity(B);
	EXPECT_TRUE(B.IsValid()) << "nothing happens before the late update";

	// Work queued while the queue runs waits for the next pass.
	scene.GetPostUpdateQueue().push_back([&] { scene.SubmitToDestroyEntity(A2); });
	scene.RunPostUpdateQueue();
	EXPECT_FALSE(B.IsValid());
	EXPECT_TRUE(A2.IsValid());
	EXPECT_EQ(destroyed, std::vector<std::string>({ "B" }));

	scene.RunPostUpdateQueue();
	EXPECT_FALSE(A2.IsValid());

	scene.SubmitToDestroyEntity(B);
	EXPECT_TRUE(scene.GetPostUpdateQueue().empty());
	EXPECT_NE(ReadCoreLog().find(fmt::format("Trying to destroy invalid entity! entt={}", ECS::EntityTraits::ToIntegral(B.GetHandle()))), std::string::npos);
}

TEST_F(SceneTreeTest, DestroyingTheSceneRunsNoQueuedWorkAndFiresRemainingHooks)
{
	Scene& scene = GetScene();
	HookRecorder recorder;
	scene.GetRegistry().on_destroy<PrefabComponent>().connect<&HookRecorder::OnDestroy>(&recorder);
	A1.AddComponent<PrefabComponent>();
	bool ran = false;
	scene.GetPostUpdateQueue().push_back([&] { ran = true; });
	std::vector<std::string> destroyed;
	scene.SetEntityDestroyedCallback([&](Entity entity) { destroyed.push_back(entity.Name()); });

	m_Scene = nullptr;
	EXPECT_FALSE(ran);
	EXPECT_TRUE(destroyed.empty()) << "no listener hears the tear-down";
	EXPECT_EQ(recorder.Events, std::vector<std::string>({ "destroy A1" }));
}

} // namespace Vorna
