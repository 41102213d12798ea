#include "Vorna/Core/SyncPointSystem.h"

#include "Vorna/Scene/Scene.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace Vorna {

namespace {

// Records, at each step of its runner, whether the step is a sync point and the recorded clock.
struct SyncObserver
{
	Scene* ObservedScene = nullptr;
	std::vector<bool> AtSyncPoint;
	std::vector<int64_t> SyncPoints;

	void OnStep(const StepContext&)
	{
		const SyncPointSystem& sync = ObservedScene->GetSyncPointSystem();
		AtSyncPoint.push_back(sync.IsAtSyncPoint());
		SyncPoints.push_back(sync.GetSyncPoint());
	}
};

} // namespace

// A scene with its standard runners ("Robot" at 50 Hz, "Capture" at 30 Hz) that has started play,
// so the sync-point system ticks on its own 10 Hz runner ahead of everything else in the step.
class SyncPointSystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		m_Observer.ObservedScene = m_Scene.Raw();
	}
	void TearDown() override
	{
		if (m_Scene->IsPlaying())
			m_Scene->OnRuntimeStop();
		m_Scene = nullptr;
		Log::Shutdown();
	}

	void StartPlayWithObserverOnRobot()
	{
		m_Scene->OnRuntimeStart();
		auto registration = TimeManager::RunnerRegistration::FromMember<SyncObserver, &SyncObserver::OnStep>(&m_Observer, { "Robot", 50.0 }, TimeManager::PhaseID::Control, 0);
		ASSERT_TRUE(m_Scene->GetTimeManager().RegisterWithRunner(registration));
	}

	// Steps until the simulated clock reaches the time.
	void StepUntil(int64_t nanoseconds)
	{
		while (m_Scene->GetTimeManager().GetSimulatedClock() < nanoseconds)
			m_Scene->GetTimeManager().DeterministicStep();
	}

	Ref<Scene> m_Scene = Ref<Scene>::Create();
	SyncObserver m_Observer;
};

TEST_F(SyncPointSystemTest, EveryFifthFiftyHertzStepIsASyncPoint)
{
	SyncPointSystem& sync = m_Scene->GetSyncPointSystem();
	EXPECT_FALSE(sync.IsAtSyncPoint());
	EXPECT_EQ(sync.GetTickCount(), 0u);

	StartPlayWithObserverOnRobot();
	EXPECT_EQ(sync.GetSyncHz(), 10.0);
	StepUntil(300'000'000);

	// Robot steps end at 20, 40, ..., 300 ms; those ending at 100, 200, 300 ms share their
	// deterministic step with the sync runner, and see the clock at that step's start.
	std::vector<bool> expected(15, false);
	expected[4] = expected[9] = expected[14] = true;
	EXPECT_EQ(m_Observer.AtSyncPoint, expected);
	EXPECT_EQ(m_Observer.SyncPoints[4], 80'000'000);
	EXPECT_EQ(m_Observer.SyncPoints[14], 280'000'000);
	EXPECT_EQ(sync.GetTickCount(), 3u);
	EXPECT_FALSE(sync.IsAtSyncPoint()) << "the step that ticked has ended";

	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("[Sync] SyncPointSystem bound: runner='SyncPoint' id=2 requestedHz=10 actualHz=10"));
}

TEST_F(SyncPointSystemTest, ResetForgetsTicks)
{
	StartPlayWithObserverOnRobot();
	StepUntil(100'000'000);
	ASSERT_EQ(m_Scene->GetSyncPointSystem().GetTickCount(), 1u);

	m_Scene->GetSyncPointSystem().Reset();
	EXPECT_EQ(m_Scene->GetSyncPointSystem().GetTickCount(), 0u);
	EXPECT_EQ(m_Scene->GetSyncPointSystem().GetSyncPoint(), -1);
	EXPECT_FALSE(m_Scene->GetSyncPointSystem().IsAtSyncPoint());
}

TEST_F(SyncPointSystemTest, TickAtSimulatedTimeZeroIsASyncPoint)
{
	SyncPointSystem& sync = m_Scene->GetSyncPointSystem();
	sync.OnTick({});
	EXPECT_EQ(sync.GetSyncPoint(), 0);
	EXPECT_TRUE(sync.IsAtSyncPoint());
}

TEST_F(SyncPointSystemTest, DisabledSettingBindsNothing)
{
	m_Scene->GetSettings().UpdateSyncPointSystemSettings.Enabled = false;
	StartPlayWithObserverOnRobot();
	StepUntil(300'000'000);

	EXPECT_EQ(m_Scene->GetSyncPointSystem().GetSyncHz(), 0.0);
	EXPECT_EQ(m_Scene->GetSyncPointSystem().GetTickCount(), 0u);
	EXPECT_FALSE(m_Scene->GetTimeManager().HasRunner("SyncPoint"));
}

} // namespace Vorna
