// Creating projects from the engine's template (the repository's own "resources" folder, or a
// damaged copy of it): the files and folders made, the names filled in, the first scene, and the
// refusals that leave the disk as it was.

#include "EditorLayerProjectFixture.h"

#include "Vorna/Project/Project.h"

#include <gmock/gmock.h>

#include <functional>

namespace Vorna {

using ::testing::HasSubstr;
using ::testing::Not;

class EditorLayerProjectCreationTest : public TestSupport::EditorLayerProjectTest
{
protected:
	std::filesystem::path Projects() const { return m_Root / "Projects"; }
	std::filesystem::path RoboLab() const { return Projects() / "Robo Lab"; }
};

TEST_F(EditorLayerProjectCreationTest, RoboLabIsMadeFromTheTemplateAndOpensOnItsStartScene)
{
	EditorLayer& layer = PushLayer();

	ASSERT_TRUE(layer.CreateProject("Robo Lab", Projects()));

	const std::filesystem::path projectFile = RoboLab() / "Robo Lab.vproj";
	const std::string project = TestSupport::ReadTextFile(projectFile);
	EXPECT_THAT(project, HasSubstr("Name: Robo Lab\n"));
	EXPECT_THAT(project, HasSubstr("ScriptAssemblyName: RoboLab\n"));
	EXPECT_THAT(project, HasSubstr("DefaultNamespace: RoboLab\n"));
	EXPECT_FALSE(std::filesystem::exists(RoboLab() / "Project.vproj"));
	const std::string workspace = TestSupport::ReadTextFile(RoboLab() / "premake5.lua");
	EXPECT_THAT(workspace, HasSubstr("workspace \"RoboLab\""));
	EXPECT_THAT(workspace, Not(HasSubstr("$")));
	// A file without tokens is copied byte for byte, line ends included.
	EXPECT_EQ(TestSupport::ReadTextFile(RoboLab() / "Win-CreateScriptProjects.bat"),
		TestSupport::ReadTextFile(TestSupport::ResourcesSourceDirectory() / "NewProjectTemplate/Win-CreateScriptProjects.bat"));

	for (const char* folder : { "Audio", "Materials", "Meshes/Default", "Meshes/Default/Source", "Meshes/Source", "Scenes", "Scripts/Client/Source",
			 "Scripts/Client/Binaries", "Textures" })
		EXPECT_TRUE(std::filesystem::is_directory(RoboLab() / "Assets" / folder)) << folder;
	for (const char* mesh : { "Cube.obj", "Plane.obj", "Quad.obj" })
		EXPECT_EQ(TestSupport::ReadTextFile(RoboLab() / "Assets/Meshes/Default/Source" / mesh),
			TestSupport::ReadTextFile(TestSupport::ResourcesSourceDirectory() / "Meshes/Default" / mesh))
			<< mesh;
	EXPECT_EQ(std::filesystem::file_size(RoboLab() / ".gitignore"), 398u);

	const Ref<Project> active = Project::GetActive();
	ASSERT_TRUE(active);
	EXPECT_EQ(active->GetConfig().Name, "Robo Lab");
	const std::filesystem::path startScene = RoboLab() / "Assets/Scenes/Main.vscene";
	EXPECT_THAT(TestSupport::ReadTextFile(startScene), HasSubstr("Scene: Main\n"));
	EXPECT_EQ(layer.GetCurrentScene()->GetName(), "Main");
	EXPECT_EQ(layer.GetCurrentScenePath(), startScene);
	EXPECT_NE(layer.GetCurrentScene()->Handle, 0u);
	ASSERT_FALSE(m_Preferences->RecentProjects.empty());
	EXPECT_EQ(m_Preferences->RecentProjects.front().FilePath, projectFile.string());
}

TEST_F(EditorLayerProjectCreationTest, RefusalsLeaveTheDiskAsItWas)
{
	struct Case
	{
		const char* Name;
		std::string ProjectName;
		std::function<std::filesystem::path(const std::filesystem::path&)> Prepare; // gives the resources folder
		std::string Logged;
	};
	const std::filesystem::path resources = TestSupport::ResourcesSourceDirectory();
	const auto copyResources = [&](const char* missing) {
		const std::filesystem::path copy = m_Root / "Resources";
		std::filesystem::remove_all(copy);
		std::filesystem::copy(resources, copy, std::filesystem::copy_options::recursive);
		std::filesystem::remove_all(copy / missing);
		return copy;
	};
	const Case cases[] = {
		{ "name leaving the folder", "../x", [&](auto&) { return resources; }, "Invalid project name: '../x'" },
		{ "name with a separator", "a/b", [&](auto&) { return resources; }, "Invalid project name: 'a/b'" },
		{ "existing folder", "Robo Lab",
			[&](const std::filesystem::path& keep) {
				std::filesystem::create_directories(keep.parent_path());
				std::ofstream(keep) << "mine";
				return resources;
			},
			"Project 'Robo Lab' already exists at '" + RoboLab().string() + "'." },
		{ "template without its project file", "Robo Lab", [&](auto&) { return copyResources("NewProjectTemplate/Project.vproj"); },
			"NewProjectTemplate/Project.vproj is missing" },
		{ "template without its workspace", "Robo Lab", [&](auto&) { return copyResources("NewProjectTemplate/premake5.lua"); },
			"NewProjectTemplate/premake5.lua is missing" },
		{ "engine without default meshes", "Robo Lab", [&](auto&) { return copyResources("Meshes"); }, "Meshes/Default is missing" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		std::filesystem::remove_all(Projects());
		const std::filesystem::path keep = RoboLab() / "Keep.txt";
		EditorLayer& layer = PushLayer(true, c.Prepare(keep));
		const Ref<Project> before = Project::GetActive();

		EXPECT_FALSE(layer.CreateProject(c.ProjectName, Projects()));

		EXPECT_THAT(Log(), HasSubstr(c.Logged));
		EXPECT_EQ(Project::GetActive(), before);
		EXPECT_FALSE(std::filesystem::exists(m_Root / "x"));
		if (std::filesystem::exists(keep))
		{
			EXPECT_EQ(TestSupport::ReadTextFile(keep), "mine");
			EXPECT_EQ(std::distance(std::filesystem::directory_iterator(RoboLab()), std::filesystem::directory_iterator()), 1);
		}
		else
		{
			EXPECT_FALSE(std::filesystem::exists(Projects()));
		}
		m_Application->PopLayer(&layer);
		delete &layer;
	}
}

// A file-system failure mid-way is reported, whoever asked; nothing ends the program.
TEST_F(EditorLayerProjectCreationTest, FileSystemFailuresAreReported)
{
	std::ofstream(m_Root / "NotAFolder") << "x";
	EditorLayer& layer = PushLayer();

	EXPECT_FALSE(layer.CreateNewProject("Robo Lab", m_Root / "NotAFolder"));

	EXPECT_THAT(Log(), HasSubstr("Failed to create project: "));
	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "NotAFolder"), "x");
}

