#include "Vorna/Scene/Prefab.h"

#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Scene/ComponentStableName.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

#include "PlaySceneFixture.h"
#include "SceneTestSupport.h"
#include "Support/FakeAssetManager.h"
#include "Support/MetadataScriptHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vorna::TestSupport {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

template<typename T>
uint64_t HashOf()
{
	return ComponentStableHashOf<T>();
}

Entity ChildOf(Entity entity, size_t index)
{
	return entity.GetScene()->GetEntityWithUUID(entity.Children().at(index));
}

Entity ChildNamed(Entity entity, const std::string& name)
{
	for (UUID child : entity.Children())
	{
		if (Entity found = entity.GetScene()->TryGetEntityWithUUID(child); found && found.Name() == name)
			return found;
	}
	return {};
}

// --- Differences ------------------------------------------------------------------------------

// Two unlinked entities of one scene, each given the component by the row, the second then edited.
TEST(PrefabDifferencesTest, ComponentRowsFollowWhatTheSceneFileKeeps)
{
	Log::Init();
	struct Row
	{
		const char* Name;
		std::function<void(Entity)> Add;                 // on both
		std::function<void(Entity)> Edit;                // on the instance side
		std::optional<uint64_t> Expected;                // the hash listed, or nothing
	};
	auto none = [](Entity) {};
	const std::vector<Row> rows = {
		{ "translation within tolerance", none, [](Entity e) { e.GetComponent<TransformComponent>().Translation.x += 0.00005f; }, std::nullopt },
		{ "translation beyond tolerance", none, [](Entity e) { e.GetComponent<TransformComponent>().Translation.x += 0.0002f; }, HashOf<TransformComponent>() },
		{ "negated quaternion", none, [](Entity e) { auto& t = e.GetComponent<TransformComponent>(); t.SetRotation(-t.GetRotation()); }, HashOf<TransformComponent>() },
		{ "box half size is exact", [](Entity e) { e.AddComponent<BoxColliderComponent>(); },
		  [](Entity e) { e.GetComponent<BoxColliderComponent>().HalfSize.x += 0.00005f; }, HashOf<BoxColliderComponent>() },
		{ "MuJoCo sphere radius", [](Entity e) { e.AddComponent<MujocoSphereColliderComponent>(); },
		  [](Entity e) { e.GetComponent<MujocoSphereColliderComponent>().Radius = 0.7f; }, HashOf<MujocoSphereColliderComponent>() },
		{ "MuJoCo capsule radius", [](Entity e) { e.AddComponent<MujocoCapsuleColliderComponent>(); },
		  [](Entity e) { e.GetComponent<MujocoCapsuleColliderComponent>().Radius = 0.7f; }, HashOf<MujocoCapsuleColliderComponent>() },
		{ "MuJoCo capsule half height", [](Entity e) { e.AddComponent<MujocoCapsuleColliderComponent>(); },
		  [](Entity e) { e.GetComponent<MujocoCapsuleColliderComponent>().HalfHeight = 0.7f; }, HashOf<MujocoCapsuleColliderComponent>() },
		{ "MuJoCo condim", [](Entity e) { e.AddComponent<MujocoBoxColliderComponent>(); },
		  [](Entity e) { e.GetComponent<MujocoBoxColliderComponent>().Condim = 3; }, HashOf<MujocoBoxColliderComponent>() },
		{ "MuJoCo mesh condim", [](Entity e) { e.AddComponent<MujocoMeshColliderComponent>(); },
		  [](Entity e) { e.GetComponent<MujocoMeshColliderComponent>().Condim = 6; }, HashOf<MujocoMeshColliderComponent>() },
		{ "camera near plane", [](Entity e) { e.AddComponent<CameraComponent>(); },
		  [](Entity e) { e.GetComponent<CameraComponent>().Camera.SetPerspectiveNearClip(0.5f); }, HashOf<CameraComponent>() },
		{ "camera far plane", [](Entity e) { e.AddComponent<CameraComponent>(); },
		  [](Entity e) { e.GetComponent<CameraComponent>().Camera.SetOrthographicFarClip(50.0f); }, HashOf<CameraComponent>() },
		{ "text shadow distance", [](Entity e) { e.AddComponent<TextComponent>(); },
		  [](Entity e) { e.GetComponent<TextComponent>().ShadowDistance = 2.0f; }, HashOf<TextComponent>() },
		{ "initial velocity", [](Entity e) { e.AddComponent<RigidBodyComponent>(); },
		  [](Entity e) { e.GetComponent<RigidBodyComponent>().InitialLinearVelocity.y = 1.0f; }, HashOf<RigidBodyComponent>() },
		{ "maximum angular velocity", [](Entity e) { e.AddComponent<RigidBodyComponent>(); },
		  [](Entity e) { e.GetComponent<RigidBodyComponent>().MaxAngularVelocity = 10.0f; }, HashOf<RigidBodyComponent>() },
		{ "dynamic type change", [](Entity e) { e.AddComponent<RigidBodyComponent>(); },
		  [](Entity e) { e.GetComponent<RigidBodyComponent>().EnableDynamicTypeChange = true; }, HashOf<RigidBodyComponent>() },
		{ "collision detection", [](Entity e) { e.AddComponent<RigidBodyComponent>(); },
		  [](Entity e) { e.GetComponent<RigidBodyComponent>().CollisionDetection = ECollisionDetectionType::Continuous; }, HashOf<RigidBodyComponent>() },
		{ "compiled MuJoCo ids (run time)", [](Entity e) { e.AddComponent<MujocoSphereColliderComponent>(); },
		  [](Entity e) {
			  e.GetComponent<MujocoSphereColliderComponent>().ProxyBodyId = 4;
			  e.GetComponent<MujocoSphereColliderComponent>().ProxyGeomId = 5;
		  },
		  std::nullopt },
		{ "compiled joint id (run time)", [](Entity e) { e.AddComponent<MujocoJointComponent>(); },
		  [](Entity e) { e.GetComponent<MujocoJointComponent>().JointId = 3; }, std::nullopt },
		{ "script runtime list (run time)", [](Entity e) { e.AddComponent<ScriptComponent>().ScriptID = 9; },
		  [](Entity e) { e.GetComponent<ScriptComponent>().FieldIDs = { 1, 2 }; }, std::nullopt },
		{ "geometry type from the model (run time)", [](Entity e) { e.AddComponent<MujocoGeomComponent>(); },
		  [](Entity e) { e.GetComponent<MujocoGeomComponent>().Type = 2; }, std::nullopt },
		{ "domain on one side only", none, [](Entity e) { e.RemoveComponent<DomainComponent>(); }, GetComponentStableHash("UNKNOWN_COMPONENT") },
		{ "prefab link: Overridden bit and own hash", [](Entity e) { e.AddComponent<PrefabComponent>(); },
		  [](Entity e) {
			  PrefabComponent& link = e.GetComponent<PrefabComponent>();
			  link.SetComponentOverridden(HashOf<PrefabComponent>());
			  link.NestedPrefabEntityID = 77;
			  link.Entity = 78;
		  },
		  std::nullopt },
		{ "prefab link: an opt-out flag", [](Entity e) { e.AddComponent<PrefabComponent>(); },
		  [](Entity e) { e.GetComponent<PrefabComponent>().SetIgnoringUpdates(true); }, HashOf<PrefabComponent>() },
		{ "prefab link: another override", [](Entity e) { e.AddComponent<PrefabComponent>(); },
		  [](Entity e) { e.GetComponent<PrefabComponent>().SetComponentOverridden(HashOf<TagComponent>()); }, HashOf<PrefabComponent>() },
	};

	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.Name);
		Ref<Scene> scene = Ref<Scene>::Create("Diff");
		Entity source = scene->CreateEntity("Same");
		Entity instance = scene->CreateEntity("Same");
		row.Add(source);
		row.Add(instance);
		EXPECT_THAT(Prefab::CalculatePrefabDifferences(source, instance, PrefabDiffMethod::Compare), IsEmpty()) << "equal before the edit";
		row.Edit(instance);
		const PrefabChangeMap changes = Prefab::CalculatePrefabDifferences(source, instance, PrefabDiffMethod::Compare);
		if (row.Expected)
			EXPECT_EQ(changes, (PrefabChangeMap { { source.GetUUID(), { *row.Expected } } }));
		else
			EXPECT_THAT(changes, IsEmpty());
	}
	Log::Shutdown();
}

