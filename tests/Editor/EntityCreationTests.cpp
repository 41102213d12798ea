#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/EntityCreation.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"

#include "Scene/SceneTestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Vorna {

// Grand (a root) holds Parent and Sibling; Parent holds Left and Right. Parent carries metadata and
// a moved transform; Left's mesh tag names Right by id.
class EntityCreationTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Scene& scene = GetScene();
		Grand = scene.CreateEntity("Grand");
		Parent = scene.CreateChildEntity(Grand, "Parent");
		Sibling = scene.CreateChildEntity(Grand, "Sibling");
		Left = scene.CreateChildEntity(Parent, "Left");
		Right = scene.CreateChildEntity(Parent, "Right");
		Parent.AddComponent<MetadataComponent>().Data = "payload";
		Parent.GetComponent<TransformComponent>().Translation = { 1.5f, -2.0f, 0.25f };
		Left.AddComponent<MeshTagComponent>().MeshEntity = Right.GetUUID();
		ParentID = Parent.GetUUID();
		LeftID = Left.GetUUID();
		RightID = Right.GetUUID();
	}

	Entity Find(UUID id) { return GetScene().TryGetEntityWithUUID(id); }

	// The names of the entities that `ids` name, in order ("-" for a missing one).
	std::vector<std::string> Names(const std::vector<UUID>& ids)
	{
		std::vector<std::string> names;
		for (UUID id : ids)
			names.push_back(Find(id) ? Find(id).Name() : "-");
		return names;
	}

	// The same, sorted: the snapshot's order past its parented roots carries no meaning.
	std::vector<std::string> SortedNames(const std::vector<UUID>& ids)
	{
		std::vector<std::string> names = Names(ids);
		std::sort(names.begin(), names.end());
		return names;
	}

	// The id among `ids` of the entity named `name` in `scene`, or 0.
	static UUID Named(const Scene& scene, const std::vector<UUID>& ids, const std::string& name)
	{
		for (UUID id : ids)
		{
			if (Entity entity = scene.TryGetEntityWithUUID(id); entity && entity.Name() == name)
				return id;
		}
		return 0;
	}

	Entity Grand, Parent, Sibling, Left, Right;
	UUID ParentID, LeftID, RightID;
	EditorStack Stack;
};

TEST_F(EntityCreationTest, ADeletionUndoneRestoresTheSubtreeUnderItsParentAndRedoneRemovesItAgain)
{
	auto record = std::make_unique<EntityCreation>(EntityCreation::Mode::Deleted, m_Scene, Parent);
	ASSERT_EQ(SortedNames(record->GetEntityIDs()), (std::vector<std::string>{ "Left", "Parent", "Right" }));
	EXPECT_EQ(record->GetEntityIDs()[0], ParentID);
	EXPECT_EQ(record->GetParentedRootCount(), 1u);
	GetScene().DestroyEntity(Parent);
	Stack.Push(std::move(record));

	Stack.Pop();
	ASSERT_TRUE(Find(ParentID) && Find(LeftID) && Find(RightID));
	Entity parent = Find(ParentID);
	EXPECT_EQ(parent.GetParentUUID(), Grand.GetUUID());
	EXPECT_EQ(Grand.Children(), (std::vector<UUID>{ Sibling.GetUUID(), ParentID })) << "back as the last child";
	EXPECT_EQ(parent.Children(), (std::vector<UUID>{ LeftID, RightID }));
	EXPECT_EQ(parent.GetComponent<MetadataComponent>().Data, "payload");
	EXPECT_EQ(parent.GetComponent<TransformComponent>().Translation, glm::vec3(1.5f, -2.0f, 0.25f));
	EXPECT_EQ(Find(LeftID).GetComponent<MeshTagComponent>().MeshEntity, RightID);
	EXPECT_EQ(ReadCoreLog().find("[SceneSerializer]"), std::string::npos) << "a restored entity is not a damaged file";

	Stack.Advance();
	EXPECT_FALSE(Find(ParentID) || Find(LeftID) || Find(RightID));
	EXPECT_EQ(Grand.Children(), std::vector<UUID>{ Sibling.GetUUID() });
}

TEST_F(EntityCreationTest, ACreationUndoneDestroysTheEntitiesAndRedoneBringsThemBackAsTheyWere)
{
	Stack.Emplace<EntityCreation>(EntityCreation::Mode::Created, m_Scene, Parent);
	SelectionManager::Select(GetScene().GetUUID(), LeftID);

	Stack.Pop();
	EXPECT_FALSE(Find(ParentID) || Find(LeftID) || Find(RightID));
	EXPECT_FALSE(SelectionManager::IsSelected(GetScene().GetUUID(), LeftID));
	Stack.Advance();
	EXPECT_EQ(Names(Grand.Children()), (std::vector<std::string>{ "Sibling", "Parent" }));
	EXPECT_EQ(Names(Find(ParentID).Children()), (std::vector<std::string>{ "Left", "Right" }));
}

