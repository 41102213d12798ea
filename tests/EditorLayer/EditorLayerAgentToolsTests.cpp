// The headless editor host in-process with the agent bridge attached on ephemeral ports: registry
// tools and the harness's chat tools called over TCP as an outside agent calls them, while this
// thread plays the editor's main thread.

#include "EditorLayer/EditorLayer.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/EditorAgent.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Mcp/McpServer.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Scene/Scene.h"

#include "AgentBridge/Mcp/McpTestClient.h"
#include "Support/HeadlessApplication.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace Vorna {
namespace {

// The fixture registry tools: one answers with the name of the scene its operation ran on, and
// on which thread; one fails as a tool fails.
void RegisterFixtureTools(std::atomic<bool>& ranOnMainThread)
{
	ToolDefinition sceneName;
	sceneName.Name = "get_current_scene";
	sceneName.Description = "Names the scene the agent acts on.";
	sceneName.Handler = [&ranOnMainThread](VornaAgentInterface& agent, SimdjsonBridge::Object&) {
		ranOnMainThread = MainThreadDispatcher::IsMainThread();
		return agent.RunOperation([](const Ref<Scene>& scene) { return scene ? "SUCCESS: Scene '" + scene->GetName() + "'" : "ERROR: No active scene"; });
	};
	ToolRegistry::Get().Register(std::move(sceneName));

	// Named like a harness tool: the harness registers first and keeps the name.
	ToolDefinition shadowed;
	shadowed.Name = "harness/get_agent_status";
	shadowed.Handler = [](VornaAgentInterface&, SimdjsonBridge::Object&) { return std::string("SUCCESS: the registry's"); };
	ToolRegistry::Get().Register(std::move(shadowed));

	ToolDefinition failing;
	failing.Name = "read_doc";
	failing.Handler = [](VornaAgentInterface&, SimdjsonBridge::Object&) { return std::string("ERROR: Topic 'x' not found."); };
	ToolRegistry::Get().Register(std::move(failing));
}

class EditorLayerAgentToolsTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_StartDirectory = std::filesystem::current_path();
		std::filesystem::current_path(m_Root);
		MainThreadDispatcher::RecordMainThread();
		RegisterFixtureTools(m_RanOnMainThread);
		m_Application = std::make_unique<Application>(TestSupport::HeadlessApplicationSpecification());
		m_Layer = new EditorLayer(Ref<UserPreferences>::Create(), {});
		m_Application->PushLayer(m_Layer);
		m_Agent.Attach(*m_Layer, { .EphemeralPorts = true });
		ASSERT_TRUE(m_Agent.GetServer());
	}

	void TearDown() override
	{
		m_Agent.Detach();
		m_Application.reset();
		std::filesystem::current_path(m_StartDirectory);
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// One tools/call over TCP while this thread drains the main-thread queue; the reply line.
	std::string Call(const std::string& tool, const std::string& arguments = "{}")
	{
		const uint16_t port = m_Agent.GetServer()->GetPort();
		auto reply = std::async(std::launch::async, [port, tool, arguments] {
			TestSupport::McpTestClient client(port);
			return client.Call(R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":)" + arguments + "}}");
		});
		while (reply.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
			MainThreadDispatcher::ProcessPendingOperations();
		return reply.get();
	}

	// The reply's content text as the client sees it (JSON-escaped inside the reply line).
	static std::string Content(const std::string& text) { return R"("content":[{"type":"text","text":")" + text + "\"}]"; }

	std::filesystem::path m_StartDirectory;
	std::unique_ptr<Application> m_Application;
	EditorLayer* m_Layer = nullptr; // owned by the application
	PindoEditorAgent::EditorAgent m_Agent;
	std::atomic<bool> m_RanOnMainThread = false;
};

TEST_F(EditorLayerAgentToolsTest, RegistryToolsRunOnTheMainThreadAgainstTheEditorsScene)
{
	const std::string reply = Call("get_current_scene");
	EXPECT_NE(reply.find(Content(R"({\"ok\":true,\"result\":\"SUCCESS: Scene 'UntitledScene'\"})")), std::string::npos) << reply;
	EXPECT_EQ(reply.find("isError"), std::string::npos) << reply;
	EXPECT_TRUE(m_RanOnMainThread);

	// The interface follows the editor's scene changes.
	m_Layer->NewEmptyScene("Arena");
	EXPECT_NE(Call("get_current_scene").find("SUCCESS: Scene 'Arena'"), std::string::npos);
}

TEST_F(EditorLayerAgentToolsTest, AToolErrorComesBackAsAFailure)
{
	const std::string reply = Call("read_doc");
	EXPECT_NE(reply.find(Content(R"({\"ok\":false,\"result\":\"ERROR: Topic 'x' not found.\"})")), std::string::npos) << reply;
	EXPECT_NE(reply.find(R"("isError":true)"), std::string::npos) << reply;
}

TEST_F(EditorLayerAgentToolsTest, HarnessChatToolsDriveTheIdleClient)
{
	EXPECT_NE(Call("harness/get_agent_status").find(Content(R"({\"is_streaming\":false,\"pending_tool_calls\":0,\"message_count\":0})")), std::string::npos);
	EXPECT_NE(Call("harness/wait_for_agent_idle").find(Content(R"({\"ok\":true,\"message\":\"idle\"})")), std::string::npos);
	EXPECT_NE(Call("harness/submit_prompt", R"({"text":"Add a crate"})").find(Content(R"({\"ok\":true,\"message\":\"prompt submitted\"})")), std::string::npos);
	const std::string transcript = Call("harness/get_transcript");
	EXPECT_NE(transcript.find(Content(R"({\"format\":\"json\",\"messages\":[{\"role\":\"user\",\"content\":\"Add a crate\"}]})")), std::string::npos) << transcript;
}

} // namespace
} // namespace Vorna
