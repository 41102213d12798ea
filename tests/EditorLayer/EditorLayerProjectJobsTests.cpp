// Save-as, export and import of the open project through the editor layer: the refusals before a
// job starts, one job at a time, the results the frame update reports and the project it opens.

#include "EditorLayerProjectFixture.h"

#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/FileSystem.h"

#include <gmock/gmock.h>

namespace Vorna {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class EditorLayerProjectJobsTest : public TestSupport::EditorLayerProjectTest
{
protected:
	// Frames until every project job has been taken and its project opened.
	static void FinishJobs(EditorLayer& layer)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while (layer.HasProjectJob() && std::chrono::steady_clock::now() < deadline)
		{
			layer.OnUpdate(0.016f);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		ASSERT_FALSE(layer.HasProjectJob());
	}

	static std::string ActiveProjectName() { return Project::GetActive() ? Project::GetActive()->GetConfig().Name : std::string(); }
};

TEST_F(EditorLayerProjectJobsTest, SaveAsCopiesTheProjectAndOpensTheCopy)
{
	EditorLayer& layer = PushLayerWithSmall();
	MakeDirty(layer);

	// "Small2" beside "Small" is not inside it.
	ASSERT_TRUE(layer.SaveProjectAs(m_Root / "Small2"));
	EXPECT_EQ(layer.GetBackgroundJobOverlay().GetText(), "Saving 'Small' as 'Small2'\u2026");
	EXPECT_THAT(Log(), HasSubstr("Saving project as 'Small2' at '" + (m_Root / "Small2").string() + "'..."));
	FinishJobs(layer);

	EXPECT_FALSE(layer.GetBackgroundJobOverlay().IsVisible());
	EXPECT_THAT(Log(), HasSubstr("Project saved as 'Small2'."));
	EXPECT_EQ(ActiveProjectName(), "Small2");
	EXPECT_EQ(Project::GetActive()->GetConfig().ProjectDirectory, m_Root / "Small2");
	EXPECT_THAT(TestSupport::ReadTextFile(m_Root / "Small2" / "Small2.vproj"), HasSubstr("Name: Small2\n"));
	// The scene was saved before the copy: its edit is in both projects.
	EXPECT_THAT(TestSupport::ReadTextFile(m_Root / "Small2" / "Assets" / "Scenes" / "Start.vscene"), HasSubstr("Added"));
	EXPECT_THAT(TestSupport::ReadTextFile(SmallProject()), HasSubstr("Name: Small\n"));
	EXPECT_EQ(layer.GetCurrentScenePath(), m_Root / "Small2" / "Assets" / "Scenes" / "Start.vscene");
}

TEST_F(EditorLayerProjectJobsTest, RefusalsStartNothingAndSayWhy)
{
	EditorLayer& layer = PushLayerWithSmall();
	fs::create_directories(m_Root / "Taken");
	struct Case
	{
		fs::path Path;
		std::string Message;
	};
	const Case saveAsCases[] = {
		{ m_Root / "CON.vproj", "Invalid project name: 'CON'" },
		{ m_Root / "Dot..vproj", "Invalid project name: 'Dot.'" },
		{ m_Root / (std::string(129, 'a') + ".vproj"), "Invalid project name: '" + std::string(129, 'a') + "'" },
		{ m_Root / "a:b.vproj", "Invalid project name: 'a:b'" },
		{ m_Root / "Small.vproj", "Save As destination cannot be inside the current project directory." },
		{ m_Root / "Small" / "Sub" / "Inner.vproj", "Save As destination cannot be inside the current project directory." },
		{ m_Root / "Taken", "Save As destination '" + (m_Root / "Taken").string() + "' already exists. Pick a different name." },
	};
	for (const Case& test : saveAsCases)
	{
		EXPECT_FALSE(layer.SaveProjectAs(test.Path)) << test.Path;
		EXPECT_THAT(Log(), HasSubstr(test.Message)) << test.Path;
		EXPECT_FALSE(layer.HasProjectJob()) << test.Path;
	}
	EXPECT_FALSE(fs::exists(m_Root / "Small" / "Sub"));

	EXPECT_FALSE(layer.ExportProject(m_Root / "Small" / "Assets" / "Small.zip"));
	EXPECT_THAT(Log(), HasSubstr("Export destination cannot be inside the project directory."));
	EXPECT_FALSE(fs::exists(m_Root / "Small" / "Assets" / "Small.zip"));

	// One operation at a time, whatever kind: the slot stays taken until the frame update reports it.
	ASSERT_TRUE(layer.ExportProject(m_Root / "Exports" / "First"));
	EXPECT_FALSE(layer.SaveProjectAs(m_Root / "Other.vproj"));
	EXPECT_FALSE(layer.ExportProject(m_Root / "Exports" / "Second.zip"));
	EXPECT_FALSE(layer.ImportProject(m_Root / "Exports" / "First.zip", "Again", m_Root));
	FinishJobs(layer);
	const std::string log = Log();
	size_t refusals = 0;
	for (size_t at = log.find("Another project operation is already in progress."); at != std::string::npos;
		 at = log.find("Another project operation is already in progress.", at + 1))
		++refusals;
	EXPECT_EQ(refusals, 3u);
	EXPECT_FALSE(fs::exists(m_Root / "Other"));
	EXPECT_FALSE(fs::exists(m_Root / "Exports" / "Second.zip"));
	EXPECT_TRUE(fs::exists(m_Root / "Exports" / "First.zip")) << "the extension is appended when missing";
}

TEST_F(EditorLayerProjectJobsTest, TheUntitledProjectHasNothingToCopyOrPack)
{
	EditorLayer& layer = PushLayer();
	EXPECT_FALSE(layer.SaveProjectAs(m_Root / "Copy.vproj"));
	EXPECT_FALSE(layer.ExportProject(m_Root / "Untitled.zip"));
	EXPECT_THAT(Log(), HasSubstr("No project is currently open."));
	EXPECT_FALSE(fs::exists(m_Root / "Copy"));
	EXPECT_FALSE(fs::exists(m_Root / "Untitled.zip"));
}

TEST_F(EditorLayerProjectJobsTest, AnExportedProjectImportsUnderANewNameAndOpens)
{
	EditorLayer& layer = PushLayerWithSmall();
	// Another extension is kept.
	ASSERT_TRUE(layer.ExportProject(m_Root / "Exports" / "Small.bundle"));
	EXPECT_EQ(layer.GetBackgroundJobOverlay().GetText(), "Exporting 'Small' as 'Small.bundle'…");
	FinishJobs(layer);
	const fs::path archive = m_Root / "Exports" / "Small.bundle";
	EXPECT_THAT(Log(), HasSubstr("Project exported to '" + archive.string() + "'."));
	EXPECT_THAT(FileSystem::RunCommandCapture({ "unzip", "-l", archive.string() }).Output, HasSubstr("Small/Small.vproj"));
	EXPECT_EQ(ActiveProjectName(), "Small") << "an export opens nothing";

	ASSERT_TRUE(layer.ImportProject(archive, "Imported", m_Root / "Library"));
	EXPECT_EQ(layer.GetBackgroundJobOverlay().GetText(), "Importing 'Small.bundle' as 'Imported'…");
	FinishJobs(layer);
	EXPECT_THAT(Log(), HasSubstr("Project 'Imported' imported."));
	EXPECT_EQ(ActiveProjectName(), "Imported");
	EXPECT_EQ(Project::GetActive()->GetConfig().ProjectDirectory, m_Root / "Library" / "Imported");

	// Importing again onto the same folder fails and says so; the open project stays.
	ASSERT_TRUE(layer.ImportProject(archive, "Imported", m_Root / "Library"));
	FinishJobs(layer);
	EXPECT_THAT(Log(), HasSubstr("Import project failed: Destination already exists: " + (m_Root / "Library" / "Imported").string()));
	EXPECT_EQ(ActiveProjectName(), "Imported");
}

TEST_F(EditorLayerProjectJobsTest, WithAWindowTheCopyOpensAtTheInterfacePassAndAFailedOpenIsReported)
{
	EditorLayer& layer = PushLayerWithSmall(false);
	ASSERT_TRUE(layer.SaveProjectAs(m_Root / "Copy" / "Copy.vproj"));
	FinishJobs(layer);
	const fs::path copy = m_Root / "Copy" / "Copy" / "Copy.vproj";
	ASSERT_TRUE(layer.GetPendingProjectOpen());
	EXPECT_EQ(layer.GetPendingProjectOpen()->Path, copy);
	EXPECT_FALSE(layer.GetPendingProjectOpen()->CheckUnsavedChanges);
	EXPECT_EQ(ActiveProjectName(), "Small");

	// The copy is damaged before the interface pass opens it.
	TestSupport::WriteTextFile(copy, "not: a project\n");
	layer.OnImGuiRender();
	EXPECT_FALSE(layer.GetPendingProjectOpen());
	EXPECT_THAT(Log(), HasSubstr("Failed to open the new project at '" + copy.string() + "'."));
}

} // namespace Vorna
