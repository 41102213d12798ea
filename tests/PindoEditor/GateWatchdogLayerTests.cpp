#include "PindoEditor/GateWatchdogLayer.h"

#include "Vorna/Data/ExternalActionGate.h"

#include "Scene/PlaySceneFixture.h"
#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Vorna {

namespace {

using Clock = std::chrono::steady_clock;

class GateWatchdogLayerTest : public TestSupport::PlaySceneFixture
{
protected:
	void TearDown() override
	{
		ExternalActionGate::SetGateActive(false);
		ExternalActionGate::SetTimeoutSeconds(10.0f);
		PlaySceneFixture::TearDown();
	}
};

// A client that opened the gate and went silent: after the time-out (checked every tenth of a
// second) the main thread's next frame stops the simulation, with the gate's and the editor's lines.
TEST_F(GateWatchdogLayerTest, SilenceStopsSimulateAfterTheTimeOut)
{
	GateWatchdogLayer layer([this] { GetScene().OnSimulationStop(); });
	layer.OnAttach();
	ExternalActionGate::SetTimeoutSeconds(1.0f);
	GetScene().OnSimulationStart();

	ExternalActionGate::SetGateActive(true);
	const auto opened = Clock::now();
	while (GetScene().IsSimulating() && Clock::now() - opened < std::chrono::seconds(5))
	{
		layer.OnUpdate(0.01f);
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	const auto stopped = Clock::now() - opened;
	layer.OnDetach();

	EXPECT_FALSE(GetScene().IsSimulating());
	EXPECT_GT(stopped, std::chrono::seconds(1));
	EXPECT_LE(stopped, std::chrono::seconds(2));
	EXPECT_TRUE(ExternalActionGate::IsWatchdogTimedOut());
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, ::testing::HasSubstr("[ExternalActionGate] No action for 1s — client may have disconnected. Stopping scene."));
	EXPECT_THAT(log, ::testing::HasSubstr("[EditorLayer] Watchdog triggered scene stop — client disconnected."));
}

TEST_F(GateWatchdogLayerTest, AnActiveClientKeepsTheSceneRunning)
{
	GateWatchdogLayer layer([this] { GetScene().OnSimulationStop(); });
	layer.OnAttach();
	ExternalActionGate::SetTimeoutSeconds(1.0f);
	GetScene().OnSimulationStart();
	ExternalActionGate::SetGateActive(true);
	for (int frame = 0; frame < 150; ++frame)
	{
		if (frame % 20 == 0)
			ExternalActionGate::SignalActionReady();
		layer.OnUpdate(0.01f);
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	layer.OnDetach();
	EXPECT_TRUE(GetScene().IsSimulating());
	EXPECT_FALSE(ExternalActionGate::IsWatchdogTimedOut());
}

} // namespace

} // namespace Vorna
