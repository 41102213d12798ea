#include "Vorna/Script/ScriptStorage.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/CopyPropertyState.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"
#include "Vorna/Script/ScriptMetadata.h"

#include "Support/LogFiles.h"
#include "Support/ManagedFieldsHost.h"
#include "Support/MetadataScriptHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace Vorna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using TestSupport::MetadataScriptHost;

template<typename T>
std::vector<std::byte> BytesOf(std::initializer_list<T> values)
{
	std::vector<std::byte> bytes(values.size() * sizeof(T));
	std::memcpy(bytes.data(), values.begin(), bytes.size());
	return bytes;
}

FieldMetadata MakeField(const char* name, DataType type, int32_t order, bool isArray = false, std::vector<std::byte> defaultValue = {})
{
	return TestSupport::MakeFieldMetadata(name, type, order, isArray, std::move(defaultValue));
}

class ScriptStorageTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		auto host = std::make_unique<MetadataScriptHost>();
		Host = host.get();
		ScriptEngine::GetMutable().SetHost(std::move(host));
		Host->Client[Mover] = { "Game.Mover", {} };
		Host->Client[Mover].Fields[10] = MakeField("Speed", DataType::Int, 1, false, BytesOf<int32_t>({ 7 }));
		Host->Client[Mover].Fields[20] = MakeField("Target", DataType::Entity, 0);
		Host->Client[Mover].Fields[30] = MakeField("Path", DataType::Float, 2, true);
		Host->Client[Other] = { "Game.Other", {} };
		Host->Client[Other].Fields[40] = MakeField("Name", DataType::String, 0);
		m_Scene = Ref<Scene>::Create("Level1");
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		ScriptEngine::GetMutable().SetHost(nullptr);
		Log::Shutdown();
	}

	Entity Scripted(const char* name, UUID scriptClass)
	{
		Entity entity = m_Scene->CreateEntity(name);
		m_Scene->GetScriptStorage().InitializeEntityStorage(scriptClass, entity.GetUUID());
		return entity;
	}

	EntityScriptStorage& StorageOf(Entity entity) { return *m_Scene->GetScriptStorage().TryGetEntityStorage(entity.GetUUID()); }

	const UUID Mover = UUID(1001);
	const UUID Other = UUID(1002);
	MetadataScriptHost* Host = nullptr;
	Ref<Scene> m_Scene;
};

