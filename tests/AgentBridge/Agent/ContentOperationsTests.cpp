#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/FakeEditorHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Script/ScriptBuilder.h"

#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// An active project "Lab" and a host in edit mode.
class ContentOperationsTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		MainThreadDispatcher::ProcessPendingOperations();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().Name = "Lab";
		project->GetConfig().ProjectDirectory = m_Root / "Lab";
		Project::SetActiveState(project, nullptr);
		ScriptBuilder::ClearRecordedCalls();
		m_Agent.SetHost(&m_Host);
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		ScriptBuildTools::SetBuildCallback({});
		TemporaryFolderTest::TearDown();
	}

	std::string Call(const std::string& tool, const std::string& arguments = "{}") { return ToolRegistry::Get().Execute(m_Agent, tool, arguments); }

	TestSupport::FakeEditorHost m_Host;
	VornaAgentInterface m_Agent;
};

// The reload is asked for in every mode, but the answer claims it only when the editor can take it.
TEST_F(ContentOperationsTest, BuildRestoresPackagesAndReportsADeferredReload)
{
	const std::string projectDirectory = Project::GetProjectDirectory().string();
	EXPECT_EQ(Call("build_script_assembly"), "SUCCESS: Scripts built and reloaded");
	EXPECT_THAT(ScriptBuilder::GetRecordedCalls(), ElementsAre("RegenerateProjectScriptSolution " + projectDirectory, "BuildScriptAssembly Lab"));
	for (int32_t mode : { 1, 3 }) // Play, Simulate
	{
		m_Host.Mode = mode;
		EXPECT_EQ(Call("build_script_assembly"), "SUCCESS: Scripts built (reload deferred: the scene is running)") << mode;
	}
	EXPECT_THAT(m_Host.Calls, ElementsAre("ReloadCSharp", "ReloadCSharp", "ReloadCSharp"));

	m_Agent.SetHost(nullptr);
	EXPECT_EQ(Call("build_script_assembly"), "SUCCESS: Scripts built (reload skipped: no editor host)");

	Project::SetActiveState(nullptr, nullptr);
	ScriptBuilder::ClearRecordedCalls();
	EXPECT_EQ(Call("build_script_assembly"), "ERROR: No active project");
	EXPECT_THAT(ScriptBuilder::GetRecordedCalls(), IsEmpty());
}

// The callback SetHost installs for the build tool: refused while a scene runs or without a host.
TEST_F(ContentOperationsTest, TheInstalledBuildCallbackRefusesARunningSceneAndAMissingHost)
{
	const ScriptBuildTools::BuildCallback callback = ScriptBuildTools::GetBuildCallback();
	ASSERT_TRUE(callback);
	EXPECT_EQ(callback(), "");
	EXPECT_THAT(ScriptBuilder::GetRecordedCalls(), ElementsAre("BuildScriptAssembly Lab"));
	EXPECT_THAT(m_Host.Calls, ElementsAre("ReloadCSharp"));
	for (int32_t mode : { 1, 3 })
	{
		m_Host.Mode = mode;
		EXPECT_EQ(callback(), "ERROR: Cannot build while scene is running. Stop the scene first.") << mode;
	}
	EXPECT_EQ(m_Host.Calls.size(), 1u);

	m_Agent.SetHost(nullptr);
	EXPECT_EQ(ScriptBuildTools::GetBuildCallback()(), "ERROR: agent host not initialized");
}

TEST_F(ContentOperationsTest, OperationsWithoutTheirProjectOrSceneOrWithTooManyPointsAreRefused)
{
	EXPECT_EQ(Call("spawn_point_cloud", R"({"sourceMeshPath":"Assets/Bunny.glb","maxPoints":10001})"),
		"ERROR: maxPoints must be at most 10000 (got 10001)");
	// Within the limit the request reaches the back end, which needs a scene.
	EXPECT_THAT(Call("spawn_point_cloud", R"({"sourceMeshPath":"Assets/Bunny.glb","maxPoints":10000})"), testing::Not(testing::HasSubstr("maxPoints")));

	Project::SetActiveState(nullptr, nullptr);
	EXPECT_EQ(Call("create_material", R"({"materialName":"Steel"})"), "ERROR: No active project");
	EXPECT_EQ(Call("create_script", R"({"scriptName":"Mover","namespaceName":""})"), "ERROR: No active project");
}

} // namespace
} // namespace Vorna
