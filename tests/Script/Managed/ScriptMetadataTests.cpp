#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Script/ScriptMetadata.h"

#include "Support/LogFiles.h"

#include "Tessel/Type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using ScriptGlueTest::BoundCoreAssembly;

const FieldMetadata& Field(const ScriptMetadata& metadata, const char* name)
{
	const auto found = metadata.Fields.find(ScriptFieldID(metadata.FullName, name));
	if (found == metadata.Fields.end())
		throw std::runtime_error(std::string("no script field ") + name);
	return found->second;
}

template<typename T>
std::vector<std::byte> Bytes(std::initializer_list<T> values)
{
	std::vector<std::byte> bytes(values.size() * sizeof(T));
	std::memcpy(bytes.data(), std::data(values), bytes.size());
	return bytes;
}

std::vector<std::byte> Text(const char* text)
{
	std::vector<std::byte> bytes(std::strlen(text) + 1);
	std::memcpy(bytes.data(), text, bytes.size());
	return bytes;
}

TEST(ScriptMetadataNames, HashAndDataTypes)
{
	EXPECT_EQ(ScriptNameHash(""), 0x050C5D1Fu);
	EXPECT_EQ(ScriptNameHash("abc"), 0x6A33DC51u);
	EXPECT_EQ(ScriptFieldID("MyGame.Player", "Speed"), ScriptNameHash("MyGame.Player.Speed"));
	EXPECT_EQ(FindDataType("System.Single"), DataType::Float);
	EXPECT_EQ(FindDataType("Vorna.Scene"), DataType::Scene);
	EXPECT_EQ(FindDataType("System.Decimal"), std::nullopt);
	EXPECT_EQ(SplitJoinedLabels("A||B|"), (std::vector<std::string>{ "A", "B" }));
	EXPECT_TRUE(SplitJoinedLabels("").empty());
	EXPECT_TRUE(SplitJoinedLabels("||").empty());
}

TEST(ScriptMetadata, PlayerSpeedHasItsIdsTypeDefaultAndOrder)
{
	BoundCoreAssembly bound;
	const ScriptMetadata metadata = BuildScriptMetadata(bound.Scripts->GetType("Game.Player"));
	EXPECT_EQ(metadata.FullName, "Game.Player");
	ASSERT_EQ(metadata.Fields.size(), 1u) << "the base's ID is no script field";
	const auto& [id, speed] = *metadata.Fields.begin();
	EXPECT_EQ(id, ScriptNameHash("Game.Player.Speed"));
	EXPECT_EQ(speed.Name, "Speed");
	EXPECT_EQ(static_cast<uint32_t>(speed.Type), 8u);
	EXPECT_EQ(speed.DefaultValue, Bytes<float>({ 5.0f }));
	EXPECT_EQ(speed.Order, 0);
	EXPECT_TRUE(metadata.Methods.empty());
}

