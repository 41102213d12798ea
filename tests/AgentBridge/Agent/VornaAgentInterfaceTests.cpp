#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "Vorna/Scene/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace Vorna {
namespace {

// What a back end answers: the name of the scene it was given.
std::string SceneName(const Ref<Scene>& scene)
{
	return scene ? "SUCCESS: " + scene->GetName() : "ERROR: No active scene";
}

class VornaAgentInterfaceTest : public ::testing::Test
{
protected:
	// This thread plays the editor's main thread.
	void SetUp() override { MainThreadDispatcher::ProcessPendingOperations(); }
};

TEST_F(VornaAgentInterfaceTest, OnTheMainThreadAnOperationRunsAtOnce)
{
	VornaAgentInterface agent;
	EXPECT_EQ(agent.RunOperation(SceneName), "ERROR: No active scene");
	agent.SetActiveScene(Ref<Scene>::Create("Arena"));
	EXPECT_EQ(agent.RunOperation(SceneName), "SUCCESS: Arena");
	EXPECT_EQ(agent.RunOperation([](const Ref<Scene>&) -> std::string { throw std::runtime_error("kaput"); }), "ERROR: Exception during operation: kaput");
}

TEST_F(VornaAgentInterfaceTest, AQueuedOperationActsOnTheSceneHeldWhenItRuns)
{
	VornaAgentInterface agent;
	agent.SetActiveScene(Ref<Scene>::Create("Before"));
	std::future<std::string> reply = std::async(std::launch::async, [&agent] { return agent.RunOperation(SceneName); });

	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (!MainThreadDispatcher::HasPendingOperations() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	ASSERT_TRUE(MainThreadDispatcher::HasPendingOperations());
	agent.SetActiveScene(Ref<Scene>::Create("After"));
	EXPECT_EQ(MainThreadDispatcher::ProcessPendingOperations(), 1u);
	EXPECT_EQ(reply.get(), "SUCCESS: After");
}

TEST(AgentChatPanelTest, ThePanelHandsItsSceneToTheAgentAndKeepsTypedMessages)
{
	Ref<AgentChatPanel> panel = Ref<AgentChatPanel>::Create();
	Ref<Scene> scene = Ref<Scene>::Create("Arena");
	panel->SetSceneContext(scene);
	EXPECT_EQ(panel->GetAgentInterface().GetActiveScene(), scene);
	panel->SetSceneContext(nullptr);
	EXPECT_FALSE(panel->GetAgentInterface().GetActiveScene());

	AgentClient& client = panel->GetAgentClient();
	panel->SubmitUserMessageProgrammatic("");
	panel->SubmitUserMessageProgrammatic("Add a crate");
	ASSERT_EQ(client.m_Messages.size(), 1u);
	EXPECT_EQ(client.m_Messages[0].Role, "user");
	EXPECT_EQ(client.m_Messages[0].Content, "Add a crate");
	EXPECT_FALSE(client.IsStreaming());
	EXPECT_TRUE(client.m_PendingToolCalls.empty());
}

} // namespace
} // namespace Vorna