TEST(PrefabDifferencesTest, MaterialTablesCompareSlotsBelowTheirCount)
{
	auto table = [](uint32_t count, std::map<uint32_t, uint64_t> slots) {
		Ref<MaterialTable> made = Ref<MaterialTable>::Create(count);
		for (auto [slot, material] : slots)
			made->SetMaterial(slot, material);
		made->SetMaterialCount(count);
		return made;
	};
	const Ref<MaterialTable> shared = table(2, { { 0, 5 } });
	EXPECT_TRUE(AreEqual(Ref<MaterialTable>(), Ref<MaterialTable>()));
	EXPECT_TRUE(AreEqual(shared, shared));
	EXPECT_FALSE(AreEqual(shared, Ref<MaterialTable>()));
	EXPECT_TRUE(AreEqual(table(2, { { 0, 5 } }), table(2, { { 0, 5 }, { 3, 9 } }))) << "slots beyond the count are not looked at";
	EXPECT_TRUE(AreEqual(table(0, {}), table(0, {})));
	EXPECT_FALSE(AreEqual(table(2, { { 0, 5 } }), table(3, { { 0, 5 } })));
	EXPECT_FALSE(AreEqual(table(2, { { 0, 5 } }), table(2, { { 0, 6 } })));
	EXPECT_FALSE(AreEqual(table(2, { { 1, 5 } }), table(2, {})));
}

