#include "AgentBridge/SceneTools/EntityQueryTools.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Vorna {

class EntityQueryToolsTest : public TestSupport::SceneFixture
{
};

TEST_F(EntityQueryToolsTest, APlainEntityShowsTagTransformAndRelationshipInOrder)
{
	Entity shelf = GetScene().CreateEntity("Shelf");
	Entity crate = GetScene().CreateChildEntity(shelf, "Crate");
	GetScene().CreateChildEntity(crate, "Lid");
	TransformComponent& transform = crate.GetComponent<TransformComponent>();
	transform.Translation = { 0.5f, 100.0f, 1e6f };
	transform.SetRotationEuler({ 0.0f, 1.5707964f, 0.0f });
	transform.Scale = { 1.0f / 3.0f, 2.0f, 1.0f };

	const std::string expected = "Entity: Crate (UUID: " + std::to_string(uint64_t(crate.GetUUID())) + ")\n"
		"Components:\n\n"
		"- TagComponent:\n  Tag: Crate\n\n"
		"- TransformComponent:\n  Translation: (0.5, 100, 1e+06)\n  Rotation: (0, 90, 0) degrees\n  Scale: (0.333333, 2, 1)\n\n"
		"- RelationshipComponent:\n  Parent UUID: " + std::to_string(uint64_t(shelf.GetUUID())) + "\n  Children Count: 1\n\n";
	EXPECT_EQ(EntityQueryTools::GetEntityProperties(m_Scene, "Crate"), expected);
}

TEST_F(EntityQueryToolsTest, AnUntaggedEntityIsUnnamedWithoutATagSection)
{
	Entity entity = GetScene().CreateEntity();
	const std::string id = std::to_string(uint64_t(entity.GetUUID()));

	const std::string report = EntityQueryTools::GetEntityProperties(m_Scene, id);

	EXPECT_THAT(report, testing::StartsWith("Entity: Unnamed (UUID: " + id + ")\nComponents:\n\n- TransformComponent:\n"));
	EXPECT_THAT(report, testing::Not(testing::HasSubstr("TagComponent")));
}

TEST_F(EntityQueryToolsTest, FailuresAreTheSceneAndResolverTexts)
{
	EXPECT_EQ(EntityQueryTools::GetEntityProperties(nullptr, "Crate"), "ERROR: No active scene");
	EXPECT_THAT(EntityQueryTools::GetEntityProperties(m_Scene, "0"), testing::StartsWith("ERROR: Entity not found with UUID: 0."));
}

} // namespace Vorna
