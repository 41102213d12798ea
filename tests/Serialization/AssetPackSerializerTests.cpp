#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Serialization/AssetPackSerializer.h"

#include "Asset/AssetSerializerFixture.h"
#include "Serialization/AssetPackTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vorna {

namespace {

using TestSupport::BlobAsset;
using TestSupport::BlobLog;
using TestSupport::BlobSerializer;

// A project whose scenes and materials are blobs the blob serializer packs.
class AssetPackSerializerTest : public TestSupport::AssetSerializerFixture
{
protected:
	void SetUp() override
	{
		AssetSerializerFixture::SetUp();
		AssetImporter::Init();
		AssetImporter::RegisterSerializer(AssetType::Scene, std::make_unique<BlobSerializer>(AssetType::Scene, m_Blobs));
		AssetImporter::RegisterSerializer(AssetType::Material, std::make_unique<BlobSerializer>(AssetType::Material, m_Blobs));
	}

	void TearDown() override
	{
		AssetImporter::Shutdown();
		AssetSerializerFixture::TearDown();
	}

	// An index of scenes and their asset handles, every handle known to the manager.
	AssetPackFile MakeIndex(const std::map<uint64_t, std::vector<uint64_t>>& scenes)
	{
		AssetPackFile file;
		for (const auto& [scene, assets] : scenes)
		{
			m_Manager->Known[scene] = Ref<BlobAsset>::Create(AssetType::Scene, "scene");
			AssetPackFile::SceneInfo& info = file.Index.Scenes[scene];
			for (uint64_t asset : assets)
			{
				m_Manager->Known[asset] = Ref<BlobAsset>::Create(AssetType::Material, "material");
				info.Assets[asset].Type = AssetType::Material;
			}
		}
		return file;
	}

	static Buffer BinaryOf(const std::string& text)
	{
		Buffer buffer;
		buffer.Allocate(text.size());
		if (!text.empty())
			std::memcpy(buffer.Data, text.data(), text.size());
		return buffer;
	}

	std::filesystem::path PackPath() const { return AssetFolder() / "AssetPack.vap"; }

