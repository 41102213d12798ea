#include "AgentBridge/SceneTools/EntityManipulationTools.h"

#include "Panels/Viewport.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Shelf (a root at x = 10) holds Crate (local x = 1), Box and Bin; Lamp is a root of its own.
class EntityManipulationToolsTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Shelf = GetScene().CreateEntity("Shelf");
		Crate = GetScene().CreateChildEntity(Shelf, "Crate");
		Box = GetScene().CreateChildEntity(Shelf, "Box");
		Bin = GetScene().CreateChildEntity(Shelf, "Bin");
		Lamp = GetScene().CreateEntity("Lamp");
		Shelf.GetComponent<TransformComponent>().Translation = { 10.0f, 0.0f, 0.0f };
		Crate.GetComponent<TransformComponent>().Translation = { 1.0f, 0.0f, 0.0f };
	}

	void TearDown() override
	{
		SelectionManager::DeselectAll();
		SceneFixture::TearDown();
	}

	static std::string Id(Entity entity) { return std::to_string(uint64_t(entity.GetUUID())); }
	const std::vector<UUID>& Selection() { return SelectionManager::GetSelections(m_Scene->GetUUID()); }
	std::vector<std::string> ChildNames(Entity entity)
	{
		std::vector<std::string> names;
		for (UUID id : entity.Children())
			names.push_back(GetScene().GetEntityWithUUID(id).Name());
		return names;
	}

	Entity Shelf, Crate, Box, Bin, Lamp;
};

TEST_F(EntityManipulationToolsTest, EveryToolRefusesANullSceneFirst)
{
	const std::vector<std::string> replies = {
		EntityManipulationTools::CreateEntity(nullptr, "A", 0, 0, 0),
		EntityManipulationTools::SelectEntity(nullptr, "A"),
		EntityManipulationTools::FocusCamera(nullptr, nullptr, "A"),
		EntityManipulationTools::ParentEntity(nullptr, "A", "B"),
		EntityManipulationTools::UnparentEntity(nullptr, "A"),
		EntityManipulationTools::DuplicateEntity(nullptr, "A", 0, ""),
		EntityManipulationTools::ReorderChildEntity(nullptr, "A", "B", 0),
	};
	for (const std::string& reply : replies)
		EXPECT_EQ(reply, "ERROR: No active scene");
}

TEST_F(EntityManipulationToolsTest, CreatedEntityIsPlacedSelectedAndNamedOrUnnamed)
{
	SelectionManager::Select(m_Scene->GetUUID(), Lamp.GetUUID());

	const std::string reply = EntityManipulationTools::CreateEntity(m_Scene, "Crate2", 1.0f, 2.5f, -3.0f);

	ASSERT_THAT(reply, StartsWith("SUCCESS: Created entity 'Crate2' at (1.000000, 2.500000, -3.000000) with UUID: "));
	const UUID id = std::stoull(reply.substr(reply.rfind(' ') + 1));
	Entity created = GetScene().GetEntityWithUUID(id);
	EXPECT_EQ(created.GetComponent<TransformComponent>().Translation, glm::vec3(1.0f, 2.5f, -3.0f));
	EXPECT_THAT(Selection(), ElementsAre(id));

	const std::string unnamed = EntityManipulationTools::CreateEntity(m_Scene, "", 0, 0, 0);
	ASSERT_THAT(unnamed, StartsWith("SUCCESS: Created entity '' at "));
	Entity untagged = GetScene().GetEntityWithUUID(std::stoull(unnamed.substr(unnamed.rfind(' ') + 1)));
	EXPECT_FALSE(untagged.HasComponent<TagComponent>());
	EXPECT_THAT(EntityManipulationTools::SelectEntity(m_Scene, Id(untagged)), StartsWith("SUCCESS: Selected entity 'Unnamed'"));
}

