#include "Script/Scenes/ScriptSceneFixture.h"

#include "Vorna/Project/Project.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <gmock/gmock.h>
#include <glm/glm.hpp>

namespace Vorna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ScriptInstanceTest : public TestSupport::ScriptSceneTest
{
protected:
	void SetUp() override
	{
		ScriptSceneTest::SetUp();
		LoadScripts("ScriptInstanceScripts");
	}

	// Stores the values AllTypes.OnCreate checks for.
	void StoreCheckedValues(Entity entity, Entity target)
	{
		Field(entity, "SByteValue").SetValue(int8_t(-5));
		Field(entity, "ByteValue").SetValue(uint8_t(250));
		Field(entity, "ShortValue").SetValue(int16_t(-300));
		Field(entity, "UShortValue").SetValue(uint16_t(60000));
		Field(entity, "IntValue").SetValue(int32_t(-70000));
		Field(entity, "UIntValue").SetValue(uint32_t(4000000000u));
		Field(entity, "LongValue").SetValue(int64_t(-9000000000));
		Field(entity, "ULongValue").SetValue(uint64_t(18000000000000000000u));
		Field(entity, "FloatValue").SetValue(2.5f);
		Field(entity, "DoubleValue").SetValue(0.125);
		Field(entity, "Vector2Value").SetValue(glm::vec2(1, 2));
		Field(entity, "Vector3Value").SetValue(glm::vec3(3, 4, 5));
		Field(entity, "Vector4Value").SetValue(glm::vec4(6, 7, 8, 9));
		Field(entity, "BoolValue").SetValue(true);
		Field(entity, "Text").SetValue(std::string("stored text"));
		Field(entity, "Target").SetValue(UUID(target.GetUUID()));
		Field(entity, "TargetID").SetValue(uint64_t(target.GetUUID()));
		Field(entity, "Nobody").SetValue(UUID(0));
		Field(entity, "Thing").SetValue(UUID(0));
		FieldStorage& ints = Field(entity, "Ints");
		ints.Resize(3);
		for (int32_t i = 0; i < 3; ++i)
			ints.SetValue(10 * (i + 1), i);
		FieldStorage& flags = Field(entity, "Flags");
		flags.Resize(2);
		flags.SetValue(true, 0);
		flags.SetValue(false, 1);
		Field(entity, "Floats").Resize(0);
	}
};

TEST_F(ScriptInstanceTest, PlayHandsEveryStoredValueToTheScriptAndStopRestoresThem)
{
	Entity target = GetScene().CreateEntity("Target");
	Entity scripted = CreateScriptedEntity("Scripted", "Tests.AllTypes");
	StoreCheckedValues(scripted, target);

	Play(2);
	EXPECT_THAT(ScriptFailures(), IsEmpty());
	EXPECT_TRUE(LogContains("OnCreate checked stored text"));
	// During play the storage reads the live object.
	EXPECT_EQ(Field(scripted, "Updates").GetValue<int32_t>(), 2);
	EXPECT_EQ(Field(scripted, "IntValue").GetValue<int32_t>(), -70000 + 2);
	EXPECT_EQ(Field(scripted, "Text").GetValue<std::string>(), "changed in play");
	EXPECT_EQ(Field(scripted, "Target").GetValue<UUID>(), target.GetUUID());
	EXPECT_EQ(Field(scripted, "Vector3Value").GetValue<glm::vec3>(), glm::vec3(3, 4, 5));
	EXPECT_TRUE(Field(scripted, "Flags").GetValue<bool>(0));
	EXPECT_EQ(Field(scripted, "Ints").GetLength(), 3u);
	// Writes go to the live object, not to the stored value.
	Field(scripted, "Text").SetValue(std::string("set by the editor"));
	Field(scripted, "Ints").SetValue(int32_t(99), 1);
	EXPECT_EQ(Field(scripted, "Text").GetValue<std::string>(), "set by the editor");
	EXPECT_EQ(Field(scripted, "Ints").GetValue<int32_t>(1), 99);
	EXPECT_EQ(Field(scripted, "Text").GetBufferValue<std::string>(), "stored text");

	Stop();
	EXPECT_TRUE(LogContains("OnDestroy after 2 updates"));
	EXPECT_EQ(ScriptEngine::GetInstance().GetLiveObjectCount(), 0u);
	// After stop the buffers are what the fields read again: the values from before play.
	EXPECT_EQ(Field(scripted, "IntValue").GetValue<int32_t>(), -70000);
	EXPECT_EQ(Field(scripted, "Text").GetValue<std::string>(), "stored text");
	EXPECT_EQ(Field(scripted, "Updates").GetValue<int32_t>(), 0);
	EXPECT_EQ(Field(scripted, "Ints").GetValue<int32_t>(1), 20);
}

