#include "Vorna/Scene/PrefabManager.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include "PlaySceneFixture.h"
#include "SceneTestSupport.h"
#include "Support/MetadataScriptHost.h"

#include <glm/gtc/constants.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Vorna::TestSupport {
namespace {

using ::testing::ElementsAre;

// The entity of `scene` with this UUID's child at `index`.
Entity ChildOf(Entity entity, size_t index)
{
	return entity.GetScene()->GetEntityWithUUID(entity.Children().at(index));
}

// A prefab made the way the editor makes one: "Crate" (a box collider at (2, 0.5, 0)) with the
// children "Lid" and "Hinge" taken from a scene of its own, so the prefab's scene holds
// "Prefab_Root" → "Crate" → "Lid", "Hinge".
class PrefabInstantiationTest : public SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		m_Sources = Ref<Scene>::Create("Sources");
		Entity crate = m_Sources->CreateEntity("Crate");
		crate.GetComponent<TransformComponent>().Translation = { 2.0f, 0.5f, 0.0f };
		crate.AddComponent<BoxColliderComponent>();
		Entity lid = m_Sources->CreateChildEntity(crate, "Lid");
		lid.GetComponent<TransformComponent>().Translation = { 0.0f, 1.0f, 0.0f };
		m_Sources->CreateChildEntity(crate, "Hinge");

		m_Prefab = MakePrefab(9001, { crate });
		m_TemplateRoot = m_Prefab->GetScene()->TryGetEntityWithTag("Prefab_Root");
	}

	static Ref<Prefab> MakePrefab(uint64_t handle, std::vector<Entity> sources)
	{
		Ref<Prefab> prefab = Ref<Prefab>::Create();
		prefab->Handle = handle;
		prefab->CreatePrefabFromEntities(sources);
		return prefab;
	}

	size_t EntityCount() { return GetScene().GetEntityMap().size(); }
	const PrefabManager::InstanceMap& Instances() { return GetScene().GetPrefabManager().GetInstances(); }

	Ref<Scene> m_Sources;
	Ref<Prefab> m_Prefab;
	Entity m_TemplateRoot;
};

TEST_F(PrefabInstantiationTest, AnInstanceWithoutParentCopiesTheTreeLinksItAndRegistersOnlyItsRoot)
{
	const size_t before = EntityCount();
	Entity root = GetScene().Instantiate(m_Prefab);
	ASSERT_TRUE(root);
	EXPECT_EQ(EntityCount(), before + 4);
	EXPECT_EQ(root.GetParentUUID(), UUID(0));
	// No project registry names the handle here, so the template's name stays.
	EXPECT_EQ(root.Name(), "Prefab_Root");
	Entity crate = ChildOf(root, 0);
	EXPECT_EQ(crate.Name(), "Crate");
	EXPECT_EQ(ChildOf(crate, 0).Name(), "Lid");
	EXPECT_EQ(ChildOf(crate, 1).Name(), "Hinge");
	EXPECT_THAT(Instances().at(m_Prefab->Handle), ElementsAre(root.GetUUID()));
	EXPECT_EQ(Instances().size(), 1u);

	struct Row
	{
		const char* Name;
		Entity Instance;
		Entity Template;
		PrefabFlags Flags;
	};
	Entity templateCrate = ChildOf(m_TemplateRoot, 0);
	for (const Row& row : { Row { "root", root, m_TemplateRoot, PrefabFlags(3) }, Row { "crate", crate, templateCrate, PrefabFlags(0) },
	                        Row { "lid", ChildOf(crate, 0), ChildOf(templateCrate, 0), PrefabFlags(0) } })
	{
		SCOPED_TRACE(row.Name);
		const PrefabComponent& link = row.Instance.GetComponent<PrefabComponent>();
		EXPECT_NE(row.Instance.GetUUID(), row.Template.GetUUID());
		EXPECT_EQ(link.Prefab, m_Prefab->Handle);
		EXPECT_EQ(link.SourceEntity, row.Template.GetUUID());
		EXPECT_EQ(link.NestedPrefabEntityID, row.Template.GetUUID());
		EXPECT_EQ(link.Entity, row.Instance.GetUUID());
		EXPECT_EQ(link.Flags, row.Flags);
	}
}

