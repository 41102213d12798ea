#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

#include "Support/FakeAssetManager.h"
#include "Support/LogFiles.h"

#include "Tessel/Type.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using ScriptGlueTest::BoundCoreAssembly;

// A scene ("Level1") that managed code acts on through the runtime, in a project of its own whose
// asset manager serves what a test adds.
class SceneCallsTests : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
		m_Folder = std::filesystem::temp_directory_path() / (std::string(test->test_suite_name()) + "." + test->name());
		std::filesystem::remove_all(m_Folder);
		std::filesystem::create_directories(m_Folder / "Assets");
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Folder;
		Project::SetActiveState(project, m_Assets);

		m_Scene = Ref<Scene>::Create("Level1");
		m_Scene->SetSceneTransitionCallback([this](UUID scene) { Transitions.push_back(scene); });
	}

	void TearDown() override
	{
		if (m_Scene->IsPlaying())
			m_Scene->OnRuntimeStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		m_Scene = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		std::error_code error;
		std::filesystem::remove_all(m_Folder, error);
	}

	void Add(Ref<Asset> asset, UUID handle)
	{
		asset->Handle = handle;
		m_Assets->Known[handle] = asset;
	}

	// The "[Scripting]" error lines logged so far.
	static std::vector<std::string> ScriptingErrors()
	{
		std::vector<std::string> lines;
		const std::string log = TestSupport::ReadLogFile("VORNA.log");
		for (size_t start = 0, end; start < log.size(); start = end + 1)
		{
			end = log.find('\n', start);
			if (end == std::string::npos)
				end = log.size();
			const std::string line = log.substr(start, end - start);
			if (line.find("[Scripting]") != std::string::npos)
				lines.push_back(line);
		}
		return lines;
	}

	std::filesystem::path m_Folder; // the project's folder
	Ref<TestSupport::FakeAssetManager> m_Assets;
	Ref<Scene> m_Scene;
	std::vector<UUID> Transitions;
};

TEST_F(SceneCallsTests, SceneManagerNamesScenesByAssetHandleAndPathInsideTheAssetFolder)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.SceneCallScripts");
	std::filesystem::create_directories(m_Folder / "Assets" / "Scenes");
	std::ofstream(m_Folder / "Assets" / "Scenes" / "Next.vnscene") << "Scene: Next\n";
	const UUID nextScene = 7003;
	Add(Ref<Scene>::Create("Next"), nextScene);
	m_Scene->OnRuntimeStart();

	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("SwitchScene", uint64_t(nextScene), uint64_t(m_Scene->GetUUID())), 15);
	EXPECT_EQ(Transitions, (std::vector<UUID> { nextScene, nextScene }));
	EXPECT_TRUE(ScriptingErrors().empty());
}

TEST_F(SceneCallsTests, IdentifierHashesThroughTheRuntime)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.SceneCallScripts");
	EXPECT_EQ(scripts.InvokeStaticMethod<uint32_t>("IdentifierOf", int32_t(0)), 0x050C5D1Fu);
	EXPECT_EQ(scripts.InvokeStaticMethod<uint32_t>("IdentifierOf", int32_t(1)), 0x6A33DC51u);
}

TEST_F(SceneCallsTests, CallsWithoutASceneAnswerTheirDefault)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.SceneCallScripts");
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("WithoutScene", uint64_t(77)), 7);
	const std::vector<std::string> lines = ScriptingErrors();
	ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
	EXPECT_NE(lines[0].find("Scene_CreateEntity: no scene is running"), std::string::npos);
	EXPECT_NE(lines[1].find("Entity_GetParent (entity 77): no scene is running"), std::string::npos);
	EXPECT_NE(lines[2].find("Scene_GetEntities: no scene is running"), std::string::npos);
}

} // namespace
} // namespace Vorna
