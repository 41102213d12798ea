#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Support/FakeAssetManager.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

struct TestTexture : Asset
{
	static constexpr AssetType GetStaticType() { return AssetType::Texture; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

struct TestMaterial : Asset
{
	static constexpr AssetType GetStaticType() { return AssetType::Material; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

// Records what it was asked to do, by which serializer.
struct RecordingSerializer : AssetSerializer
{
	RecordingSerializer(std::string name, std::vector<std::string>& journal, bool loads = true) : Name(std::move(name)), Journal(journal), Loads(loads) {}

	void Serialize(const AssetMetadata&, const Ref<Asset>&) const override { Journal.push_back(Name + " save"); }
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override
	{
		Journal.push_back(Name + " load");
		if (!Loads)
			return false;
		asset = Ref<TestTexture>::Create();
		asset->Handle = metadata.Handle;
		return true;
	}
	bool SerializeToAssetPack(UUID, FileStreamWriter&, AssetSerializationInfo& info) const override
	{
		Journal.push_back(Name + " pack");
		info.Size = 1;
		return true;
	}
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader&, const AssetPackFile::AssetInfo&) const override { return nullptr; }

	std::string Name;
	std::vector<std::string>& Journal;
	bool Loads;
};

class AssetManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_Manager = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Manager);
	}
	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		AssetImporter::Shutdown();
	}

	Ref<TestSupport::FakeAssetManager> m_Manager;
};

} // namespace

TEST_F(AssetManagerTest, MemoryOnlyAssetGetsAHandleAndIsFoundAgain)
{
	Ref<TestTexture> texture = Ref<TestTexture>::Create();
	const AssetHandle handle = AssetManager::AddMemoryOnlyAsset(texture);
	EXPECT_NE(handle, 0u);
	EXPECT_EQ(texture->Handle, handle);
	EXPECT_EQ(AssetManager::GetAsset<TestTexture>(handle), texture);
	EXPECT_TRUE(m_Manager->IsMemoryAsset(handle));

	Ref<TestTexture> replacement = Ref<TestTexture>::Create();
	replacement->Handle = handle;
	EXPECT_EQ(AssetManager::AddMemoryOnlyAsset(replacement), handle) << "a handle that is set is kept";
	EXPECT_EQ(AssetManager::GetAsset<Asset>(handle), replacement);
}

TEST_F(AssetManagerTest, AskingForTheWrongClassIsAnErrorValue)
{
	Ref<TestMaterial> material = Ref<TestMaterial>::Create();
	const AssetHandle handle = AssetManager::AddMemoryOnlyAsset(material);
	EXPECT_FALSE(AssetManager::GetAsset<TestTexture>(handle));
	EXPECT_FALSE(AssetManager::GetAssetAsync<TestTexture>(handle).Asset);
	EXPECT_EQ(AssetManager::GetAsset<TestMaterial>(handle), material);
	EXPECT_FALSE(AssetManager::GetAsset<TestMaterial>(0));
	EXPECT_FALSE(AssetManager::IsAssetHandleValid(0));
}

TEST_F(AssetManagerTest, PlaceholderIsOneSharedObjectPerType)
{
	Ref<Asset> white = Ref<TestTexture>::Create();
	AssetManager::RegisterPlaceholder(AssetType::Texture, [white] { return white; });
	EXPECT_EQ(AssetManager::GetPlaceholderAsset(AssetType::Texture), white);
	EXPECT_EQ(AssetManager::GetPlaceholderAsset(AssetType::Texture), white);
	EXPECT_FALSE(AssetManager::GetPlaceholderAsset(AssetType::Mesh));
}

TEST(AssetManagerWithoutProjectTest, FacadeAnswersEmpty)
{
	EXPECT_FALSE(AssetManager::GetAsset<Asset>(5));
	EXPECT_FALSE(AssetManager::GetAssetAsync<Asset>(5).IsReady);
	EXPECT_FALSE(AssetManager::IsAssetHandleValid(5));
}

TEST_F(AssetManagerTest, ImporterDispatchesSavesByAssetTypeAndLoadsByMetadataType)
{
	std::vector<std::string> journal;
	AssetImporter::Init();
	AssetImporter::RegisterSerializer(AssetType::Texture, std::make_unique<RecordingSerializer>("texture", journal));
	AssetImporter::RegisterSerializer(AssetType::Material, std::make_unique<RecordingSerializer>("material", journal));

	// Saving: the metadata says Material, but the asset is a texture.
	AssetImporter::Serialize({ 1, 0, AssetType::Material, "m.vmaterial" }, Ref<TestTexture>::Create());
	// Loading: the metadata's type decides.
	Ref<Asset> loaded;
	EXPECT_TRUE(AssetImporter::TryLoadData({ 2, 0, AssetType::Material, "m.vmaterial" }, loaded));
	EXPECT_EQ(loaded->Handle, 2u);
	EXPECT_EQ(journal, (std::vector<std::string>{ "texture save", "material load" }));

	Ref<Asset> none;
	EXPECT_FALSE(AssetImporter::TryLoadData({ 3, 0, AssetType::Script, "x" }, none));
	EXPECT_FALSE(AssetImporter::TryLoadData({ 3, 0, AssetType::None, "x" }, none));
}

TEST_F(AssetManagerTest, PackingNeedsAKnownLoadableAssetWithASerializer)
{
	std::vector<std::string> journal;
	AssetImporter::RegisterSerializer(AssetType::Texture, std::make_unique<RecordingSerializer>("texture", journal));
	FileStreamWriter stream(std::filesystem::temp_directory_path() / "pack.vap");

	AssetSerializationInfo info{ 100, 55 };
	EXPECT_FALSE(AssetImporter::SerializeToAssetPack(77, stream, info));
	EXPECT_EQ(info.Size, 0u);
	EXPECT_EQ(info.Offset, 100u);

	Ref<TestMaterial> material = Ref<TestMaterial>::Create();
	material->Handle = 78;
	m_Manager->Known[78] = material;
	EXPECT_FALSE(AssetImporter::SerializeToAssetPack(78, stream, info)) << "no material serializer";

	Ref<TestTexture> texture = Ref<TestTexture>::Create();
	texture->Handle = 79;
	m_Manager->Known[79] = texture;
	EXPECT_TRUE(AssetImporter::SerializeToAssetPack(79, stream, info));
	EXPECT_EQ(journal, (std::vector<std::string>{ "texture pack" }));
}

TEST_F(AssetManagerTest, DefaultDependencyRegistrationEntersTheAssetWithNoDependency)
{
	std::vector<std::string> journal;
	AssetImporter::RegisterSerializer(AssetType::Texture, std::make_unique<RecordingSerializer>("texture", journal));
	AssetImporter::RegisterDependencies({ 9, 0, AssetType::Texture, "t.png" });
	ASSERT_EQ(m_Manager->RegisteredDependencies.size(), 1u);
	EXPECT_EQ(m_Manager->RegisteredDependencies[0], (std::pair<AssetHandle, AssetHandle>{ 0, 9 }));
}

} // namespace Vorna