// The crate prefab of part one ("Prefab_Root" → "Crate" → "Lid", "Hinge"), its asset served by a
// stand-in asset manager, and instances of it in the test scene.
class PrefabSyncTest : public SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		// An editor scene: a running one would give the instances' colliders bodies of their own.
		m_Scene = Ref<Scene>::Create("Level", true);
		m_Assets = Ref<FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		m_Sources = Ref<Scene>::Create("Sources");
		Entity crate = m_Sources->CreateEntity("Crate");
		crate.AddComponent<BoxColliderComponent>();
		Entity lid = m_Sources->CreateChildEntity(crate, "Lid");
		lid.GetComponent<TransformComponent>().Translation = { 0.0f, 1.0f, 0.0f };
		m_Sources->CreateChildEntity(lid, "Knob");
		m_Sources->CreateChildEntity(crate, "Hinge");
		m_Prefab = MakePrefab(9001, { crate });
		m_TemplateCrate = ChildOf(TemplateRoot(), 0);
	}

	void TearDown() override
	{
		m_Assets->Known.clear();
		Project::SetActiveState(nullptr, nullptr);
		SceneFixture::TearDown();
	}

	Ref<Prefab> MakePrefab(uint64_t handle, std::vector<Entity> sources)
	{
		Ref<Prefab> prefab = Ref<Prefab>::Create();
		prefab->Handle = handle;
		prefab->CreatePrefabFromEntities(sources);
		m_Assets->Known[handle] = prefab;
		return prefab;
	}

	Entity TemplateRoot() { return m_Prefab->GetScene()->TryGetEntityWithTag("Prefab_Root"); }
	Entity CrateOf(Entity root) { return ChildOf(root, 0); }

	Ref<FakeAssetManager> m_Assets;
	Ref<Scene> m_Sources;
	Ref<Prefab> m_Prefab;
	Entity m_TemplateCrate;
};

