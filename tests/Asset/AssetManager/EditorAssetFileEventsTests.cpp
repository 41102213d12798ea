#include "Asset/AssetManager/EditorAssetTestProject.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Scene/Scene.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Vorna {

using ::testing::HasSubstr;
using TestSupport::RegistryFileEntry;
using TestSupport::TextAsset;

namespace {

using EditorAssetFileEventsTest = TestSupport::EditorAssetProjectTest;

std::vector<std::string> RegisteredPaths(const std::vector<RegistryFileEntry>& entries)
{
	std::vector<std::string> paths;
	for (const RegistryFileEntry& entry : entries)
		paths.push_back(entry.FilePath);
	std::sort(paths.begin(), paths.end());
	return paths;
}

} // namespace

TEST_F(EditorAssetFileEventsTest, PathsBecomeRegistryPathsAndFilesRegisterOnce)
{
	WriteAsset("Meshes/arm/base.fbx", "mesh");
	OpenProject();

	const std::pair<std::filesystem::path, const char*> cases[] = {
		{ m_AssetDirectory / "Meshes/arm/base.fbx", "Meshes/arm/base.fbx" },
		{ "Meshes/arm/../arm/./base.fbx", "Meshes/arm/base.fbx" },
		{ m_ProjectDirectory / "Assets2/x.png", "" }, // outside: the path itself, normalised
	};
	for (const auto& [input, expected] : cases)
	{
		const std::string expectedText = *expected ? expected : input.lexically_normal().string();
		EXPECT_EQ(m_Manager->GetRelativePath(input).generic_string(), expectedText) << input;
	}

	const AssetHandle base = m_Manager->GetAssetHandleFromFilePath(m_AssetDirectory / "Meshes/arm/base.fbx");
	EXPECT_NE(base, 0u);
	EXPECT_EQ(m_Manager->ImportAsset("Meshes/arm/base.fbx"), base);

	WriteAsset("Textures/Grid.PNG", "png");
	WriteAsset("notes.txt", "text");
	const AssetHandle grid = m_Manager->ImportAsset(m_AssetDirectory / "Textures/Grid.PNG");
	EXPECT_EQ(m_Manager->GetMetadata(grid).Type, AssetType::Texture);
	EXPECT_NE(m_Manager->GetMetadata(grid).LastWriteTime, 0u);
	EXPECT_EQ(m_Manager->ImportAsset(m_AssetDirectory / "notes.txt"), 0u);
	EXPECT_EQ(m_Manager->GetAllAssetsWithType(AssetType::MeshSource).size(), 1u);
}

TEST_F(EditorAssetFileEventsTest, FolderWalkFindsNestedFilesAndWalksLoopingLinksOnce)
{
	WriteAsset("Scripts/a.cs", "a");
	WriteAsset("Deep/er/b.cs", "b");
	WriteAsset("notes.txt", "not an asset");
	std::filesystem::create_directory_symlink(m_AssetDirectory, m_AssetDirectory / "Loop");
	std::filesystem::create_directory_symlink("../..", m_AssetDirectory / "Deep/er/Up");
	OpenProject();

	EXPECT_EQ(RegisteredPaths(ReadRegistryFile()), (std::vector<std::string>{ "Deep/er/b.cs", "Scripts/a.cs" }));
	EXPECT_THAT(LogText(), HasSubstr("[AssetManager] Loaded 0 asset entries"));
	EXPECT_THAT(LogText(), HasSubstr("[AssetManager] Serializing asset registry with 2 entries"));

	CloseProject();
	OpenProject();
	EXPECT_THAT(LogText(), HasSubstr("[AssetManager] Loaded 2 asset entries"));
	EXPECT_EQ(ReadRegistryFile().size(), 2u) << "the registry file is not listed as an asset";
}

TEST_F(EditorAssetFileEventsTest, RenameMoveAndDeleteFollowTheFiles)
{
	WriteAsset("Meshes/arm/base.fbx", "mesh");
	WriteAsset("MeshesOld/a.fbx", "mesh");
	WriteAsset("Scripts/main.cs", "main");
	OpenProject();
	const AssetHandle base = m_Manager->GetAssetHandleFromFilePath("Meshes/arm/base.fbx");
	const AssetHandle old = m_Manager->GetAssetHandleFromFilePath("MeshesOld/a.fbx");
	const AssetHandle main = m_Manager->GetAssetHandleFromFilePath("Scripts/main.cs");
	const Ref<TextAsset> loaded = AssetManager::GetAsset<TextAsset>(main);

	std::filesystem::rename(m_AssetDirectory / "Scripts/main.cs", m_AssetDirectory / "Scripts/Main2.cs");
	m_Manager->OnAssetRenamed(main, m_AssetDirectory / "Scripts/Main2.cs");
	m_Manager->OnAssetRenamed(12345, "Scripts/Nothing.cs");
	EXPECT_EQ(m_Manager->GetAssetHandleFromFilePath("Scripts/Main2.cs"), main);
	EXPECT_EQ(m_Manager->GetAssetHandleFromFilePath("Scripts/main.cs"), 0u);
	EXPECT_EQ(AssetManager::GetAsset<TextAsset>(main), loaded) << "a rename changes the path, not the asset";

	// A trailing separator names the same folder; a folder that merely starts alike is left alone.
	m_Manager->NotifyDirectoryMoved("Meshes/", "Robots/Meshes");
	EXPECT_EQ(m_Manager->GetMetadata(base).FilePath, "Robots/Meshes/arm/base.fbx");
	EXPECT_EQ(m_Manager->GetMetadata(old).FilePath, "MeshesOld/a.fbx");

	m_Manager->OnAssetDeleted(old);
	EXPECT_FALSE(m_Manager->IsAssetHandleValid(old));

	std::vector<RegistryFileEntry> expected = { { base, "Robots/Meshes/arm/base.fbx", "MeshSource" }, { main, "Scripts/Main2.cs", "ScriptFile" } };
	std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.Handle < b.Handle; });
	EXPECT_EQ(ReadRegistryFile(), expected);
}