// Elements that are objects on the managed side: UUIDs and handles become reference objects (a
// missing entity a null element), texts become strings, and the live arrays read back the same way.
TEST_F(ScriptInstanceTest, ArraysOfReferencesAndTextsReachTheScriptAndReadBackDuringPlay)
{
	Entity target = GetScene().CreateEntity("Target");
	Entity scripted = CreateScriptedEntity("Scripted", "Tests.ObjectArrays");
	const UUID self = scripted.GetUUID();
	FieldStorage& targets = Field(scripted, "Targets");
	targets.Resize(3);
	targets.SetValue(UUID(target.GetUUID()), 0);
	targets.SetValue(UUID(424242), 1); // no such entity
	targets.SetValue(self, 2);
	Field(scripted, "TargetID").SetValue(uint64_t(target.GetUUID()));
	FieldStorage& prefabs = Field(scripted, "Prefabs");
	prefabs.Resize(2);
	prefabs.SetValue(UUID(77), 0);
	FieldStorage& names = Field(scripted, "Names");
	EXPECT_EQ(names.GetLength(), 1u) << "the script's initializer is the default";
	names.Resize(3);
	names.SetValue(std::string("alpha"), 0);
	names.SetValue(std::string("gamma \xC3\xBC"), 2);

	Play(1);
	EXPECT_THAT(ScriptFailures(), IsEmpty());
	EXPECT_TRUE(LogContains("ObjectArrays created"));
	// The first update replaced every array; the storage reads the live ones.
	ASSERT_EQ(targets.GetLength(), 2u);
	EXPECT_EQ(targets.GetValue<UUID>(0), self);
	EXPECT_EQ(targets.GetValue<UUID>(1), UUID(0)) << "a null element reads as no reference";
	ASSERT_EQ(prefabs.GetLength(), 1u);
	EXPECT_EQ(prefabs.GetValue<UUID>(0), UUID(5));
	ASSERT_EQ(names.GetLength(), 3u);
	EXPECT_EQ(names.GetValue<std::string>(0), "gamma \xC3\xBC");
	EXPECT_EQ(names.GetValue<std::string>(1), "") << "a null text reads as empty";
	EXPECT_EQ(names.GetValue<std::string>(2), "from play");

	// Element writes go to the live arrays, which the script sees on its next update.
	names.SetValue(std::string("edited"), 1);
	prefabs.SetValue(UUID(9), 0);
	targets.SetValue(UUID(target.GetUUID()), 1);
	Step(1);
	EXPECT_TRUE(LogContains(fmt::format("second update sees gamma \xC3\xBC|edited|from play prefab 9 target {}", uint64_t(target.GetUUID()))));

	Stop();
	EXPECT_THAT(ScriptFailures(), IsEmpty());
	EXPECT_EQ(targets.GetLength(), 3u);
	EXPECT_EQ(targets.GetValue<UUID>(1), UUID(424242)) << "the stored value outlives the null it became in play";
	EXPECT_EQ(prefabs.GetValue<UUID>(0), UUID(77));
	EXPECT_EQ(names.GetValue<std::string>(0), "alpha");
	EXPECT_EQ(names.GetLength(), 3u);
}

TEST_F(ScriptInstanceTest, AStoredValueShorterThanItsTypeLeavesTheScriptsOwn)
{
	Entity scripted = CreateScriptedEntity("Scripted", "Tests.AllTypes");
	Field(scripted, "IntValue").Value.resize(2); // a damaged store: 2 of the 4 bytes
	Field(scripted, "DoubleValue").Value.clear();

	Play();
	EXPECT_EQ(Field(scripted, "IntValue").GetValue<int32_t>(), 5) << "the script's initializer stays";
	EXPECT_EQ(Field(scripted, "DoubleValue").GetValue<double>(), 10.0);
	EXPECT_TRUE(LogContains("Script field 'IntValue' holds 2 bytes, fewer than its type's 4"));
}

TEST_F(ScriptInstanceTest, ManyPlaysLeaveNoLiveObject)
{
	for (int index = 0; index < 1000; ++index)
		CreateScriptedEntity("Spinner", "Tests.Counter");
	for (int play = 0; play < 50; ++play)
	{
		Play(1);
		ASSERT_EQ(ScriptEngine::GetInstance().GetLiveObjectCount(), 1000u);
		Stop();
		ASSERT_EQ(ScriptEngine::GetInstance().GetLiveObjectCount(), 0u);
	}
	EXPECT_THAT(ScriptFailures(), IsEmpty());
}

// A copy made while playing runs a script object of its own from the copied values: its updates
// are its own, and stopping destroys both objects.
TEST_F(ScriptInstanceTest, ADuplicateMadeWhilePlayingRunsAScriptObjectOfItsOwn)
{
	Entity counter = CreateScriptedEntity("Counter", "Tests.Counter");
	Play(1);
	Entity copy = GetScene().DuplicateEntity(counter);

	const ScriptComponent& script = copy.GetComponent<ScriptComponent>();
	ASSERT_TRUE(script.ManagedInstance.IsValid());
	EXPECT_TRUE(script.IsRuntimeInitialized);
	EXPECT_NE(script.ManagedInstance.GetHandle(), counter.GetComponent<ScriptComponent>().ManagedInstance.GetHandle());
	EXPECT_EQ(ScriptEngine::GetInstance().GetLiveObjectCount(), 2u);
	const int32_t copied = Field(copy, "Updates").GetValue<int32_t>();
	Step(2);
	EXPECT_EQ(Field(counter, "Updates").GetValue<int32_t>(), 3);
	EXPECT_EQ(Field(copy, "Updates").GetValue<int32_t>(), copied + 2);

	Stop();
	EXPECT_EQ(ScriptEngine::GetInstance().GetLiveObjectCount(), 0u);
	EXPECT_THAT(ScriptFailures(), IsEmpty());
}

