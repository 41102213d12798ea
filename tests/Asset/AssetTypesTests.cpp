#include "Vorna/Asset/Asset.h"
#include "Vorna/Asset/AssetExtensions.h"
#include "Vorna/Asset/AssetPaths.h"
#include "Vorna/Asset/AssetRegistry.h"

#include <gtest/gtest.h>

namespace Vorna {

TEST(AssetTypeNamesTest, NamesAndTypes)
{
	const std::pair<const char*, AssetType> fromText[] = {
		{ "MeshSource", AssetType::MeshSource },
		{ "MeshAsset", AssetType::MeshSource },
		{ "SpatializationConfig", AssetType::SpatializationConfig },
		{ "ParquetFile", AssetType::ParquetFile },
		{ "Script", AssetType::Script },
		{ "mesh", AssetType::None },
		{ "", AssetType::None },
		{ "Mesh ", AssetType::None },
	};
	for (const auto& [text, type] : fromText)
		EXPECT_EQ(Utils::AssetTypeFromString(text), type) << text;

	for (uint16_t value = 0; value < AssetTypeCount; ++value)
		EXPECT_EQ(Utils::AssetTypeFromString(Utils::AssetTypeToString(AssetType(value))), AssetType(value)) << value;
	EXPECT_STREQ(Utils::AssetTypeToString(AssetType::MeshSource), "MeshSource");
	EXPECT_STREQ(Utils::AssetTypeToString(AssetType(26)), "None");
	EXPECT_STREQ(Utils::AssetTypeToString(AssetType(65535)), "None");
}

TEST(AssetExtensionsTest, PathsAndExtensions)
{
	const std::pair<const char*, AssetType> cases[] = {
		{ "Textures/Grid.PNG", AssetType::Texture },
		{ "Robots/go2.urdf", AssetType::None },
		{ "Scenes/Main.vscene", AssetType::Scene },
		{ "Scenes/Main.vscene.bak", AssetType::None },
		{ "Textures/.png", AssetType::None },
		{ "anything.json", AssetType::Motion },
		{ "robot.xml", AssetType::MujocoScene },
		{ "table.pq", AssetType::ParquetFile },
		{ "NoExtension", AssetType::None },
	};
	for (const auto& [path, type] : cases)
		EXPECT_EQ(AssetExtensions::GetAssetTypeFromPath(path), type) << path;

	EXPECT_EQ(AssetExtensions::GetDefaultExtensionForAssetType(AssetType::AnimationGraph), ".vanimgraph");
	EXPECT_EQ(AssetExtensions::GetDefaultExtensionForAssetType(AssetType::StaticMesh), ".vsmesh");
	EXPECT_EQ(AssetExtensions::GetDefaultExtensionForAssetType(AssetType::Script), "");
	EXPECT_EQ(AssetExtensions::GetDefaultExtensionForAssetType(AssetType::None), "");
}

TEST(AssetPathsTest, RelativePathComparesWholeComponents)
{
	const std::filesystem::path assets = "/projects/Robot/Assets";
	const std::tuple<std::filesystem::path, std::filesystem::path, std::filesystem::path> cases[] = {
		{ "/projects/Robot/Assets/Textures/a.png", assets, "Textures/a.png" },
		{ "/projects/Robot/Assets2/x.png", assets, "/projects/Robot/Assets2/x.png" },
		{ "/projects/Robot/Assets/../Other/x.png", assets, "/projects/Robot/Other/x.png" },
		{ "Textures/../Meshes/m.vmesh", assets, "Meshes/m.vmesh" },
		{ "/projects/Robot/Assets/Scenes/", "/projects/Robot/Assets/", "Scenes" },
		{ "Assets/Scenes/Main.vscene", "Assets", "Scenes/Main.vscene" },
		{ "Assets2/x.png", "Assets", "Assets2/x.png" },
	};
	for (const auto& [path, directory, expected] : cases)
		EXPECT_EQ(AssetPaths::GetRelativePath(path, directory), expected) << path << " in " << directory;
}

TEST(AssetTest, EqualityAndValidity)
{
	struct TextureLike : Asset
	{
		AssetType GetAssetType() const override { return AssetType::Texture; }
	};
	struct MaterialLike : Asset
	{
		AssetType GetAssetType() const override { return AssetType::Material; }
	};
	TextureLike a;
	MaterialLike b;
	a.Handle = b.Handle = 42;
	EXPECT_TRUE(a == b);
	EXPECT_FALSE(a != b);
	b.Handle = 43;
	EXPECT_TRUE(a != b);

	for (uint16_t flags : { 1, 2, 3 })
	{
		a.Flags = flags;
		EXPECT_FALSE(a.IsValid()) << flags;
	}
	a.Flags = 4 | 8;
	EXPECT_TRUE(a.IsValid());
}

TEST(AssetRegistryTest, SetReplacesEveryField)
{
	AssetRegistry registry;
	registry.Set(7, { 7, 99, AssetType::Texture, "a.png", AssetStatus::Loading, 5, true });
	registry.Set(7, { 7, 0, AssetType::Texture, "b.png", AssetStatus::None, 0, false });
	ASSERT_TRUE(registry.Contains(7));
	const AssetMetadata& metadata = registry.Get(7);
	EXPECT_EQ(metadata.RegistryHandle, 0u);
	EXPECT_EQ(metadata.Status, AssetStatus::None);
	EXPECT_EQ(metadata.FilePath, "b.png");
	registry.Remove(8);
	registry.Remove(7);
	EXPECT_EQ(registry.Count(), 0u);
}

} // namespace Vorna
