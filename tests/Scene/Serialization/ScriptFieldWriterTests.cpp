#include "Vorna/Scene/Serialization/ScriptFieldWriter.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

namespace Vorna {
namespace {

using TestSupport::StoredField;

std::string EmitField(const FieldStorage& field)
{
	YAML::Emitter out;
	out << YAML::BeginSeq;
	EmitFieldEntry(out, 9, field);
	out << YAML::EndSeq;
	return out.c_str();
}

// The text of the "Value" entry: everything after "Value:" and the space or line break after it.
std::string ValueText(const FieldStorage& field)
{
	const std::string text = EmitField(field);
	const size_t at = text.find("Value:");
	return at == std::string::npos ? "" : text.substr(at + 7);
}

class ScriptFieldWriterTest : public TestSupport::SerializerFixture
{
};

} // namespace

TEST_F(ScriptFieldWriterTest, ValueEncodings)
{
	struct Case
	{
		const char* Name;
		FieldStorage Field;
		std::string Value;
	};
	FieldStorage text;
	text.Name = "Label";
	text.Type = DataType::String;
	const std::string label = "Left arm";
	text.Value.resize(label.size() + 1);
	std::memcpy(text.Value.data(), label.c_str(), label.size() + 1);
	FieldStorage shortBytes = StoredField("Short", DataType::Long, { uint8_t(1) });

	const Case cases[] = {
		{ "SByte", StoredField("A", DataType::SByte, { int8_t(-5) }), "-5" },
		{ "Byte as a character", StoredField("A", DataType::Byte, { uint8_t('G') }), "G" },
		{ "Short", StoredField("A", DataType::Short, { int16_t(-300) }), "-300" },
		{ "UShort", StoredField("A", DataType::UShort, { uint16_t(65535) }), "65535" },
		{ "Int", StoredField("A", DataType::Int, { int32_t(-70000) }), "-70000" },
		{ "UInt", StoredField("A", DataType::UInt, { uint32_t(4000000000u) }), "4000000000" },
		{ "Long", StoredField("A", DataType::Long, { int64_t(-9000000000) }), "-9000000000" },
		{ "ULong", StoredField("A", DataType::ULong, { uint64_t(18446744073709551615u) }), "18446744073709551615" },
		{ "Double at full precision", StoredField("A", DataType::Double, { 0.1 }), "0.10000000000000001" },
		{ "Vector2", StoredField("A", DataType::Vector2, { glm::vec2(1.0f, -0.5f) }), "[1, -0.5]" },
		{ "Vector4", StoredField("A", DataType::Vector4, { glm::vec4(1.0f, 2.0f, 3.0f, 4.0f) }), "[1, 2, 3, 4]" },
		{ "Bool", StoredField("A", DataType::Bool, { uint32_t(1) }), "true" },
		{ "bool array in four-byte elements", StoredField("A", DataType::Bool, { uint32_t(1), uint32_t(0) }, true), "    - true\n    - false" },
		{ "String", text, "Left arm" },
		{ "memory-only asset handle", StoredField("A", DataType::Prefab, { uint64_t(TestSupport::MemoryOnlyHandle) }), "0" },
		{ "fewer bytes than the value", shortBytes, "0" },
		{ "array of ints", StoredField("A", DataType::Int, { 1, 2, 3 }, true), "    - 1\n    - 2\n    - 3" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ValueText(c.Field), c.Value) << c.Name;

	const YAML::Node entry = YAML::Load(EmitField(StoredField("Speed", DataType::Float, { 2.5f })))[0];
	EXPECT_EQ(entry["ID"].Scalar(), "9");
	EXPECT_EQ(entry["Name"].Scalar(), "Speed");
	EXPECT_EQ(entry["Type"].Scalar(), "Float");
}

TEST_F(ScriptFieldWriterTest, UnsupportedFieldsAreWrittenWithoutFailing)
{
	FieldStorage strings = StoredField("Names", DataType::String, { uint8_t('a') }, true);
	EXPECT_EQ(YAML::Load(EmitField(strings))[0]["Value"].size(), 0u) << "an array of strings has no elements";

	const YAML::Node unknownType = YAML::Load(EmitField(StoredField("X", DataType(40), { uint64_t(0) })))[0];
	EXPECT_EQ(unknownType["Type"].Scalar(), "");
}

} // namespace Vorna