// A script's exception in an update method is reported, and play goes on for it and the others.
TEST_F(ScriptInstanceTest, AnExceptionInAnUpdateIsReportedAndPlayGoesOn)
{
	Entity thrower = CreateScriptedEntity("Thrower", "Tests.Thrower");
	Entity counter = CreateScriptedEntity("Counter", "Tests.Counter");
	Play(2);
	EXPECT_EQ(Field(thrower, "Updates").GetValue<int32_t>(), 2);
	EXPECT_EQ(Field(counter, "Updates").GetValue<int32_t>(), 2);
	EXPECT_TRUE(LogContains("C# Exception: System.NullReferenceException"));
	Stop();
	EXPECT_EQ(ScriptEngine::GetInstance().GetLiveObjectCount(), 0u);
}

TEST_F(ScriptInstanceTest, EntriesWithoutTheirClassOrFieldInTheTableAreSkipped)
{
	Entity scripted = CreateScriptedEntity("Scripted", "Tests.Counter");
	EntityScriptStorage& storage = *GetScene().GetScriptStorage().TryGetEntityStorage(scripted.GetUUID());
	storage.Fields[12345].Name = "Stale";
	Entity stale = GetScene().CreateEntity("Stale");
	stale.AddComponent<ScriptComponent>().ScriptID = UUID(ScriptNameHash("Tests.Nowhere"));
	GetScene().GetScriptStorage().InitializeEntityStorage(UUID(ScriptNameHash("Tests.Nowhere")), stale.GetUUID());

	Play(1);
	EXPECT_TRUE(scripted.GetComponent<ScriptComponent>().ManagedInstance) << "the stale field is skipped, not the entity";
	EXPECT_FALSE(stale.GetComponent<ScriptComponent>().ManagedInstance);
	EXPECT_TRUE(LogContains(fmt::format("Could not instantiate entity Scripted ({}), field ID 12345 not found in script metadata.", uint64_t(scripted.GetUUID()))));
}

using ScriptEngineStartTest = TestSupport::ScriptSceneTest;

TEST_F(ScriptEngineStartTest, AFailedRuntimeStartLeavesScriptingOffAndALaterStartWorks)
{
	ScriptEngine& engine = ScriptEngine::GetMutable();
	ScriptEngine::ShutdownHost();
	ScriptEngine::InitializeHost(ScriptHostOptions { "/nonexistent/engine/root", false });
	engine.Initialize(nullptr); // the project still activates
	EXPECT_EQ(engine.GetTesselHost(), nullptr);
	EXPECT_FALSE(engine.LoadProjectAssembly(EntityDomain::Client, "/nonexistent/engine/root/Game.dll"));
	EXPECT_TRUE(LogContains("C# scripting engine failed to initialize"));
	engine.Shutdown();

	ScriptEngine::InitializeHost(RuntimeOptions());
	LoadScripts("ScriptInstanceScripts");
	Entity counter = CreateScriptedEntity("Counter", "Tests.Counter");
	Play(2);
	EXPECT_EQ(Field(counter, "Updates").GetValue<int32_t>(), 2);
}

using ScriptRebuildTest = TestSupport::ScriptSceneTest;

TEST_F(ScriptRebuildTest, SynchronizingAfterARebuildKeepsValuesAndPlayStillWorks)
{
	LoadScripts("RebuildScriptsBefore");
	Entity scripted = CreateScriptedEntity("Scripted", "Tests.Rebuilt");
	Field(scripted, "Kept").SetValue(int32_t(41));
	Field(scripted, "Retyped").SetValue(int32_t(7));

	LoadScripts("RebuildScriptsAfter");
	GetScene().GetScriptStorage().SynchronizeStorage();
	EXPECT_EQ(Field(scripted, "Kept").GetValue<int32_t>(), 41);
	EXPECT_EQ(Field(scripted, "Retyped").GetValue<std::string>(), "retyped default");
	EXPECT_EQ(Field(scripted, "Added").GetValue<glm::vec3>(), glm::vec3(1, 2, 3));
	EXPECT_TRUE(LogContains("Script field 'Retyped' of entity"));

	// The removed field's value stays stored (scene files keep it until saved) and is the one
	// field the new object is not given.
	Play(1);
	EXPECT_THAT(ScriptFailures(), ElementsAre(HasSubstr(fmt::format("field ID {} not found in script metadata", ScriptFieldID("Tests.Rebuilt", "Dropped")))));
	EXPECT_TRUE(LogContains("rebuilt class created"));
}

} // namespace
} // namespace Vorna
