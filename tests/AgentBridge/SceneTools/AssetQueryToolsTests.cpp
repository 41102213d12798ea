#include "AgentBridge/SceneTools/AssetQueryTools.h"

#include "Panels/ContentBrowserPanel.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

namespace {

using testing::HasSubstr;
using testing::Not;

// A project with three meshes, two materials, a texture, a script and a prefab whose file is gone,
// each under a known handle, registered in an order other than their paths'.
class AssetQueryToolsTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		const std::vector<std::pair<uint64_t, std::string>> files = {
			{ 12, "Meshes/Sphere.vsmesh" },
			{ 11, "Meshes/Cube.vsmesh" },
			{ 13, "Meshes/Cone.vsmesh" },
			{ 21, "Materials/Steel.vmaterial" },
			{ 22, "Materials/Rust.vmaterial" },
			{ 42, "Textures/SteelAlbedo.png" },
			{ 61, "Scripts/Mover.cs" },
		};
		std::string registry = "Assets:\n";
		for (const auto& [handle, path] : files)
		{
			WriteAsset(path, "x");
			registry += Entry(handle, path);
		}
		registry += Entry(71, "Prefabs/Gone.vprefab");
		WriteRegistry(registry);
		OpenProject();
	}

	static std::string Entry(uint64_t handle, const std::string& path)
	{
		return "  - Handle: " + std::to_string(handle) + "\n    FilePath: " + path + "\n    Type: " +
			Utils::AssetTypeToString(EditorAssetManager::GetAssetTypeFromPath(path)) + "\n";
	}

	std::string Line(const std::string& name, const std::string& path, uint64_t handle) const
	{
		return "- " + name + " (" + (m_AssetDirectory / path).string() + ") [Handle: " + std::to_string(handle) + "]\n";
	}

	std::string Meshes(size_t count) const
	{
		const std::string lines[] = { Line("Cone", "Meshes/Cone.vsmesh", 13), Line("Cube", "Meshes/Cube.vsmesh", 11), Line("Sphere", "Meshes/Sphere.vsmesh", 12) };
		std::string text = "StaticMesh Assets (" + std::to_string(count) + "):\n";
		for (size_t i = 0; i < count; ++i)
			text += lines[i];
		return text + "\n";
	}

	static std::string Truncated(const std::string& count) { return "... " + count + " truncated; refine filters (pathPrefix / namePattern / assetType) or raise maxResults (default 500).\n"; }
};

TEST_F(AssetQueryToolsTest, SearchListsGroupsInTypeOrderAndEntriesInPathOrder)
{
	EXPECT_EQ(AssetQueryTools::SearchAssets("StaticMesh", "", "", 500), Meshes(3));
	// Materials (7) come after static meshes (4); the prefab without its file is still registered.
	EXPECT_EQ(AssetQueryTools::SearchAssets("", "", "e", 500),
		"Prefab Assets (1):\n" + Line("Gone", "Prefabs/Gone.vprefab", 71) + "\n" + Meshes(3) + "Material Assets (1):\n" +
			Line("Steel", "Materials/Steel.vmaterial", 21) + "\nTexture Assets (1):\n" + Line("SteelAlbedo", "Textures/SteelAlbedo.png", 42) + "\n" +
			"ScriptFile Assets (1):\n" + Line("Mover", "Scripts/Mover.cs", 61) + "\n");
}

