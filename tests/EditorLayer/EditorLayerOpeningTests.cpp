// Opening projects and scenes in the editor layer, over a copy of the hand-written "Small" project:
// the project's start scene, the recent lists, the unsaved-changes gate, newer autosave files,
// loads on a worker thread, and the script module watch.

#include "EditorLayer/EditorLayer.h"
#include "EditorLayerProjectFixture.h"

#include "Panels/Viewport.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Editor/UserPreferencesSerializer.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Script/ScriptBuilder.h"

#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace Vorna {

using ::testing::ElementsAre;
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

std::string SceneFile(const std::string& name, int entities)
{
	std::string text = "Scene: " + name + "\nEntities:\n";
	for (int i = 0; i < entities; ++i)
		text += "  - Entity: " + std::to_string(5000 + i) + "\n    TagComponent:\n      Tag: E" + std::to_string(i) + "\n";
	return text + "SceneAudio: {}\n";
}

size_t TaggedEntities(Scene& scene)
{
	size_t count = 0;
	for ([[maybe_unused]] const auto handle : scene.GetAllEntitiesWith<TagComponent>())
		++count;
	return count;
}

void Write(const std::filesystem::path& path, const std::string& text)
{
	std::filesystem::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

// Makes `later` strictly newer than `earlier`, whatever the file system's time resolution.
void MakeNewer(const std::filesystem::path& later, const std::filesystem::path& earlier)
{
	std::filesystem::last_write_time(later, std::filesystem::last_write_time(earlier) + std::chrono::seconds(5));
}

} // namespace

// The editor layer over a copy of the "Small" project (opening and closing a project writes its files
// back).
class EditorLayerOpeningTest : public TestSupport::EditorLayerProjectTest
{
};

// --- Projects -------------------------------------------------------------------------------------

TEST_F(EditorLayerOpeningTest, SmallOpensWithItsStartSceneAndLeadsBothRecentLists)
{
	EditorLayer& layer = PushLayer();

	ASSERT_TRUE(layer.OpenProject(SmallProject(), true));

	const Ref<Project> project = Project::GetActive();
	ASSERT_TRUE(project);
	EXPECT_EQ(project->GetConfig().Name, "Small");
	ASSERT_TRUE(layer.GetCurrentScene());
	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Start");
	EXPECT_EQ(TaggedEntities(*layer.GetCurrentScene()), 3u);
	EXPECT_EQ(layer.GetCurrentScenePath(), StartScene());
	EXPECT_EQ(m_Application->GetWindow()->GetTitle(), "Start (Small) - Pindo Engine 2026.1");
	EXPECT_EQ(layer.GetSolutionPath(), m_Root / "Small" / "Small.sln");
	EXPECT_FALSE(layer.IsStartupProjectMissing());
	EXPECT_THAT(ScriptBuilder::GetRecordedCalls(), ElementsAre("RegenerateProjectScriptSolution " + (m_Root / "Small").string(), "BuildScriptAssembly Small"));

	// What the file holds, read back as the next start would.
	const Ref<UserPreferences> stored = Ref<UserPreferences>::Create();
	ASSERT_TRUE(UserPreferencesSerializer(stored).Deserialize(m_Root / "UserPreferences.yaml"));
	ASSERT_FALSE(stored->RecentProjects.empty());
	EXPECT_EQ(stored->RecentProjects.front().FilePath, SmallProject().string());
	EXPECT_EQ(stored->RecentProjects.front().Name, "Small");
	ASSERT_FALSE(stored->RecentScenes.empty());
	EXPECT_EQ(stored->RecentScenes.front().Name, "Start");
	EXPECT_EQ(stored->RecentScenes.front().FilePath, StartScene().string());
}

TEST_F(EditorLayerOpeningTest, OpeningTheOpenProjectAgainReopensIt)
{
	EditorLayer& layer = PushLayer();
	ASSERT_TRUE(layer.OpenProject(SmallProject(), true));
	const Ref<Project> first = Project::GetActive();
	const Ref<Scene> firstScene = layer.GetCurrentScene();

	ASSERT_TRUE(layer.OpenProject(SmallProject(), true));

	EXPECT_NE(Project::GetActive(), first);
	EXPECT_NE(layer.GetCurrentScene(), firstScene);
	EXPECT_EQ(m_Preferences->RecentProjects.size(), 1u);
}