TEST(ScriptMetadata, EditorAttributes)
{
	BoundCoreAssembly bound;
	const ScriptMetadata m = BuildScriptMetadata(bound.Scripts->GetType("Game.Attributed"));
	constexpr float Largest = std::numeric_limits<float>::max();
	using Range = std::pair<float, float>;

	const FieldMetadata& hidden = Field(m, "m_Hidden");
	EXPECT_EQ(hidden.DisplayName, "Shown");
	EXPECT_TRUE(hidden.ReadOnly);
	EXPECT_EQ(Field(m, "WithHeader").Header, "Motion");
	EXPECT_EQ(Field(m, "Grouped").Group, "Limits");
	EXPECT_FALSE(Field(m, "Grouped").GroupDefaultOpen);
	EXPECT_TRUE(Field(m, "Divided").Divider);
	EXPECT_EQ(Field(m, "Clamped").ClampRange, Range(1, 2));
	EXPECT_FALSE(Field(m, "Clamped").IsSlider);
	EXPECT_EQ(Field(m, "Slid").ClampRange, Range(0, 1));
	EXPECT_TRUE(Field(m, "Slid").IsSlider);
	EXPECT_TRUE(Field(m, "Locked").ReadOnly);
	EXPECT_TRUE(Field(m, "Hidden").HideFromEditor);
	EXPECT_EQ(Field(m, "Tipped").Tooltip, "tip");
	EXPECT_EQ(Field(m, "Fast").Units, "m/s");
	EXPECT_EQ(Field(m, "Spaced").SpaceHeight, 12.0f);
	EXPECT_EQ(Field(m, "Named").DisplayName, "Pretty");
	EXPECT_EQ(Field(m, "Prioritised").DisplayPriority, 7);
	EXPECT_EQ(Field(m, "MaxOnly").ClampRange, Range(-Largest, 10));
	EXPECT_EQ(Field(m, "EditGated").EditConditionField, "Enabled");
	EXPECT_TRUE(Field(m, "EditGated").EditConditionInvert);
	EXPECT_EQ(Field(m, "EditGated").EditConditionFieldID, ScriptFieldID("Game.Attributed", "Enabled"));
	EXPECT_EQ(Field(m, "HideGated").HideConditionField, "Missing");
	EXPECT_EQ(Field(m, "HideGated").HideConditionFieldID, std::nullopt) << "an unknown field leaves the id unset";
	EXPECT_EQ(Field(m, "Notes").MultilineRows, 4);
	EXPECT_EQ(Field(m, "Bits").BitmaskLabels, (std::vector<std::string>{ "A", "B" }));
	EXPECT_EQ(Field(m, "Asset").AllowedAssetTypes, (std::vector<std::string>{ "Mesh", "Texture" }));
	EXPECT_TRUE(Field(m, "Kept").NoClear);
	EXPECT_TRUE(Field(m, "Tint").ColorPreview);
	EXPECT_TRUE(Field(m, "Tint").ColorHDR);
	EXPECT_FALSE(Field(m, "Tint").ColorAlpha);
	EXPECT_EQ(Field(m, "Switch").ToggleOnLabel, "On");
	EXPECT_EQ(Field(m, "Switch").ToggleOffLabel, "Off");

	// Applied in table order, whatever the order in the source.
	EXPECT_EQ(Field(m, "MinAfterSlider").ClampRange, Range(0.5f, 1));
	EXPECT_TRUE(Field(m, "MinAfterSlider").IsSlider);
	EXPECT_EQ(Field(m, "MinOnly").ClampRange, Range(0, Largest));
	EXPECT_EQ(Field(m, "MinMax").ClampRange, Range(0, 10));
	EXPECT_EQ(Field(m, "Quality").DropdownLabels, (std::vector<std::string>{ "Low", "Medium", "High" }));

	// Untouched members keep their initial values.
	const FieldMetadata& plain = Field(m, "Enabled");
	EXPECT_TRUE(plain.GroupDefaultOpen);
	EXPECT_TRUE(plain.ColorAlpha);
	EXPECT_FALSE(plain.ClampRange);
	EXPECT_TRUE(plain.DisplayName.empty());
}