TEST_F(AssetQueryToolsTest, SearchFilters)
{
	struct Row
	{
		const char* Case;
		std::string Type, Prefix, Pattern;
		std::string Expected;
	};
	const std::string cube = "StaticMesh Assets (1):\n" + Line("Cube", "Meshes/Cube.vsmesh", 11) + "\n";
	const std::string noMatch = "No assets matched the given filters.\n";
	const Row rows[] = {
		{ "name ignores case", "", "", "CUBE", cube },
		{ "prefix keeps case", "", "meshes/", "", noMatch },
		{ "prefix under the asset folder's name", "", "Assets/Meshes/", "", Meshes(3) },
		{ "filters combine", "Material", "Meshes/", "", noMatch },
		{ "Script means script files", "Script", "", "", "ScriptFile Assets (1):\n" + Line("Mover", "Scripts/Mover.cs", 61) + "\n" },
		{ "type names are exact", "material", "", "", "ERROR: Unknown asset type 'material'." },
		{ "no filter", "", "", "",
			"ERROR: search_assets requires at least one filter: assetType, pathPrefix, or namePattern. Examples: assetType=\"Material\"; "
			"pathPrefix=\"Assets/Models/\"; namePattern=\"player\"." },
	};
	for (const Row& row : rows)
		EXPECT_EQ(AssetQueryTools::SearchAssets(row.Type, row.Prefix, row.Pattern, 500), row.Expected) << row.Case;
	EXPECT_EQ(AssetQueryTools::SearchAssets("Texture", "", "", 500), AssetQueryTools::SearchAssets("", "Textures/", "", 500));

	// The folder's name is recognised however the project names the folder.
	m_Project->GetConfig().AssetDirectory = "Assets/";
	EXPECT_EQ(AssetQueryTools::SearchAssets("", "Assets/Meshes/", "", 500), Meshes(3));
}

// The limit counts kept entries across groups, so the highest types are cut first; every match
// past it is still counted.
TEST_F(AssetQueryToolsTest, SearchLimit)
{
	EXPECT_EQ(AssetQueryTools::SearchAssets("StaticMesh", "", "", 2), Meshes(2) + Truncated("1 asset"));
	EXPECT_EQ(AssetQueryTools::SearchAssets("", "M", "", 2), Meshes(2) + Truncated("3 assets"));
	for (const int unbounded : { 0, -7 })
		EXPECT_EQ(AssetQueryTools::SearchAssets("StaticMesh", "", "", unbounded), Meshes(3)) << unbounded;
}

TEST_F(AssetQueryToolsTest, HandleArguments)
{
	for (const char* text : { "12abc", "", "1 2", "42 ", "99999999999999999999" })
		EXPECT_EQ(AssetQueryTools::GetAssetMetadata(text), "ERROR: assetHandle '" + std::string(text) + "' is not a valid decimal integer.") << text;
	EXPECT_EQ(AssetQueryTools::GetAssetMetadata("007"), "NOT_FOUND: Asset 007 is not registered.");
	EXPECT_EQ(AssetQueryTools::GetAssetDependencies("0"), "NOT_FOUND: Asset 0 is not registered.");
	EXPECT_EQ(AssetQueryTools::GetAssetMetadata(" 42"), AssetQueryTools::GetAssetMetadata("42"));
}

TEST_F(AssetQueryToolsTest, MetadataLinesAlign)
{
	AssetMetadata metadata = m_Manager->GetMetadata(42);
	metadata.Status = AssetStatus::Loading;
	metadata.IsDataLoaded = true;
	metadata.LastWriteTime = 1765432109;
	m_Manager->SetMetadata(42, metadata);

	const std::string absolutePath = (m_AssetDirectory / "Textures" / "SteelAlbedo.png").string();
	EXPECT_EQ(AssetQueryTools::GetAssetMetadata(" 42"), "Asset 42:\n"
														"  Name:          SteelAlbedo\n"
														"  Type:          Texture\n"
														"  RelativePath:  Textures/SteelAlbedo.png\n"
														"  AbsolutePath:  " + absolutePath + "\n"
														"  Status:        Loading\n"
														"  IsDataLoaded:  true\n"
														"  LastWriteTime: 1765432109\n");
}

