#include "AgentBridge/SceneTools/ScriptPropertySetter.h"

#include "AgentBridge/SceneTools/ScriptToolTest.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Vorna {

using TestSupport::BytesOf;
using TestSupport::Declared;

namespace {

// One field of each value type, every one starting from a value no row writes.
std::vector<FieldMetadata> EveryType()
{
	return { Declared("I", DataType::Int, BytesOf<int32_t>(7)), Declared("U", DataType::UInt, BytesOf<uint32_t>(7)),
		Declared("L", DataType::Long, BytesOf<int64_t>(7)), Declared("UL", DataType::ULong, BytesOf<uint64_t>(7)),
		Declared("F", DataType::Float, BytesOf(7.0f)), Declared("D", DataType::Double, BytesOf(7.0)),
		Declared("V2", DataType::Vector2, BytesOf(glm::vec2(7.0f))), Declared("V3", DataType::Vector3, BytesOf(glm::vec3(7.0f))),
		Declared("V4", DataType::Vector4, BytesOf(glm::vec4(7.0f))), Declared("B", DataType::Bool, BytesOf<uint32_t>(7)),
		Declared("S", DataType::String), Declared("E", DataType::Entity, BytesOf<uint64_t>(7)),
		Declared("P", DataType::Prefab, BytesOf<uint64_t>(7)), Declared("Sc", DataType::Scene, BytesOf<uint64_t>(7)),
		Declared("Flags", DataType::Byte, { std::byte { 7 } }), Declared("Small", DataType::Short, BytesOf<int16_t>(7)),
		Declared("Path", DataType::Float, {}, true) };
}

std::vector<std::byte> TextBytes(const std::string& text)
{
	std::vector<std::byte> bytes(text.size() + 1);
	std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
	return bytes;
}

} // namespace

class ScriptPropertySetterTest : public TestSupport::ScriptToolTest
{
protected:
	std::string Set(const std::string& entity, const std::string& field, const std::string& value)
	{
		return ScriptPropertySetter::SetProperty(m_Scene, entity, field, value);
	}
};