TEST_F(PrefabInstantiationTest, UnderAParentTheRootKeepsItsNameAndTheTemplatesLink)
{
	Entity shelf = GetScene().CreateEntity("Shelf");
	GetScene().CreateChildEntity(shelf, "Book");
	Entity root = GetScene().InstantiateChild(m_Prefab, shelf);
	ASSERT_TRUE(root);
	EXPECT_EQ(shelf.Children().back(), root.GetUUID());
	EXPECT_EQ(root.Name(), "Prefab_Root");
	EXPECT_EQ(root.GetComponent<PrefabComponent>().SourceEntity, m_TemplateRoot.GetUUID());
	EXPECT_TRUE(root.GetComponent<PrefabComponent>().IsRoot());
	EXPECT_THAT(Instances().at(m_Prefab->Handle), ElementsAre(root.GetUUID()));
}

TEST_F(PrefabInstantiationTest, GivenPlacementReplacesOnlyTheRootsOwnValues)
{
	const glm::vec3 translation(1.0f, 2.0f, 3.0f);
	const glm::vec3 scale(2.0f);
	Entity placed = GetScene().Instantiate(m_Prefab, &translation, nullptr, &scale);
	const TransformComponent& transform = placed.GetComponent<TransformComponent>();
	EXPECT_EQ(transform.Translation, translation);
	EXPECT_EQ(transform.Scale, scale);
	EXPECT_EQ(transform.GetRotationEuler(), glm::vec3(0.0f));
	// Crate was re-centred to X 0, Z 0 when the prefab was made; its Y and the lid's stay.
	EXPECT_EQ(ChildOf(placed, 0).GetComponent<TransformComponent>().Translation, glm::vec3(0.0f, 0.5f, 0.0f));

	const glm::vec3 quarterTurn(0.0f, glm::half_pi<float>(), 0.0f);
	Entity turned = GetScene().Instantiate(m_Prefab, nullptr, &quarterTurn, nullptr);
	const TransformComponent& turnedTransform = turned.GetComponent<TransformComponent>();
	ExpectNear(turnedTransform.GetRotationEuler(), quarterTurn);
	const glm::quat rotation = turnedTransform.GetRotation();
	EXPECT_NEAR(rotation.x, 0.0f, 1e-4f);
	EXPECT_NEAR(rotation.y, 0.7071f, 1e-4f);
	EXPECT_NEAR(rotation.z, 0.0f, 1e-4f);
	EXPECT_NEAR(rotation.w, 0.7071f, 1e-4f);
}

TEST_F(PrefabInstantiationTest, ANestedInstanceIsRegisteredUnderItsOwnPrefabAndKeepsItsLinks)
{
	// The outer prefab holds an instance of the crate prefab beside an entity of its own.
	Entity crateInstance = m_Sources->Instantiate(m_Prefab);
	Entity lamp = m_Sources->CreateEntity("Lamp");
	Ref<Prefab> room = MakePrefab(9002, { crateInstance, lamp });

	Entity root = GetScene().Instantiate(room);
	ASSERT_TRUE(root);
	Entity nestedRoot = ChildOf(root, 0);
	Entity nestedCrate = ChildOf(nestedRoot, 0);
	EXPECT_THAT(Instances().at(room->Handle), ElementsAre(root.GetUUID()));
	EXPECT_THAT(Instances().at(m_Prefab->Handle), ElementsAre(nestedRoot.GetUUID()));
	EXPECT_EQ(Instances().size(), 2u) << "entities below the nested root are not registered";

	const PrefabComponent& nestedLink = nestedRoot.GetComponent<PrefabComponent>();
	EXPECT_EQ(nestedLink.Prefab, m_Prefab->Handle);
	EXPECT_EQ(nestedLink.SourceEntity, m_TemplateRoot.GetUUID()) << "an entity of the crate prefab's own scene";
	EXPECT_TRUE(nestedLink.IsRoot());
	EXPECT_EQ(nestedCrate.GetComponent<PrefabComponent>().Prefab, m_Prefab->Handle);
	EXPECT_EQ(ChildOf(root, 1).GetComponent<PrefabComponent>().Prefab, room->Handle);
}

