// Saving scenes in the editor layer over a copy of the "Small" project: the scene file, saving
// under a new name with its registry entry, the autosave copy and its timer, reverting, the start
// scene, and new scenes made for agents and forms.

#include "EditorLayerProjectFixture.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Project/Project.h"

#include "Support/UnprivilegedUser.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace Vorna {

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

size_t CountOf(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++count;
	return count;
}

size_t FilesBelow(const std::filesystem::path& folder)
{
	size_t count = 0;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
		count += entry.is_regular_file() ? 1 : 0;
	return count;
}

} // namespace

class EditorLayerSavingTest : public TestSupport::EditorLayerProjectTest
{
};

TEST_F(EditorLayerSavingTest, AutosaveKeepsChangesBesideTheFileUntilTheSaveWritesThem)
{
	EditorLayer& layer = PushLayerWithSmall();
	const std::string original = TestSupport::ReadTextFile(StartScene());

	// Nothing changed: nothing to keep.
	layer.SaveSceneAuto();
	EXPECT_FALSE(std::filesystem::exists(StartSceneAutosave()));

	MakeDirty(layer, "Crate");
	layer.SaveSceneAuto();
	EXPECT_THAT(TestSupport::ReadTextFile(StartSceneAutosave()), HasSubstr("Tag: Crate"));
	EXPECT_EQ(TestSupport::ReadTextFile(StartScene()), original);
	EXPECT_TRUE(layer.GetCurrentScene()->HasUnsavedChanges()) << "an autosave is not a save";

	EXPECT_TRUE(layer.SaveScene());
	EXPECT_THAT(TestSupport::ReadTextFile(StartScene()), HasSubstr("Tag: Crate"));
	EXPECT_FALSE(std::filesystem::exists(StartSceneAutosave()));
	EXPECT_FALSE(layer.GetCurrentScene()->HasUnsavedChanges());
	EXPECT_THAT(Log(), HasSubstr("Saving scene Start to " + StartScene().string() + "..."));
}

TEST_F(EditorLayerSavingTest, TheEditStateAutosavesOnceTheProjectsIntervalHasPassed)
{
	EditorLayer& layer = PushLayerWithSmall();
	Project::GetActive()->GetConfig().AutoSaveInterval = 1;
	const std::string original = TestSupport::ReadTextFile(StartScene());
	MakeDirty(layer);

	layer.OnUpdate(0.6f);
	EXPECT_FALSE(std::filesystem::exists(StartSceneAutosave()));
	layer.OnUpdate(0.6f);
	EXPECT_TRUE(std::filesystem::exists(StartSceneAutosave()));
	EXPECT_EQ(TestSupport::ReadTextFile(StartScene()), original);

	// With the project's autosave off the timer does not run.
	std::filesystem::remove(StartSceneAutosave());
	Project::GetActive()->GetConfig().AutoSave = false;
	for (int frame = 0; frame < 5; ++frame)
		layer.OnUpdate(0.6f);
	EXPECT_FALSE(std::filesystem::exists(StartSceneAutosave()));
}

// A save that cannot write leaves everything as it was: the scene unsaved, its autosave copy (the
// only place of its latest changes) kept, no registry entry for a file that was never written.
// Root writes through permission bits, so the saves run as an unprivileged user.
class EditorLayerFailedSaveTest : public EditorLayerSavingTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(EditorLayerFailedSaveTest, ChangesNothing)
{
	const bool readOnlyFolder = GetParam(); // otherwise the files are read-only in a folder anyone may write
	EditorLayer& layer = PushLayerWithSmall();
	const Ref<EditorAssetManager> assets = Project::GetEditorAssetManager();
	const std::filesystem::path other = ScenesFolder() / "Other.vscene";
	std::ofstream(other) << "protected";
	MakeDirty(layer, "Crate");
	layer.SaveSceneAuto();
	const std::string savedScene = TestSupport::ReadTextFile(StartScene());
	const std::string savedAutosave = TestSupport::ReadTextFile(StartSceneAutosave());
	const UUID handle = layer.GetCurrentScene()->Handle;
	ASSERT_NE(handle, 0u);

	for (const std::filesystem::path& file : { StartScene(), StartSceneAutosave(), other })
		ASSERT_EQ(chmod(file.c_str(), readOnlyFolder ? 0666 : 0444), 0);
	ASSERT_EQ(chmod(ScenesFolder().c_str(), readOnlyFolder ? 0555 : 0777), 0);
	if (const std::string why = TestSupport::WhyUnprivilegedUserCannotReach(ScenesFolder()); !why.empty())
		GTEST_SKIP() << why;

