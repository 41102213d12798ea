#include "EditorLayer/EditorLayer.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/SceneTools/ScriptBuildTools.h"

#include "Panels/Viewport.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Project/ProjectSerializer.h"
#include "Vorna/Scene/Scene.h"

#include "Project/MinimalProjectFile.h"
#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

namespace Vorna {

namespace {

std::vector<std::string> FilesBelow(const std::filesystem::path& folder)
{
	std::vector<std::string> files;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
	{
		if (entry.is_regular_file())
			files.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
	}
	std::ranges::sort(files);
	return files;
}

} // namespace

// A headless application (the test's thread is its main thread) and the shared preferences an
// editor layer is made with. Runs in a working folder of its own, so that anything written
// relative to the working directory shows up there.
class EditorLayerTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_StartDirectory = std::filesystem::current_path();
		m_WorkingFolder = m_Root / "work";
		std::filesystem::create_directories(m_WorkingFolder);
		std::filesystem::current_path(m_WorkingFolder);
		// The panel layout is saved under the persistent storage folder when a layer detaches.
		setenv("XDG_CONFIG_HOME", (m_Root / "config").c_str(), 1);
		m_Application = std::make_unique<Application>(TestSupport::HeadlessApplicationSpecification());
		m_Preferences = Ref<UserPreferences>::Create();
	}

	void TearDown() override
	{
		m_Application.reset(); // detaches and deletes the pushed layers
		std::filesystem::current_path(m_StartDirectory);
		unsetenv("XDG_CONFIG_HOME");
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// A layer attached the way the application attaches it; the application owns it.
	EditorLayer& PushLayer(const EditorLayerSpecification& specification = {}, bool autoDismissWelcome = false)
	{
		auto* layer = new EditorLayer(m_Preferences, specification);
		layer->SetAutoDismissWelcome(autoDismissWelcome);
		m_Application->PushLayer(layer);
		return *layer;
	}

	std::string WindowTitle() const { return m_Application->GetWindow()->GetTitle(); }

	std::filesystem::path m_StartDirectory;
	std::filesystem::path m_WorkingFolder;
	std::unique_ptr<Application> m_Application;
	Ref<UserPreferences> m_Preferences;
};

TEST_F(EditorLayerTest, FreshLayerIsInEditWithNothingToOffer)
{
	EditorLayer layer(m_Preferences);
	PindoEditorAgent::IEditorAgentHost& host = layer;

	EXPECT_EQ(host.HarnessSceneStateMode(), 0);
	EXPECT_TRUE(host.IsInEditMode());
	EXPECT_EQ(host.GetCurrentScene(), nullptr);
	EXPECT_EQ(host.GetMainViewport(), nullptr) << "no viewport yet, and asking must not end the program";
	EXPECT_TRUE(host.GetCurrentScenePath().empty());
	EXPECT_EQ(host.GetAgentChatPanel(), nullptr);
	EXPECT_EQ(layer.GetPanelManager(), nullptr);
	EXPECT_EQ(host.CreateAndOpenScene("Level", false, true), "") << "no project to create it in";
	EXPECT_EQ(host.GetCurrentScene(), nullptr);
}

TEST_F(EditorLayerTest, AttachingMakesTheMainViewportAndAnUntitledProjectWithAnEmptyScene)
{
	EditorLayer& layer = PushLayer();

	ASSERT_EQ(layer.GetViewports().size(), 1u);
	const Ref<Viewport> viewport = layer.GetViewports().front();
	EXPECT_EQ(viewport->GetName(), "Viewport 1");
	EXPECT_TRUE(viewport->IsMainViewport());
	EXPECT_TRUE(viewport->IsViewportVisible());
	EXPECT_TRUE(viewport->IsWelcomeVisible());
	EXPECT_EQ(layer.GetMainViewport(), viewport);

	const Ref<Project> project = Project::GetActive();
	ASSERT_TRUE(project);
	EXPECT_TRUE(project->GetConfig().ProjectFileName.empty());
	ASSERT_TRUE(layer.GetCurrentScene());
	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "UntitledScene");
	EXPECT_TRUE(layer.GetCurrentScene()->IsEditorScene());
	EXPECT_TRUE(layer.GetCurrentScenePath().empty()) << "the new scene has no file";
	EXPECT_TRUE(layer.IsStartupProjectMissing());
	EXPECT_NE(layer.GetPanelManager(), nullptr);
	EXPECT_EQ(WindowTitle(), "UntitledScene () - Pindo Engine 2026.1");
}