TEST_F(PrefabInstantiationTest, RootSearchAndTemplatesWithoutLinks)
{
	// A prefab file written without links: two parentless entities, the later one with a child.
	Ref<Prefab> bare = Ref<Prefab>::Create();
	bare->Handle = 9003;
	bare->GetScene()->CreateEntity("Older");
	Entity newer = bare->GetScene()->CreateEntity("Newer");
	bare->GetScene()->CreateChildEntity(newer, "Part");

	Entity root = GetScene().Instantiate(bare);
	ASSERT_TRUE(root);
	EXPECT_EQ(root.Name(), "Newer") << "the parentless entity created last";
	EXPECT_THAT(Instances().at(bare->Handle), ElementsAre(root.GetUUID(), ChildOf(root, 0).GetUUID()));

	// The root the prefab names wins over the search.
	bare->SetRootEntityID(bare->GetScene()->TryGetEntityWithTag("Older").GetUUID());
	EXPECT_EQ(GetScene().Instantiate(bare).Name(), "Older");

	const size_t before = EntityCount();
	EXPECT_FALSE(GetScene().Instantiate(Ref<Prefab>::Create()));
	EXPECT_FALSE(GetScene().Instantiate(nullptr));
	EXPECT_EQ(EntityCount(), before);
}

TEST_F(PrefabInstantiationTest, AChildTheTemplateDoesNotHoldIsSkippedWithAnError)
{
	Entity templateCrate = ChildOf(m_TemplateRoot, 0);
	templateCrate.Children().insert(templateCrate.Children().begin(), UUID(424242));
	Entity root = GetScene().Instantiate(m_Prefab);
	ASSERT_TRUE(root);
	Entity crate = ChildOf(root, 0);
	ASSERT_EQ(crate.Children().size(), 2u);
	EXPECT_EQ(ChildOf(crate, 0).Name(), "Lid");
	EXPECT_NE(ReadCoreLog().find("lists child 424242, which the prefab does not hold; skipped"), std::string::npos);
}

TEST_F(PrefabInstantiationTest, CollidersGetABodyOnlyInScenesThatRun)
{
	struct Case
	{
		const char* Name;
		bool EditorScene;
		bool CharacterController;
		bool ExpectBody;
	};
	for (const Case& test : { Case { "editor scene", true, false, false }, Case { "runtime scene", false, false, true },
	                          Case { "runtime scene, character", false, true, false } })
	{
		SCOPED_TRACE(test.Name);
		Entity templateCrate = ChildOf(m_TemplateRoot, 0);
		if (test.CharacterController)
			templateCrate.AddComponent<CharacterControllerComponent>();
		Ref<Scene> scene = Ref<Scene>::Create("Target", test.EditorScene);
		Entity crate = ChildOf(scene->Instantiate(m_Prefab), 0);
		EXPECT_EQ(crate.HasComponent<RigidBodyComponent>(), test.ExpectBody);
		EXPECT_EQ(crate.HasComponent<CharacterControllerComponent>(), test.CharacterController);
	}
}

TEST_F(PrefabInstantiationTest, UnregisteringMovesTheLastIntoTheGapAndDropsAnEmptyList)
{
	PrefabManager& manager = GetScene().GetPrefabManager();
	const UUID prefab = 77, a = 1, b = 2, c = 3;
	for (UUID entity : { a, b, c })
		manager.RegisterEntity(prefab, entity);
	manager.UnregisterEntity(prefab, a);
	EXPECT_THAT(manager.GetInstances().at(prefab), ElementsAre(c, b));
	manager.UnregisterEntity(prefab, UUID(99));
	manager.UnregisterEntity(UUID(98), b);
	EXPECT_THAT(manager.GetInstances().at(prefab), ElementsAre(c, b));
	manager.UnregisterEntity(prefab, b);
	manager.UnregisterEntity(prefab, c);
	EXPECT_FALSE(manager.GetInstances().contains(prefab));
}