TEST_F(PrefabSyncTest, MethodsAndChildrenPairing)
{
	Entity root = GetScene().Instantiate(m_Prefab);
	Entity crate = CrateOf(root);
	EXPECT_THAT(Prefab::CalculatePrefabDifferences(TemplateRoot(), root, PrefabDiffMethod::Compare), IsEmpty()) << "an untouched instance";

	// Full lists every type both top entities carry; its children are still compared.
	PrefabChangeMap full = Prefab::CalculatePrefabDifferences(TemplateRoot(), root, PrefabDiffMethod::Full);
	EXPECT_THAT(full.at(TemplateRoot().GetUUID()), ElementsAre(HashOf<TagComponent>(), GetComponentStableHash("UNKNOWN_COMPONENT"), HashOf<TransformComponent>(),
	                                                           HashOf<PrefabComponent>()));
	EXPECT_EQ(full.size(), 1u);

	// Method 2 lists only presence differences of the top pair; children go by Compare.
	crate.GetComponent<BoxColliderComponent>().Friction = 0.9f;
	root.AddComponent<MetadataComponent>();
	root.GetComponent<TagComponent>().Tag = "Renamed";
	const PrefabChangeMap presence = Prefab::CalculatePrefabDifferences(TemplateRoot(), root, PrefabDiffMethod(2));
	EXPECT_EQ(presence, (PrefabChangeMap { { TemplateRoot().GetUUID(), { HashOf<MetadataComponent>() } }, { m_TemplateCrate.GetUUID(), { HashOf<BoxColliderComponent>() } } }));

	// A child deleted on the instance gets an empty list and its own children nothing; a child
	// added without a link takes no part; of two children naming one source the later counts.
	Entity lid = ChildNamed(crate, "Lid");
	Entity templateLid = ChildNamed(m_TemplateCrate, "Lid");
	GetScene().DestroyEntity(lid);
	GetScene().CreateChildEntity(crate, "Sticker");
	Entity hinge = ChildNamed(crate, "Hinge");
	Entity secondHinge = GetScene().CreateChildEntity(crate, "Hinge");
	secondHinge.AddComponent<PrefabComponent>() = hinge.GetComponent<PrefabComponent>();
	secondHinge.GetComponent<TransformComponent>().Scale = glm::vec3(2.0f);
	crate.Children().push_back(UUID(424242)); // a dangling child is skipped
	const PrefabChangeMap changes = Prefab::CalculatePrefabDifferences(m_TemplateCrate, crate, PrefabDiffMethod::Compare);
	EXPECT_EQ(changes, (PrefabChangeMap { { m_TemplateCrate.GetUUID(), { HashOf<BoxColliderComponent>() } },
	                                      { templateLid.GetUUID(), {} },
	                                      { ChildNamed(m_TemplateCrate, "Hinge").GetUUID(), { HashOf<TransformComponent>() } } }));
}

// --- Propagation -------------------------------------------------------------------------------

// The crate template edited the way a push leaves it: box friction, a sphere added, a "Bolt"
// child, the Missing flag, and "Hinge" dropped. The change map names what changed on the crate.
PrefabChangeMap EditTemplateCrate(Entity templateCrate)
{
	templateCrate.GetComponent<BoxColliderComponent>().Friction = 0.9f;
	templateCrate.AddComponent<SphereColliderComponent>();
	templateCrate.GetComponent<PrefabComponent>().SetMissing(true);
	Scene& templates = *templateCrate.GetScene();
	Entity bolt = templates.CreateChildEntity(templateCrate, "Bolt");
	bolt.AddComponent<PrefabComponent>() = PrefabComponent { templateCrate.GetComponent<PrefabComponent>().Prefab, bolt.GetUUID() };
	templates.DestroyEntity(ChildNamed(templateCrate, "Hinge"));
	return { { templateCrate.GetUUID(), { HashOf<SphereColliderComponent>(), HashOf<BoxColliderComponent>(), HashOf<PrefabComponent>() } } };
}

