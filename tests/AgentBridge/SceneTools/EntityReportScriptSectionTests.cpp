#include "AgentBridge/SceneTools/EntityQueryTools.h"
#include "AgentBridge/SceneTools/ScriptPropertySetter.h"

#include "AgentBridge/SceneTools/ScriptToolTest.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Vorna {

using TestSupport::BytesOf;
using TestSupport::Declared;

class EntityReportScriptSectionTest : public TestSupport::ScriptToolTest
{
protected:
	// The report's script section, from its heading to the empty line that ends it.
	std::string ScriptSection(const Entity& entity)
	{
		const std::string report = EntityQueryTools::GetEntityProperties(m_Scene, std::to_string(uint64_t(entity.GetUUID())));
		const size_t start = report.find("- ScriptComponent:\n");
		if (start == std::string::npos)
			return "<no script section in>\n" + report;
		return report.substr(start, report.find("\n\n", start) + 2 - start);
	}
};

// Values in declaration order, each printed by its type; the 8- and 16-bit integers cannot be shown,
// and a field the entity has no storage for is left out.
TEST_F(EntityReportScriptSectionTest, ListsEveryFieldByItsType)
{
	const UUID every = AddClass("Game.Every",
		{ Declared("I", DataType::Int, BytesOf<int32_t>(-3)), Declared("U", DataType::UInt, BytesOf<uint32_t>(4000000000u)),
			Declared("L", DataType::Long, BytesOf<int64_t>(-5)), Declared("UL", DataType::ULong, BytesOf<uint64_t>(UINT64_MAX)),
			Declared("F", DataType::Float, BytesOf(2.5f)), Declared("D", DataType::Double, BytesOf(1e6)),
			Declared("V2", DataType::Vector2, BytesOf(glm::vec2(1, 0.5f))), Declared("V3", DataType::Vector3, BytesOf(glm::vec3(1, 2, 3))),
			Declared("V4", DataType::Vector4, BytesOf(glm::vec4(0, 0, 0, 1))), Declared("B", DataType::Bool, BytesOf<uint32_t>(1)),
			Declared("S", DataType::String), Declared("E", DataType::Entity, BytesOf<uint64_t>(42)), Declared("Sc", DataType::Scene),
			Declared("Flags", DataType::Byte, { std::byte { 1 } }), Declared("Gone", DataType::Int),
			Declared("Path", DataType::Float, [] {
				std::vector<std::byte> two = BytesOf(1.5f);
				const std::vector<std::byte> second = BytesOf(-2.0f);
				two.insert(two.end(), second.begin(), second.end());
				return two;
			}(), true) });
	Entity entity = Scripted("Subject", every);
	m_Scene->GetScriptStorage().TryGetEntityStorage(entity.GetUUID())->Fields.erase(ScriptFieldID("Game.Every", "Gone"));
	ASSERT_EQ(ScriptPropertySetter::SetProperty(m_Scene, "Subject", "S", "a b"), "SUCCESS: Set S to \"a b\"");

	EXPECT_EQ(ScriptSection(entity),
		"- ScriptComponent:\n"
		"  Script ID: " + std::to_string(uint64_t(every)) + "\n"
		"  Is Runtime Initialized: false\n"
		"  Script Name: Game.Every\n"
		"  Fields:\n"
		"    I (4): -3\n"
		"    U (5): 4000000000\n"
		"    L (6): -5\n"
		"    UL (7): 18446744073709551615\n"
		"    F (8): 2.5\n"
		"    D (9): 1e+06\n"
		"    V2 (10): (1, 0.5)\n"
		"    V3 (11): (1, 2, 3)\n"
		"    V4 (12): (0, 0, 0, 1)\n"
		"    B (13): true\n"
		"    S (14): \"a b\"\n"
		"    E (15): 42\n"
		"    Sc (21): 0\n"
		"    Flags (1): <unsupported type>\n"
		"    Path (8): [1.5, -2]\n"
		"\n");
}

TEST_F(EntityReportScriptSectionTest, WithoutStorageOrClassTheSectionIsShort)
{
	Entity loose = m_Scene->CreateEntity("Loose");
	loose.AddComponent<ScriptComponent>().ScriptID = 5;
	EXPECT_EQ(ScriptSection(loose), "- ScriptComponent:\n  Script ID: 5\n  Is Runtime Initialized: false\n\n");

	const UUID gone = ScriptNameHash("Game.Gone");
	Entity stale = Scripted("Stale", gone);
	const std::string id = std::to_string(uint64_t(gone));
	EXPECT_EQ(ScriptSection(stale), "- ScriptComponent:\n  Script ID: " + id + "\n  Is Runtime Initialized: false\n"
		"  ERROR: Failed to read script fields: no loaded script class has ID " + id + "\n\n");
}

// A rebuild turned an int field into a double: the stored 4 bytes must be neither written nor read
// as 8 (the sanitizers catch either), and both tools say what is wrong.
TEST_F(EntityReportScriptSectionTest, AFieldWhoseTypeChangedIsNeitherWrittenNorRead)
{
	const UUID mover = AddClass("Game.Mover", { Declared("Speed", DataType::Int, BytesOf<int32_t>(3)) });
	Entity crate = Scripted("Crate", mover);
	m_Host->Client[mover].Fields.begin()->second.Type = DataType::Double;
	ASSERT_EQ(Field(crate, "Speed").Value.size(), 4u);

	EXPECT_EQ(ScriptPropertySetter::SetProperty(m_Scene, "Crate", "Speed", "2.5"),
		"ERROR: Field storage for 'Speed' does not match the script class; rebuild and reload scripts");
	EXPECT_EQ(Field(crate, "Speed").Value, BytesOf<int32_t>(3));
	EXPECT_THAT(ScriptSection(crate), testing::HasSubstr("\n    Speed (9): <type changed>\n"));

	// A buffer shorter than its type, as a damaged file leaves it, is treated the same.
	m_Host->Client[mover].Fields.begin()->second.Type = DataType::Int;
	Field(crate, "Speed").Value.resize(2);
	EXPECT_THAT(ScriptPropertySetter::SetProperty(m_Scene, "Crate", "Speed", "1"), testing::HasSubstr("does not match the script class"));
	EXPECT_THAT(ScriptSection(crate), testing::HasSubstr("\n    Speed (4): <type changed>\n"));
}

} // namespace Vorna