TEST_F(PrefabInstantiationTest, APlayCopyKeepsARegistryOfItsOwn)
{
	Entity first = GetScene().Instantiate(m_Prefab);
	Ref<Scene> play = Ref<Scene>::Create("Play");
	GetScene().CopyTo(play, EntityDomain::Both);
	EXPECT_EQ(play->GetPrefabManager().GetInstances(), Instances());

	play->Instantiate(m_Prefab);
	EXPECT_EQ(play->GetPrefabManager().GetInstances().at(m_Prefab->Handle).size(), 2u);
	EXPECT_THAT(Instances().at(m_Prefab->Handle), ElementsAre(first.GetUUID()));
}

// A weld and a compound collider inside the prefab name entities of the prefab; one instance's
// constraints must hold its own bodies together, not the template's or another instance's.
TEST_F(PrefabInstantiationTest, ReferencesInsideAnInstanceNameTheInstancesOwnEntities)
{
	Entity templateCrate = ChildOf(m_TemplateRoot, 0);
	Entity templateLid = ChildOf(templateCrate, 0);
	const UUID outside = GetScene().CreateEntity("Outside").GetUUID();
	MujocoEqualityComponent& weld = templateLid.AddComponent<MujocoEqualityComponent>();
	weld.Body2Entity = templateCrate.GetUUID();
	weld.Joint2Entity = outside;
	templateCrate.AddComponent<CompoundColliderComponent>().CompoundedColliderEntities = { templateLid.GetUUID(), outside };

	Entity firstCrate = ChildOf(GetScene().Instantiate(m_Prefab), 0);
	Entity crate = ChildOf(GetScene().Instantiate(m_Prefab), 0);
	Entity lid = ChildOf(crate, 0);
	EXPECT_EQ(lid.GetComponent<MujocoEqualityComponent>().Body2Entity, crate.GetUUID());
	EXPECT_EQ(lid.GetComponent<MujocoEqualityComponent>().Joint2Entity, outside) << "a reference out of the prefab stays";
	EXPECT_THAT(crate.GetComponent<CompoundColliderComponent>().CompoundedColliderEntities, ElementsAre(lid.GetUUID(), outside));
	EXPECT_EQ(ChildOf(firstCrate, 0).GetComponent<MujocoEqualityComponent>().Body2Entity, firstCrate.GetUUID());
	EXPECT_EQ(weld.Body2Entity, templateCrate.GetUUID()) << "the template is only read";
}

// A script runtime that records object creation and method calls by entity name, with one class
// "Tests.Spinner" whose field "Target" holds an entity.
class RecordingHost : public MetadataScriptHost
{
public:
	static constexpr uint64_t SpinnerClass = 5150;
	static constexpr uint32_t TargetField = 1;

	explicit RecordingHost(const Scene& scene) : m_Scene(scene)
	{
		ScriptMetadata& spinner = Client[UUID(SpinnerClass)];
		spinner.FullName = "Tests.Spinner";
		spinner.Fields[TargetField] = MakeFieldMetadata("Target", DataType::Entity, 0);
	}

	ManagedObject CreateObject(UUID, uint64_t entity, const EntityScriptStorage& storage) override
	{
		// A runtime that cannot make the object (its class or a field missing from the metadata)
		// has logged why and gives none.
		if (NameOf(UUID(entity)) == Refused)
			return {};
		const UUID target = storage.Fields.at(TargetField).GetBufferValue<UUID>();
		Calls.push_back("create " + NameOf(UUID(entity)) + " -> " + NameOf(target));
		m_Objects.push_back(UUID(entity));
		return ManagedObject(reinterpret_cast<void*>(m_Objects.size()));
	}
	void InvokeMethod(const ManagedObject& object, std::string_view method, const ScriptArgument&) override
	{
		Calls.push_back(NameOf(m_Objects.at(reinterpret_cast<uintptr_t>(object.GetHandle()) - 1)) + "." + std::string(method));
	}

	std::vector<std::string> Calls;
	std::string Refused;

private:
	std::string NameOf(UUID entity) const
	{
		Entity found = m_Scene.TryGetEntityWithUUID(entity);
		return found ? found.Name() : "(none)";
	}

	const Scene& m_Scene;
	std::vector<UUID> m_Objects;
};

