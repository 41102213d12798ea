#include "EditorLayer/DevMenuActions.h"
#include "EditorLayer/EditorActions.h"
#include "EditorLayer/EditorLayer.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Project/Project.h"

#include "Support/HeadlessApplication.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace Vorna {

using EditorActionsTest = TestSupport::TemporaryFolderTest;

TEST_F(EditorActionsTest, WithoutALayerActionsDoNothingAndQueriesAnswerFalse)
{
	ASSERT_EQ(EditorActions::GetEditorLayer(), nullptr);
	EditorActions::SetAgentVisible(true);
	EditorActions::FocusSceneHierarchyPanel();
	EditorActions::ShowInFileTree(m_Root);
	EditorActions::ShowInContentBrowser(m_Root);
	EditorActions::OpenFileInEditor(m_Root / "a.cs");
	EditorActions::OpenProject(m_Root / "Missing.vproj");
	EXPECT_FALSE(EditorActions::IsAgentVisible());
	EXPECT_FALSE(EditorActions::IsEditorVisible());
	EXPECT_FALSE(EditorActions::IsSceneHierarchyVisible());
	EXPECT_FALSE(EditorActions::IsActiveProjectFile(m_Root / "Missing.vproj"));
}

TEST_F(EditorActionsTest, AnAttachedLayerTakesTheActionsUntilItDetaches)
{
	Log::Init();
	setenv("XDG_CONFIG_HOME", (m_Root / "config").c_str(), 1);
	{
		Application application(TestSupport::HeadlessApplicationSpecification());
		auto* layer = new EditorLayer(Ref<UserPreferences>::Create(), { .Headless = true });
		application.PushLayer(layer);
		ASSERT_EQ(EditorActions::GetEditorLayer(), layer);

		EditorActions::SetAgentVisible(true);
		EXPECT_TRUE(EditorActions::IsAgentVisible());
		EXPECT_TRUE(layer->GetPanelManager()->GetPanelData("AgentPanel")->IsOpen);
		PanelManager& panels = *layer->GetPanelManager();
		panels.GetPanelData("SidebarPanel")->IsOpen = false;
		panels.GetPanelData("ContentBrowserPanel")->IsOpen = false;
		EditorActions::ShowInContentBrowser({});
		EditorActions::ShowInFileTree({});
		EXPECT_FALSE(panels.GetPanelData("SidebarPanel")->IsOpen) << "an empty path changes nothing";
		EXPECT_FALSE(panels.GetPanelData("ContentBrowserPanel")->IsOpen);
		EditorActions::ShowInContentBrowser(m_Root);
		EXPECT_TRUE(panels.GetPanelData("ContentBrowserPanel")->IsOpen);
	}
	EXPECT_EQ(EditorActions::GetEditorLayer(), nullptr);
	unsetenv("XDG_CONFIG_HOME");
	Log::Shutdown();
}

TEST_F(EditorActionsTest, PathInActiveAssetDirectoryTable)
{
	const std::filesystem::path assets = m_Root / "Game" / "Assets";
	TestSupport::WriteTextFile(assets / "Scripts" / "Mover.cs", "");
	TestSupport::WriteTextFile(assets / ".hidden", "");
	TestSupport::WriteTextFile(m_Root / "Outside" / "Secret.cs", "");
	std::filesystem::create_directory_symlink(m_Root / "Outside", assets / "LinkOut");
	EXPECT_FALSE(EditorActions::IsPathInActiveAssetDirectory(assets / "Scripts" / "Mover.cs")) << "no project";

	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = m_Root / "Game";
	project->GetConfig().AssetDirectory = "Assets";
	Project::SetActiveState(project, nullptr);
	struct Case
	{
		const char* Name;
		std::filesystem::path Path;
		bool Inside;
	};
	const Case cases[] = {
		{ "a file below it", assets / "Scripts" / "Mover.cs", true },
		{ "a file not written yet", assets / "Scripts" / "New.cs", true },
		{ "the folder itself", assets, false },
		{ "the folder with a trailing separator", assets / "", false },
		{ "a dot file directly inside", assets / ".hidden", false },
		{ "out through ..", assets / ".." / ".." / "Outside" / "Secret.cs", false },
		{ "in and out again through ..", assets / "Scripts" / ".." / ".." / "Other.cs", false },
		{ "out through a link", assets / "LinkOut" / "Secret.cs", false },
		{ "empty", std::filesystem::path(), false },
	};
	for (const Case& c : cases)
		EXPECT_EQ(EditorActions::IsPathInActiveAssetDirectory(c.Path), c.Inside) << c.Name;
	Project::SetActiveState(nullptr, nullptr);
}

TEST(DevMenuActions, OnlyExactlyOneEnablesTheMenuAndTheAnswerIsKept)
{
	struct Case
	{
		const char* Value; // null: unset
		bool Enabled;
	};
	const Case cases[] = { { "1", true }, { "01", false }, { "true", false }, { "1 ", false }, { "", false }, { nullptr, false } };
	for (const Case& c : cases)
	{
		// The answer is read once per process, so each value gets a process of its own.
		EXPECT_EXIT(
			{
				if (c.Value)
					setenv("PINDOEDITOR_DEV_MENU", c.Value, 1);
				else
					unsetenv("PINDOEDITOR_DEV_MENU");
				const bool first = DevMenuActions::IsEnabled();
				setenv("PINDOEDITOR_DEV_MENU", first ? "0" : "1", 1);
				std::_Exit(first == DevMenuActions::IsEnabled() ? (first ? 10 : 20) : 1);
			},
			testing::ExitedWithCode(c.Enabled ? 10 : 20), "")
			<< (c.Value ? c.Value : "(unset)");
	}
}

TEST(DevMenuActions, TheDevMenuShowsOnlyWhenEnabled)
{
	for (const char* value : { "1", "true" })
	{
		EXPECT_EXIT(
			{
				setenv("PINDOEDITOR_DEV_MENU", value, 1);
				const EditorLayer layer(Ref<UserPreferences>::Create(), { .Headless = true });
				const auto& menus = layer.GetMenuBar().GetMenus();
				const bool shown = std::ranges::any_of(menus, [](const auto& menu) { return menu.Label == "Dev" && menu.Items.size() == 2; });
				std::_Exit(shown ? 10 : 20);
			},
			testing::ExitedWithCode(std::string_view(value) == "1" ? 10 : 20), "")
			<< value;
	}
}

TEST(DevMenuActions, SimulateCrashEndsTheProcess)
{
	EXPECT_DEATH(DevMenuActions::SimulateCrash(), "");
}

} // namespace Vorna