TEST_F(PrefabSyncTest, PropagationFollowsFlagsAndOverrideMarks)
{
	struct Case
	{
		const char* Name;
		std::function<void(PrefabComponent&)> Prepare;
		bool EmptyMap;
		bool ExpectFriction; // the changed box reaches the crate
		bool ExpectSphere;   // the added sphere reaches the crate
		bool ExpectBolt;     // the new template child is made
		PrefabFlags ExpectFlags;
	};
	const PrefabFlags missing = PrefabFlag_Missing;
	const std::vector<Case> cases = {
		{ "plain", [](PrefabComponent&) {}, false, true, true, true, missing },
		{ "box marked overridden", [](PrefabComponent& l) { l.SetComponentOverridden(HashOf<BoxColliderComponent>()); }, false, false, true, true, missing },
		{ "ignoring updates", [](PrefabComponent& l) { l.SetIgnoringUpdates(true); }, false, false, false, true, PrefabFlag_IgnoringUpdates },
		{ "ignoring rebuilt components", [](PrefabComponent& l) { l.SetIgnoringRebuildComponents(true); }, false, true, false, true,
		  PrefabFlags(missing | PrefabFlag_IgnoringRebuildComponents) },
		{ "ignoring rebuilt children", [](PrefabComponent& l) { l.SetIgnoringRebuildChildren(true); }, false, true, true, false,
		  PrefabFlags(missing | PrefabFlag_IgnoringRebuildChildren) },
		{ "push disabled survives the merge", [](PrefabComponent& l) { l.SetSyncPushDisabled(true); }, false, true, true, true,
		  PrefabFlags(missing | PrefabFlag_SyncPushDisabled) },
		{ "empty change map", [](PrefabComponent&) {}, true, false, false, true, PrefabFlags(0) },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		Ref<Prefab> prefab = MakePrefab(9001, { m_Sources->TryGetEntityWithTag("Crate") });
		Entity templateCrate = ChildOf(prefab->GetScene()->TryGetEntityWithTag("Prefab_Root"), 0);
		Ref<Scene> scene = Ref<Scene>::Create("Level", true);
		Entity crate = CrateOf(scene->Instantiate(prefab));
		Entity hinge = ChildNamed(crate, "Hinge");
		Entity sticker = scene->CreateChildEntity(crate, "Sticker");
		test.Prepare(crate.GetComponent<PrefabComponent>());

		const PrefabChangeMap changes = EditTemplateCrate(templateCrate);
		scene->GetPrefabManager().PropagateChanges(9001, test.EmptyMap ? PrefabChangeMap() : changes);

		EXPECT_EQ(crate.GetComponent<BoxColliderComponent>().Friction == 0.9f, test.ExpectFriction);
		EXPECT_EQ(crate.HasComponent<SphereColliderComponent>(), test.ExpectSphere);
		EXPECT_EQ(bool(ChildNamed(crate, "Bolt")), test.ExpectBolt);
		EXPECT_FALSE(hinge.IsValid()) << "a child the prefab dropped goes in every mode";
		EXPECT_TRUE(sticker.IsValid()) << "a child added without a link stays";
		EXPECT_EQ(crate.GetComponent<PrefabComponent>().Flags, test.ExpectFlags);
	}
}

TEST_F(PrefabSyncTest, RevertIgnoresMarksAndOptOutsAndKeepsTheInstancePlacement)
{
	Entity root = GetScene().Instantiate(m_Prefab);
	root.GetComponent<TransformComponent>().Translation = { 5.0f, 0.0f, 5.0f };
	root.GetComponent<TagComponent>().Tag = "Placed";
	Entity crate = CrateOf(root);
	PrefabComponent& link = crate.GetComponent<PrefabComponent>();
	link.SetIgnoringUpdates(true);
	link.SetIgnoringRebuildChildren(true);
	link.SetIgnoringRebuildComponents(true);
	link.SetComponentOverridden(HashOf<BoxColliderComponent>());
	link.SetComponentOverridden(HashOf<TransformComponent>());
	crate.GetComponent<TransformComponent>().Translation.y = 9.0f;
	crate.AddComponent<MetadataComponent>();
	EditTemplateCrate(m_TemplateCrate);

	GetScene().GetPrefabManager().RevertToPrefab(root);
	EXPECT_EQ(root.GetComponent<TransformComponent>().Translation, glm::vec3(5.0f, 0.0f, 5.0f)) << "the top keeps its placement";
	EXPECT_EQ(root.Name(), "Placed");
	EXPECT_EQ(crate.GetComponent<BoxColliderComponent>().Friction, 0.9f);
	EXPECT_TRUE(crate.HasComponent<SphereColliderComponent>());
	EXPECT_FALSE(crate.HasComponent<MetadataComponent>());
	EXPECT_EQ(crate.GetComponent<TransformComponent>().Translation, m_TemplateCrate.GetComponent<TransformComponent>().Translation);
	EXPECT_TRUE(ChildNamed(crate, "Bolt"));
	EXPECT_THAT(crate.GetComponent<PrefabComponent>().OverriddenComponentHashes, IsEmpty());
	EXPECT_EQ(crate.GetComponent<PrefabComponent>().Flags,
	          PrefabFlags(PrefabFlag_Missing | PrefabFlag_IgnoringUpdates | PrefabFlag_IgnoringRebuildChildren | PrefabFlag_IgnoringRebuildComponents));
}