	std::shared_ptr<BlobLog> m_Blobs = std::make_shared<BlobLog>();
};

template<typename T>
T At(const std::string& bytes, size_t offset)
{
	T value{};
	std::memcpy(&value, bytes.data() + offset, sizeof(T));
	return value;
}

TEST_F(AssetPackSerializerTest, TheLayoutFollowsTheIndexAndReadsBack)
{
	struct Case
	{
		const char* Name;
		std::map<uint64_t, std::vector<uint64_t>> Scenes;
		std::string Binary;
		uint64_t BinaryOffset; // 36 + per scene 30 + 32 per asset
		float Progress;        // 0.4 spread over the scenes when there are any, then 0.1
	};
	const std::vector<Case> cases = {
		{ "no scenes", {}, "assembly", 36, 0.1f },
		{ "one scene, three assets", { { 10, { 101, 102, 103 } } }, "assembly", 162, 0.5f },
		{ "empty binary", { { 10, { 101 } } }, "", 98, 0.5f },
		{ "two scenes", { { 20, { 101 } }, { 10, { 102, 103 } } }, "x", 36 + 94 + 62, 0.5f },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		AssetPackFile file = MakeIndex(test.Scenes);
		std::atomic<float> progress = 0.0f;
		ASSERT_TRUE(AssetPackSerializer::Serialize(PackPath(), file, BinaryOf(test.Binary), progress));
		EXPECT_FLOAT_EQ(progress.load(), test.Progress);
		EXPECT_EQ(AssetPackSerializer::CalculateIndexTableSize(file), test.BinaryOffset - 16);

		const std::string bytes = TestSupport::ReadTextFile(PackPath());
		ASSERT_GE(bytes.size(), test.BinaryOffset + 8);
		EXPECT_EQ(bytes.substr(0, 4), "VNAP");
		EXPECT_EQ(At<uint32_t>(bytes, 4), 3u);
		EXPECT_EQ(At<uint64_t>(bytes, 16), test.BinaryOffset);
		EXPECT_EQ(At<uint64_t>(bytes, 24), 8 + test.Binary.size());
		EXPECT_EQ(At<uint64_t>(bytes, test.BinaryOffset), test.Binary.size());
		EXPECT_EQ(bytes.substr(test.BinaryOffset + 8, test.Binary.size()), test.Binary);
		EXPECT_EQ(file.Index.AppBinaryOffset, test.BinaryOffset);
		EXPECT_EQ(file.Index.AppBinarySize, 8 + test.Binary.size());

		// Every entry points at its own blob, and the index reads back as it was completed.
		AssetPackFile read;
		ASSERT_TRUE(AssetPackSerializer::DeserializeIndex(PackPath(), read));
		ASSERT_EQ(read.Index.Scenes.size(), file.Index.Scenes.size());
		for (const auto& [sceneHandle, scene] : file.Index.Scenes)
		{
			const AssetPackFile::SceneInfo& readScene = read.Index.Scenes.at(sceneHandle);
			EXPECT_EQ(readScene.PackedOffset, scene.PackedOffset);
			EXPECT_EQ(readScene.PackedSize, scene.PackedSize);
			ASSERT_EQ(readScene.Assets.size(), scene.Assets.size());
			for (const auto& [handle, asset] : scene.Assets)
			{
				const AssetPackFile::AssetInfo& readAsset = readScene.Assets.at(handle);
				EXPECT_EQ(readAsset.PackedOffset, asset.PackedOffset);
				EXPECT_EQ(readAsset.PackedSize, asset.PackedSize);
				EXPECT_EQ(readAsset.Type, AssetType::Material);
				const std::string expected = "blob " + std::to_string(handle);
				EXPECT_EQ(asset.PackedSize, 8 + expected.size());
				EXPECT_EQ(bytes.substr(asset.PackedOffset + 8, expected.size()), expected);
			}
		}
	}
}

TEST_F(AssetPackSerializerTest, ASharedAssetIsWrittenOnceAndAFailedOneIsTriedAgainUnderTheNextScene)
{
	AssetPackFile file = MakeIndex({ { 10, { 500, 600 } }, { 20, { 500, 600 } } });
	m_Blobs->Failing.insert(600);
	std::atomic<float> progress = 0.0f;
	ASSERT_TRUE(AssetPackSerializer::Serialize(PackPath(), file, {}, progress));

	const auto& first = file.Index.Scenes.at(10).Assets;
	const auto& second = file.Index.Scenes.at(20).Assets;
	EXPECT_EQ(m_Blobs->Written[500], 1);
	EXPECT_EQ(first.at(500).PackedOffset, second.at(500).PackedOffset);
	EXPECT_EQ(first.at(500).PackedSize, second.at(500).PackedSize);

	EXPECT_EQ(m_Blobs->Written[600], 2);
	EXPECT_EQ(first.at(600).PackedOffset, 0u);
	EXPECT_EQ(first.at(600).PackedSize, 0u);
	EXPECT_NE(second.at(600).PackedSize, 0u);
	EXPECT_NE(CoreLog().find("Failed to serialize asset with handle 600"), std::string::npos);
}

TEST_F(AssetPackSerializerTest, DamagedIndexesAreRefusedWholeAndQuietlyWhenNotAPack)
{
	AssetPackFile written = MakeIndex({ { 10, { 101, 102 } }, { 20, { 103 } } });
	std::atomic<float> progress = 0.0f;
	ASSERT_TRUE(AssetPackSerializer::Serialize(PackPath(), written, {}, progress));
	const std::string good = TestSupport::ReadTextFile(PackPath());
	const std::filesystem::path damaged = m_Root / "Damaged.vap";

	const auto refuses = [&](const std::string& bytes) {
		std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
		AssetPackFile file;
		file.Index.AppBinaryOffset = 4242; // a refused read leaves what was there
		const bool read = AssetPackSerializer::DeserializeIndex(damaged, file);
		return !read && file.Index.AppBinaryOffset == 4242 && file.Index.Scenes.empty();
	};

	// Cut anywhere inside the header or the index.
	for (size_t length = 0; length < written.Index.AppBinaryOffset; length++)
		EXPECT_TRUE(refuses(good.substr(0, length))) << "cut at " << length;

	// Counts far beyond what the file holds: the scene count, then the first scene's asset count.
	std::string hugeScenes = good;
	std::memset(hugeScenes.data() + 32, 0xFF, 4);
	EXPECT_TRUE(refuses(hugeScenes));
	std::string hugeAssets = good;
	std::memset(hugeAssets.data() + 36 + 26, 0xFF, 4);
	EXPECT_TRUE(refuses(hugeAssets));

	const size_t logBefore = CoreLog().size();
	std::string otherMagic = good;
	otherMagic[0] = 'X';
	EXPECT_TRUE(refuses(otherMagic));
	EXPECT_EQ(CoreLog().substr(logBefore).find("[error]"), std::string::npos) << "a file that is not a pack is not an error";

	std::string version2 = good;
	version2[4] = 2;
	EXPECT_TRUE(refuses(version2));
	EXPECT_NE(CoreLog().find("AssetPack version 2 is not compatible with current version 3"), std::string::npos);
}

TEST_F(AssetPackSerializerTest, APackThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
	AssetPackFile file = MakeIndex({ { 10, { 101 } } });
	std::atomic<float> progress = 0.0f;
	ASSERT_TRUE(AssetPackSerializer::Serialize(PackPath(), file, {}, progress));
	const std::string before = TestSupport::ReadTextFile(PackPath());

	// A folder in the way of the file: nothing can be renamed over it.
	const std::filesystem::path blocked = AssetFolder() / "Blocked.vap";
	std::filesystem::create_directories(blocked / "inside");
	EXPECT_FALSE(AssetPackSerializer::Serialize(blocked, file, {}, progress));
	EXPECT_NE(CoreLog().find("Could not write the asset pack"), std::string::npos);
	EXPECT_EQ(TestSupport::ReadTextFile(PackPath()), before);
}

} // namespace

} // namespace Vorna
