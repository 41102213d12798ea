#include "AgentBridge/SceneTools/ComponentManagementTools.h"
#include "AgentBridge/SceneTools/ScriptComponentAddition.h"

#include "AgentBridge/SceneTools/ScriptToolTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Vorna {

using TestSupport::BytesOf;
using TestSupport::Declared;

class ScriptComponentAdditionTest : public TestSupport::ScriptToolTest
{
protected:
	std::string Add(const std::string& entity, const std::string& className)
	{
		return ComponentManagementTools::AddComponent(m_Scene, entity, "Script", className);
	}
};

// A name matches a class's full name or the part after its last "."; the first class in table order
// that matches either way wins, so an earlier short name beats a later exact full name.
TEST_F(ScriptComponentAdditionTest, ClassLookupTakesTheFirstFullOrShortNameMatchInTableOrder)
{
	struct Case
	{
		std::vector<std::string> Classes; // in table order
		std::string Name;
		std::optional<std::string> Found;
	};
	const std::vector<Case> cases = {
		{ { "Game.Player", "Tools.Player" }, "Player", "Game.Player" },
		{ { "Tools.Player", "Game.Player" }, "Player", "Tools.Player" },
		{ { "Game.Player", "Tools.Player" }, "Tools.Player", "Tools.Player" },
		{ { "Game.Player", "Player" }, "Player", "Game.Player" },
		{ { "Player" }, "Player", "Player" },
		{ { "A.B.Player" }, "Player", "A.B.Player" },
		{ { "A.B.Player" }, "B.Player", std::nullopt },
		{ { "Game.Player" }, "player", std::nullopt },
		{ { "Game.Player" }, "Game", std::nullopt },
		{ {}, "Player", std::nullopt },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		m_Host->Client.clear();
		m_Host->ClientOrder.clear();
		for (const std::string& name : c.Classes)
			AddClass(name);
		const std::optional<UUID> found = FindScriptClassByName(c.Name, ScriptEngine::GetClientScriptClasses());
		ASSERT_EQ(found.has_value(), c.Found.has_value());
		if (found)
			EXPECT_EQ(m_Host->Client.at(*found).FullName, *c.Found);
	}
}

TEST_F(ScriptComponentAdditionTest, RefusalsChangeNothing)
{
	Entity crate = m_Scene->CreateEntity("Crate");
	const uint64_t records = Records();
	EXPECT_EQ(Add("Crate", "Mover"), "ERROR: Script 'Mover' not found. Available scripts: ");
	AddClass("Game.Player");
	AddClass("Tools.Player");
	EXPECT_EQ(Add("Crate", "player"), "ERROR: Script 'player' not found. Available scripts: Game.Player, Tools.Player");
	EXPECT_EQ(Add("Crate", ""), "ERROR: Script name is required. Provide the full script class name (e.g., 'Sandbox.PlayerController')");
	EXPECT_FALSE(crate.HasComponent<ScriptComponent>());
	EXPECT_FALSE(m_Scene->GetScriptStorage().HasEntityStorage(crate.GetUUID()));
	EXPECT_EQ(Records(), records);

	ASSERT_THAT(Add("Crate", "Player"), testing::StartsWith("SUCCESS"));
	EXPECT_EQ(Add("Crate", "Tools.Player"), "ALREADY_PRESENT: Entity already has ScriptComponent. Use set_property to change the script class.");
	EXPECT_EQ(crate.GetComponent<ScriptComponent>().ScriptID, ScriptNameHash("Game.Player"));
}