// The crate prefab with the Spinner script on "Crate" and "Lid", each aimed at the crate.
class PrefabScriptTest : public PlaySceneFixture
{
protected:
	void SetUp() override
	{
		PlaySceneFixture::SetUp();
		auto host = std::make_unique<RecordingHost>(GetScene());
		m_Host = host.get();
		m_PreviousHost = ScriptEngine::GetMutable().SetHost(std::move(host));

		m_Sources = Ref<Scene>::Create("Sources");
		Entity crate = m_Sources->CreateEntity("Crate");
		Entity lid = m_Sources->CreateChildEntity(crate, "Lid");
		for (Entity entity : { crate, lid })
		{
			entity.AddComponent<ScriptComponent>().ScriptID = RecordingHost::SpinnerClass;
			m_Sources->GetScriptStorage().InitializeEntityStorage(RecordingHost::SpinnerClass, entity.GetUUID());
			m_Sources->GetScriptStorage().TryGetEntityStorage(entity.GetUUID())->Fields.at(RecordingHost::TargetField).SetValue(crate.GetUUID());
		}
		m_Prefab = Ref<Prefab>::Create();
		m_Prefab->Handle = 9100;
		Entity sources[] = { crate };
		m_Prefab->CreatePrefabFromEntities(sources);
	}

	void TearDown() override
	{
		StopIfRunning(m_Scene);
		ScriptEngine::GetMutable().SetCurrentScene(nullptr);
		ScriptEngine::GetMutable().SetHost(std::move(m_PreviousHost));
		m_Sources = nullptr;
		m_Prefab = nullptr;
		PlaySceneFixture::TearDown();
	}

	RecordingHost* m_Host = nullptr;
	std::unique_ptr<ScriptHost> m_PreviousHost;
	Ref<Scene> m_Sources;
	Ref<Prefab> m_Prefab;
};

TEST_F(PrefabScriptTest, InAPlayingSceneScriptsStartChildrenFirstAimedAtTheirOwnInstance)
{
	GetScene().OnRuntimeStart();
	m_Host->Calls.clear();
	Entity root = GetScene().Instantiate(m_Prefab);
	ASSERT_TRUE(root);
	EXPECT_THAT(m_Host->Calls, ElementsAre("create Lid -> Crate", "Lid.OnCreate", "create Crate -> Crate", "Crate.OnCreate"));
	Entity crate = ChildOf(root, 0);
	EXPECT_TRUE(crate.GetComponent<ScriptComponent>().ManagedInstance);
	const UUID target = GetScene().GetScriptStorage().TryGetEntityStorage(ChildOf(crate, 0).GetUUID())->Fields.at(RecordingHost::TargetField).GetBufferValue<UUID>();
	EXPECT_EQ(target, crate.GetUUID()) << "the stored reference names the instance's crate, not the template's";
}

TEST_F(PrefabScriptTest, AnObjectTheRuntimeCannotMakeIsSkippedAndTheRestStarts)
{
	GetScene().OnRuntimeStart();
	m_Host->Calls.clear();
	m_Host->Refused = "Lid";
	Entity root = GetScene().Instantiate(m_Prefab);
	ASSERT_TRUE(root);
	EXPECT_THAT(m_Host->Calls, ElementsAre("create Crate -> Crate", "Crate.OnCreate"));
	Entity lid = ChildOf(ChildOf(root, 0), 0);
	EXPECT_FALSE(lid.GetComponent<ScriptComponent>().ManagedInstance);
	EXPECT_TRUE(lid.HasComponent<ScriptComponent>()) << "the entity keeps its script";
}

TEST_F(PrefabScriptTest, InEditAndSimulateNoScriptObjectIsMade)
{
	Entity edited = GetScene().Instantiate(m_Prefab);
	GetScene().OnSimulationStart();
	Entity simulated = GetScene().Instantiate(m_Prefab);
	EXPECT_THAT(m_Host->Calls, ::testing::IsEmpty());
	for (Entity root : { edited, simulated })
	{
		Entity crate = ChildOf(root, 0);
		EXPECT_FALSE(crate.GetComponent<ScriptComponent>().ManagedInstance);
		ASSERT_TRUE(GetScene().GetScriptStorage().HasEntityStorage(crate.GetUUID())) << "the field values are copied all the same";
	}
}

} // namespace
} // namespace Vorna::TestSupport
