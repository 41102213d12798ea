#include "AgentBridge/SceneTools/GameObjectCreationTools.h"

#include "Vorna/Editor/SelectionManager.h"

#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Vorna {

class GameObjectCreationToolsTest : public TestSupport::SceneFixture
{
};

TEST_F(GameObjectCreationToolsTest, DestroyTakesTheSubtreeAndEchoesTheIdAsPassed)
{
	Entity shelf = GetScene().CreateEntity("Shelf");
	Entity crate = GetScene().CreateChildEntity(shelf, "Crate");
	Entity keep = GetScene().CreateEntity("Keep");
	SelectionManager::Select(m_Scene->GetUUID(), crate.GetUUID());
	const UUID crateID = crate.GetUUID();

	EXPECT_EQ(GameObjectCreationTools::DestroyEntity(m_Scene, "Shelf"), "SUCCESS: Destroyed entity Shelf");

	EXPECT_FALSE(GetScene().TryGetEntityWithUUID(crateID));
	EXPECT_TRUE(keep.IsValid());
	EXPECT_EQ(SelectionManager::GetSelectionCount(m_Scene->GetUUID()), 0u);
}

TEST_F(GameObjectCreationToolsTest, DestroyRefusals)
{
	EXPECT_EQ(GameObjectCreationTools::DestroyEntity(nullptr, "1"), "ERROR: No active scene");
	EXPECT_EQ(GameObjectCreationTools::DestroyEntity(m_Scene, ""), "ERROR: Entity UUID cannot be empty");
	EXPECT_THAT(GameObjectCreationTools::DestroyEntity(m_Scene, "42"), testing::StartsWith("ERROR: Entity not found with UUID: 42."));
}

} // namespace Vorna
