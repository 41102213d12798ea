// The editor layer as the agent bridge's host: Play through its preparation, scenes opened from
// and created as files, and the harness reading back what the layer shows.

#include "EditorLayer/EditorLayer.h"

#include "AgentBridge/Harness/HarnessBridge.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/JsonRpc.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "Project/MinimalProjectFile.h"
#include "Support/HeadlessApplication.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace Vorna {

using ::testing::HasSubstr;

class EditorLayerAgentHostTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		// The panel layout is saved under the persistent storage folder when the layer detaches.
		setenv("XDG_CONFIG_HOME", (m_Root / "config").c_str(), 1);
		m_Application = std::make_unique<Application>(TestSupport::HeadlessApplicationSpecification());
		MainThreadDispatcher::RecordMainThread();
		m_Layer = new EditorLayer(Ref<UserPreferences>::Create(), { .Headless = true });
		m_Application->PushLayer(m_Layer);
		m_Bridge.Bind(m_Layer);
	}

	void TearDown() override
	{
		m_Application.reset();
		unsetenv("XDG_CONFIG_HOME");
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// Frames until the scene load that runs has ended.
	void FinishLoading()
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while (m_Layer->GetSceneState() == SceneState::Loading && std::chrono::steady_clock::now() < deadline)
		{
			m_Layer->OnUpdate(0.016f);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		ASSERT_EQ(m_Layer->GetSceneState(), SceneState::Edit);
	}

	std::unique_ptr<Application> m_Application;
	EditorLayer* m_Layer = nullptr; // owned by the application
	Bridge::HarnessBridge m_Bridge;
};

TEST_F(EditorLayerAgentHostTest, HarnessPlayPassesThroughPreparingAndStopReturnsToTheEditedScene)
{
	PindoEditorAgent::IEditorAgentHost& host = *m_Layer;
	const Ref<Scene> edited = host.GetCurrentScene();

	host.HarnessEnterPlayMode();
	EXPECT_EQ(host.HarnessSceneStateMode(), 4);
	EXPECT_FALSE(host.IsInEditMode());
	EXPECT_TRUE(m_Layer->IsEditorCameraInRuntime());

	// The copy starts once its MuJoCo compile, on a thread of its own, has finished.
	for (int frame = 0; frame < 500 && host.HarnessSceneStateMode() == 4; ++frame)
	{
		m_Layer->OnUpdate(0.016f);
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	EXPECT_EQ(host.HarnessSceneStateMode(), 1);
	ASSERT_TRUE(host.GetCurrentScene());
	EXPECT_NE(host.GetCurrentScene(), edited) << "Play runs a copy";
	EXPECT_TRUE(host.GetCurrentScene()->IsPlaying());
	m_Layer->OnUpdate(0.016f);

	host.HarnessEnterPlayMode(); // refused outside Edit: no second copy
	EXPECT_EQ(host.HarnessSceneStateMode(), 1);

	host.HarnessExitPlayMode();
	EXPECT_EQ(host.HarnessSceneStateMode(), 0);
	EXPECT_EQ(host.GetCurrentScene(), edited);
	EXPECT_FALSE(m_Layer->IsEditorCameraInRuntime());
}

// A three-entity scene file written by the scene writer, opened through the host: the harness
// exports the document the file holds and lists the entities by tag.
TEST_F(EditorLayerAgentHostTest, OpenedFixtureSceneIsWhatTheHarnessExports)
{
	const std::filesystem::path scenePath = m_Root / "Fixture.vscene";
	{
		const Ref<Scene> fixture = Ref<Scene>::Create("Fixture", true, true);
		fixture->CreateEntityWithID(UUID(101), EntityDomain::Client, "Base", true);
		fixture->CreateEntityWithID(UUID(102), EntityDomain::Client, "Arm", true);
		fixture->CreateEntityWithID(UUID(103), EntityDomain::Client, "Gripper", true);
		ASSERT_TRUE(SceneSerializer(fixture).Serialize(scenePath));
	}

	ASSERT_TRUE(m_Layer->OpenSceneAtPath(scenePath));
	EXPECT_EQ(m_Bridge.GetSceneStateMode("{}"), R"({"ok":true,"mode":5,"name":"Loading"})") << "read on a worker thread";
	FinishLoading();
	EXPECT_EQ(m_Layer->GetCurrentScene()->GetName(), "Fixture");
	EXPECT_EQ(m_Layer->GetCurrentScenePath(), scenePath);

	// The file ends its document with a line end; the exported text is the document itself.
	std::string document = TestSupport::ReadTextFile(scenePath);
	ASSERT_TRUE(document.ends_with('\n'));
	document.pop_back();
	EXPECT_EQ(m_Bridge.GetSceneState("{}"), R"({"format":"yaml","scene_yaml":")" + Bridge::EscapeJsonString(document) + "\"}");
	const std::string entities = m_Bridge.GetSceneState(R"({"format":"entity_list"})");
	for (const char* entity : { R"({"name":"Base","uuid":"101"})", R"({"name":"Arm","uuid":"102"})", R"({"name":"Gripper","uuid":"103"})" })
		EXPECT_THAT(entities, HasSubstr(entity));
}

TEST_F(EditorLayerAgentHostTest, AFileThatDoesNotOpenLeavesTheEditedSceneAlone)
{
	const Ref<Scene> edited = m_Layer->GetCurrentScene();
	std::ofstream(m_Root / "Broken.vscene") << "Scene: [unclosed\n";

	EXPECT_TRUE(m_Layer->OpenSceneAtPath(m_Root / "Broken.vscene")) << "the load starts; its failure ends it";
	FinishLoading();
	EXPECT_FALSE(m_Layer->OpenSceneAtPath(m_Root / "Missing.vscene"));
	EXPECT_FALSE(m_Layer->OpenProjectAtPath(m_Root / "Missing.vproj"));
	EXPECT_EQ(m_Layer->GetCurrentScene(), edited);
}

TEST_F(EditorLayerAgentHostTest, ScenesOfAProjectWithAFolderAreWrittenUnderUniqueNames)
{
	const std::filesystem::path projectFolder = m_Root / "Lab";
	Project::GetActive()->GetConfig().ProjectDirectory = projectFolder;

	const std::string first = m_Layer->CreateAndOpenScene("Level", false, true);
	m_Layer->NewEmptyScene("Level");
	const std::string replaced = m_Layer->CreateAndOpenScene("Level", true, true);

	const std::filesystem::path scenes = projectFolder / "Assets" / "Scenes";
	EXPECT_EQ(first, (scenes / "Level.vscene").string());
	EXPECT_EQ(replaced, first);
	EXPECT_TRUE(std::filesystem::exists(scenes / "Level (01).vscene"));
	EXPECT_THAT(TestSupport::ReadTextFile(scenes / "Level.vscene"), ::testing::StartsWith("Scene: Level\n"));
	EXPECT_EQ(m_Layer->GetCurrentScenePath(), scenes / "Level.vscene");
}

} // namespace Vorna
