// The main-thread hand-over: the test's thread plays the main thread, and worker threads play the
// bridge's connections.

#include "AgentBridge/MainThreadDispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class MainThreadDispatcherTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		MainThreadDispatcher::RecordMainThread();
		MainThreadDispatcher::ProcessPendingOperations(); // nothing left over from another test
	}
	void TearDown() override
	{
		MainThreadDispatcher::ProcessPendingOperations();
		MainThreadDispatcher::SetTimeout(MainThreadDispatcher::DefaultTimeout);
	}

	// Drains until `done` is ready, as the editor's frames would.
	template<typename T>
	static T DrainUntil(std::future<T>& done)
	{
		while (done.wait_for(1ms) != std::future_status::ready)
			MainThreadDispatcher::ProcessPendingOperations();
		return done.get();
	}
};

TEST_F(MainThreadDispatcherTest, WaitingOperationsRunBeforeFireAndForgetOnesEachInArrivalOrder)
{
	std::mutex orderMutex;
	std::vector<std::string> order;
	auto record = [&](const std::string& name) {
		std::lock_guard lock(orderMutex);
		order.push_back(name);
	};

	MainThreadDispatcher::ExecuteAsync([&] { record("async 1"); });
	std::vector<std::future<std::string>> waiting;
	for (int i = 1; i <= 3; ++i)
	{
		// One at a time, so arrival order is known.
		std::atomic<bool> queued = false;
		waiting.push_back(std::async(std::launch::async, [&, i] {
			queued = true;
			return MainThreadDispatcher::Execute([&, i] {
				record("wait " + std::to_string(i));
				return "result " + std::to_string(i);
			});
		}));
		while (!queued)
			std::this_thread::sleep_for(1ms);
		std::this_thread::sleep_for(20ms);
	}
	MainThreadDispatcher::ExecuteAsync([&] { record("async 2"); });

	EXPECT_EQ(MainThreadDispatcher::ProcessPendingOperations(), 5u);
	EXPECT_THAT(order, ElementsAre("wait 1", "wait 2", "wait 3", "async 1", "async 2"));
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(waiting[i].get(), "result " + std::to_string(i + 1));
	EXPECT_EQ(MainThreadDispatcher::ProcessPendingOperations(), 0u);
}

TEST_F(MainThreadDispatcherTest, OperationsQueuedDuringADrainRunInIt)
{
	std::vector<std::string> order;
	MainThreadDispatcher::ExecuteAsync([&] {
		order.push_back("outer");
		MainThreadDispatcher::ExecuteAsync([&] { order.push_back("queued by outer"); });
		// On the main thread a waiting operation runs at once.
		order.push_back(MainThreadDispatcher::Execute([] { return std::string("direct"); }));
	});

	EXPECT_EQ(MainThreadDispatcher::ProcessPendingOperations(), 2u);
	EXPECT_THAT(order, ElementsAre("outer", "direct", "queued by outer"));
}

struct ThrowCase
{
	const char* Name;
	std::function<std::string()> Operation;
	std::string Expected;
};

TEST_F(MainThreadDispatcherTest, ExceptionsBecomeTheErrorTextWhateverIsThrown)
{
	const ThrowCase cases[] = {
		{ "standard", [] () -> std::string { throw std::runtime_error("boom"); }, "ERROR: Exception during operation: boom" },
		{ "not standard", [] () -> std::string { throw 42; }, "ERROR: Exception during operation: unknown exception" },
	};
	for (const ThrowCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// Queued from a worker and run by a drain.
		std::future<std::string> queued = std::async(std::launch::async, [&] { return MainThreadDispatcher::Execute(c.Operation); });
		EXPECT_EQ(DrainUntil(queued), c.Expected);
		// Run at once on the main thread.
		EXPECT_EQ(MainThreadDispatcher::Execute(c.Operation), c.Expected);
	}
	// Fire-and-forget ones are counted and the drain goes on past them.
	bool after = false;
	MainThreadDispatcher::ExecuteAsync([] { throw 7; });
	MainThreadDispatcher::ExecuteAsync([] { throw std::logic_error("x"); });
	MainThreadDispatcher::ExecuteAsync([&] { after = true; });
	EXPECT_EQ(MainThreadDispatcher::ProcessPendingOperations(), 3u);
	EXPECT_TRUE(after);
}

TEST_F(MainThreadDispatcherTest, ACallerThatTimedOutWithdrawsItsOperation)
{
	MainThreadDispatcher::SetTimeout(50ms);
	std::atomic<int> runs = 0;
	const std::string reply = std::async(std::launch::async, [&] {
		return MainThreadDispatcher::Execute([&] {
			++runs;
			return std::string("applied");
		});
	}).get();

	EXPECT_EQ(reply, "ERROR: Operation timed out waiting for main thread.");
	// A retry after the time-out must not find the first attempt applied as well.
	EXPECT_EQ(MainThreadDispatcher::ProcessPendingOperations(), 0u);
	EXPECT_EQ(runs.load(), 0);
	EXPECT_FALSE(MainThreadDispatcher::HasPendingOperations());
}

TEST_F(MainThreadDispatcherTest, WaitForOperationsWakesWhenWorkArrives)
{
	const auto start = std::chrono::steady_clock::now();
	EXPECT_FALSE(MainThreadDispatcher::WaitForOperations(start + 30ms));
	EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);

	std::future<std::string> caller = std::async(std::launch::async, [] { return MainThreadDispatcher::Execute([] { return std::string("served"); }); });
	EXPECT_TRUE(MainThreadDispatcher::WaitForOperations(std::chrono::steady_clock::now() + 10s));
	EXPECT_EQ(DrainUntil(caller), "served");
}

// Built under ThreadSanitizer too: many connections at once against a main thread that drains.
TEST_F(MainThreadDispatcherTest, ManyThreadsGetTheirOwnResults)
{
	constexpr int Threads = 8;
	constexpr int CallsPerThread = 50;
	int counter = 0; // main thread only
	std::atomic<bool> workersDone = false;
	std::vector<std::future<bool>> workers;
	for (int t = 0; t < Threads; ++t)
	{
		workers.push_back(std::async(std::launch::async, [t, &counter] {
			bool allMatched = true;
			for (int call = 0; call < CallsPerThread; ++call)
			{
				const std::string mine = std::to_string(t) + ":" + std::to_string(call);
				allMatched &= MainThreadDispatcher::Execute([mine, &counter] {
					++counter;
					return mine;
				}) == mine;
				if (call % 10 == 0)
					MainThreadDispatcher::ExecuteAsync([&counter] { ++counter; });
			}
			return allMatched;
		}));
	}
	std::future<void> all = std::async(std::launch::async, [&] {
		for (std::future<bool>& worker : workers)
			worker.wait();
		workersDone = true;
	});
	while (!workersDone)
	{
		if (MainThreadDispatcher::WaitForOperations(std::chrono::steady_clock::now() + 5ms))
			MainThreadDispatcher::ProcessPendingOperations();
	}
	all.get();
	MainThreadDispatcher::ProcessPendingOperations();

	for (std::future<bool>& worker : workers)
		EXPECT_TRUE(worker.get());
	EXPECT_EQ(counter, Threads * CallsPerThread + Threads * (CallsPerThread / 10));
}

} // namespace Vorna