TEST_F(EditorAssetFileEventsTest, LoadFinishingAfterARenameOrDeleteDoesNotUndoIt)
{
	WriteAsset("Scripts/main.cs", "main");
	WriteAsset("Scripts/gone.cs", "gone");
	OpenProject();
	const AssetHandle main = m_Manager->GetAssetHandleFromFilePath("Scripts/main.cs");
	const AssetHandle gone = m_Manager->GetAssetHandleFromFilePath("Scripts/gone.cs");

	m_Serializer->CloseGate();
	m_Manager->GetAssetAsync(main);
	m_Manager->GetAssetAsync(gone);
	while (m_Serializer->LoadsWaiting == 0)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	m_Manager->OnAssetRenamed(main, "Scripts/Renamed.cs");
	m_Manager->OnAssetDeleted(gone);
	m_Serializer->OpenGate();
	ASSERT_TRUE(RunFramesUntil([&] { return !m_Manager->HasPendingLoads(); }));

	EXPECT_EQ(m_Manager->GetMetadata(main).FilePath, "Scripts/Renamed.cs");
	EXPECT_TRUE(m_Manager->IsAssetLoaded(main));
	EXPECT_FALSE(m_Manager->IsAssetHandleValid(gone));
	EXPECT_FALSE(m_Manager->IsAssetLoaded(gone));
}

TEST_F(EditorAssetFileEventsTest, CreateOrReplaceKeepsTheHandleOfTheSameType)
{
	OpenProject();
	const Ref<TextAsset> created = m_Manager->CreateOrReplaceAsset<TextAsset>("Scripts/New.cs", "hello");
	const AssetMetadata metadata = m_Manager->GetMetadata(created->Handle);
	EXPECT_EQ(metadata.FilePath, "Scripts/New.cs");
	EXPECT_TRUE(metadata.IsDataLoaded);
	EXPECT_NE(metadata.LastWriteTime, 0u);
	EXPECT_EQ(TestSupport::ReadTextFile(m_AssetDirectory / "Scripts/New.cs"), "hello");
	EXPECT_EQ(ReadRegistryFile(), (std::vector<RegistryFileEntry>{ { created->Handle, "Scripts/New.cs", "ScriptFile" } }));
	EXPECT_TRUE(m_ReloadedEvents.empty());

	const Ref<TextAsset> replaced = m_Manager->CreateOrReplaceAsset<TextAsset>(m_AssetDirectory / "Scripts/New.cs", "hello again");
	EXPECT_EQ(replaced->Handle, created->Handle);
	EXPECT_EQ(AssetManager::GetAsset<TextAsset>(created->Handle), replaced);
	EXPECT_EQ(TestSupport::ReadTextFile(m_AssetDirectory / "Scripts/New.cs"), "hello again");
	EXPECT_THAT(LogText(), HasSubstr("[AssetManager] Replaced asset Scripts/New.cs"));
	EXPECT_EQ(m_ReloadedEvents, std::vector<AssetHandle>{ created->Handle });

	// Another type at the same path is another asset; the first one stays registered.
	const Ref<TestSupport::MotionTextAsset> other = m_Manager->CreateOrReplaceAsset<TestSupport::MotionTextAsset>("Scripts/New.cs");
	EXPECT_NE(other->Handle, created->Handle);
	EXPECT_EQ(m_Manager->GetMetadata(created->Handle).Type, AssetType::ScriptFile);
	EXPECT_EQ(m_Manager->GetMetadata(other->Handle).Type, AssetType::Motion);

	// With no arguments the class is default-constructed: a scene is then "UntitledScene".
	const Ref<Scene> scene = m_Manager->CreateOrReplaceAsset<Scene>("Scenes/Main.vscene");
	EXPECT_EQ(scene->GetName(), "UntitledScene");
	EXPECT_EQ(m_Manager->GetAssetType(scene->Handle), AssetType::Scene);
	EXPECT_EQ(AssetManager::GetAsset<Scene>(scene->Handle), scene);
}

} // namespace Vorna