// Over unsaved changes with a window and no autosave, creation waits for the user's answer.
TEST_F(EditorLayerProjectCreationTest, CreationOverUnsavedChangesWaitsForTheAnswer)
{
	EditorLayer& layer = PushLayer(false);
	ASSERT_TRUE(layer.OpenProject(SmallProject(), false));
	Project::GetActive()->GetConfig().AutoSave = false;
	MakeDirty(layer);

	EXPECT_FALSE(layer.CreateProject("Robo Lab", Projects()));
	EXPECT_FALSE(std::filesystem::exists(Projects()));
	layer.GetEditorPopups().ChooseCancel();
	EXPECT_FALSE(std::filesystem::exists(Projects()));
	EXPECT_EQ(Project::GetActive()->GetConfig().Name, "Small");

	EXPECT_FALSE(layer.CreateProject("Robo Lab", Projects()));
	layer.GetEditorPopups().ChooseDiscard();
	EXPECT_EQ(Project::GetActive()->GetConfig().Name, "Robo Lab");
	EXPECT_TRUE(std::filesystem::exists(RoboLab() / "Robo Lab.vproj"));
}

TEST_F(EditorLayerProjectCreationTest, UpdateCurrentProjectRefreshesTheScriptWorkspace)
{
	EditorLayer& layer = PushLayer();
	ASSERT_TRUE(layer.CreateProject("Robo Lab", Projects()));
	std::ofstream(RoboLab() / "premake5.lua") << "edited";
	std::ofstream(RoboLab() / "Win-CreateScriptProjects.bat") << "edited";
	Project::GetActive()->GetConfig().ScriptAssemblyName = "Lab2";

	layer.UpdateCurrentProject();

	const std::string workspace = TestSupport::ReadTextFile(RoboLab() / "premake5.lua");
	EXPECT_THAT(workspace, HasSubstr("workspace \"Lab2\""));
	EXPECT_THAT(workspace, HasSubstr("\"Robo Lab\""));
	EXPECT_EQ(TestSupport::ReadTextFile(RoboLab() / "Win-CreateScriptProjects.bat"),
		TestSupport::ReadTextFile(TestSupport::ResourcesSourceDirectory() / "NewProjectTemplate/Win-CreateScriptProjects.bat"));
}

TEST_F(EditorLayerProjectCreationTest, TemplatePacksNeedTheContentVault)
{
	EditorLayer& layer = PushLayer();

	layer.StartCreateProjectFromTemplate("Warehouse", "", "Robo Lab", Projects());

	ASSERT_EQ(layer.GetEditorPopups().GetMessageBoxes().size(), 1u);
	EXPECT_EQ(layer.GetEditorPopups().GetMessageBoxes().front().Title, "Content Vault Unavailable");
	EXPECT_THAT(Log(), HasSubstr("StartCreateProjectFromTemplate: content-vault system is null"));
	EXPECT_FALSE(std::filesystem::exists(Projects()));
}

} // namespace Vorna
