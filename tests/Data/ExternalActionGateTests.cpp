#include "Vorna/Data/ExternalActionGate.h"
#include "Vorna/Script/ScriptGlue/ExternalActionGateCalls.h"

#include "Vorna/Core/Log.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace Vorna {

using namespace std::chrono_literals;

class ExternalActionGateTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override
	{
		ExternalActionGate::SetGateActive(false);
		ExternalActionGate::SetWatchdogTimeoutCallback({});
		ExternalActionGate::SetTimeoutSeconds(10.0f);
		Log::Shutdown();
	}
};

TEST_F(ExternalActionGateTest, EachActionLetsOneWaitThrough)
{
	EXPECT_TRUE(ExternalActionGate::WaitForAction(0ms)) << "a closed gate holds nothing";
	ExternalActionGate::SignalActionReady(); // dropped: nobody is in lock-step

	ExternalActionGate::SetGateActive(true);
	EXPECT_FALSE(ExternalActionGate::WaitForAction(5ms));
	ExternalActionGate::SignalActionReady();
	ExternalActionGate::SignalActionReady();
	EXPECT_TRUE(ExternalActionGate::WaitForActionAvailable(0ms));
	EXPECT_TRUE(ExternalActionGate::WaitForAction(0ms));
	EXPECT_TRUE(ExternalActionGate::WaitForAction(0ms));
	EXPECT_FALSE(ExternalActionGate::WaitForAction(0ms));
	EXPECT_FALSE(ExternalActionGate::WaitForActionAvailable(0ms));

	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("[ExternalActionGate] Gate INACTIVE -> ACTIVE"));
}

// The managed server drives the gate through the internal calls alone.
TEST_F(ExternalActionGateTest, TheInternalCallsOpenSignalAndClose)
{
	InternalCalls::ExternalActionGate_SetGateActive(7);
	EXPECT_TRUE(ExternalActionGate::IsGateActive());
	EXPECT_FALSE(ExternalActionGate::WaitForAction(0ms));
	InternalCalls::ExternalActionGate_SignalActionReady();
	EXPECT_TRUE(ExternalActionGate::WaitForAction(0ms));
	InternalCalls::ExternalActionGate_SetGateActive(0);
	EXPECT_FALSE(ExternalActionGate::IsGateActive());
}

TEST_F(ExternalActionGateTest, ClosingReleasesAWaiterAtOnce)
{
	ExternalActionGate::SetGateActive(true);
	std::atomic<bool> waiting = false;
	auto waiter = std::async(std::launch::async, [&] {
		waiting = true;
		return ExternalActionGate::WaitForAction(std::chrono::milliseconds(60'000));
	});
	while (!waiting)
		std::this_thread::yield();
	std::this_thread::sleep_for(20ms);

	ExternalActionGate::SetGateActive(false);
	ASSERT_EQ(waiter.wait_for(10s), std::future_status::ready) << "the waiter is still held";
	EXPECT_TRUE(waiter.get());
	EXPECT_FALSE(ExternalActionGate::IsGateActive());
}

TEST_F(ExternalActionGateTest, WatchdogClosesTheGateOnASilentClient)
{
	std::promise<void> timedOut;
	ExternalActionGate::SetWatchdogTimeoutCallback([&] { timedOut.set_value(); });
	ExternalActionGate::SetTimeoutSeconds(0.1f);
	EXPECT_EQ(ExternalActionGate::GetTimeoutSeconds(), 1.0f) << "the time-out is at least a second";
	ExternalActionGate::SetWarningThresholdSeconds(-2.0f);
	EXPECT_EQ(ExternalActionGate::GetWarningThresholdSeconds(), 0.0f);

	ExternalActionGate::SetGateActive(true);
	ASSERT_EQ(timedOut.get_future().wait_for(10s), std::future_status::ready);
	EXPECT_FALSE(ExternalActionGate::IsGateActive());
	EXPECT_TRUE(ExternalActionGate::IsWatchdogTimedOut());
	EXPECT_EQ(ExternalActionGate::GetSecondsWithoutAction(), 0.0f);
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("[ExternalActionGate] No action for 1s — client may have disconnected. Stopping scene."));

	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("[ExternalActionGate] Gate ACTIVE -> INACTIVE"));

	// The gate opens again with a fresh watchdog, and the mark of the old time-out goes.
	ExternalActionGate::SetGateActive(true);
	EXPECT_TRUE(ExternalActionGate::IsGateActive());
	EXPECT_FALSE(ExternalActionGate::IsWatchdogTimedOut());
}

} // namespace Vorna