TEST(FieldStorageLayout, NewFieldsTakeTheSizeOfTheirType)
{
	struct Case
	{
		DataType Type;
		uint64_t Bytes;
	};
	const Case cases[] = {
		{ DataType::SByte, 1 }, { DataType::Byte, 1 },     { DataType::Short, 2 },   { DataType::UShort, 2 },  { DataType::Int, 4 },
		{ DataType::UInt, 4 },  { DataType::Float, 4 },    { DataType::Bool, 4 },    { DataType::Long, 8 },    { DataType::ULong, 8 },
		{ DataType::Double, 8 }, { DataType::Vector2, 8 }, { DataType::Vector3, 12 }, { DataType::Vector4, 16 }, { DataType::String, 16 },
		{ DataType::Entity, 8 }, { DataType::Prefab, 8 },  { DataType::Mesh, 8 },    { DataType::StaticMesh, 8 }, { DataType::Material, 8 },
		{ DataType::Texture2D, 8 }, { DataType::Scene, 8 }, { DataType(22), 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(uint32_t(c.Type));
		EntityScriptStorage storage;
		ScriptStorage::InitializeFieldStorage(storage, 1, MakeField("F", c.Type, 0));
		EXPECT_EQ(storage.Fields.at(1).Value, std::vector<std::byte>(c.Bytes, std::byte { 0 }));
		ScriptStorage::InitializeFieldStorage(storage, 2, MakeField("A", c.Type, 0, true));
		EXPECT_TRUE(storage.Fields.at(2).Value.empty()) << "arrays without a default start empty";
	}
}

TEST(FieldStorageLayout, UnboundAccessorsWorkOnTheBuffer)
{
	EntityScriptStorage storage;
	ScriptStorage::InitializeFieldStorage(storage, 1, MakeField("Path", DataType::Float, 0, true));
	FieldStorage& path = storage.Fields.at(1);
	EXPECT_EQ(path.GetLength(), 0u);
	path.Resize(3);
	EXPECT_EQ(path.Value, std::vector<std::byte>(12, std::byte { 0 }));
	for (uint64_t i = 0; i < 3; ++i)
		path.SetValue(float(i + 1), i);
	path.RemoveAt(0);
	EXPECT_EQ(path.Value, BytesOf<float>({ 2, 3 }));
	path.RemoveAt(5); // past the end: nothing
	path.Resize(1);
	EXPECT_EQ(path.GetValue<float>(0), 2.0f);
	EXPECT_EQ(path.GetValue<float>(1), 0.0f) << "a read past the end is a default";

	ScriptStorage::InitializeFieldStorage(storage, 2, MakeField("Name", DataType::String, 0));
	FieldStorage& name = storage.Fields.at(2);
	EXPECT_EQ(name.GetValue<std::string>(), "") << "a new text field reads as empty, not as its zero bytes";
	name.SetValue(std::string("abc"));
	EXPECT_EQ(name.Value.size(), 4u);
	EXPECT_EQ(name.GetValue<std::string>(), "abc");
	EXPECT_EQ(name.GetLength(), 4u);

	ScriptStorage::InitializeFieldStorage(storage, 3, MakeField("Flags", DataType::Bool, 0, true));
	FieldStorage& flags = storage.Fields.at(3);
	flags.Resize(2);
	flags.SetValue(true, 1);
	EXPECT_EQ(flags.Value, BytesOf<uint32_t>({ 0, 1 })) << "bools keep four bytes each";
	EXPECT_TRUE(flags.GetValue<bool>(1));
}

// A text array keeps each text with its NUL, back to back: lengths count texts, not bytes.
TEST(FieldStorageLayout, TextArraysKeepOneNulTerminatedTextPerElement)
{
	EntityScriptStorage storage;
	ScriptStorage::InitializeFieldStorage(storage, 1, MakeField("Names", DataType::String, 0, true));
	FieldStorage& names = storage.Fields.at(1);
	EXPECT_EQ(names.GetLength(), 0u);
	names.Resize(3);
	EXPECT_EQ(names.Value, std::vector<std::byte>(3, std::byte { 0 })) << "three empty texts";
	names.SetValue(std::string("ab"), 0);
	names.SetValue(std::string("xyz"), 2);
	const char expected[] = "ab\0\0xyz";
	EXPECT_EQ(names.Value, std::vector<std::byte>(reinterpret_cast<const std::byte*>(expected), reinterpret_cast<const std::byte*>(expected) + sizeof(expected)));
	EXPECT_EQ(names.GetLength(), 3u);
	names.RemoveAt(1);
	EXPECT_EQ(names.GetValue<std::string>(0), "ab");
	EXPECT_EQ(names.GetValue<std::string>(1), "xyz");
	EXPECT_EQ(names.GetValue<std::string>(2), "") << "a read past the end is empty";
	names.Resize(1);
	EXPECT_EQ(names.GetLength(), 1u);
	EXPECT_EQ(names.GetValue<std::string>(0), "ab");

	// A buffer whose last text lost its NUL still reads every text; one holding a NUL is cut there.
	EXPECT_THAT(SplitTexts(BytesOf<char>({ 'a', 0, 'b', 'c' })), ElementsAre("a", "bc"));
	EXPECT_EQ(JoinTexts(std::vector<std::string> { std::string("a\0b", 3), "" }), BytesOf<char>({ 'a', 0, 0 }));
}

TEST(FieldStorageLayout, AReferenceOutsideItsBufferIsNoReference)
{
	FieldStorage target;
	target.Type = DataType::Entity;
	EXPECT_EQ(target.GetValue<UUID>(), UUID(0)) << "empty buffer";
	target.Value = { std::byte { 1 }, std::byte { 2 } };
	EXPECT_EQ(target.GetValue<UUID>(), UUID(0)) << "short buffer";
	target.Value = BytesOf<uint64_t>({ 99 });
	EXPECT_EQ(target.GetValue<UUID>(), UUID(99));
}

TEST(FieldStorageLayout, MisuseIsAnErrorAndLeavesTheValue)
{
	Log::Init();
	EntityScriptStorage storage;
	ScriptStorage::InitializeFieldStorage(storage, 1, MakeField("Speed", DataType::Int, 0, false, BytesOf<int32_t>({ 7 })));
	FieldStorage& speed = storage.Fields.at(1);
	speed.SetValue(3.5);                 // 8 bytes into a 4-byte field
	speed.SetValue(int32_t(1), 0);       // element of a scalar
	EXPECT_EQ(speed.GetValue<int32_t>(0), 0);
	EXPECT_EQ(speed.GetLength(), 0u);    // length of a scalar
	EXPECT_EQ(speed.GetValue<int32_t>(), 7);
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, HasSubstr("does not fit script field 'Speed'"));
	EXPECT_THAT(log, HasSubstr("Script field 'Speed' has no addressable elements"));
	EXPECT_THAT(log, HasSubstr("Script field 'Speed' is neither an array nor text"));
	Log::Shutdown();
}

