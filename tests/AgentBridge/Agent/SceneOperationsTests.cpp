#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/FakeEditorHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Project/Project.h"

#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Vorna {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// An active project "proj" with Assets/Scenes/A.vscene and a scene file beside its asset folder,
// and, under the asset folder, a symbolic link to a folder outside the project that holds a scene.
class SceneOperationsTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		MainThreadDispatcher::ProcessPendingOperations();
		m_Project = m_Root / "proj";
		std::filesystem::create_directories(m_Project / "Assets" / "Scenes");
		std::filesystem::create_directories(m_Root / "outside");
		std::ofstream(m_Project / "Assets" / "Scenes" / "A.vscene") << "Scene: A\n";
		std::ofstream(m_Project / "Other.vscene") << "Scene: Other\n";
		std::ofstream(m_Root / "outside" / "Out.vscene") << "Scene: Out\n";
		std::filesystem::create_directory_symlink(m_Root / "outside", m_Project / "Assets" / "Linked");

		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Project;
		Project::SetActiveState(project, nullptr);
		m_Host.OpenSceneResult = true;
		m_Agent.SetHost(&m_Host);
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		TemporaryFolderTest::TearDown();
	}

	std::string OpenScene(const std::string& scenePath)
	{
		return ToolRegistry::Get().Execute(m_Agent, "open_scene", R"({"scenePath":")" + scenePath + R"("})");
	}

	std::filesystem::path m_Project;
	TestSupport::FakeEditorHost m_Host;
	VornaAgentInterface m_Agent;
};

// What is checked is what is opened: the path joined onto the asset folder, with links followed.
TEST_F(SceneOperationsTest, OpenSceneOpensOnlyPathsThatResolveInsideTheProject)
{
	EXPECT_EQ(OpenScene("Scenes/A.vscene"), "SUCCESS: Opened scene 'Scenes/A.vscene'");
	EXPECT_EQ(OpenScene("../Other.vscene"), "SUCCESS: Opened scene '../Other.vscene'");
	const std::filesystem::path project = std::filesystem::canonical(m_Project);
	EXPECT_THAT(m_Host.Calls, ElementsAre("OpenSceneAtPath " + (project / "Assets" / "Scenes" / "A.vscene").string(),
		"OpenSceneAtPath " + (project / "Other.vscene").string()));

	m_Host.Calls.clear();
	for (const std::string& refused : { std::string("Linked/Out.vscene"), std::string("../../outside/Out.vscene"), std::string(), (m_Root / "outside" / "Out.vscene").string() })
		EXPECT_EQ(OpenScene(refused), "ERROR: Path outside project directory") << refused;
	// The operation refuses them as well when called without the registry.
	EXPECT_EQ(m_Agent.OpenScene("Linked/Out.vscene"), "ERROR: Path outside project directory");
	EXPECT_THAT(m_Host.Calls, IsEmpty());

	EXPECT_EQ(OpenScene("Scenes/Missing.vscene"), "ERROR: Scene file not found: " + (project / "Assets" / "Scenes" / "Missing.vscene").string());
	m_Host.OpenSceneResult = false;
	EXPECT_EQ(OpenScene("Scenes/A.vscene"), "ERROR: Failed to open scene: " + (project / "Assets" / "Scenes" / "A.vscene").string());
}

TEST_F(SceneOperationsTest, SceneOperationsNeedAHostInEditMode)
{
	m_Host.Mode = 1;
	EXPECT_EQ(m_Agent.OpenScene("Scenes/A.vscene"), "ERROR: Cannot open scene while scene is running. Stop the scene first.");
	EXPECT_EQ(m_Agent.CreateScene("Arena"), "ERROR: Cannot create new scene while scene is running. Stop the scene first.");
	EXPECT_THAT(m_Host.Calls, IsEmpty());

	// A name that could leave the scenes folder is refused before the host is asked for.
	VornaAgentInterface detached;
	EXPECT_EQ(detached.CreateScene("../Arena"), "ERROR: Invalid name - must not contain path separators (/ \\ ..)");
	EXPECT_EQ(detached.CreateScene("Arena"), "ERROR: EditorLayer not initialized");
	EXPECT_EQ(detached.GetCurrentScene(), "ERROR: EditorLayer not initialized");
}

TEST_F(SceneOperationsTest, TheCurrentSceneIsNamedWithItsPathUnderTheAssetFolder)
{
	EXPECT_EQ(m_Agent.GetCurrentScene(), "Current scene: Untitled (no scene file loaded)");
	m_Host.ScenePath = m_Project / "Assets" / "Scenes" / "A.vscene";
	EXPECT_EQ(m_Agent.GetCurrentScene(), "Current scene: Unknown (path: Scenes/A.vscene)");
	m_Host.CurrentScene = Ref<Scene>::Create("Arena");
	EXPECT_EQ(m_Agent.GetCurrentScene(), "Current scene: Arena (path: Scenes/A.vscene)");
}

} // namespace
} // namespace Vorna
