#include "Vorna/Asset/AssetSerializer.h"
#include "Vorna/Scene/Serialization/SceneLoadProgress.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "SceneFixture.h"
#include "Support/LogFiles.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Vorna {

namespace {

using TestSupport::ReadTextFile;

class SceneLoaderTest : public TestSupport::SerializerFixture
{
protected:
	std::filesystem::path WriteFile(const std::string& name, const std::string& text)
	{
		const std::filesystem::path path = m_Root / name;
		std::ofstream(path, std::ios::binary) << text;
		return path;
	}

	// Loads `path` into a fresh scene, which the test then reads as m_Loaded.
	bool Load(const std::filesystem::path& path, SceneLoadProgress* progress)
	{
		m_Loaded = Ref<Scene>::Create();
		return SceneSerializer(m_Loaded).Deserialize(path, progress);
	}

	Ref<Scene> m_Loaded;
};

} // namespace

// The whole document survives a save and a load: saving the loaded scene gives the same bytes.
TEST_F(SceneLoaderTest, SavingWhatWasLoadedGivesTheSameFile)
{
	BuildFixtureScene();
	const std::filesystem::path first = m_Root / "Fixture.vscene";
	ASSERT_TRUE(SceneSerializer(m_Scene).Serialize(first));

	SceneLoadProgress progress;
	ASSERT_TRUE(Load(first, &progress));
	EXPECT_TRUE(progress.IsComplete);
	EXPECT_FALSE(progress.HasFailed);
	EXPECT_FALSE(progress.IsParsing);
	EXPECT_EQ(progress.EntitiesTotal, 11u);
	EXPECT_EQ(progress.EntitiesLoaded, 11u);
	EXPECT_EQ(m_Loaded->GetName(), "Fixture");
	EXPECT_FALSE(m_Loaded->HasUnsavedChanges());
	EXPECT_EQ(uint64_t(m_Loaded->Handle), 0u) << "a file outside the asset registry has no handle";

	const std::filesystem::path second = m_Root / "Again.vscene";
	ASSERT_TRUE(SceneSerializer(m_Loaded).Serialize(second));
	EXPECT_EQ(ReadTextFile(second), ReadTextFile(first));
}

// The saved state after a load is the scene as it writes: the writer's file counts as saved whatever
// its editor camera, a change to the scene shows, and a file in another form (written by hand, or by
// an older version) counts as unchanged too, so opening it asks no question.
TEST_F(SceneLoaderTest, TheSavedStateIsTheSceneAsRead)
{
	BuildFixtureScene();
	const std::filesystem::path saved = m_Root / "Fixture.vscene";
	ASSERT_TRUE(SceneSerializer(m_Scene).Serialize(saved));
	std::string text = ReadTextFile(saved);
	const size_t distance = text.find("    Distance: 8.66025352\n");
	ASSERT_NE(distance, std::string::npos) << "the fixture's camera distance";
	text.replace(distance, 24, "    Distance: 2.5");

	ASSERT_TRUE(Load(WriteFile("OtherCamera.vscene", text), nullptr));
	EXPECT_EQ(m_Loaded->GetSettings().EditorCamera.Distance, 2.5f);
	EXPECT_FALSE(m_Loaded->HasUnsavedChanges());
	m_Loaded->GetSettings().EditorCamera.Yaw += 1.0f;
	EXPECT_FALSE(m_Loaded->HasUnsavedChanges());
	m_Loaded->GetEntityWithUUID(100).GetComponent<TagComponent>().Tag += "!";
	EXPECT_TRUE(m_Loaded->HasUnsavedChanges());

	const std::filesystem::path handWritten = WriteFile("Lab.vscene", "Scene: Lab\nEntities:\n  - Entity: 7\n");
	ASSERT_TRUE(Load(handWritten, nullptr));
	EXPECT_FALSE(m_Loaded->HasUnsavedChanges());
	m_Loaded->CreateEntity("Bench");
	EXPECT_TRUE(m_Loaded->HasUnsavedChanges());
}

TEST_F(SceneLoaderTest, AnUntitledSceneTakesTheFileName)
{
	ASSERT_TRUE(Load(WriteFile("Arena.vscene", "Scene: UntitledScene\nEntities: []\n"), nullptr));
	EXPECT_EQ(m_Loaded->GetName(), "Arena");
	ASSERT_TRUE(Load(WriteFile("Other.vscene", "Scene: Lab\n"), nullptr));
	EXPECT_EQ(m_Loaded->GetName(), "Lab");
}