TEST_F(EditorLayerTest, WithoutAWindowAgentsGetNoViewport)
{
	EditorLayer& layer = PushLayer({ .Headless = true });

	EXPECT_EQ(layer.GetMainViewport(), nullptr);
	EXPECT_EQ(layer.GetViewports().size(), 1u) << "the layer keeps its own";
}

TEST_F(EditorLayerTest, AutoDismissSetBeforeThePushDismissesTheWelcome)
{
	EditorLayer& layer = PushLayer({}, true);

	EXPECT_FALSE(layer.GetViewports().front()->IsWelcomeVisible());
}

TEST_F(EditorLayerTest, FirstUpdateWithAScenePointsTheViewportsAtIt)
{
	EditorLayer& layer = PushLayer();
	const Ref<Viewport> viewport = layer.GetViewports().front();
	viewport->OnProjectClosed(); // forget what the new scene told it, to see the binding

	layer.OnUpdate(0.016f);

	EXPECT_EQ(viewport->GetScene(), layer.GetCurrentScene());
}

// --- Window title ---------------------------------------------------------------------------------

TEST_F(EditorLayerTest, TitleNamesTheSceneAndTheActiveProject)
{
	EditorLayer layer(m_Preferences);
	layer.UpdateWindowTitle("UntitledScene");
	EXPECT_EQ(WindowTitle(), "UntitledScene () - Pindo Engine 2026.1") << "no project: its part stays empty";

	const Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().Name = "Arena";
	Project::SetActive(project);
	layer.UpdateWindowTitle("UntitledScene");
	EXPECT_EQ(WindowTitle(), "UntitledScene (Arena) - Pindo Engine 2026.1");
	Project::SetActive(nullptr);
}

// Titles are also handed over while the main thread keeps updating, so that a thread sanitizer
// sees a hand-over that is not guarded.
TEST_F(EditorLayerTest, TitleFromAWorkerThreadAppearsAtTheNextUpdate)
{
	EditorLayer layer(m_Preferences);
	const Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().Name = "Arena";
	Project::SetActive(project);
	const std::string before = WindowTitle();

	std::thread first([&] { layer.UpdateWindowTitle("Warehouse"); });
	first.join();
	EXPECT_EQ(WindowTitle(), before) << "only the main thread sets the title";
	layer.OnUpdate(0.016f);
	EXPECT_EQ(WindowTitle(), "Warehouse (Arena) - Pindo Engine 2026.1");

	std::atomic<bool> handedOver = false;
	std::thread worker([&] {
		for (int shelf = 0; shelf < 100; ++shelf)
			layer.UpdateWindowTitle("Shelf " + std::to_string(shelf));
		handedOver = true;
	});
	while (!handedOver)
		layer.OnUpdate(0.016f);
	worker.join();
	layer.OnUpdate(0.016f);
	EXPECT_EQ(WindowTitle(), "Shelf 99 (Arena) - Pindo Engine 2026.1");
	Project::SetActive(nullptr);
}

// --- Preferences, panels, files -------------------------------------------------------------------

TEST_F(EditorLayerTest, ConstructionForgetsRecentProjectsWhoseFileIsGone)
{
	const std::filesystem::path folderProject = m_Root / "AsFolder.vproj";
	std::filesystem::create_directories(folderProject);
	m_Preferences->RecentProjects = {
		{ "Gone", "1", (m_Root / "Gone.vproj").string(), 30 },
		{ "Folder", "1", folderProject.string(), 20 },
		{ "AlsoGone", "1", (m_Root / "Deleted" / "AlsoGone.vproj").string(), 10 },
	};

	EditorLayer layer(m_Preferences);

	ASSERT_EQ(m_Preferences->RecentProjects.size(), 1u);
	EXPECT_EQ(m_Preferences->RecentProjects.front().Name, "Folder") << "anything at the path counts as there";
}

TEST_F(EditorLayerTest, ShowPanelMatchesTheDisplayNameNotTheID)
{
	EditorLayer& layer = PushLayer();
	PanelManager& panels = *layer.GetPanelManager();

	layer.ShowPanel("DataPanel", PanelCategory::View);
	EXPECT_FALSE(panels.GetPanelData("DataPanel")->IsOpen);
	layer.ShowPanel("Settings", PanelCategory::View);
	EXPECT_FALSE(panels.GetPanelData("SettingsPanel")->IsOpen) << "another category";

	layer.ShowPanel("Observer", PanelCategory::View);
	EXPECT_TRUE(panels.GetPanelData("DataPanel")->IsOpen);
}