TEST_F(EntityManipulationToolsTest, SelectingByTagReplacesTheSelection)
{
	SelectionManager::Select(m_Scene->GetUUID(), Lamp.GetUUID());

	EXPECT_EQ(EntityManipulationTools::SelectEntity(m_Scene, "Box"), "SUCCESS: Selected entity 'Box' (UUID: " + Id(Box) + ")");
	EXPECT_THAT(Selection(), ElementsAre(Box.GetUUID()));
}

TEST_F(EntityManipulationToolsTest, UnresolvedReferencesGiveTheResolverText)
{
	EXPECT_THAT(EntityManipulationTools::SelectEntity(m_Scene, "0"), StartsWith("ERROR: Entity not found with UUID: 0.\nAvailable entities: "));
	EXPECT_THAT(EntityManipulationTools::SelectEntity(m_Scene, ""), StartsWith("ERROR: Required entity-ID argument was empty."));
	EXPECT_THAT(EntityManipulationTools::SelectEntity(m_Scene, "Nobody"), StartsWith("ERROR: Entity 'Nobody' not found.\n"));
	// Twenty-five digits cannot be a UUID, so they name a tag.
	Entity digits = GetScene().CreateEntity("1234567890123456789012345");
	EXPECT_THAT(EntityManipulationTools::SelectEntity(m_Scene, "1234567890123456789012345"), HasSubstr(Id(digits)));
	// The child is resolved first, so its failure is the one reported.
	EXPECT_THAT(EntityManipulationTools::ParentEntity(m_Scene, "Ghost", "Phantom"), StartsWith("ERROR: Entity 'Ghost' not found."));
}

TEST_F(EntityManipulationToolsTest, FocusNeedsAViewportAndAimsAtTheWorldPosition)
{
	EXPECT_EQ(EntityManipulationTools::FocusCamera(m_Scene, nullptr, "Crate"), "ERROR: Viewport not available");

	Viewport viewport("Viewport 1", nullptr);
	EXPECT_EQ(EntityManipulationTools::FocusCamera(m_Scene, &viewport, "Crate"),
		"SUCCESS: Focused camera on entity 'Crate' at position (11.000000, 0.000000, 0.000000)");
	TestSupport::ExpectNear(viewport.GetCameraState().FocalPoint, { 11.0f, 0.0f, 0.0f });
}

TEST_F(EntityManipulationToolsTest, ParentingKeepsTheWorldPlaceAndRefusesLoops)
{
	EXPECT_EQ(EntityManipulationTools::ParentEntity(m_Scene, "Lamp", "Crate"), "SUCCESS: Parented entity 'Lamp' under 'Crate'");
	EXPECT_EQ(Lamp.GetParentUUID(), Crate.GetUUID());
	TestSupport::ExpectNear(Lamp.GetWorldPosition(), { 0.0f, 0.0f, 0.0f });

	EXPECT_EQ(EntityManipulationTools::ParentEntity(m_Scene, "Shelf", "Lamp"),
		"ERROR: Cannot parent 'Shelf' under 'Lamp' - would create circular hierarchy");
	EXPECT_THAT(EntityManipulationTools::ParentEntity(m_Scene, "Shelf", "Shelf"), StartsWith("ERROR: "));
	EXPECT_EQ(Shelf.GetParentUUID(), UUID(0));
}

TEST_F(EntityManipulationToolsTest, ParentingUnderTheCurrentParentMovesTheChildToTheEnd)
{
	EXPECT_THAT(EntityManipulationTools::ParentEntity(m_Scene, "Crate", "Shelf"), StartsWith("SUCCESS: "));
	EXPECT_THAT(ChildNames(Shelf), ElementsAre("Box", "Bin", "Crate"));
}

TEST_F(EntityManipulationToolsTest, UnparentingRefusesRootsAndNamesAMissingParentUnknown)
{
	EXPECT_EQ(EntityManipulationTools::UnparentEntity(m_Scene, "Lamp"), "ERROR: Entity 'Lamp' has no parent to unparent from");

	EXPECT_EQ(EntityManipulationTools::UnparentEntity(m_Scene, "Crate"), "SUCCESS: Unparented entity 'Crate' from 'Shelf'");
	EXPECT_EQ(Crate.GetParentUUID(), UUID(0));
	TestSupport::ExpectNear(Crate.GetComponent<TransformComponent>().Translation, { 11.0f, 0.0f, 0.0f });

	Lamp.GetComponent<RelationshipComponent>().ParentHandle = 555;
	EXPECT_EQ(EntityManipulationTools::UnparentEntity(m_Scene, "Lamp"), "SUCCESS: Unparented entity 'Lamp' from 'unknown'");
}

