#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/SceneAssetSerializer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetSerializerFixture.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

class SceneAssetSerializerTest : public TestSupport::AssetSerializerFixture
{
protected:
	void SetUp() override
	{
		AssetSerializerFixture::SetUp();
		AssetImporter::Init();
	}

	void TearDown() override
	{
		AssetImporter::Shutdown();
		AssetSerializerFixture::TearDown();
	}

	SceneAssetSerializer m_Serializer;
};

TEST_F(SceneAssetSerializerTest, LoadingGivesAPlaceholderWithoutOpeningTheFile)
{
	Ref<Asset> asset;
	ASSERT_TRUE(m_Serializer.TryLoadData(Metadata(AssetType::Scene, "Missing.vscene", 404), asset));
	ASSERT_EQ(asset->GetAssetType(), AssetType::Scene);
	EXPECT_EQ(asset->Handle, 404u);
	EXPECT_EQ(asset.As<Scene>()->GetName(), "SceneAsset");
}

TEST_F(SceneAssetSerializerTest, ThePackReadsBackAsARunnableSceneAndNeverAsAnAsset)
{
	Ref<Scene> scene = Ref<Scene>::Create("Packed");
	scene->CreateEntityWithID(11, EntityDomain::Client, "Robot", true);
	const std::filesystem::path pack = m_Root / "Pack.bin";
	AssetSerializationInfo info;
	{
		FileStreamWriter stream(pack);
		ASSERT_TRUE(SceneSerializer(scene).SerializeToAssetPack(stream, info));
		ASSERT_TRUE(stream.Close());
	}

	FileStreamReader reader(pack);
	AssetPackFile::SceneInfo entry;
	entry.PackedOffset = info.Offset;
	entry.PackedSize = info.Size;
	const Ref<Scene> read = AssetImporter::DeserializeSceneFromAssetPack(reader, entry);
	ASSERT_TRUE(read);
	EXPECT_EQ(read->GetEntityWithUUID(11).Name(), "Robot");

	// A scene listed in the asset table is a damaged pack, not a reason to stop the program.
	FileStreamReader again(pack);
	EXPECT_FALSE(AssetImporter::DeserializeFromAssetPack(again, { info.Offset, info.Size, AssetType::Scene, 0, 0 }));
	EXPECT_NE(CoreLog().find("read as an asset"), std::string::npos);

	AssetImporter::Shutdown();
	FileStreamReader after(pack);
	EXPECT_FALSE(AssetImporter::DeserializeSceneFromAssetPack(after, entry));
}

TEST_F(SceneAssetSerializerTest, TheImporterServesTheFiveTypes)
{
	for (AssetType type : { AssetType::Prefab, AssetType::Scene, AssetType::MeshCollider, AssetType::ConvexHull, AssetType::MujocoScene })
		EXPECT_TRUE(AssetImporter::HasSerializer(type)) << Utils::AssetTypeToString(type);
}

} // namespace

} // namespace Vorna