// What a record holds for different lists of given entities: the parented roots, which lead the
// snapshot, and the other entities, each once.
TEST_F(EntityCreationTest, ARecordHoldsTheGivenEntitiesAndTheirDescendantsOnceWithParentedRootsFirst)
{
	struct Case
	{
		const char* Name;
		std::vector<UUID> Given;
		std::vector<std::string> ParentedRoots; // sorted
		std::vector<std::string> Others;        // sorted
	};
	const std::vector<Case> cases = {
		{ "parent and one of its children", { ParentID, LeftID }, { "Parent" }, { "Left", "Right" } },
		{ "two siblings", { LeftID, RightID }, { "Left", "Right" }, {} },
		{ "a root", { Grand.GetUUID() }, {}, { "Grand", "Left", "Parent", "Right", "Sibling" } },
		{ "a repeat and an id that names nothing", { RightID, UUID(12345), RightID }, { "Right" }, {} },
		{ "nothing", {}, {}, {} },
	};
	for (const Case& c : cases)
	{
		EntityCreation record(EntityCreation::Mode::Created, m_Scene, c.Given);
		const std::vector<UUID> ids = record.GetEntityIDs();
		ASSERT_EQ(record.GetParentedRootCount(), c.ParentedRoots.size()) << c.Name;
		ASSERT_EQ(ids.size(), c.ParentedRoots.size() + c.Others.size()) << c.Name;
		const auto split = ids.begin() + std::ptrdiff_t(c.ParentedRoots.size());
		EXPECT_EQ(SortedNames({ ids.begin(), split }), c.ParentedRoots) << c.Name;
		EXPECT_EQ(SortedNames({ split, ids.end() }), c.Others) << c.Name;
	}
}

TEST_F(EntityCreationTest, ARootDeletedAndRestoredStaysARoot)
{
	EntityCreation record(EntityCreation::Mode::Deleted, m_Scene, Grand);
	const UUID grandID = Grand.GetUUID();
	GetScene().DestroyEntity(Grand);
	EXPECT_TRUE(GetScene().GetEntityMap().empty());
	record.Apply();
	ASSERT_TRUE(Find(grandID));
	EXPECT_EQ(Find(grandID).GetParentUUID(), UUID(0));
	EXPECT_EQ(GetScene().GetEntityMap().size(), 5u);
}

TEST_F(EntityCreationTest, AnEmptyRecordDoesNothingEitherWayAndPastesNothing)
{
	EntityCreation record(EntityCreation::Mode::Created, m_Scene, std::vector<UUID>{});
	record.Apply();
	record.Apply();
	EXPECT_EQ(GetScene().GetEntityMap().size(), 5u);
	EXPECT_EQ(record.CreatePaste(m_Scene), nullptr);
}

TEST_F(EntityCreationTest, PastingTwiceGivesTwoIndependentCopiesUnderTheSameParent)
{
	const EntityCreation clipboard(EntityCreation::Mode::Deleted, m_Scene, Parent);
	std::unique_ptr<EntityCreation> first = clipboard.CreatePaste(m_Scene);
	std::unique_ptr<EntityCreation> second = clipboard.CreatePaste(m_Scene);
	ASSERT_TRUE(first && second);
	const std::vector<UUID> firstIDs = first->GetEntityIDs();
	const std::vector<UUID> secondIDs = second->GetEntityIDs();

	std::unordered_set<UUID> all = { ParentID, LeftID, RightID };
	for (const std::vector<UUID>* ids : { &firstIDs, &secondIDs })
	{
		ASSERT_EQ(SortedNames(*ids), (std::vector<std::string>{ "Left", "Parent", "Right" }));
		for (UUID id : *ids)
			EXPECT_TRUE(all.insert(id).second) << "every copy has ids of its own";
		const UUID parent = Named(GetScene(), *ids, "Parent");
		const UUID left = Named(GetScene(), *ids, "Left");
		const UUID right = Named(GetScene(), *ids, "Right");
		EXPECT_EQ(Find(parent).GetParentUUID(), Grand.GetUUID());
		EXPECT_EQ(Find(parent).Children(), (std::vector<UUID>{ left, right }));
		EXPECT_EQ(Find(left).GetComponent<MeshTagComponent>().MeshEntity, right) << "a field naming a copied entity follows the copy";
	}
	EXPECT_EQ(Grand.Children(), (std::vector<UUID>{ ParentID, Sibling.GetUUID(), Named(GetScene(), firstIDs, "Parent"), Named(GetScene(), secondIDs, "Parent") }));

	Stack.Push(std::move(first));
	Stack.Push(std::move(second));
	Stack.Pop();
	for (UUID id : secondIDs)
		EXPECT_FALSE(Find(id));
	for (UUID id : firstIDs)
		EXPECT_TRUE(Find(id));
	EXPECT_TRUE(Find(ParentID) && Find(LeftID) && Find(RightID));
}

