#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/PrefabSerializer.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetSerializerFixture.h"
#include "Support/TestPaths.h"

#include <yaml-cpp/yaml.h>

#include <gtest/gtest.h>

#include <cstring>

namespace Vorna {

namespace {

class PrefabSerializerTest : public TestSupport::AssetSerializerFixture
{
protected:
	// A prefab whose scene holds the named entities, created in the order given, UUIDs 101, 102, ...
	static Ref<Prefab> MakePrefab(std::initializer_list<const char*> names)
	{
		Ref<Prefab> prefab = Ref<Prefab>::Create();
		uint64_t uuid = 101;
		for (const char* name : names)
			prefab->GetScene()->CreateEntityWithID(uuid++, EntityDomain::Client, name, false);
		return prefab;
	}

	// The tags of the prefab file's entities, in file order.
	static std::vector<std::string> FileTags(const std::string& text)
	{
		std::vector<std::string> tags;
		for (const YAML::Node& entity : YAML::Load(text)["Prefab"])
			tags.push_back(entity["TagComponent"]["Tag"].as<std::string>());
		return tags;
	}

	// The tags of the prefab scene's entities that have an ID, in slot order from the top.
	static std::vector<std::string> SceneTags(const Ref<Prefab>& prefab)
	{
		std::vector<std::string> tags;
		prefab->GetScene()->GetRegistry().each([&](ECS::EntityHandle handle) {
			Entity entity(handle, prefab->GetScene().Raw());
			if (entity.HasComponent<IDComponent>())
				tags.push_back(entity.Name());
		});
		return tags;
	}