TEST_F(EditorLayerOpeningTest, MissingProjectIsDroppedFromTheRecentListAndTheCurrentOneStays)
{
	const std::filesystem::path gone = m_Root / "Gone" / "Gone.vproj";
	Write(gone, "");
	m_Preferences->RecentProjects = { { "Gone", "1", gone.string(), 20 }, { "Small", "1", SmallProject().string(), 10 } };
	EditorLayer& layer = PushLayer();
	std::filesystem::remove(gone);
	const Ref<Project> current = Project::GetActive();

	EXPECT_FALSE(layer.OpenProject(gone, true));

	EXPECT_EQ(Project::GetActive(), current);
	const std::string log = Log();
	EXPECT_THAT(log, HasSubstr("Tried to open a project that doesn't exist. Project path: " + gone.string()));
	EXPECT_THAT(log, HasSubstr("Project file no longer exists: " + gone.string()));
	const Ref<UserPreferences> stored = Ref<UserPreferences>::Create();
	ASSERT_TRUE(UserPreferencesSerializer(stored).Deserialize(m_Root / "UserPreferences.yaml"));
	ASSERT_EQ(stored->RecentProjects.size(), 1u);
	EXPECT_EQ(stored->RecentProjects.front().Name, "Small");
}

struct BadProjectCase
{
	const char* Name;
	std::string Text;
	bool CurrentProjectKept; // otherwise the untitled project replaces it
	const char* CoreLine;
	const char* ConsoleLine;
};

class EditorLayerBadProjectTest : public EditorLayerOpeningTest, public ::testing::WithParamInterface<BadProjectCase>
{
};

TEST_P(EditorLayerBadProjectTest, FailsWithoutLeavingTheEditorWithoutAProject)
{
	EditorLayer& layer = PushLayer();
	ASSERT_TRUE(layer.OpenProject(SmallProject(), true));
	const Ref<Project> small = Project::GetActive();
	const std::filesystem::path bad = m_Root / "Bad" / "Bad.vproj";
	Write(bad, GetParam().Text);

	EXPECT_FALSE(layer.OpenProject(bad, true));

	ASSERT_TRUE(Project::GetActive()) << "no operation runs without a project";
	ASSERT_TRUE(layer.GetCurrentScene());
	if (GetParam().CurrentProjectKept)
	{
		EXPECT_EQ(Project::GetActive(), small);
		EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Start");
	}
	else
	{
		EXPECT_TRUE(Project::GetActive()->GetConfig().ProjectFileName.empty()) << "the untitled project";
		EXPECT_EQ(layer.GetCurrentScene()->GetName(), "UntitledScene");
	}
	EXPECT_THAT(Log(), HasSubstr(GetParam().CoreLine + bad.string()));
	EXPECT_THAT(Log(), HasSubstr(GetParam().ConsoleLine));
	EXPECT_EQ(m_Preferences->RecentProjects.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorLayerBadProjectTest, ::testing::Values(
	BadProjectCase{ "NotYaml", "Project: [unclosed\n", true, "Invalid project file '", "Failed to open project (" },
	BadProjectCase{ "NoName", "Project:\n  Version: 1\n", true, "Invalid project file '", "Failed to open project (" },
	// Valid enough to close the open project, yet missing keys a project cannot do without.
	BadProjectCase{ "MissingKeys", "Project:\n  Name: Bad\n", false, "Failed to deserialize project file: ", "Failed to open project: " }),
	[](const auto& testCase) { return std::string(testCase.param.Name); });

// The start scene fails to read: the project still opens, on an untitled scene with reset cameras,
// and the broken file is never written over, not even when the project closes.
TEST_F(EditorLayerOpeningTest, StartSceneThatDoesNotReadLeavesAnUntitledSceneAndTheFileAsItWas)
{
	Write(StartScene(), "Scene: Start\nEntities:\n  - Entity: [1\n");
	const std::string broken = TestSupport::ReadTextFile(StartScene());
	EditorLayer& layer = PushLayer();
	layer.GetViewports().front()->GetCameraState().Distance = 99.0f;

	ASSERT_TRUE(layer.OpenProject(SmallProject(), true));

	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "UntitledScene");
	EXPECT_EQ(layer.GetSceneState(), SceneState::Edit);
	EXPECT_NE(layer.GetViewports().front()->GetCameraState().Distance, 99.0f);
	EXPECT_EQ(m_Application->GetWindow()->GetTitle(), "UntitledScene (Small) - Pindo Engine 2026.1");
	EXPECT_THAT(Log(), HasSubstr("Failed to load scene: "));
	layer.SaveScene();
	layer.EmptyProject();
	EXPECT_EQ(TestSupport::ReadTextFile(StartScene()), broken);
	EXPECT_FALSE(std::filesystem::exists(SceneSerializer::GetAutosavePath(StartScene())));
}