TEST_F(PrefabSyncTest, TheRegistryIsWalkedOncePerTreeAndLosesVanishedEntities)
{
	Entity root = GetScene().Instantiate(m_Prefab);
	PrefabManager& manager = GetScene().GetPrefabManager();
	manager.RegisterEntity(9001, CrateOf(root).GetUUID()); // a second UUID of the same tree
	manager.RegisterEntity(9001, UUID(424242));            // an entity that no longer exists
	manager.RegisterEntity(9002, UUID(434343));
	m_Assets->Known[9002] = m_Prefab;

	// Children lists naming no entity, on either side: skipped with one error line each.
	CrateOf(root).Children().push_back(UUID(515151));
	m_TemplateCrate.Children().push_back(UUID(525252));

	PrefabChangeMap changes = EditTemplateCrate(m_TemplateCrate);
	manager.PropagateChanges(9001, changes);
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), "lists child 515151"), 1u);
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), "lists child 525252"), 1u);
	EXPECT_THAT(manager.GetInstances().at(9001), UnorderedElementsAre(root.GetUUID(), CrateOf(root).GetUUID()));
	size_t bolts = 0;
	for (UUID child : CrateOf(root).Children())
	{
		Entity found = GetScene().TryGetEntityWithUUID(child);
		bolts += found && found.Name() == "Bolt" ? 1 : 0;
	}
	EXPECT_EQ(bolts, 1u);

	manager.PropagateChanges(9002, {});
	EXPECT_FALSE(manager.GetInstances().contains(9002)) << "its last UUID gone, the prefab's entry goes";
	manager.PropagateChanges(9003, changes); // no instances: nothing
}

// A script runtime counting the objects it makes and ends, by entity.
class CountingHost : public MetadataScriptHost
{
public:
	static constexpr uint64_t SpinnerClass = 5150;
	static constexpr uint64_t OtherClass = 5151;

	CountingHost()
	{
		Client[UUID(SpinnerClass)].FullName = "Tests.Spinner";
		Client[UUID(OtherClass)].FullName = "Tests.Other";
	}

	ManagedObject CreateObject(UUID, uint64_t entity, const EntityScriptStorage&) override
	{
		m_Owners.push_back(UUID(entity));
		++Live[UUID(entity)];
		++Created[UUID(entity)];
		return ManagedObject(reinterpret_cast<void*>(m_Owners.size()));
	}
	void DestroyObject(const ManagedObject& object) override { --Live[m_Owners.at(reinterpret_cast<uintptr_t>(object.GetHandle()) - 1)]; }

	std::map<UUID, int> Live;
	std::map<UUID, int> Created;

private:
	std::vector<UUID> m_Owners;
};

class PrefabPlayTest : public PlaySceneFixture
{
protected:
	void SetUp() override
	{
		PlaySceneFixture::SetUp();
		auto host = std::make_unique<CountingHost>();
		m_Host = host.get();
		m_PreviousHost = ScriptEngine::GetMutable().SetHost(std::move(host));
		m_Assets = Ref<FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);