// The storage operations by type: each writes its own width at its own place, and a buffer the
// field's type does not fit is a broken invariant.
TEST(FieldStorageLayout, WritesByTypeAndArrayEdits)
{
	EntityScriptStorage storage;
	ScriptStorage::InitializeFieldStorage(storage, 1, MakeField("Text", DataType::String, 0));
	FieldStorage& text = storage.Fields.at(1);
	text.SetValue(std::string());
	EXPECT_EQ(text.Value, std::vector<std::byte>(1, std::byte { 0 })) << "the empty text keeps its NUL";
	EXPECT_EQ(text.GetLength(), 1u);

	struct Case
	{
		DataType Type;
		uint64_t Stride;
	};
	for (const Case& c : { Case { DataType::SByte, 1 }, Case { DataType::UShort, 2 }, Case { DataType::Int, 4 }, Case { DataType::ULong, 8 },
			 Case { DataType::Double, 8 }, Case { DataType::Vector3, 12 }, Case { DataType::Bool, 4 }, Case { DataType::Entity, 8 } })
	{
		SCOPED_TRACE(uint32_t(c.Type));
		ScriptStorage::InitializeFieldStorage(storage, 2, MakeField("A", c.Type, 0, true));
		FieldStorage& array = storage.Fields.at(2);
		array.Resize(3);
		ASSERT_EQ(array.Value.size(), 3 * c.Stride);
		const uint8_t one = 1;
		if (c.Type == DataType::Bool)
			array.SetValue(true, 2);
		else
			array.SetValue(one, 2);
		EXPECT_EQ(array.Value[2 * c.Stride], std::byte { 1 }) << "element 2 starts at its stride";
		EXPECT_EQ(array.GetLength(), 3u);
		EXPECT_FALSE(array.RemoveAt(3)) << "past the end";
		EXPECT_TRUE(array.RemoveAt(0));
		EXPECT_EQ(array.Value.size(), 2 * c.Stride);
		EXPECT_EQ(array.Value[c.Stride], std::byte { 1 }) << "removal moves by the same stride";
		array.Resize(5);
		EXPECT_EQ(array.Value, [&] {
			std::vector<std::byte> expected(5 * c.Stride, std::byte { 0 });
			expected[c.Stride] = std::byte { 1 };
			return expected;
		}()) << "growing zero-fills";
		array.Resize(0);
		EXPECT_TRUE(array.Value.empty());
		EXPECT_FALSE(array.RemoveAt(0));
	}

	FieldStorage shortReference;
	shortReference.Type = DataType::Prefab;
	shortReference.Value = BytesOf<uint32_t>({ 77 });
	EXPECT_EQ(shortReference.GetBufferValue<UUID>(), UUID(0)) << "4 bytes are no 8-byte handle";

	FieldStorage truncated;
	truncated.Name = "Speed";
	truncated.Type = DataType::Int;
	truncated.Value = BytesOf<uint16_t>({ 1 });
	EXPECT_DEATH(truncated.SetValue(int32_t(5)), "Buffer overflow!");
}

// A storage bound to a live object: lengths, reads, element writes and removals follow the live
// array, which may be shorter than the buffer the scene file keeps.
TEST(FieldStorageBound, TheLiveArrayDecides)
{
	auto host = std::make_unique<TestSupport::ManagedFieldsHost>();
	TestSupport::ManagedFieldsHost& live = *host;
	ScriptEngine::GetMutable().SetHost(std::move(host));

	FieldStorage path;
	path.Name = "Path";
	path.Type = DataType::Int;
	path.IsArray = true;
	path.Value = BytesOf<int32_t>({ 1, 2, 3, 4 });
	live.Live["Path"] = BytesOf<int32_t>({ 10, 20 });
	path.Instance = TestSupport::ManagedFieldsHost::Object();

	EXPECT_EQ(path.GetLength(), 2u);
	path.SetValue(int32_t(99), 3); // inside the buffer, past the live array
	EXPECT_EQ(live.Live["Path"], BytesOf<int32_t>({ 10, 20 }));
	path.SetValue(int32_t(21), 1);
	EXPECT_EQ(live.Live["Path"], BytesOf<int32_t>({ 10, 21 }));
	EXPECT_EQ(path.Value, BytesOf<int32_t>({ 1, 2, 3, 4 })) << "bound writes leave the buffer";
	path.Resize(8);
	EXPECT_EQ(path.GetLength(), 2u) << "a bound storage is not resized";

	EXPECT_FALSE(path.RemoveAt(2)) << "past the live end, although inside the buffer";
	EXPECT_TRUE(path.RemoveAt(0));
	EXPECT_EQ(live.Live["Path"], BytesOf<int32_t>({ 21 }));
	EXPECT_EQ(path.Value, BytesOf<int32_t>({ 2, 3, 4 }));

	live.ShortenRefused = true;
	EXPECT_FALSE(path.RemoveAt(0)) << "the managed side kept its array";
	EXPECT_EQ(path.Value, BytesOf<int32_t>({ 2, 3, 4 }));
	ScriptEngine::GetMutable().SetHost(nullptr);
}