TEST_F(AssetQueryToolsTest, DependenciesNameEachUsedAssetOrMarkItMissing)
{
	m_Manager->RegisterDependency(42, 22);
	m_Manager->RegisterDependency(42, 21);
	m_Manager->RegisterDependency(99, 21);

	EXPECT_EQ(AssetQueryTools::GetAssetDependencies("22"),
		"Rust (Materials/Rust.vmaterial) [Handle: 22] depends on 1 asset:\n- SteelAlbedo (Textures/SteelAlbedo.png) [Handle: 42] [Texture]\n");
	EXPECT_EQ(AssetQueryTools::GetAssetDependencies("21"), "Steel (Materials/Steel.vmaterial) [Handle: 21] depends on 2 assets:\n"
														   "- SteelAlbedo (Textures/SteelAlbedo.png) [Handle: 42] [Texture]\n"
														   "- <missing asset> [Handle: 99]\n");
	EXPECT_EQ(AssetQueryTools::GetAssetDependencies("42"), "SteelAlbedo (Textures/SteelAlbedo.png) [Handle: 42] has no dependencies.");
}

TEST_F(AssetQueryToolsTest, RefreshRegistersFilesWrittenBehindTheEditorsBack)
{
	WriteAsset("Materials/New.vmaterial", "x");
	ASSERT_EQ(AssetQueryTools::SearchAssets("", "", "New", 500), "No assets matched the given filters.\n");

	EXPECT_EQ(AssetQueryTools::RefreshAssets("Texture"), "SUCCESS: Refreshed assets. The content browser has rescanned the asset directory. "
														 "(Note: assetType filter 'Texture' is currently ignored - all assets are refreshed)");
	EXPECT_THAT(AssetQueryTools::SearchAssets("", "", "New", 500), testing::StartsWith("Material Assets (1):\n- New ("));
	EXPECT_THAT(TestSupport::ReadTextFile(RegistryPath()), HasSubstr("Materials/New.vmaterial"));
	EXPECT_EQ(AssetQueryTools::RefreshAssets(""), "SUCCESS: Refreshed all assets. The content browser has rescanned the asset directory.");
}

// A content browser that records its refreshes instead of scanning.
class RecordingContentBrowser : public ContentBrowserPanel
{
public:
	RecordingContentBrowser() : ContentBrowserPanel("ContentBrowserPanel", "Content Browser") {}
	void Refresh() override { ++Refreshes; }
	int Refreshes = 0;
};

TEST_F(AssetQueryToolsTest, RefreshGoesThroughTheContentBrowserWhileItLives)
{
	WriteAsset("Materials/New.vmaterial", "x");
	{
		const Ref<RecordingContentBrowser> panel = Ref<RecordingContentBrowser>::Create();
		EXPECT_EQ(AssetQueryTools::RefreshAssets(""), "SUCCESS: Refreshed all assets. The content browser has rescanned the asset directory.");
		EXPECT_EQ(panel->Refreshes, 1);
		EXPECT_EQ(AssetQueryTools::SearchAssets("", "", "New", 500), "No assets matched the given filters.\n");
	}
	EXPECT_EQ(ContentBrowserPanel::s_Instance, nullptr);
	AssetQueryTools::RefreshAssets("");
	EXPECT_THAT(AssetQueryTools::SearchAssets("", "", "New", 500), Not(HasSubstr("No assets matched")));
}

TEST_F(AssetQueryToolsTest, EveryToolNeedsTheAssetManager)
{
	CloseProject();
	for (const std::string& reply : { AssetQueryTools::SearchAssets("Material", "", "", 500), AssetQueryTools::GetAssetMetadata("42"),
			 AssetQueryTools::GetAssetDependencies("42"), AssetQueryTools::RefreshAssets("") })
		EXPECT_EQ(reply, "ERROR: Asset manager not available");
	// The filter check comes first.
	EXPECT_THAT(AssetQueryTools::SearchAssets("", "", "", 5), testing::StartsWith("ERROR: search_assets requires at least one filter"));
}

} // namespace

} // namespace Vorna