	PrefabSerializer m_Serializer;
};

TEST_F(PrefabSerializerTest, EntitiesAreWrittenLastCreatedFirstAsTheGoldenFileAndReadBack)
{
	const Ref<Prefab> prefab = MakePrefab({ "A", "B", "C" });
	m_Serializer.Serialize(Metadata(AssetType::Prefab, "Robot.vprefab"), prefab);

	const std::string written = ReadAssetFile("Robot.vprefab");
	EXPECT_EQ(written, TestSupport::ReadTextFile(TestSupport::TestsSourceDirectory() / "Asset" / "Golden" / "ThreeEntities.vprefab"));

	Ref<Asset> loaded;
	ASSERT_TRUE(m_Serializer.TryLoadData(Metadata(AssetType::Prefab, "Robot.vprefab", 5150), loaded));
	ASSERT_EQ(loaded->GetAssetType(), AssetType::Prefab);
	EXPECT_EQ(loaded->Handle, 5150u);
	const Ref<Prefab> read = loaded.As<Prefab>();
	EXPECT_EQ(read->GetScene()->GetEntityWithUUID(102).Name(), "B");
	// Read in file order (C, B, A), so written again the order turns round.
	EXPECT_EQ(SceneTags(read), (std::vector<std::string>{ "A", "B", "C" }));
}

TEST_F(PrefabSerializerTest, ADestroyedSlotIsSkippedAndAReusedSlotKeepsItsPlace)
{
	const Ref<Prefab> prefab = MakePrefab({ "A", "B", "C" });
	prefab->GetScene()->DestroyEntity(UUID(102));
	EXPECT_EQ(FileTags(m_Serializer.SerializeToYAML(prefab)), (std::vector<std::string>{ "C", "A" }));

	// D takes B's freed slot, between A and C.
	prefab->GetScene()->CreateEntityWithID(104, EntityDomain::Client, "D", false);
	EXPECT_EQ(FileTags(m_Serializer.SerializeToYAML(prefab)), (std::vector<std::string>{ "C", "D", "A" }));
}

TEST_F(PrefabSerializerTest, APrefabWithoutEntitiesIsAnEmptySequenceAndLoads)
{
	const std::string text = m_Serializer.SerializeToYAML(Ref<Prefab>::Create());
	const YAML::Node root = YAML::Load(text);
	ASSERT_TRUE(root["Prefab"].IsSequence());
	EXPECT_EQ(root["Prefab"].size(), 0u);
	EXPECT_EQ(root.size(), 1u);

	WriteAssetFile("Empty.vprefab", text);
	Ref<Asset> loaded;
	ASSERT_TRUE(m_Serializer.TryLoadData(Metadata(AssetType::Prefab, "Empty.vprefab"), loaded));
	EXPECT_TRUE(SceneTags(loaded.As<Prefab>()).empty());
}

TEST_F(PrefabSerializerTest, FilesThatAreNoPrefabFailAndLeaveTheReferenceAlone)
{
	struct Case
	{
		const char* Name;
		const char* Text;
	};
	const Case cases[] = {
		{ "empty file", "" },
		{ "no Prefab key", "Scene: Somewhere\nEntities: []\n" },
		{ "not YAML", "Prefab: [\n  - {Entity: 1\n" },
		{ "a scalar root", "just words\n" },
		{ "an entity that cannot be read", "Prefab:\n  - Entity: 9\n  - Entity: nine\n" },
	};
	const Ref<Asset> sentinel = Ref<Asset>::Create();
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		WriteAssetFile("Broken.vprefab", test.Text);
		Ref<Asset> asset = sentinel;
		EXPECT_FALSE(m_Serializer.TryLoadData(Metadata(AssetType::Prefab, "Broken.vprefab"), asset));
		EXPECT_EQ(asset.Raw(), sentinel.Raw());
	}
	Ref<Asset> asset = sentinel;
	EXPECT_FALSE(m_Serializer.TryLoadData(Metadata(AssetType::Prefab, "Missing.vprefab"), asset));
	EXPECT_EQ(asset.Raw(), sentinel.Raw());
}

TEST_F(PrefabSerializerTest, ThePackStringIsTheFileTextAndReadsBackToTheSameEntities)
{
	Ref<Prefab> prefab = MakePrefab({ "A", "B", "C" });
	prefab->Handle = 900;
	m_Manager->Known[900] = prefab;
	const std::string fileText = m_Serializer.SerializeToYAML(prefab);

	const std::filesystem::path pack = m_Root / "Pack.bin";
	AssetSerializationInfo info;
	{
		FileStreamWriter stream(pack);
		ASSERT_TRUE(stream.WriteZero(5)); // the region need not start at 0
		ASSERT_TRUE(m_Serializer.SerializeToAssetPack(900, stream, info));
		ASSERT_TRUE(stream.Close());
	}
	EXPECT_EQ(info.Offset, 5u);
	EXPECT_EQ(info.Size, 8 + fileText.size());
	const std::string bytes = TestSupport::ReadTextFile(pack);
	uint64_t length = 0;
	std::memcpy(&length, bytes.data() + 5, sizeof(length));
	EXPECT_EQ(length, fileText.size());
	EXPECT_EQ(bytes.substr(13), fileText);

	FileStreamReader reader(pack);
	AssetPackFile::AssetInfo entry;
	entry.PackedOffset = info.Offset;
	entry.PackedSize = info.Size;
	entry.Type = AssetType::Prefab;
	const Ref<Asset> read = m_Serializer.DeserializeFromAssetPack(reader, entry);
	ASSERT_TRUE(read);
	EXPECT_EQ(read->Handle, 0u);
	// The same entities in the same order as the file form read back.
	WriteAssetFile("Robot.vprefab", fileText);
	Ref<Asset> fromFile;
	ASSERT_TRUE(m_Serializer.TryLoadData(Metadata(AssetType::Prefab, "Robot.vprefab"), fromFile));
	EXPECT_EQ(m_Serializer.SerializeToYAML(read.As<Prefab>()), m_Serializer.SerializeToYAML(fromFile.As<Prefab>()));
	EXPECT_EQ(SceneTags(read.As<Prefab>()), (std::vector<std::string>{ "A", "B", "C" }));
}

TEST_F(PrefabSerializerTest, AFailedWriteIsLogged)
{
	// A file where the folder should be: the write cannot even begin.
	WriteAssetFile("Robots", "not a folder");
	m_Serializer.Serialize(Metadata(AssetType::Prefab, "Robots/Arm.vprefab"), MakePrefab({ "A" }));
	EXPECT_EQ(ReadAssetFile("Robots"), "not a folder");
	EXPECT_NE(CoreLog().find("Failed to open prefab file for writing"), std::string::npos);
}

} // namespace

} // namespace Vorna