// An edit made in play is undone after play stopped: the record holds the value, not the binding,
// so the buffer gets the old value and the dead object is never written.
TEST(FieldStorageBound, UndoAfterPlayWritesTheBufferOnly)
{
	Log::Init();
	auto host = std::make_unique<TestSupport::ManagedFieldsHost>();
	TestSupport::ManagedFieldsHost& live = *host;
	ScriptEngine::GetMutable().SetHost(std::move(host));

	FieldStorage speed;
	speed.Name = "Speed";
	speed.Type = DataType::Float;
	speed.Value = BytesOf<float>({ 1.0f });
	live.Live["Speed"] = BytesOf<float>({ 2.0f });
	speed.Instance = TestSupport::ManagedFieldsHost::Object();

	std::vector<std::byte> before = speed.CurrentBytes();
	speed.SetValue(5.0f);
	CopyPropertyState<FieldStorage> record(&speed, std::move(before));
	EXPECT_EQ(live.Live["Speed"], BytesOf<float>({ 5.0f }));

	record.Apply(); // undo while playing: the live field goes back
	EXPECT_EQ(live.Live["Speed"], BytesOf<float>({ 2.0f }));
	record.Apply(); // redo
	EXPECT_EQ(speed.GetValue<float>(), 5.0f);

	speed.Instance = {}; // play stops
	live.Live["Speed"] = BytesOf<float>({ -1.0f });
	speed.Value = BytesOf<float>({ 1.0f });
	record.Apply();
	EXPECT_EQ(speed.Value, BytesOf<float>({ 2.0f })) << "the value from before the edit";
	EXPECT_FALSE(speed.IsBound()) << "the binding is never swapped back";
	EXPECT_EQ(live.Live["Speed"], BytesOf<float>({ -1.0f })) << "the dead object is not written";
	ScriptEngine::GetMutable().SetHost(nullptr);
	Log::Shutdown();
}

TEST_F(ScriptStorageTest, InitializingTakesDefaultsAndDeclarationOrder)
{
	Entity mover = Scripted("Mover", Mover);
	EntityScriptStorage& storage = StorageOf(mover);
	EXPECT_EQ(storage.Fields.at(10).GetValue<int32_t>(), 7);
	EXPECT_THAT(storage.FieldOrder, ElementsAre(20u, 10u, 30u));

	m_Scene->GetScriptStorage().InitializeEntityStorage(Other, mover.GetUUID());
	EXPECT_EQ(StorageOf(mover).Fields.size(), 1u) << "another script's fields replace the old ones";
}

TEST_F(ScriptStorageTest, SynchronizingAfterARebuildKeepsAddsAndResetsRetypedFields)
{
	Entity mover = Scripted("Mover", Mover);
	StorageOf(mover).Fields.at(10).SetValue(int32_t(42));
	StorageOf(mover).Fields.at(30).Resize(2);

	ScriptMetadata& rebuilt = Host->Client[Mover];
	rebuilt.Fields.erase(20);                                                              // removed
	rebuilt.Fields[50] = MakeField("Gear", DataType::Byte, 1, false, BytesOf<uint8_t>({ 3 })); // added, same order as Speed
	rebuilt.Fields[30] = MakeField("Path", DataType::Double, 2, true);                        // element type changed

	m_Scene->GetScriptStorage().SynchronizeStorage();
	EntityScriptStorage& storage = StorageOf(mover);
	EXPECT_EQ(storage.Fields.at(10).GetValue<int32_t>(), 42) << "unchanged fields keep their values";
	EXPECT_EQ(storage.Fields.at(50).GetValue<uint8_t>(), 3) << "new fields get their default";
	EXPECT_TRUE(storage.Fields.at(30).Value.empty()) << "a retyped field is reset to its new default";
	EXPECT_EQ(storage.Fields.at(30).Type, DataType::Double);
	EXPECT_TRUE(storage.Fields.contains(20)) << "a removed field's value is kept";
	EXPECT_THAT(storage.FieldOrder, ElementsAre(10u, 50u, 30u)) << "equal orders fall back to the field id";
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), HasSubstr("Script field 'Path' of entity"));

	Ref<Scene> copy = Ref<Scene>::Create("Copy");
	m_Scene->GetScriptStorage().CopyTo(copy->GetScriptStorage(), *m_Scene);
	EXPECT_FALSE(copy->GetScriptStorage().TryGetEntityStorage(mover.GetUUID())->Fields.contains(20));
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), HasSubstr("Cannot copy script data for field Target. The field is no longer contained in the script."));
}