TEST_F(EditorLayerOpeningTest, ScriptModuleFolderThatCannotBeMadeOpensTheProjectWithoutAWatch)
{
	// A file where the folder should be.
	std::filesystem::remove_all(m_Root / "Small" / "Assets" / "Scripts");
	Write(m_Root / "Small" / "Assets" / "Scripts", "not a folder");
	EditorLayer& layer = PushLayer();

	EXPECT_TRUE(layer.OpenProject(SmallProject(), true));
	EXPECT_THAT(Log(), HasSubstr("Failed to create script module directory!"));
}

// A rewritten "Small.dll" asks for one reload at the next frame; other names and new empty files
// do not. The events arrive on the watcher's thread, so each case waits until a marker file's own
// event has surely been seen after it.
TEST_F(EditorLayerOpeningTest, RewrittenAssemblyReloadsScriptsOnceAtTheNextFrame)
{
	EditorLayer& layer = PushLayer();
	ASSERT_TRUE(layer.OpenProject(SmallProject(), true));
	const std::filesystem::path binaries = m_Root / "Small" / "Assets" / "Scripts" / "Binaries";
	const auto reloads = [&] { return CountOf(Log(), "Reloading C# assemblies"); };
	const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };

	std::ofstream(binaries / "Small.DLL") << "x";
	std::ofstream(binaries / "New.dll").close();
	std::filesystem::remove(binaries / "README.md");
	settle();
	layer.OnUpdate(0.016f);
	EXPECT_EQ(reloads(), 0u);

	for (int write = 0; write < 3; ++write)
		std::ofstream(binaries / "Small.dll", std::ios::app) << "build " << write;
	settle();
	layer.OnUpdate(0.016f);
	layer.OnUpdate(0.016f);
	EXPECT_EQ(reloads(), 1u) << "several writes before a frame are one reload";
}

// --- The unsaved-changes gate ---------------------------------------------------------------------

struct GateCase
{
	const char* Name;
	bool Headless;
	bool Dirty;
	bool SceneHasFile;
	bool AutoSave;
	bool Asks;           // the popup is queued and nothing opens yet
	bool AutosaveWritten;
	const char* Warning; // a line the log must hold; empty for none
};

class EditorLayerGateTest : public EditorLayerOpeningTest, public ::testing::WithParamInterface<GateCase>
{
protected:
	// Opens Small (its start scene has a file) or leaves the untitled scene, then changes it.
	EditorLayer& Prepare()
	{
		EditorLayer& layer = PushLayer(GetParam().Headless);
		Write(m_Root / "Other.vscene", SceneFile("Other", 1));
		if (GetParam().SceneHasFile)
		{
			EXPECT_TRUE(layer.OpenProject(SmallProject(), true));
			Project::GetActive()->GetConfig().AutoSave = GetParam().AutoSave;
		}
		if (GetParam().Dirty)
			MakeDirty(layer);
		return layer;
	}
};

