// The script build channel: the test's thread plays the editor's main thread (its frames call
// ProcessPendingBuild), worker threads play the requesters.

#include "AgentBridge/SceneTools/ScriptBuildTools.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/FakeEditorHost.h"
#include "AgentBridge/MainThreadDispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace Vorna {

namespace {

using namespace std::chrono_literals;

constexpr const char* InProgress = "ERROR: A build is already in progress. Please wait for it to finish.";
constexpr const char* TimedOut = "ERROR: Build timed out waiting for main thread.";

class ScriptBuildToolsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		MainThreadDispatcher::RecordMainThread();
		ScriptBuildTools::SetBuildCallback([this] {
			m_BuildThread = std::this_thread::get_id();
			return "built " + std::to_string(++m_Builds);
		});
	}

	void TearDown() override
	{
		ScriptBuildTools::ProcessPendingBuild(); // nothing left pending for another test
		ScriptBuildTools::SetBuildCallback({});
		ScriptBuildTools::SetRequestTimeout(ScriptBuildTools::DefaultRequestTimeout);
	}

	static std::future<std::string> RequestOnWorker() { return std::async(std::launch::async, [] { return ScriptBuildTools::BuildScriptAssembly(); }); }

	// Runs frames until the request's answer is in (at most ten seconds); the answer.
	static std::string ServeUntilAnswered(std::future<std::string>& request)
	{
		const auto deadline = std::chrono::steady_clock::now() + 10s;
		while (request.wait_for(1ms) != std::future_status::ready && std::chrono::steady_clock::now() < deadline)
			ScriptBuildTools::ProcessPendingBuild();
		return request.wait_for(0s) == std::future_status::ready ? request.get() : "<no answer>";
	}

	std::atomic<int> m_Builds = 0;
	std::thread::id m_BuildThread;
};

} // namespace

TEST_F(ScriptBuildToolsTest, AWorkersRequestIsBuiltOnTheMainThreadAtTheNextFrame)
{
	EXPECT_FALSE(ScriptBuildTools::ProcessPendingBuild()); // idle: nothing to build

	for (int round = 1; round <= 3; ++round)
	{
		std::future<std::string> request = RequestOnWorker();
		EXPECT_EQ(ServeUntilAnswered(request), "built " + std::to_string(round));
		EXPECT_EQ(m_BuildThread, std::this_thread::get_id());
		// Built and taken: the channel is idle again.
		EXPECT_FALSE(ScriptBuildTools::ProcessPendingBuild());
	}
	EXPECT_EQ(m_Builds, 3);
}

TEST_F(ScriptBuildToolsTest, RequestsThatCannotBeServedAreRefusedAtOnce)
{
	// On the main thread the request could only wait out its own time-out.
	EXPECT_EQ(ScriptBuildTools::BuildScriptAssembly(), "ERROR: BuildScriptAssembly must not be called on the main thread");

	ScriptBuildTools::SetBuildCallback({});
	std::future<std::string> request = RequestOnWorker();
	EXPECT_EQ(request.get(), "ERROR: Build callback not set. EditorLayer may not be initialized.");
	EXPECT_FALSE(ScriptBuildTools::ProcessPendingBuild());
	EXPECT_EQ(m_Builds, 0);
}

TEST_F(ScriptBuildToolsTest, OfTwoConcurrentRequestsOneIsRefusedAsInProgress)
{
	std::future<std::string> first = RequestOnWorker();
	std::future<std::string> second = RequestOnWorker();
	// No frame runs until one has answered: that one can only be the refused one.
	const auto deadline = std::chrono::steady_clock::now() + 10s;
	while (first.wait_for(1ms) != std::future_status::ready && second.wait_for(1ms) != std::future_status::ready)
		ASSERT_LT(std::chrono::steady_clock::now(), deadline);
	std::future<std::string>& refused = first.wait_for(0s) == std::future_status::ready ? first : second;
	std::future<std::string>& served = &refused == &first ? second : first;

	EXPECT_EQ(refused.get(), InProgress);
	EXPECT_EQ(ServeUntilAnswered(served), "built 1");
	EXPECT_EQ(m_Builds, 1);
}

TEST_F(ScriptBuildToolsTest, ATimedOutRequestStaysPendingAndIsStillBuiltAtTheNextFrame)
{
	ScriptBuildTools::SetRequestTimeout(50ms);
	EXPECT_EQ(RequestOnWorker().get(), TimedOut);
	EXPECT_EQ(RequestOnWorker().get(), InProgress);
	EXPECT_EQ(m_Builds, 0);

	EXPECT_TRUE(ScriptBuildTools::ProcessPendingBuild());
	EXPECT_EQ(m_Builds, 1);
	EXPECT_FALSE(ScriptBuildTools::ProcessPendingBuild());

	// The dropped text never reaches the next requester.
	ScriptBuildTools::SetRequestTimeout(ScriptBuildTools::DefaultRequestTimeout);
	std::future<std::string> request = RequestOnWorker();
	EXPECT_EQ(ServeUntilAnswered(request), "built 2");
}

TEST_F(ScriptBuildToolsTest, ABuildThatFailsOnTheMainThreadAnswersWithWhy)
{
	struct Case
	{
		const char* Name;
		ScriptBuildTools::BuildCallback Callback;
		std::string Reply;
	};
	const Case cases[] = {
		{ "throws", [] () -> std::string { throw std::runtime_error("compiler vanished"); }, "ERROR: Exception during build: compiler vanished" },
		{ "throws a non-exception", [] () -> std::string { throw 7; }, "ERROR: Exception during build: unknown exception" },
		{ "cleared after the request", {}, "ERROR: Build callback not set." },
	};
	for (const Case& c : cases)
	{
		ScriptBuildTools::SetBuildCallback([] { return std::string("unused"); });
		std::future<std::string> request = RequestOnWorker();
		const auto deadline = std::chrono::steady_clock::now() + 10s;
		while (!ScriptBuildTools::IsBuildPending())
			ASSERT_LT(std::chrono::steady_clock::now(), deadline);
		ScriptBuildTools::SetBuildCallback(c.Callback);
		EXPECT_TRUE(ScriptBuildTools::ProcessPendingBuild());
		EXPECT_EQ(request.get(), c.Reply) << c.Name;
		EXPECT_FALSE(ScriptBuildTools::ProcessPendingBuild()) << c.Name;
	}
}

// The build the tool interface installs, through the channel: a running scene is not rebuilt.
TEST_F(ScriptBuildToolsTest, DuringPlayTheInstalledBuildRefusesThroughTheChannel)
{
	TestSupport::FakeEditorHost host;
	host.Mode = 1; // Play
	VornaAgentInterface agent;
	agent.SetHost(&host);

	std::future<std::string> request = RequestOnWorker();
	EXPECT_EQ(ServeUntilAnswered(request), "ERROR: Cannot build while scene is running. Stop the scene first.");
	EXPECT_THAT(host.Calls, ::testing::IsEmpty());
}

} // namespace Vorna