		m_Sources = Ref<Scene>::Create("Sources");
		Entity crate = m_Sources->CreateEntity("Crate");
		m_Sources->CreateChildEntity(crate, "Lid");
		m_Prefab = Ref<Prefab>::Create();
		m_Prefab->Handle = 9100;
		Entity sources[] = { crate };
		m_Prefab->CreatePrefabFromEntities(sources);
		m_Assets->Known[9100] = m_Prefab;
	}

	void TearDown() override
	{
		StopIfRunning(m_Scene);
		ScriptEngine::GetMutable().SetCurrentScene(nullptr);
		ScriptEngine::GetMutable().SetHost(std::move(m_PreviousHost));
		m_Assets->Known.clear();
		Project::SetActiveState(nullptr, nullptr);
		m_Sources = nullptr;
		m_Prefab = nullptr;
		PlaySceneFixture::TearDown();
	}

	CountingHost* m_Host = nullptr;
	std::unique_ptr<ScriptHost> m_PreviousHost;
	Ref<FakeAssetManager> m_Assets;
	Ref<Scene> m_Sources;
	Ref<Prefab> m_Prefab;
};

TEST_F(PrefabPlayTest, AfterAPushEveryInstanceEntityHasOneLiveScriptObject)
{
	Entity first = GetScene().Instantiate(m_Prefab);
	Entity second = GetScene().Instantiate(m_Prefab);
	GetScene().GetPrefabManager().RegisterEntity(9100, second.GetUUID()); // listed twice: one update
	GetScene().OnRuntimeStart();

	// A script given to the instance's crate and lid, pushed: both instances take it.
	for (Entity entity : { ChildOf(first, 0), ChildOf(ChildOf(first, 0), 0) })
	{
		entity.AddComponent<ScriptComponent>().ScriptID = CountingHost::SpinnerClass;
		GetScene().GetScriptStorage().InitializeEntityStorage(CountingHost::SpinnerClass, entity.GetUUID());
	}
	m_Prefab->Update(ChildOf(first, 0), false);
	// Pushed again with the crate's script replaced: the old objects end before new ones start.
	Entity crate = ChildOf(first, 0);
	crate.GetComponent<ScriptComponent>().ScriptID = CountingHost::OtherClass;
	GetScene().GetScriptStorage().InitializeEntityStorage(CountingHost::OtherClass, crate.GetUUID());
	m_Prefab->Update(first, false);

	for (Entity root : { first, second })
	{
		for (Entity entity : { ChildOf(root, 0), ChildOf(ChildOf(root, 0), 0) })
		{
			SCOPED_TRACE(entity.GetUUID());
			ASSERT_TRUE(entity.HasComponent<ScriptComponent>());
			EXPECT_EQ(m_Host->Live[entity.GetUUID()], 1);
			EXPECT_TRUE(entity.GetComponent<ScriptComponent>().ManagedInstance);
		}
		EXPECT_EQ(ChildOf(root, 0).GetComponent<ScriptComponent>().ScriptID, UUID(CountingHost::OtherClass));
		// Each tree is updated once per push; the lid's script was not pushed the second time.
		EXPECT_EQ(m_Host->Created[ChildOf(root, 0).GetUUID()], 2);
		EXPECT_EQ(m_Host->Created[ChildOf(ChildOf(root, 0), 0).GetUUID()], 1);
	}
}

// --- Pushing an instance into its prefab ---------------------------------------------------------