// A file that cannot be opened as a scene is never opened as an empty one: the load fails with
// its reason in the log and in the progress record the loading screen shows.
TEST_F(SceneLoaderTest, AFileThatHoldsNoReadableSceneFailsWithItsReason)
{
	struct Case
	{
		const char* Name;
		std::filesystem::path Path;
		const char* Reason;
	};
	const Case cases[] = {
		{ "a missing file", m_Root / "Missing.vscene", "does not exist" },
		{ "a folder", m_Root, "not a file" },
		{ "an empty file", WriteFile("Empty.vscene", ""), "no \"Scene\" key" },
		{ "entities without a scene", WriteFile("NoScene.vscene", "Entities:\n  - Entity: 1\n"), "no \"Scene\" key" },
		{ "a YAML syntax error", WriteFile("Broken.vscene", "Scene: Broken\nEntities: [{Entity: 1\n"), "end of map flow not found" },
		{ "a record that cannot be read", WriteFile("BadRecord.vscene", "Scene: Bad\nEntities:\n  - Entity: 1\n  - Entity: x\n"), "bad conversion" },
	};

	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		SceneLoadProgress progress;
		EXPECT_FALSE(Load(c.Path, &progress));
		EXPECT_TRUE(progress.HasFailed);
		EXPECT_FALSE(progress.IsComplete);
		const std::string error = progress.GetErrorMessage();
		EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
		EXPECT_NE(TestSupport::ReadLogFile("APP.log").find(fmt::format("Failed to deserialize scene '{}': {}", c.Path.string(), error)), std::string::npos);
	}
}

TEST_F(SceneLoaderTest, AnAssetPackRecordReadsBackAndADamagedOneIsRefused)
{
	BuildFixtureScene();
	const std::filesystem::path pack = m_Root / "Scenes.vnap";
	AssetSerializationInfo info;
	{
		FileStreamWriter stream(pack);
		stream.WriteString("header");
		ASSERT_TRUE(SceneSerializer(m_Scene).SerializeToAssetPack(stream, info));
		ASSERT_TRUE(stream.Close());
	}
	EXPECT_EQ(info.Offset, 8u + 6u);

	AssetPackFile::SceneInfo sceneInfo;
	sceneInfo.PackedOffset = info.Offset;
	{
		FileStreamReader stream(pack);
		Ref<Scene> loaded = Ref<Scene>::Create();
		ASSERT_TRUE(SceneSerializer(loaded).DeserializeFromAssetPack(stream, sceneInfo));
		EXPECT_EQ(SceneSerializer(loaded).SerializeToString(true), SceneSerializer(m_Scene).SerializeToString(true));
		EXPECT_EQ(info.Size, 8u + SceneSerializer(m_Scene).SerializeToString(true).size());
	}

	// A record whose length says more than the pack holds.
	{
		FileStreamWriter stream(pack);
		stream.WriteRaw(uint64_t(1) << 60);
		ASSERT_TRUE(stream.Close());
	}
	FileStreamReader stream(pack);
	sceneInfo.PackedOffset = 0;
	EXPECT_FALSE(SceneSerializer(Ref<Scene>::Create()).DeserializeFromAssetPack(stream, sceneInfo));
}

// Only the older field entries name their type, so only they can mark prefab references.
TEST_F(SceneLoaderTest, ReferencedPrefabsComeFromOlderPrefabFields)
{
	Ref<Asset> prefab = Ref<Asset>::Create();
	prefab->Handle = 9000;
	m_Manager->Known[prefab->Handle] = prefab;
	const std::filesystem::path path = WriteFile("Prefabs.vscene", R"(Scene: Prefabs
Entities:
  - Entity: 1
    ScriptComponent:
      StoredFields:
        - {Name: Spawn, Type: 18, Data: 9000}
        - {Name: Unknown, Type: 18, Data: 9001}
        - {Name: Count, Type: 4, Data: 9000}
  - Entity: 2
    ScriptComponent:
      Fields:
        - {ID: 1, Name: Spawn, Type: Prefab, Value: 9000}
)");

	std::unordered_set<UUID> prefabs;
	EXPECT_TRUE(SceneSerializer(m_Scene).DeserializeReferencedPrefabs(path, prefabs));
	EXPECT_EQ(prefabs, std::unordered_set<UUID>{ UUID(9000) });
	prefabs.clear();
	EXPECT_FALSE(SceneSerializer(m_Scene).DeserializeReferencedPrefabs(WriteFile("NoScene.vscene", "just text"), prefabs));
}

} // namespace Vorna