// Each type reads its own value form; a refused text leaves the stored value as it was. Nothing is
// recorded for undo.
TEST_F(ScriptPropertySetterTest, EachTypeReadsItsValueForm)
{
	struct Case
	{
		const char* Field;
		std::string Value;
		std::string Reply;
		std::optional<std::vector<std::byte>> Stored; // nullopt: unchanged
	};
	const std::string outOfRange = "ERROR: Failed to set script field: value out of range for ";
	const std::vector<Case> cases = {
		{ "I", "12abc", "SUCCESS: Set I to 12", BytesOf<int32_t>(12) },
		{ "I", " -2147483648", "SUCCESS: Set I to -2147483648", BytesOf<int32_t>(INT32_MIN) },
		{ "I", "+5", "SUCCESS: Set I to 5", BytesOf<int32_t>(5) },
		{ "I", "2147483648", outOfRange + "System.Int32", std::nullopt },
		{ "I", "abc", "ERROR: Failed to set script field: 'abc' is not a number", std::nullopt },
		{ "I", "", "ERROR: Failed to set script field: '' is not a number", std::nullopt },
		{ "U", "4294967295", "SUCCESS: Set U to 4294967295", BytesOf<uint32_t>(UINT32_MAX) },
		{ "U", "4294967296", outOfRange + "System.UInt32", std::nullopt },
		{ "U", "-1", outOfRange + "System.UInt32", std::nullopt },
		{ "U", "-0", "SUCCESS: Set U to 0", BytesOf<uint32_t>(0) },
		{ "L", "-9223372036854775808", "SUCCESS: Set L to -9223372036854775808", BytesOf<int64_t>(INT64_MIN) },
		{ "L", "9223372036854775808", outOfRange + "System.Int64", std::nullopt },
		{ "UL", "18446744073709551615", "SUCCESS: Set UL to 18446744073709551615", BytesOf<uint64_t>(UINT64_MAX) },
		{ "UL", "18446744073709551616", outOfRange + "System.UInt64", std::nullopt },
		{ "F", "1.5", "SUCCESS: Set F to 1.500000", BytesOf(1.5f) },
		{ "F", "fast", "ERROR: Invalid float format for F", std::nullopt },
		{ "D", "2.25e1 m/s", "SUCCESS: Set D to 22.500000", BytesOf(22.5) },
		{ "D", "1e999", outOfRange + "System.Double", std::nullopt },
		{ "D", "nan", "ERROR: Failed to set script field: 'nan' is not a number", std::nullopt },
		{ "V2", "1 2", "SUCCESS: Set V2 to (1.000000, 2.000000)", BytesOf(glm::vec2(1, 2)) },
		{ "V2", "1", "ERROR: Invalid vec2 format for V2. Expected: 'x y'", std::nullopt },
		{ "V3", "1 2", "ERROR: Invalid vec3 format for V3. Expected: 'x y z'", std::nullopt },
		{ "V3", "1 2 3 4", "SUCCESS: Set V3 to (1.000000, 2.000000, 3.000000)", BytesOf(glm::vec3(1, 2, 3)) },
		{ "V3", "1,2,3", "ERROR: Invalid vec3 format for V3. Expected: 'x y z'", std::nullopt },
		{ "V4", "1 2 3 4", "SUCCESS: Set V4 to (1.000000, 2.000000, 3.000000, 4.000000)", BytesOf(glm::vec4(1, 2, 3, 4)) },
		{ "B", "yes", "SUCCESS: Set B to true", BytesOf<uint32_t>(1) },
		{ "B", "OFF", "SUCCESS: Set B to false", BytesOf<uint32_t>(0) },
		{ "B", "maybe", "ERROR: Invalid bool format for B. Expected: 'true' or 'false'", std::nullopt },
		{ "S", "a b", "SUCCESS: Set S to \"a b\"", TextBytes("a b") },
		{ "S", "", "SUCCESS: Set S to \"\"", TextBytes("") },
		{ "E", "42", "SUCCESS: Set E to UUID 42", BytesOf<uint64_t>(42) },
		{ "E", "-1", outOfRange + "Vorna.Entity", std::nullopt },
		{ "P", "0", "SUCCESS: Set P to UUID 0", BytesOf<uint64_t>(0) },
		{ "Sc", "9", "SUCCESS: Set Sc to UUID 9", BytesOf<uint64_t>(9) },
		{ "Flags", "1", "ERROR: Unsupported field type for Flags", std::nullopt },
		{ "Small", "1", "ERROR: Unsupported field type for Small", std::nullopt },
		{ "Path", "1", "ERROR: Unsupported field type for Path", std::nullopt },
	};
	AddClass("Game.Every", EveryType());
	Entity entity = Scripted("Subject", ScriptNameHash("Game.Every"));
	const uint64_t records = Records();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.Field) + " <- '" + c.Value + "'");
		FieldStorage& field = Field(entity, c.Field);
		const std::vector<std::byte> before = field.Value;
		EXPECT_EQ(Set("Subject", c.Field, c.Value), c.Reply);
		EXPECT_EQ(field.Value, c.Stored.value_or(before));
	}
	EXPECT_EQ(Records(), records);
}

TEST_F(ScriptPropertySetterTest, RefusesWhatItCannotFind)
{
	AddClass("Game.Mover", { Declared("Speed", DataType::Float) });
	Entity crate = Scripted("Crate", ScriptNameHash("Game.Mover"));
	m_Scene->CreateEntity("Bare");
	Entity loose = m_Scene->CreateEntity("Loose");
	loose.AddComponent<ScriptComponent>().ScriptID = ScriptNameHash("Game.Mover");
	Entity stale = Scripted("Stale", ScriptNameHash("Game.Gone"));

	EXPECT_EQ(ScriptPropertySetter::SetProperty(nullptr, "Crate", "Speed", "1"), "ERROR: No active scene");
	EXPECT_THAT(Set("Ghost", "Speed", "1"), testing::StartsWith("ERROR: Entity 'Ghost' not found."));
	EXPECT_EQ(Set("Bare", "Speed", "1"), "ERROR: Entity does not have ScriptComponent");
	EXPECT_EQ(Set("Loose", "Speed", "1"), "ERROR: Entity script storage not found");
	EXPECT_EQ(Set("Crate", "speed", "1"), "ERROR: Field 'speed' not found in script Game.Mover");
	EXPECT_EQ(Set("Stale", "Speed", "1"), "ERROR: Failed to set script field: no loaded script class has ID " + std::to_string(uint64_t(ScriptNameHash("Game.Gone"))));
	m_Scene->GetScriptStorage().TryGetEntityStorage(crate.GetUUID())->Fields.clear();
	EXPECT_EQ(Set("Crate", "Speed", "1"), "ERROR: Field storage not found for 'Speed'");
}

} // namespace Vorna
