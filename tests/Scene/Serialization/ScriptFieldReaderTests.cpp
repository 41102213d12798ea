#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"

#include "EntityReaderFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace Vorna {

namespace {

constexpr uint64_t PlayerClass = 42;

// A script runtime whose one client class has the fields a test gives it.
class FieldScriptHost : public ScriptHost
{
public:
	std::vector<ScriptFieldInfo> Fields;
	bool Loaded = true;

	bool IsClientScript(UUID scriptClass) const override { return Loaded && scriptClass == PlayerClass; }
	bool IsServerScript(UUID) const override { return false; }
	std::string GetClassName(UUID) const override { return "Game.Player"; }
	std::vector<ScriptFieldInfo> GetFields(UUID scriptClass) const override { return IsClientScript(scriptClass) ? Fields : std::vector<ScriptFieldInfo>{}; }
	ManagedObject CreateObject(UUID, uint64_t, const EntityScriptStorage&) override { return {}; }
	void DestroyObject(const ManagedObject&) override {}
	void InvokeMethod(const ManagedObject&, std::string_view, const ScriptArgument&) override {}
	bool InvokeStaticMethod(std::string_view, std::string_view, float) override { return false; }
};

class ScriptFieldReaderTest : public TestSupport::EntityReaderFixture
{
protected:
	void SetUp() override
	{
		EntityReaderFixture::SetUp();
		auto host = std::make_unique<FieldScriptHost>();
		m_Host = host.get();
		ScriptEngine::GetMutable().SetHost(std::move(host));
	}

	void TearDown() override
	{
		ScriptEngine::GetMutable().SetHost(nullptr);
		EntityReaderFixture::TearDown();
	}

	// Reads one entity of class PlayerClass whose "Fields" list is `fields`.
	Entity ReadPlayer(const std::string& fields, const char* listKey = "Fields")
	{
		m_Scene = Ref<Scene>::Create("Script");
		return ReadOne(fmt::format("[{{Entity: 7, ScriptComponent: {{ScriptID: {}, {}: {}}}}}]", PlayerClass, listKey, fields));
	}

	const FieldStorage* Stored(uint32_t id)
	{
		EntityScriptStorage* storage = GetScene().GetScriptStorage().TryGetEntityStorage(7);
		if (!storage)
			return nullptr;
		auto field = storage->Fields.find(id);
		return field == storage->Fields.end() ? nullptr : &field->second;
	}

	// The entity's script component as the writer puts it in a file.
	YAML::Node WrittenScript(Entity entity)
	{
		YAML::Emitter out;
		out << YAML::BeginSeq;
		SceneSerializer::SerializeEntity(out, entity, m_Scene);
		out << YAML::EndSeq;
		return YAML::Load(out.c_str())[0]["ScriptComponent"];
	}

	FieldScriptHost* m_Host = nullptr;
};

template<typename T>
std::vector<std::byte> Bytes(std::initializer_list<T> values)
{
	std::vector<std::byte> bytes(values.size() * sizeof(T));
	std::memcpy(bytes.data(), values.begin(), bytes.size());
	return bytes;
}

struct FieldCase
{
	const char* Name;
	DataType Type;
	bool IsArray;
	const char* Value; // the entry's "Value" as the file holds it
	std::vector<std::byte> Expected;
};

} // namespace

// Each field type from its file form to the bytes its storage holds.
TEST_F(ScriptFieldReaderTest, EveryFieldTypeReadsIntoItsStorage)
{
	const FieldCase cases[] = {
		{ "SByte", DataType::SByte, false, "-5", Bytes<int8_t>({ -5 }) },
		{ "Byte as its character", DataType::Byte, false, "A", Bytes<uint8_t>({ 65 }) },
		{ "Byte above 127", DataType::Byte, false, R"("\xc8")", Bytes<uint8_t>({ 200 }) },
		{ "Short", DataType::Short, false, "-300", Bytes<int16_t>({ -300 }) },
		{ "UShort", DataType::UShort, false, "65535", Bytes<uint16_t>({ 65535 }) },
		{ "Int", DataType::Int, false, "-70000", Bytes<int32_t>({ -70000 }) },
		{ "UInt", DataType::UInt, false, "4000000000", Bytes<uint32_t>({ 4000000000u }) },
		{ "Long", DataType::Long, false, "-9000000000", Bytes<int64_t>({ -9000000000 }) },
		{ "ULong", DataType::ULong, false, "18446744073709551615", Bytes<uint64_t>({ UINT64_MAX }) },
		{ "Float", DataType::Float, false, "2.5", Bytes<float>({ 2.5f }) },
		{ "Double", DataType::Double, false, "-.inf", Bytes<double>({ -std::numeric_limits<double>::infinity() }) },
		{ "Vector2", DataType::Vector2, false, "[1, 2]", Bytes<float>({ 1, 2 }) },
		{ "Vector3", DataType::Vector3, false, "[1, 2, 3]", Bytes<float>({ 1, 2, 3 }) },
		{ "Vector4", DataType::Vector4, false, "[1, 2, 3, 4]", Bytes<float>({ 1, 2, 3, 4 }) },
		{ "Bool in four bytes", DataType::Bool, false, "true", Bytes<uint32_t>({ 1 }) },
		{ "String with its NUL", DataType::String, false, "hello", Bytes<char>({ 'h', 'e', 'l', 'l', 'o', '\0' }) },
		{ "Entity", DataType::Entity, false, "200", Bytes<uint64_t>({ 200 }) },
		{ "Prefab", DataType::Prefab, false, "9000", Bytes<uint64_t>({ 9000 }) },
		{ "Bool array", DataType::Bool, true, "[true, false, true]", Bytes<uint32_t>({ 1, 0, 1 }) },
		{ "Vector3 array", DataType::Vector3, true, "[[1, 2, 3], [4, 5, 6]]", Bytes<float>({ 1, 2, 3, 4, 5, 6 }) },
		{ "empty array", DataType::Int, true, "[]", {} },
	};

	for (const FieldCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		m_Host->Fields = { { 1, "Value", c.Type, c.IsArray } };
		ReadPlayer(fmt::format("[{{ID: 1, Name: Value, Type: {}, Value: {}}}]", c.Name, c.Value));
		const FieldStorage* field = Stored(1);
		ASSERT_TRUE(field);
		EXPECT_EQ(field->Value, c.Expected);
		EXPECT_TRUE(GetScene().TryGetEntityWithUUID(7).GetComponent<ScriptComponent>().PendingFieldsYaml.empty());
	}
}