TEST_F(EditorLayerTest, AgentChatPanelActsOnTheSceneTheEditorShows)
{
	EditorLayer& layer = PushLayer();

	AgentChatPanel* panel = layer.GetAgentChatPanel();
	ASSERT_NE(panel, nullptr);
	const VornaAgentInterface& agent = panel->GetAgentInterface();
	EXPECT_EQ(agent.GetHost(), static_cast<PindoEditorAgent::IEditorAgentHost*>(&layer));
	ASSERT_TRUE(layer.GetCurrentScene());
	EXPECT_EQ(agent.GetActiveScene(), layer.GetCurrentScene());

	// Every scene change reaches it.
	layer.NewEmptyScene("Second");
	EXPECT_EQ(agent.GetActiveScene(), layer.GetCurrentScene());
	EXPECT_EQ(agent.GetActiveScene()->GetName(), "Second");
}

// The untitled project has no folder: nothing of it may land in the working directory, even when
// that holds an asset folder of its own.
TEST_F(EditorLayerTest, UntitledProjectWritesNoFiles)
{
	std::filesystem::create_directories(m_WorkingFolder / "Assets" / "Scenes");
	std::ofstream(m_WorkingFolder / "Assets" / "Scenes" / "Level.vscene") << "Scene: Level\n";

	EditorLayer& layer = PushLayer();
	layer.SaveProject();
	m_Application.reset();

	EXPECT_EQ(FilesBelow(m_WorkingFolder), std::vector<std::string>{ "Assets/Scenes/Level.vscene" });
}

TEST_F(EditorLayerTest, EmptyProjectSavesAndClosesTheOpenProject)
{
	const std::filesystem::path projectFile = m_Root / "Lab" / "Lab.vproj";
	std::filesystem::create_directories(projectFile.parent_path() / "Assets");
	std::ofstream(projectFile) << TestSupport::MinimalProjectFile;
	const Ref<Project> lab = Ref<Project>::Create();
	ASSERT_TRUE(ProjectSerializer(lab).Deserialize(projectFile));
	Project::SetActive(lab);
	EditorLayer& layer = PushLayer();
	ASSERT_EQ(Project::GetActive(), lab) << "an active project is kept at attach";
	ASSERT_TRUE(layer.GetCurrentScene()) << "with an untitled scene to show";

	layer.EmptyProject();

	EXPECT_THAT(TestSupport::ReadTextFile(projectFile), ::testing::HasSubstr("AutoSaveInterval:")) << "written back in full before closing";
	EXPECT_NE(Project::GetActive(), lab);
	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "UntitledScene");
}

// --- Background work ------------------------------------------------------------------------------

TEST_F(EditorLayerTest, DestructionWaitsForARunningScriptBuild)
{
	auto layer = std::make_unique<EditorLayer>(m_Preferences);
	std::atomic<bool> buildEnded = false;
	ASSERT_TRUE(layer->StartScriptBuild([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
		buildEnded = true;
		return false;
	}));
	EXPECT_FALSE(layer->StartScriptBuild([] { return true; })) << "one build at a time";

	layer.reset();

	EXPECT_TRUE(buildEnded);
}

// A build an agent's worker thread asked for runs at the next frame, before the operations queued
// for that frame, so they see the rebuilt scripts.
TEST_F(EditorLayerTest, AnAgentsBuildRequestRunsAtTheNextUpdateBeforeQueuedOperations)
{
	EditorLayer& layer = PushLayer();
	MainThreadDispatcher::RecordMainThread();
	std::vector<std::string> order;
	ScriptBuildTools::SetBuildCallback([&order] {
		order.push_back("build");
		return std::string("built");
	});

	std::future<std::string> request = std::async(std::launch::async, [] { return ScriptBuildTools::BuildScriptAssembly(); });
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!ScriptBuildTools::IsBuildPending())
		ASSERT_LT(std::chrono::steady_clock::now(), deadline);
	MainThreadDispatcher::ExecuteAsync([&order] { order.push_back("queued operation"); });
	EXPECT_TRUE(order.empty());

	layer.OnUpdate(0.016f);

	EXPECT_THAT(order, ::testing::ElementsAre("build", "queued operation"));
	EXPECT_EQ(request.get(), "built");
	ScriptBuildTools::SetBuildCallback({});
}

TEST_F(EditorLayerTest, UnknownMainViewportNameIsFatal)
{
	EditorLayer& layer = PushLayer();

	EXPECT_DEATH(layer.SetMainViewport("Viewport 2"), "Viewport with name: Viewport 2 doesn't exist in m_EditorViewports");
}

} // namespace Vorna