TEST_F(EntityCreationTest, PastingRewritesOnlyWholeDigitRunsThatSpellACopiedID)
{
	const std::string right = fmt::format("{}", uint64_t(RightID));
	Parent.GetComponent<MetadataComponent>().Data = fmt::format("{} 9{} {}7 x{}y", right, right, right, right);
	const EntityCreation clipboard(EntityCreation::Mode::Deleted, m_Scene, Parent);
	std::unique_ptr<EntityCreation> paste = clipboard.CreatePaste(m_Scene);
	ASSERT_TRUE(paste);
	const std::vector<UUID> ids = paste->GetEntityIDs();
	const std::string copy = fmt::format("{}", uint64_t(Named(GetScene(), ids, "Right")));
	EXPECT_EQ(Find(Named(GetScene(), ids, "Parent")).GetComponent<MetadataComponent>().Data, fmt::format("{} 9{} {}7 x{}y", copy, right, right, copy));
}

TEST_F(EntityCreationTest, PastingIntoAnotherSceneMakesTheCopiedRootASceneRoot)
{
	const EntityCreation clipboard(EntityCreation::Mode::Deleted, m_Scene, Parent);
	Ref<Scene> other = Ref<Scene>::Create("Other");
	std::unique_ptr<EntityCreation> paste = clipboard.CreatePaste(other);
	ASSERT_TRUE(paste);
	EXPECT_EQ(paste->GetSceneID(), other->GetUUID());
	EXPECT_EQ(other->GetEntityMap().size(), 3u);
	Entity root = other->GetEntityWithUUID(Named(*other, paste->GetEntityIDs(), "Parent"));
	EXPECT_EQ(root.GetParentUUID(), UUID(0));
	EXPECT_EQ(root.Children().size(), 2u);
	EXPECT_EQ(ReadCoreLog().find("[SceneSerializer]"), std::string::npos) << "a paste is not a damaged file";
	EXPECT_EQ(paste->GetParentedRootCount(), 0u);
}

// Records outlive their scene and their neighbours; replaying them out of step changes nothing
// that is not theirs.
TEST_F(EntityCreationTest, ARecordWhoseSceneWasReplacedIsSkippedBothWays)
{
	Stack.Emplace<EntityCreation>(EntityCreation::Mode::Created, m_Scene, Parent);
	const UUID oldScene = GetScene().GetUUID();
	m_Scene = Ref<Scene>::Create("Replacement");
	GetScene().CreateEntityWithID(ParentID, EntityDomain::Client, "Same id, other scene", true);

	Stack.Pop();
	Stack.Advance();
	EXPECT_EQ(Stack.GetCursor(), 1u);
	EXPECT_TRUE(Find(ParentID));
	const std::string log = ReadCoreLog();
	EXPECT_EQ(CountOccurrences(log, fmt::format("skipped: scene {} is no longer open", oldScene)), 2u);
	EXPECT_NE(log.find(fmt::format("first {}", ParentID)), std::string::npos) << "the warning names the record's entity";
}

TEST_F(EntityCreationTest, ADeletionUndoneAfterItsParentWentRestoresTheEntityAsASceneRoot)
{
	Stack.Emplace<EntityCreation>(EntityCreation::Mode::Deleted, m_Scene, Left);
	GetScene().DestroyEntity(Left);
	GetScene().DestroyEntity(Parent); // outside the stack

	Stack.Pop();
	ASSERT_TRUE(Find(LeftID));
	EXPECT_EQ(Find(LeftID).GetParentUUID(), UUID(0));
	const std::string log = ReadCoreLog();
	EXPECT_NE(log.find(fmt::format("parent {} of entity {} is no longer in scene {}; the entity is restored as a scene root", ParentID, LeftID,
		GetScene().GetUUID())), std::string::npos);
	EXPECT_EQ(log.find("[SceneSerializer]"), std::string::npos);

	Stack.Advance();
	EXPECT_FALSE(Find(LeftID));
	// The record itself is unchanged: once the parent is back, so is the link.
	Entity parentAgain = GetScene().CreateEntityWithID(ParentID, EntityDomain::Client, "Parent again", true);
	Stack.Pop();
	ASSERT_TRUE(Find(LeftID));
	EXPECT_EQ(Find(LeftID).GetParentUUID(), ParentID);
	EXPECT_EQ(parentAgain.Children(), std::vector<UUID>{ LeftID });
}

TEST_F(EntityCreationTest, ARecordOutOfStepWithItsEntitiesChangesNothing)
{
	// A creation whose entity was destroyed outside the stack, then re-created by a redo that finds
	// it present again.
	Stack.Emplace<EntityCreation>(EntityCreation::Mode::Created, m_Scene, Left);
	GetScene().DestroyEntity(Left);
	const size_t entities = GetScene().GetEntityMap().size();
	Stack.Pop();
	EXPECT_EQ(GetScene().GetEntityMap().size(), entities);
	GetScene().CreateEntityWithID(LeftID, EntityDomain::Client, "Left again", true);
	Stack.Advance();
	EXPECT_EQ(Find(LeftID).Name(), "Left again");

	const std::string log = ReadCoreLog();
	EXPECT_NE(log.find(fmt::format("skipped: entity {} is no longer in scene {}", LeftID, GetScene().GetUUID())), std::string::npos);
	EXPECT_NE(log.find(fmt::format("skipped: entity {} is already in scene {}", LeftID, GetScene().GetUUID())), std::string::npos);
}

} // namespace Vorna