// The reply lists the fields in declaration order with the agent's type names, and names the entity
// by UUID in the block that asks for the unset references, also when the tool was given the tag.
TEST_F(ScriptComponentAdditionTest, ReplyListsFieldsAndTheReferencesStillToSet)
{
	const UUID mover = AddClass("Game.Mover",
		{ Declared("Speed", DataType::Float, BytesOf(5.0f)), Declared("Target", DataType::Entity), Declared("Spawn", DataType::Prefab),
			Declared("Home", DataType::Material, BytesOf<uint64_t>(77)), Declared("Level", DataType::Scene), Declared("Label", DataType::String),
			Declared("Flags", DataType::Byte), Declared("Count", DataType::UInt), Declared("Path", DataType::Vector3, {}, true) });
	Entity crate = m_Scene->CreateEntity("Crate");
	const uint64_t records = Records();

	const std::string reply = Add("Crate", "Mover");

	const std::string id = std::to_string(uint64_t(crate.GetUUID()));
	EXPECT_EQ(reply,
		"SUCCESS: Added ScriptComponent with script 'Game.Mover' to entity 'Crate'\n"
		"Public fields:\n"
		"  Speed (float)\n"
		"  Target (Entity) = null  [MUST SET]\n"
		"  Spawn (Prefab) = null  [MUST SET]\n"
		"  Home (Material) = assigned\n"
		"  Level (Scene)\n"
		"  Label (string)\n"
		"  Flags (unknown)\n"
		"  Count (uint)\n"
		"  Path (Vector3[])\n"
		"\n"
		"ACTION REQUIRED: 2 asset-reference field(s) are unset. The script won't work until you assign them. For each, call:\n"
		"  set_entity_property entityID="
			+ id + " componentName=Script propertyName=<FieldName> value=<asset handle>\nUnset fields: Target, Spawn.");
	EXPECT_EQ(crate.GetComponent<ScriptComponent>().ScriptID, mover);
	EXPECT_EQ(Field(crate, "Speed").GetValue<float>(), 5.0f);
	EXPECT_EQ(Records(), records + 1);
}

TEST_F(ScriptComponentAdditionTest, AssignedReferencesAndFieldlessClassesNeedNoAction)
{
	AddClass("Game.Homing", { Declared("Target", DataType::Entity, BytesOf<uint64_t>(9)) });
	AddClass("Game.Empty");
	m_Scene->CreateEntity("A");
	m_Scene->CreateEntity("B");
	EXPECT_EQ(Add("A", "Homing"), "SUCCESS: Added ScriptComponent with script 'Game.Homing' to entity 'A'\nPublic fields:\n  Target (Entity) = assigned");
	EXPECT_EQ(Add("B", "Game.Empty"), "SUCCESS: Added ScriptComponent with script 'Game.Empty' to entity 'B'");
}

// The addition's record carries the field values: redo brings the script back with the values it
// had when it was undone, not with its defaults.
TEST_F(ScriptComponentAdditionTest, UndoAndRedoOfTheAdditionKeepTheFieldValues)
{
	AddClass("Game.Mover", { Declared("Speed", DataType::Float, BytesOf(5.0f)), Declared("Label", DataType::String) });
	Entity crate = m_Scene->CreateEntity("Crate");
	ASSERT_THAT(Add("Crate", "Mover"), testing::StartsWith("SUCCESS"));
	Field(crate, "Speed").SetValue(2.5f);
	Field(crate, "Label").SetValue(std::string("a b"));

	for (int round = 0; round < 2; ++round)
	{
		EditorStack::Get().Pop();
		EXPECT_FALSE(crate.HasComponent<ScriptComponent>());
		EXPECT_FALSE(m_Scene->GetScriptStorage().HasEntityStorage(crate.GetUUID()));
		EditorStack::Get().Advance();
		ASSERT_TRUE(crate.HasComponent<ScriptComponent>());
		EXPECT_EQ(crate.GetComponent<ScriptComponent>().ScriptID, ScriptNameHash("Game.Mover"));
		EXPECT_EQ(Field(crate, "Speed").GetValue<float>(), 2.5f);
		EXPECT_EQ(Field(crate, "Label").GetValue<std::string>(), "a b");
	}
}

} // namespace Vorna