TEST_F(EntityManipulationToolsTest, DuplicateCountsOutsideTheRangeAreRefusedBeforeTheSourceIsLookedAt)
{
	const struct
	{
		int Count;
		std::string Reply;
	} cases[] = {
		{ 0, "ERROR: count must be >= 1" },
		{ -3, "ERROR: count must be >= 1" },
		{ 257, "ERROR: count must be <= 256 (for higher counts, build a prefab and Instantiate it at runtime)." },
	};
	const size_t before = GetScene().GetEntityMap().size();
	for (const auto& c : cases)
		EXPECT_EQ(EntityManipulationTools::DuplicateEntity(m_Scene, "Ghost", c.Count, ""), c.Reply) << c.Count;
	EXPECT_EQ(GetScene().GetEntityMap().size(), before);
}

TEST_F(EntityManipulationToolsTest, DuplicatesAreNumberedSelectedAndListedInCreationOrder)
{
	const std::string reply = EntityManipulationTools::DuplicateEntity(m_Scene, "Crate", 3, "Block");

	ASSERT_THAT(reply, StartsWith("SUCCESS: Duplicated entity 'Crate' 3 time(s).\nNew UUIDs: "));
	EXPECT_THAT(ChildNames(Shelf), ElementsAre("Crate", "Box", "Bin", "Block_01", "Block_02", "Block_03"));
	const std::vector<UUID> copies(Shelf.Children().end() - 3, Shelf.Children().end());
	EXPECT_THAT(Selection(), testing::ElementsAreArray(copies));
	EXPECT_THAT(reply, HasSubstr(fmt::format("New UUIDs: {}, {}, {}\n", copies[0], copies[1], copies[2])));
	EXPECT_THAT(reply, testing::EndsWith("setting Transform.Translation per UUID to position them."));
}

TEST_F(EntityManipulationToolsTest, DuplicatingTheMostCopiesNumbersPastTwoDigits)
{
	ASSERT_THAT(EntityManipulationTools::DuplicateEntity(m_Scene, "Lamp", 256, ""), StartsWith("SUCCESS: "));
	EXPECT_EQ(GetScene().GetEntityWithUUID(Selection().back()).Name(), "Lamp_256");
	EXPECT_EQ(GetScene().GetEntityWithUUID(Selection()[8]).Name(), "Lamp_09");
}

TEST_F(EntityManipulationToolsTest, ReorderClampsTheIndex)
{
	const struct
	{
		std::string Child;
		int NewIndex;
		std::string Reply;
		std::vector<std::string> Order;
	} cases[] = {
		{ "Bin", -5, "SUCCESS: Moved entity 'Bin' from index 2 to index 0 in parent 'Shelf'", { "Bin", "Crate", "Box" } },
		{ "Bin", 1000, "SUCCESS: Moved entity 'Bin' from index 0 to index 2 in parent 'Shelf'", { "Crate", "Box", "Bin" } },
		{ "Box", 1, "SUCCESS: Entity 'Box' is already at index 1", { "Crate", "Box", "Bin" } },
		{ "Crate", 1, "SUCCESS: Moved entity 'Crate' from index 0 to index 1 in parent 'Shelf'", { "Box", "Crate", "Bin" } },
		{ "Lamp", 0, "ERROR: Entity 'Lamp' is not a child of 'Shelf'", { "Box", "Crate", "Bin" } },
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(EntityManipulationTools::ReorderChildEntity(m_Scene, "Shelf", c.Child, c.NewIndex), c.Reply);
		EXPECT_EQ(ChildNames(Shelf), c.Order) << c.Reply;
	}
}

} // namespace Vorna