	TestSupport::ExpectAsUnprivilegedUser([&] {
		std::string failures;
		if (layer.SaveScene())
			failures += "SaveScene reported success\n";
		if (TestSupport::ReadTextFile(StartScene()) != savedScene)
			failures += "the scene file changed\n";
		if (TestSupport::ReadTextFile(StartSceneAutosave()) != savedAutosave)
			failures += "the autosave copy is gone or changed\n";
		if (!layer.GetCurrentScene()->HasUnsavedChanges())
			failures += "SaveScene marked the scene saved\n";

		if (layer.SaveSceneAs(other))
			failures += "SaveSceneAs reported success\n";
		if (assets->GetAssetHandleFromFilePath(other) != 0)
			failures += "SaveSceneAs left a registry entry\n";
		if (layer.GetCurrentScene()->Handle != handle || layer.GetCurrentScene()->GetName() != "Start")
			failures += "SaveSceneAs did not give the scene its handle and name back\n";
		if (layer.GetCurrentScenePath() != StartScene())
			failures += "the scene's file changed\n";

		layer.GetCurrentScene()->CreateEntity("Later");
		layer.SaveSceneAuto();
		if (TestSupport::ReadTextFile(StartSceneAutosave()) != savedAutosave)
			failures += "SaveSceneAuto changed the autosave copy\n";
		if (!layer.GetCurrentScene()->HasUnsavedChanges())
			failures += "SaveSceneAuto marked the scene saved\n";
		return failures;
	});
	chmod(ScenesFolder().c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(ReadOnly, EditorLayerFailedSaveTest, ::testing::Values(false, true),
	[](const ::testing::TestParamInfo<bool>& testCase) { return testCase.param ? "Folder" : "Files"; });

TEST_F(EditorLayerSavingTest, SaveAsRegistersTheFileOnceAndCanBecomeTheStartScene)
{
	EditorLayer& layer = PushLayerWithSmall();
	const Ref<EditorAssetManager> assets = Project::GetEditorAssetManager();

	// A name without extension gets the scene extension; the scene is named after the file.
	ASSERT_TRUE(layer.SaveSceneAs(ScenesFolder() / "Level"));
	const std::filesystem::path level = ScenesFolder() / "Level.vscene";
	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Level");
	EXPECT_EQ(layer.GetCurrentScenePath(), level);
	EXPECT_THAT(TestSupport::ReadTextFile(level), HasSubstr("Scene: Level\n"));
	const UUID handle = layer.GetCurrentScene()->Handle;
	EXPECT_EQ(assets->GetAssetHandleFromFilePath(level), handle);
	EXPECT_EQ(m_Application->GetWindow()->GetTitle(), "Level (Small) - Pindo Engine 2026.1");

	// Saving the same name again keeps the one entry and its handle.
	MakeDirty(layer);
	EXPECT_EQ(layer.SaveNewScene("Level"), level);
	EXPECT_EQ(layer.GetCurrentScene()->Handle, handle);
	EXPECT_EQ(CountOf(TestSupport::ReadTextFile(m_Root / "Small" / "Assets" / "AssetRegistry.vnr"), "Scenes/Level.vscene"), 1u);

	layer.SetCurrentSceneAsStartup();
	EXPECT_THAT(TestSupport::ReadTextFile(SmallProject()), HasSubstr("StartScene: Scenes/Level.vscene"));
}

TEST_F(EditorLayerSavingTest, StartSceneAndRevertNeedASavedScene)
{
	EditorLayer& layer = PushLayerWithSmall();
	layer.NewScene("Draft", "");
	const std::string project = TestSupport::ReadTextFile(SmallProject());

	layer.SetCurrentSceneAsStartup();
	layer.RevertToLastSaved();

	EXPECT_EQ(TestSupport::ReadTextFile(SmallProject()), project);
	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Draft");
	const std::string log = Log();
	EXPECT_THAT(log, HasSubstr("Save the scene before setting it as the startup scene."));
	EXPECT_THAT(log, HasSubstr("No saved scene to revert to."));
}

TEST_F(EditorLayerSavingTest, RevertDropsTheAutosaveCopyAndReadsTheFileAgain)
{
	EditorLayer& layer = PushLayerWithSmall();
	MakeDirty(layer, "Crate");
	layer.SaveSceneAuto();

	layer.RevertToLastSaved();
	FinishLoading(layer);

	EXPECT_FALSE(std::filesystem::exists(StartSceneAutosave()));
	EXPECT_FALSE(layer.GetCurrentScene()->HasUnsavedChanges());
	EXPECT_FALSE(layer.IsSceneDirty());
	EXPECT_THAT(TestSupport::ReadTextFile(StartScene()), Not(HasSubstr("Crate")));
}

TEST_F(EditorLayerSavingTest, NewScenesGetFreeNamesInTheScenesFolder)
{
	EditorLayer& layer = PushLayerWithSmall();

	EXPECT_EQ(layer.CreateAndOpenScene("Arena", false, true), (ScenesFolder() / "Arena.vscene").string());
	EXPECT_EQ(layer.NewEmptyScene("Arena"), (ScenesFolder() / "Arena (01).vscene").string());
	EXPECT_EQ(layer.GetCurrentScenePath(), ScenesFolder() / "Arena (01).vscene");
	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Arena (01)");
	EXPECT_NE(layer.GetCurrentScene()->Handle, 0u);
	EXPECT_FALSE(layer.GetCurrentScene()->HasUnsavedChanges());

	// Overwriting reuses the file and its registry entry.
	const UUID handle = Project::GetEditorAssetManager()->GetAssetHandleFromFilePath(ScenesFolder() / "Arena.vscene");
	EXPECT_EQ(layer.CreateAndOpenScene("Arena", true, true), (ScenesFolder() / "Arena.vscene").string());
	EXPECT_EQ(layer.GetCurrentScene()->Handle, handle);
}

TEST_F(EditorLayerSavingTest, SceneNamesThatLeaveTheScenesFolderAreRefused)
{
	EditorLayer& layer = PushLayerWithSmall();
	const size_t files = FilesBelow(m_Root);
	const Ref<Scene> scene = layer.GetCurrentScene();

	const std::vector<std::string> names = { "", ".", "..", "../evil", "a/b", "/tmp/evil", "a\\b", "tab\there", std::string("nul\0x", 5) };
	for (const std::string& name : names)
	{
		EXPECT_EQ(layer.CreateAndOpenScene(name, false, true), "") << name;
		EXPECT_EQ(layer.SaveNewScene(name), "") << name;
		EXPECT_THAT(Log(), HasSubstr("Invalid scene name: '" + name + "'"));
	}
	EXPECT_EQ(FilesBelow(m_Root), files);
	EXPECT_EQ(layer.GetCurrentScene(), scene);
	EXPECT_FALSE(std::filesystem::exists(m_Root / "Small" / "Assets" / "evil.vscene"));
}

// With a window and the project's autosave off the user is asked: the file is made and its path
// returned, but the edited scene is neither replaced, filled nor saved.
TEST_F(EditorLayerSavingTest, NewSceneOverUnsavedChangesWaitsForTheAnswer)
{
	EditorLayer& layer = PushLayerWithSmall(false);
	Project::GetActive()->GetConfig().AutoSave = false;
	const std::string original = TestSupport::ReadTextFile(StartScene());
	MakeDirty(layer);
	const Ref<Scene> edited = layer.GetCurrentScene();

	EXPECT_EQ(layer.CreateAndOpenScene("Arena", false, true), (ScenesFolder() / "Arena.vscene").string());

	EXPECT_TRUE(layer.GetEditorPopups().IsUnsavedChangesPopupQueued());
	EXPECT_EQ(layer.GetCurrentScene(), edited);
	EXPECT_EQ(TestSupport::ReadTextFile(StartScene()), original);
	EXPECT_FALSE(std::filesystem::exists(StartSceneAutosave()));
}

// Headless nobody is asked: the changes go to the autosave copy and the new scene opens.
TEST_F(EditorLayerSavingTest, NewSceneOverUnsavedChangesHeadlessKeepsThemInTheAutosaveCopy)
{
	EditorLayer& layer = PushLayerWithSmall(true);
	Project::GetActive()->GetConfig().AutoSave = false;
	MakeDirty(layer, "Crate");

	EXPECT_EQ(layer.CreateAndOpenScene("Field", false, true), (ScenesFolder() / "Field.vscene").string());

	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Field");
	EXPECT_THAT(TestSupport::ReadTextFile(StartSceneAutosave()), HasSubstr("Tag: Crate"));
}

} // namespace Vorna