TEST(ScriptMetadata, DefaultValuesPerValueType)
{
	BoundCoreAssembly bound;
	const ScriptMetadata m = BuildScriptMetadata(bound.Scripts->GetType("Game.Defaults"));
	struct Case
	{
		const char* Field;
		DataType Type;
		bool IsArray;
		std::vector<std::byte> Expected;
	};
	const Case cases[] = {
		{ "S8", DataType::SByte, false, Bytes<int8_t>({ -3 }) },
		{ "U8", DataType::Byte, false, Bytes<uint8_t>({ 200 }) },
		{ "S16", DataType::Short, false, Bytes<int16_t>({ -300 }) },
		{ "U16", DataType::UShort, false, Bytes<uint16_t>({ 60000 }) },
		{ "S32", DataType::Int, false, Bytes<int32_t>({ -70000 }) },
		{ "U32", DataType::UInt, false, Bytes<uint32_t>({ 4000000000u }) },
		{ "S64", DataType::Long, false, Bytes<int64_t>({ -5000000000 }) },
		{ "U64", DataType::ULong, false, Bytes<uint64_t>({ 9000000000u }) },
		{ "F32", DataType::Float, false, Bytes<float>({ 1.5f }) },
		{ "F64", DataType::Double, false, Bytes<double>({ 2.25 }) },
		{ "V2", DataType::Vector2, false, Bytes<float>({ 1, 2 }) },
		{ "V3", DataType::Vector3, false, Bytes<float>({ 1, 2, 3 }) },
		{ "V4", DataType::Vector4, false, Bytes<float>({ 1, 2, 3, 4 }) },
		{ "Flag", DataType::Bool, false, Bytes<uint32_t>({ 1 }) },
		{ "Text", DataType::String, false, Text("hi") },
		{ "NullText", DataType::String, false, Text("") },
		{ "Ints", DataType::Int, true, Bytes<int32_t>({ 1, 2, 3 }) },
		{ "NoInts", DataType::Int, true, {} },
		{ "Flags", DataType::Bool, true, Bytes<uint32_t>({ 1, 0, 1 }) },
		{ "Texts", DataType::String, true, Bytes<char>({ 'a', 0, 'b', 0 }) },
		{ "Prefabs", DataType::Prefab, true, Bytes<uint64_t>({ 5, 0 }) },
		{ "Target", DataType::Entity, false, {} },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Field);
		const FieldMetadata& field = Field(m, c.Field);
		EXPECT_EQ(field.Type, c.Type);
		EXPECT_EQ(field.IsArray, c.IsArray);
		EXPECT_EQ(field.DefaultValue, c.Expected);
	}
	// Static and constant fields, property storage and private fields without the attribute are
	// no script fields.
	for (const char* name : { "Shared", "Fixed", "<Auto>k__BackingField", "m_Private", "ID" })
		EXPECT_FALSE(m.Fields.contains(ScriptFieldID("Game.Defaults", name))) << name;
	EXPECT_EQ(m.Fields.size(), std::size(cases));
}

TEST(ScriptMetadata, BaseFieldsComeFirstAndButtonsFollowMethodOrder)
{
	BoundCoreAssembly bound;
	const ScriptMetadata m = BuildScriptMetadata(bound.Scripts->GetType("Game.Derived"));
	EXPECT_EQ(Field(m, "First").Order, 0);
	EXPECT_EQ(Field(m, "Second").Order, 1);

	ASSERT_EQ(m.Methods.size(), 2u);
	EXPECT_EQ(m.Methods[0].Name, "Reset");
	EXPECT_EQ(m.Methods[0].DisplayName, "Reset");
	EXPECT_EQ(m.Methods[0].Order, 0);
	EXPECT_FALSE(m.Methods[0].RuntimeOnly);
	EXPECT_EQ(m.Methods[1].Name, "Go");
	EXPECT_EQ(m.Methods[1].DisplayName, "Go now");
	EXPECT_EQ(m.Methods[1].Order, 1);
	EXPECT_TRUE(m.Methods[1].RuntimeOnly);
	EXPECT_EQ(m.Methods[1].Tooltip, "go");
	EXPECT_EQ(m.Methods[1].Group, "Actions");
}

TEST(ScriptMetadata, ClassesThatCannotBeMadeGetFieldsWithoutDefaults)
{
	Log::Init();
	BoundCoreAssembly bound;
	for (const char* name : { "Game.Abstract", "Game.NeedsArgument", "Game.Throws" })
	{
		SCOPED_TRACE(name);
		const ScriptMetadata m = BuildScriptMetadata(bound.Scripts->GetType(name));
		const FieldMetadata& value = Field(m, "Value");
		EXPECT_EQ(value.Type, DataType::Int);
		EXPECT_TRUE(value.DefaultValue.empty());
		const std::string log = TestSupport::ReadLogFile("VORNA.log");
		const std::string warning = std::string("Script '") + name + "' cannot be created without arguments";
		const size_t first = log.find(warning);
		EXPECT_NE(first, std::string::npos) << log;
		EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << "one warning per class";
	}
}

} // namespace
} // namespace Vorna