// A value that no longer fits its field's type is kept beside the component, written back in place
// of the field, and read again at the next load; the other fields are read as usual.
TEST_F(ScriptFieldReaderTest, AValueThatNoLongerConvertsIsKeptAndSaved)
{
	m_Host->Fields = { { 1, "Speed", DataType::Int, false }, { 2, "Name", DataType::String, false }, { 3, "Gear", DataType::Byte, false } };
	Entity player = ReadPlayer("[{ID: 1, Name: Speed, Value: 1.5}, {ID: 9, Name: Gone, Value: 3}, {ID: 2, Name: Name, Value: Ada}, {ID: 3, Name: Gear, Value: 65}]");

	EXPECT_EQ(Stored(2)->Value, Bytes<char>({ 'A', 'd', 'a', '\0' }));
	EXPECT_FALSE(Stored(9)) << "an entry for a field the class does not have is dropped";
	const YAML::Node kept = YAML::Load(player.GetComponent<ScriptComponent>().PendingFieldsYaml);
	ASSERT_EQ(kept.size(), 2u);
	EXPECT_EQ(kept[0]["Value"].Scalar(), "1.5");
	EXPECT_EQ(kept[1]["Value"].Scalar(), "65") << "two characters are no Byte";
	EXPECT_NE(ReadCoreLog().find("Script field 'Speed' of entity 7 does not convert"), std::string::npos);

	const YAML::Node written = WrittenScript(player);
	ASSERT_EQ(written["Fields"].size(), 3u);
	EXPECT_EQ(written["Fields"][0]["ID"].Scalar(), "2");
	EXPECT_EQ(written["Fields"][1]["Value"].Scalar(), "1.5");
	EXPECT_EQ(written["Fields"][2]["Value"].Scalar(), "65");

	// The class's field becomes a float again: the kept value is taken.
	m_Host->Fields[0].Type = DataType::Float;
	SceneSerializer::ResolveOrphanScriptFields(GetScene());
	EXPECT_EQ(Stored(1)->Value, Bytes<float>({ 1.5f }));
	EXPECT_EQ(Stored(2)->Value, Bytes<char>({ 'A', 'd', 'a', '\0' })) << "resolving keeps what was read";
	EXPECT_EQ(YAML::Load(player.GetComponent<ScriptComponent>().PendingFieldsYaml).size(), 1u);
}

TEST_F(ScriptFieldReaderTest, FieldsOfAClassNotLoadedAreKeptUntilItIs)
{
	m_Host->Fields = { { 1, "Speed", DataType::Float, false } };
	m_Host->Loaded = false;
	Entity player = ReadPlayer("[{Name: Speed, Data: 2.5}]", "StoredFields");
	EXPECT_FALSE(Stored(1));
	EXPECT_FALSE(player.GetComponent<ScriptComponent>().PendingFieldsYaml.empty());
	EXPECT_EQ(WrittenScript(player)["Fields"][0]["Data"].Scalar(), "2.5");

	m_Host->Loaded = true;
	SceneSerializer::ResolveOrphanScriptFields(GetScene());
	ASSERT_TRUE(Stored(1));
	EXPECT_EQ(Stored(1)->Value, Bytes<float>({ 2.5f }));
	EXPECT_TRUE(player.GetComponent<ScriptComponent>().PendingFieldsYaml.empty());
}

TEST_F(ScriptFieldReaderTest, OlderEntriesAreMatchedByName)
{
	m_Host->Fields = { { 77, "Speed", DataType::Float, false } };
	ReadPlayer("[{ID: 5, Name: Speed, Data: 3.5}, {Name: Renamed, Data: 1}]", "StoredFields");
	ASSERT_TRUE(Stored(77));
	EXPECT_EQ(Stored(77)->Value, Bytes<float>({ 3.5f }));
}

TEST_F(ScriptFieldReaderTest, AScriptComponentWithoutClassSurvivesASave)
{
	m_Scene = Ref<Scene>::Create("Script");
	GetScene().CreateEntityWithID(7, EntityDomain::Client, "", true).AddComponent<ScriptComponent>();
	const YAML::Node written = WrittenScript(GetScene().GetEntityWithUUID(7));

	YAML::Emitter out;
	out << YAML::BeginSeq << YAML::BeginMap << YAML::Key << "Entity" << YAML::Value << 7 << YAML::Key << "ScriptComponent" << YAML::Value << written
	    << YAML::EndMap << YAML::EndSeq;
	m_Scene = Ref<Scene>::Create("Reloaded");
	Entity read = ReadOne(out.c_str());
	ASSERT_TRUE(read.HasComponent<ScriptComponent>());
	EXPECT_EQ(uint64_t(read.GetComponent<ScriptComponent>().ScriptID), 0u);
}

} // namespace Vorna