TEST_F(ScriptStorageTest, CopiesKeepExtraTargetFieldsAndRefuseOtherScripts)
{
	Entity mover = Scripted("Mover", Mover);
	Entity other = Scripted("Other", Other);
	StorageOf(mover).Fields.at(10).SetValue(int32_t(5));

	ScriptStorage target;
	target.InitializeEntityStorage(Mover, mover.GetUUID());
	target.TryGetEntityStorage(mover.GetUUID())->Fields[99].Name = "Extra";
	m_Scene->GetScriptStorage().CopyTo(target, *m_Scene);
	EXPECT_EQ(target.TryGetEntityStorage(mover.GetUUID())->Fields.at(10).GetValue<int32_t>(), 5);
	EXPECT_TRUE(target.TryGetEntityStorage(mover.GetUUID())->Fields.contains(99)) << "fields the source lacks stay";
	EXPECT_TRUE(target.HasEntityStorage(other.GetUUID()));

	// Onto an entity with another script: an error, nothing changed.
	m_Scene->GetScriptStorage().CopyEntityStorage(mover.GetUUID(), other.GetUUID(), m_Scene->GetScriptStorage(), m_Scene.Raw());
	EXPECT_EQ(StorageOf(other).ScriptID, Other);
	EXPECT_EQ(StorageOf(other).Fields.size(), 1u);
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), HasSubstr("because they have different scripts!"));

	// Onto an entity without storage: an error.
	m_Scene->GetScriptStorage().CopyEntityStorage(mover.GetUUID(), UUID(777), target, m_Scene.Raw());
	EXPECT_FALSE(target.HasEntityStorage(UUID(777)));
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), HasSubstr("Cannot copy script storage to entity 777 because InitializeScriptStorage hasn't been called for it."));
}

TEST_F(ScriptStorageTest, CopiesResolveEntitiesInTheOwningScene)
{
	Entity mover = Scripted("Mover", Mover);
	Ref<Scene> elsewhere = Ref<Scene>::Create("Elsewhere"); // the engine's current scene, without the entity
	ScriptEngine::GetMutable().SetCurrentScene(elsewhere);
	ScriptStorage target;
	m_Scene->GetScriptStorage().CopyTo(target, *m_Scene);
	EXPECT_TRUE(target.HasEntityStorage(mover.GetUUID()));
	ScriptEngine::GetMutable().SetCurrentScene(nullptr);

	// A storage entry whose entity left its scene is skipped with an error.
	m_Scene->GetScriptStorage().InitializeEntityStorage(Mover, UUID(4242));
	ScriptStorage second;
	m_Scene->GetScriptStorage().CopyTo(second, *m_Scene);
	EXPECT_FALSE(second.HasEntityStorage(UUID(4242)));
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), HasSubstr("Cannot copy script data for script ID 1001. The script is no longer valid"));
}

TEST_F(ScriptStorageTest, ShuttingDownAStaleScriptStillErasesItsValues)
{
	Entity mover = Scripted("Mover", Mover);
	m_Scene->GetScriptStorage().ShutdownEntityStorage(UUID(555), mover.GetUUID());
	EXPECT_FALSE(m_Scene->GetScriptStorage().HasEntityStorage(mover.GetUUID()));
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), HasSubstr("ScriptStorage::ShutdownEntityStorage - script ID 555 is invalid"));
	m_Scene->GetScriptStorage().ShutdownEntityStorage(Mover, UUID(31337)); // no entry: nothing
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), Not(HasSubstr("script ID 1001 is invalid")));
}

} // namespace
} // namespace Vorna