TEST_F(PrefabSyncTest, PushingAnInstanceWritesItsChangesAndTheOtherInstancesFollow)
{
	Entity edited = GetScene().Instantiate(m_Prefab);
	Entity other = GetScene().Instantiate(m_Prefab);
	Entity crate = CrateOf(edited);

	// An untouched instance changes nothing.
	m_Prefab->Update(crate, false);
	EXPECT_FALSE(m_Prefab->GetRootEntity()) << "nothing was written";

	crate.GetComponent<BoxColliderComponent>().Friction = 0.25f;                   // value change
	crate.AddComponent<SphereColliderComponent>();                                 // addition
	crate.GetComponent<PrefabComponent>().SetComponentOverridden(HashOf<BoxColliderComponent>());
	GetScene().DestroyEntity(ChildNamed(crate, "Hinge"));                          // child deleted
	Entity added = GetScene().CreateChildEntity(crate, "Bolt");                   // child added
	Entity lid = ChildNamed(crate, "Lid");
	lid.GetComponent<TagComponent>().Tag = "Local lid";                            // refused below
	lid.GetComponent<PrefabComponent>().SetSyncPushDisabled(true);
	const UUID templateHinge = ChildNamed(m_TemplateCrate, "Hinge").GetUUID();

	m_Prefab->Update(crate, false);

	EXPECT_EQ(m_TemplateCrate.GetComponent<BoxColliderComponent>().Friction, 0.25f);
	EXPECT_TRUE(m_TemplateCrate.HasComponent<SphereColliderComponent>());
	EXPECT_FALSE(m_Prefab->GetScene()->TryGetEntityWithUUID(templateHinge));
	EXPECT_TRUE(ChildNamed(m_TemplateCrate, "Lid")) << "a push-disabled child keeps its counterpart as it was";
	Entity templateBolt = ChildNamed(m_TemplateCrate, "Bolt");
	ASSERT_TRUE(templateBolt);
	const PrefabComponent& boltLink = added.GetComponent<PrefabComponent>();
	EXPECT_EQ(boltLink.Prefab, m_Prefab->Handle);
	EXPECT_EQ(boltLink.SourceEntity, templateBolt.GetUUID());
	EXPECT_EQ(boltLink.NestedPrefabEntityID, templateBolt.GetUUID());
	EXPECT_EQ(templateBolt.GetComponent<PrefabComponent>().Prefab, m_Prefab->Handle);
	EXPECT_EQ(templateBolt.GetComponent<PrefabComponent>().SourceEntity, templateBolt.GetUUID());
	EXPECT_THAT(crate.GetComponent<PrefabComponent>().OverriddenComponentHashes, IsEmpty()) << "a push clears the overrides";

	Entity otherCrate = CrateOf(other);
	EXPECT_EQ(otherCrate.GetComponent<BoxColliderComponent>().Friction, 0.25f);
	EXPECT_TRUE(otherCrate.HasComponent<SphereColliderComponent>());
	EXPECT_FALSE(ChildNamed(otherCrate, "Hinge"));
	EXPECT_TRUE(ChildNamed(otherCrate, "Bolt"));
	EXPECT_TRUE(ChildNamed(otherCrate, "Lid"));

	// A component removed on the instance stays in the prefab.
	crate.RemoveComponent<SphereColliderComponent>();
	m_Prefab->Update(crate, false);
	EXPECT_TRUE(m_TemplateCrate.HasComponent<SphereColliderComponent>());
}

TEST_F(PrefabSyncTest, ANestedInstancePassesOnlyItsTransform)
{
	Entity crateInstance = m_Sources->Instantiate(m_Prefab);
	Ref<Prefab> room = MakePrefab(9002, { crateInstance, m_Sources->CreateEntity("Lamp") });
	Entity roomInstance = GetScene().Instantiate(room);
	Entity nestedRoot = ChildOf(roomInstance, 0);
	nestedRoot.GetComponent<TransformComponent>().Translation.y = 4.0f;
	nestedRoot.AddComponent<MetadataComponent>().Data = "local";
	Entity nestedCrate = ChildOf(nestedRoot, 0);
	nestedCrate.GetComponent<BoxColliderComponent>().Friction = 0.1f;

	room->Update(ChildOf(roomInstance, 1), false);
	ASSERT_TRUE(room->GetRootEntity());
	Entity templateNested = ChildOf(room->GetRootEntity(), 0);
	EXPECT_EQ(templateNested.GetComponent<TransformComponent>().Translation.y, 4.0f);
	EXPECT_FALSE(templateNested.HasComponent<MetadataComponent>());
	EXPECT_EQ(ChildOf(templateNested, 0).GetComponent<BoxColliderComponent>().Friction, 0.5f);
}

} // namespace
} // namespace Vorna::TestSupport