TEST_P(EditorLayerGateTest, OpeningASceneAndAProjectPassTheSameGate)
{
	const GateCase& c = GetParam();
	for (const bool openProject : { false, true })
	{
		SCOPED_TRACE(openProject ? "project" : "scene");
		EditorLayer& layer = Prepare();
		const Ref<Scene> before = layer.GetCurrentScene();
		const auto open = [&] { return openProject ? layer.OpenProject(SmallProject(), true) : layer.OpenScene(m_Root / "Other.vscene", false, false, true); };

		EXPECT_EQ(open(), !c.Asks);
		EXPECT_EQ(layer.GetEditorPopups().IsUnsavedChangesPopupQueued(), c.Asks);
		EXPECT_EQ(layer.GetCurrentScene() == before, c.Asks);
		EXPECT_EQ(std::filesystem::exists(SceneSerializer::GetAutosavePath(StartScene())), c.AutosaveWritten);
		if (*c.Warning)
		{
			EXPECT_THAT(Log(), HasSubstr(c.Warning));
		}
		m_Application->PopLayer(&layer);
		delete &layer;
		std::filesystem::remove(SceneSerializer::GetAutosavePath(StartScene()));
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorLayerGateTest, ::testing::Values(
	GateCase{ "Clean", false, false, true, false, false, false, "" },
	GateCase{ "DirtyWithFileAndAutosave", false, true, true, true, false, true, "" },
	GateCase{ "DirtyWithFileNoAutosave", false, true, true, false, true, false, "" },
	GateCase{ "DirtyWithoutFile", false, true, false, true, true, false, "" },
	GateCase{ "HeadlessDirtyWithFileNoAutosave", true, true, true, false, false, true, "" },
	GateCase{ "HeadlessDirtyWithoutFile", true, true, false, true, false, false, "Discarding unsaved changes of 'UntitledScene' (headless)" }),
	[](const auto& testCase) { return std::string(testCase.param.Name); });

// The popup's three answers, on a changed scene that has a file and a project that does not autosave.
TEST_F(EditorLayerOpeningTest, UnsavedChangesAnswersSaveDiscardOrKeepEverything)
{
	Write(m_Root / "Other.vscene", SceneFile("Other", 1));
	const std::string original = TestSupport::ReadTextFile(StartScene());
	struct Answer
	{
		const char* Name;
		void (EditorPopups::*Choose)();
		bool Opens;
		bool StartSceneWritten;
	};
	for (const Answer& answer : { Answer{ "Save", &EditorPopups::ChooseSave, true, true }, Answer{ "Discard", &EditorPopups::ChooseDiscard, true, false },
		     Answer{ "Cancel", &EditorPopups::ChooseCancel, false, false } })
	{
		SCOPED_TRACE(answer.Name);
		Write(StartScene(), original);
		EditorLayer& layer = PushLayer(false);
		ASSERT_TRUE(layer.OpenProject(SmallProject(), true));
		Project::GetActive()->GetConfig().AutoSave = false;
		MakeDirty(layer);
		ASSERT_FALSE(layer.OpenScene(m_Root / "Other.vscene", false, false, true));

		(layer.GetEditorPopups().*answer.Choose)();

		EXPECT_FALSE(layer.GetEditorPopups().IsUnsavedChangesPopupQueued());
		EXPECT_EQ(layer.GetCurrentScene()->GetName(), answer.Opens ? "Other" : "Start");
		EXPECT_EQ(TestSupport::ReadTextFile(StartScene()) != original, answer.StartSceneWritten);
		m_Application->PopLayer(&layer);
		delete &layer;
	}
}

// --- Newer autosave files -------------------------------------------------------------------------

TEST_F(EditorLayerOpeningTest, NewerIdenticalAutosaveIsDeletedAndADifferentOneOpensInsteadAsUnsaved)
{
	EditorLayer& layer = PushLayer();
	ASSERT_TRUE(layer.OpenProject(SmallProject(), true));
	const std::filesystem::path autosave = SceneSerializer::GetAutosavePath(StartScene());

	std::filesystem::copy_file(StartScene(), autosave);
	MakeNewer(autosave, StartScene());
	ASSERT_TRUE(layer.OpenScene(StartScene(), true, false, false));
	EXPECT_FALSE(std::filesystem::exists(autosave));
	EXPECT_FALSE(layer.IsSceneDirty());

	Write(autosave, SceneFile("Start", 5));
	MakeNewer(autosave, StartScene());
	ASSERT_TRUE(layer.OpenScene(StartScene(), true, false, false));
	EXPECT_EQ(TaggedEntities(*layer.GetCurrentScene()), 5u) << "the autosave's contents";
	EXPECT_TRUE(layer.IsSceneDirty());
	EXPECT_EQ(layer.GetCurrentScenePath(), StartScene()) << "it keeps the identity of its own file";
	EXPECT_THAT(Log(), HasSubstr("Loaded newer auto-saved scene. Use File > Revert to Saved to discard changes."));
	EXPECT_TRUE(std::filesystem::exists(autosave));
	EXPECT_EQ(m_Preferences->RecentScenes.front().FilePath, StartScene().string());
}

// --- Loads on a worker thread ---------------------------------------------------------------------

TEST_F(EditorLayerOpeningTest, FirstSceneLoadsBehindALoadingPlaceholder)
{
	Write(m_Root / "Big.vscene", SceneFile("Big", 2000));
	EditorLayer layer(m_Preferences, { .Headless = true });

	ASSERT_TRUE(layer.OpenScene(m_Root / "Big.vscene", true, true, true));
	EXPECT_EQ(layer.HarnessSceneStateMode(), 5);
	ASSERT_TRUE(layer.GetCurrentScene());
	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Loading");
	FinishLoading(layer);

	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Big");
	EXPECT_EQ(TaggedEntities(*layer.GetCurrentScene()), 2000u);
	EXPECT_EQ(layer.GetSceneLoadProgress(), nullptr);
}

TEST_F(EditorLayerOpeningTest, SecondOpenDuringALoadWaitsForItAndKeepsOnlyTheSecond)
{
	Write(m_Root / "Big.vscene", SceneFile("Big", 2000));
	Write(m_Root / "Small.vscene", SceneFile("Little", 2));
	EditorLayer& layer = PushLayer();
	int afterLoad = 0;
	layer.SetAfterSceneLoadAction([&] { ++afterLoad; });

	ASSERT_TRUE(layer.OpenScene(m_Root / "Big.vscene", true, true, true));
	ASSERT_TRUE(layer.OpenScene(m_Root / "Small.vscene", true, true, true));
	FinishLoading(layer);
	layer.OnUpdate(0.016f);

	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Little");
	EXPECT_EQ(afterLoad, 1);
	EXPECT_EQ(m_Preferences->RecentScenes.size(), 1u) << "the dropped load was never recorded";
}

TEST_F(EditorLayerOpeningTest, FailedLoadReturnsToEditWithThePreviousScene)
{
	Write(m_Root / "Broken.vscene", "Scene: Broken\nEntities:\n  - Entity: [1\n");
	EditorLayer& layer = PushLayer();
	const Ref<Scene> before = layer.GetCurrentScene();

	ASSERT_TRUE(layer.OpenScene(m_Root / "Broken.vscene", true, true, true));
	FinishLoading(layer);

	EXPECT_EQ(layer.GetCurrentScene(), before);
	EXPECT_THAT(Log(), HasSubstr("Failed to load scene: "));
	EXPECT_THAT(Log(), Not(HasSubstr("Failed to load scene: Unknown error")));
	EXPECT_FALSE(layer.OpenScene(m_Root / "Missing.vscene", true, true, true));
	EXPECT_THAT(Log(), HasSubstr("Tried loading a non-existing scene: " + (m_Root / "Missing.vscene").string()));
	EXPECT_EQ(layer.GetSceneState(), SceneState::Edit);
}

// --- Recent scenes --------------------------------------------------------------------------------

TEST_F(EditorLayerOpeningTest, RecentScenesKeepTheTenNewestNamesOneEntryEach)
{
	EditorLayer& layer = PushLayer();
	for (int i = 0; i < 11; ++i)
	{
		Write(m_Root / "Scenes" / ("S" + std::to_string(i) + ".vscene"), SceneFile("S", 0));
		ASSERT_TRUE(layer.OpenScene(m_Root / "Scenes" / ("S" + std::to_string(i) + ".vscene"), false, false, true));
	}
	ASSERT_EQ(m_Preferences->RecentScenes.size(), 10u);
	EXPECT_EQ(m_Preferences->RecentScenes.front().Name, "S10");
	EXPECT_EQ(m_Preferences->RecentScenes.back().Name, "S1");

	Write(m_Root / "Elsewhere" / "S5.vscene", SceneFile("S", 0));
	ASSERT_TRUE(layer.OpenScene(m_Root / "Elsewhere" / "S5.vscene", false, false, true));
	EXPECT_EQ(m_Preferences->RecentScenes.size(), 10u);
	EXPECT_EQ(m_Preferences->RecentScenes.front().FilePath, (m_Root / "Elsewhere" / "S5.vscene").string());
	EXPECT_EQ(std::ranges::count_if(m_Preferences->RecentScenes, [](const RecentScene& scene) { return scene.Name == "S5"; }), 1);
}

} // namespace Vorna
