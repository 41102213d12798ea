#include "Vorna/Core/TimeManager.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using PhaseID = TimeManager::PhaseID;
using Mode = TimeManager::Mode;

// A step function that records what it was called with and, to model a costly system, moves a
// fake clock on by its cost.
struct Probe
{
	std::string Name;
	std::vector<std::string>* Calls = nullptr;
	int64_t* Clock = nullptr;
	int64_t Cost = 0; // ns added to the clock per call
	std::vector<int64_t> StepLengths;

	void OnStep(const StepContext& context)
	{
		StepLengths.push_back(context.StepLength);
		if (Calls)
			Calls->push_back(Name);
		if (Clock)
			*Clock += Cost;
	}

	size_t Count() const { return StepLengths.size(); }
};

TimeManager::RunnerRegistration Register(Probe& probe, const char* runner, double frequency, PhaseID phase = PhaseID::Control, int priority = 0)
{
	return TimeManager::RunnerRegistration::FromMember<Probe, &Probe::OnStep>(&probe, { runner, frequency }, phase, priority);
}

} // namespace

class TimeManagerTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }

	// Registers the probe on a runner, creating the runner.
	void Add(Probe& probe, const char* runner, double frequency, PhaseID phase = PhaseID::Control, int priority = 0)
	{
		auto registration = Register(probe, runner, frequency, phase, priority);
		ASSERT_TRUE(m_Time.RegisterWithRunner(registration));
	}

	TimeManager m_Time;
};

// --- Step patterns -------------------------------------------------------------------------------

struct PatternCase
{
	double Frequency;
	int64_t Period;
	std::vector<int64_t> Cycle; // step lengths of one cycle; one entry when every step is the period
};

void PrintTo(const PatternCase& c, std::ostream* stream)
{
	*stream << c.Frequency << " Hz";
}

std::vector<int64_t> Alternating144Hz()
{
	std::vector<int64_t> cycle;
	for (int i = 0; i < 9; ++i)
		cycle.push_back(i % 2 == 0 ? 6'944'444 : 6'944'445);
	return cycle;
}

std::vector<int64_t> Pattern5994Hz()
{
	std::vector<int64_t> cycle(32, 16'683'350);
	cycle[29] = 16'683'351;
	return cycle;
}

class StepPatternTest : public TimeManagerTest, public ::testing::WithParamInterface<PatternCase>
{
};

TEST_P(StepPatternTest, RunnerStepsThroughItsWholeNanosecondPattern)
{
	const PatternCase& c = GetParam();
	Probe probe;
	Add(probe, "Runner", c.Frequency);
	EXPECT_EQ(m_Time.GetActiveRunnerContext(0).Runner.GetPeriod(), c.Period);

	const size_t steps = 2 * c.Cycle.size();
	for (size_t i = 0; i < steps; ++i)
		m_Time.DeterministicStep();

	std::vector<int64_t> expected = c.Cycle;
	expected.insert(expected.end(), c.Cycle.begin(), c.Cycle.end());
	EXPECT_EQ(probe.StepLengths, expected);
	EXPECT_EQ(m_Time.GetSimulatedClock(), std::accumulate(expected.begin(), expected.end(), int64_t(0)));
}

INSTANTIATE_TEST_SUITE_P(Frequencies, StepPatternTest,
	::testing::Values(
		PatternCase{ 30.0, 33'333'333, { 33'333'333, 33'333'334, 33'333'333 } },
		PatternCase{ 50.0, 20'000'000, { 20'000'000 } },
		PatternCase{ 60.0, 16'666'666, { 16'666'667, 16'666'666, 16'666'667 } },
		PatternCase{ 144.0, 6'944'444, Alternating144Hz() },
		PatternCase{ 59.94, 16'683'350, Pattern5994Hz() }));

// --- Frequency range ------------------------------------------------------------------------------

struct FrequencyRangeCase
{
	double Requested;  // hertz
	double Frequency;  // hertz, after clamping
	int64_t Period;    // ns
	const char* Warning; // nullptr when the frequency is taken as it is
};

void PrintTo(const FrequencyRangeCase& c, std::ostream* stream)
{
	*stream << c.Requested << " Hz";
}

class FrequencyRangeTest : public TimeManagerTest, public ::testing::WithParamInterface<FrequencyRangeCase>
{
protected:
	// The runner holds the clamped frequency, every step is a whole positive period, and a step
	// moves the clock by exactly one period.
	static void ExpectTunedAndStepping(TimeManager& time, uint8_t slot)
	{
		const FrequencyRangeCase& c = GetParam();
		EXPECT_EQ(time.GetRunnerFrequencyHz(slot), c.Frequency);
		const FixedTimestepRunner runner = time.GetActiveRunnerContext(slot).Runner;
		EXPECT_EQ(runner.GetPeriod(), c.Period);
		EXPECT_EQ(runner.GetCurrentStepLength(), c.Period);
		EXPECT_TRUE(runner.GetStepPattern().empty()) << "whole-nanosecond periods need no pattern";

		const int64_t before = time.GetSimulatedClock();
		time.DeterministicStep();
		EXPECT_EQ(time.GetSimulatedClock() - before, c.Period);
	}
};

// Wherever a frequency reaches the time manager (registration, a retune, a new runner set), one
// outside 0.001 Hz to 1 MHz is clamped into that range with a warning.
TEST_P(FrequencyRangeTest, FrequenciesAreClampedIntoTheRangeWhereverTheyEnter)
{
	const FrequencyRangeCase& c = GetParam();
	{
		SCOPED_TRACE("registration");
		TimeManager time;
		Probe probe;
		for (int i = 0; i < 2; ++i)
		{
			auto registration = Register(probe, "Edge", c.Requested);
			ASSERT_TRUE(time.RegisterWithRunner(registration));
			EXPECT_EQ(registration.RunnerID, 0) << "the same request finds the same runner";
		}
		ExpectTunedAndStepping(time, 0);
		EXPECT_EQ(probe.StepLengths, std::vector<int64_t>(2, c.Period)) << "both registrations ran once";
	}
	{
		SCOPED_TRACE("retune");
		TimeManager time;
		time.GetOrCreateRunner(50.0, "Edge");
		time.UpdateRunnerConfig({ "Edge", c.Requested, 0, false });
		ExpectTunedAndStepping(time, 0);
	}
	{
		SCOPED_TRACE("runner set");
		TimeManager time;
		time.SetRunnerConfigurations({ { "Edge", c.Requested, 0, false } });
		ExpectTunedAndStepping(time, 0);
	}

	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	if (c.Warning)
		EXPECT_THAT(log, ::testing::HasSubstr(c.Warning));
	else
		EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("is outside")));
}

INSTANTIATE_TEST_SUITE_P(Edges, FrequencyRangeTest,
	::testing::Values(
		FrequencyRangeCase{ 1e-11, 0.001, 1'000'000'000'000, "[TimeManager] Runner 'Edge' frequency 1e-11 Hz is outside 0.001 Hz to 1000000 Hz; using 0.001 Hz" },
		FrequencyRangeCase{ 0.001, 0.001, 1'000'000'000'000, nullptr },
		FrequencyRangeCase{ 1e6, 1e6, 1'000, nullptr },
		FrequencyRangeCase{ 2e9, 1e6, 1'000, "[TimeManager] Runner 'Edge' frequency 2000000000 Hz is outside 0.001 Hz to 1000000 Hz; using 1000000 Hz" }));

TEST_F(TimeManagerTest, OneSimulatedHourAt60HzIsExactly216000Steps)
{
	Probe probe;
	Add(probe, "Runner", 60.0);
	constexpr int64_t Hour = 3'600'000'000'000;
	while (m_Time.GetSimulatedClock() < Hour)
		m_Time.DeterministicStep();

	EXPECT_EQ(m_Time.GetSimulatedClock(), Hour);
	EXPECT_EQ(probe.Count(), 216'000u);
}

TEST_F(TimeManagerTest, RunnerSlowerThanFourHertzStepsAtItsOwnRate)
{
	Probe probe;
	Add(probe, "Slow", 2.0);
	for (int64_t step = 1; step <= 3; ++step)
	{
		m_Time.DeterministicStep();
		EXPECT_EQ(m_Time.GetSimulatedClock(), step * 500'000'000);
	}
	EXPECT_THAT(probe.StepLengths, ::testing::Each(500'000'000));
}

TEST(FixedTimestepRunnerTest, FrameAdvanceIsCutAndKeepsAtMostThreeStepsOfBacklog)
{
	FixedTimestepRunner runner;
	ASSERT_TRUE(runner.SetFrequency(50.0));
	// 1 s is cut to 0.25 s: 8 steps (160 ms) are counted, 90 ms remain and are capped to 60 ms.
	EXPECT_DOUBLE_EQ(runner.advance(std::chrono::seconds(1)), 3.0);
	EXPECT_EQ(runner.GetStepsOfLastAdvance(), 8u);
	EXPECT_EQ(runner.GetAccumulator(), 60'000'000);
}

TEST(FixedTimestepRunnerTest, RejectedFrequencyChangesNothing)
{
	for (double frequency : { 0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity() })
	{
		FixedTimestepRunner runner;
		ASSERT_TRUE(runner.SetFrequency(60.0));
		runner.advance(std::chrono::nanoseconds(16'666'667)); // moves the pattern position

		EXPECT_FALSE(runner.SetFrequency(frequency)) << frequency;
		EXPECT_EQ(runner.GetFrequency(), 60.0);
		EXPECT_EQ(runner.GetPeriod(), 16'666'666);
		EXPECT_EQ(runner.GetCurrentStepLength(), 16'666'666) << "pattern position kept";
	}
}

// --- Runners and registration --------------------------------------------------------------------

TEST_F(TimeManagerTest, RunnersDueTogetherRunByPriorityThenSlotThenRegistration)
{
	std::vector<std::string> calls;
	Probe robotA{ "robot-a", &calls }, robotB{ "robot-b", &calls }, captureEarly{ "capture-early", &calls }, capture{ "capture", &calls }, acquire{ "capture-acquire", &calls };
	Add(robotA, "Robot", 50.0);                                // slot 0
	Add(captureEarly, "Capture", 30.0, PhaseID::Control, -1); // slot 1
	Add(robotB, "Robot", 50.0);
	Add(capture, "Capture", 30.0);
	Add(acquire, "Capture", 30.0, PhaseID::Acquisition, 100); // an earlier phase runs first whatever its priority

	// Robot is due at 20, 40, 60, 80, 100 ms; Capture at 33.3, 66.7, 100 ms: seven steps to 100 ms.
	std::vector<std::vector<std::string>> steps;
	for (int i = 0; i < 7; ++i)
	{
		calls.clear();
		m_Time.DeterministicStep();
		steps.push_back(calls);
	}

	const std::vector<std::string> robot = { "robot-a", "robot-b" };
	const std::vector<std::string> captureOnly = { "capture-acquire", "capture-early", "capture" };
	const std::vector<std::string> both = { "capture-acquire", "capture-early", "robot-a", "robot-b", "capture" };
	EXPECT_EQ(steps, (std::vector<std::vector<std::string>>{ robot, captureOnly, robot, robot, captureOnly, robot, both }));
	EXPECT_EQ(m_Time.GetSimulatedClock(), 100'000'000);
}

struct RunnerLookupCase
{
	double Frequency;
	const char* Name;
	bool SameRunner;
};

TEST_F(TimeManagerTest, RunnerIsFoundByNameAndFrequencyWithinTolerance)
{
	ASSERT_EQ(m_Time.GetOrCreateRunner(50.0, "Robot"), 0);
	for (const RunnerLookupCase& c : { RunnerLookupCase{ 50.00001, "Robot", true }, RunnerLookupCase{ 50.001, "Robot", false }, RunnerLookupCase{ 50.0, "robot", false } })
	{
		const size_t before = m_Time.GetRunnerCount();
		const std::optional<uint8_t> id = m_Time.GetOrCreateRunner(c.Frequency, c.Name);
		ASSERT_TRUE(id);
		EXPECT_EQ(*id == 0, c.SameRunner) << c.Frequency << " " << c.Name;
		EXPECT_EQ(m_Time.GetRunnerCount(), before + (c.SameRunner ? 0 : 1));
	}
}

TEST_F(TimeManagerTest, NinthRunnerIsRefusedAndNothingIsRegistered)
{
	for (int i = 0; i < 8; ++i)
		ASSERT_TRUE(m_Time.GetOrCreateRunner(10.0 + i, "Runner" + std::to_string(i)));

	EXPECT_FALSE(m_Time.GetOrCreateRunner(99.0, "Ninth"));
	Probe probe;
	auto registration = Register(probe, "Ninth", 99.0);
	EXPECT_FALSE(m_Time.RegisterWithRunner(registration));
	EXPECT_EQ(registration.RunnerID, TimeManager::InvalidRunnerID);
	registration.RunnerID = 8;
	EXPECT_FALSE(m_Time.RegisterWithRunnerID(registration));
	EXPECT_EQ(m_Time.GetRunnerCount(), 8u);
	EXPECT_FALSE(m_Time.HasRunner("Ninth"));

	// An existing runner still takes registrations.
	auto existing = Register(probe, "Runner3", 13.0);
	EXPECT_TRUE(m_Time.RegisterWithRunner(existing));
	EXPECT_EQ(existing.RunnerID, 3);
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("Cannot create runner 'Ninth' at 99 Hz: all 8 runner slots are in use"));
}

TEST_F(TimeManagerTest, RemovedRunnerIsReplacedByTheLastWithItsRegistrations)
{
	Probe a{ "a" }, b{ "b" }, c{ "c" };
	Add(a, "A", 10.0);
	Add(b, "B", 20.0);
	Add(c, "C", 40.0);

	m_Time.RemoveRunner(0);
	ASSERT_EQ(m_Time.GetRunnerCount(), 2u);
	EXPECT_EQ(m_Time.GetActiveRunnerContext(0).Name, "C");
	EXPECT_EQ(m_Time.GetRunnerFrequencyHz(0), 40.0);
	EXPECT_EQ(m_Time.GetActiveRunnerContext(1).Name, "B");

	m_Time.DeterministicStep(); // C is due first, at 25 ms
	EXPECT_EQ(c.Count(), 1u);
	EXPECT_EQ(a.Count(), 0u);

	m_Time.RemoveRunner(1);
	m_Time.RemoveRunner(0); // the only runner stays
	EXPECT_EQ(m_Time.GetRunnerCount(), 1u);
}

TEST_F(TimeManagerTest, RunnerIdsResolveByNameAndNeverSilentlyToSlotZero)
{
	m_Time.GetOrCreateRunner(50.0, "Robot");
	EXPECT_EQ(m_Time.GetRunnerID("Robot"), 0);
	EXPECT_EQ(m_Time.GetRunnerID("Robto"), std::nullopt) << "one runner";

	m_Time.GetOrCreateRunner(30.0, "Capture");
	m_Time.GetOrCreateRunner(10.0, "SyncPoint");
	EXPECT_EQ(m_Time.GetRunnerID("DefaultRunner"), 0);
	EXPECT_EQ(m_Time.GetRunnerID("SyncPoint"), 2);
	EXPECT_EQ(m_Time.GetRunnerID("Syncpoint"), std::nullopt);
}

TEST_F(TimeManagerTest, RunnerConfigurationsReplaceRunnersAndDropRegistrations)
{
	Probe probe;
	Add(probe, "Robot", 50.0);

	m_Time.SetRunnerConfigurations({ { "Robot", 50.0, 0 }, { "Sync", 10.0, 2 }, { "Bad", 5.0, 9 } });

	EXPECT_EQ(m_Time.GetRunnerCount(), 3u);
	const auto configs = m_Time.GetActiveRunnerConfigs();
	ASSERT_EQ(configs.size(), 2u);
	EXPECT_EQ(configs[1].Name, "Sync");
	EXPECT_EQ(configs[1].ID, 2);
	EXPECT_FALSE(m_Time.GetActiveRunnerContext(1).Active);
	for (int i = 0; i < 10; ++i)
		m_Time.DeterministicStep();
	EXPECT_EQ(probe.Count(), 0u);
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("TimeManager: Runner ID 9 exceeds max runners!"));
}

// --- Free phases ---------------------------------------------------------------------------------

TEST_F(TimeManagerTest, FreePhasesRunAroundTheFrameWithoutRunnersAndRefuseEmptyCallbacks)
{
	std::vector<std::pair<std::string, int64_t>> calls;
	m_Time.RegisterFreeUpdate([&](const StepContext& c) { calls.emplace_back("post", c.StepLength); }, TimeManager::FreePhaseID::PostExport, 0);
	m_Time.RegisterFreeUpdate([&](const StepContext& c) { calls.emplace_back("pre", c.StepLength); }, TimeManager::FreePhaseID::PreAcquisition, 0);
	EXPECT_FALSE(m_Time.RegisterFreeUpdate({}, TimeManager::FreePhaseID::PreAcquisition, 0));

	m_Time.OnFrame(0.25f);
	using Call = std::pair<std::string, int64_t>;
	EXPECT_EQ(calls, (std::vector<Call>{ { "pre", 250'000'000 }, { "post", 250'000'000 } }));

	calls.clear();
	m_Time.SetMode(static_cast<Mode>(7));
	m_Time.OnFrame(0.25f);
	EXPECT_TRUE(calls.empty());
}

// --- Frame modes, measured with a fake clock ------------------------------------------------------

// A 64 Hz runner (15.625 ms steps) whose every step costs `cost` on a fake clock; frames follow
// each other without a gap on that clock, so only stepping takes time.
class FrameModeTest : public TimeManagerTest
{
protected:
	static constexpr int64_t Step = 15'625'000;

	void SetUp() override
	{
		TimeManagerTest::SetUp();
		m_Time.SetClock([this] { return m_Clock; });
		m_Probe.Clock = &m_Clock;
		Add(m_Probe, "Runner", 64.0);
	}

	// Runs one frame and returns how many steps ran their phases in it.
	size_t Frame(float seconds, int64_t stepCost)
	{
		m_Probe.Cost = stepCost;
		const size_t before = m_Probe.Count();
		m_Time.OnFrame(seconds);
		return m_Probe.Count() - before;
	}

	int64_t m_Clock = 1'000'000'000;
	Probe m_Probe;
};

TEST_F(FrameModeTest, LowPerformanceModeFallsBehindButNeverDropsAStep)
{
	m_Time.SetMode(Mode::LowPerformanceDeterministic);
	m_Time.SetStrictUIResponsiveness(false, 60.0);

	// Budget 0.9 x 125 ms: three 50 ms steps fit of the eight due per frame.
	for (int frame = 1; frame <= 3; ++frame)
	{
		EXPECT_EQ(Frame(0.125f, 50'000'000), 3u);
		EXPECT_EQ(m_Time.GetSimulatedClock(), 3 * frame * Step);
	}
	// A cheap frame takes every missed step.
	EXPECT_EQ(Frame(0.125f, 0), 32u - 9u);
	EXPECT_EQ(m_Time.GetSimulatedClock(), m_Time.GetTargetClock());
	EXPECT_EQ(m_Probe.Count(), 32u);
}

TEST_F(FrameModeTest, RealtimeModeDropsTheBacklogBeyondThreeSteps)
{
	m_Time.SetMode(Mode::RealtimeNonDeterministic);

	// Budget 0.9 x 250 ms: three 100 ms steps run of 16 due. Of the 13 missed, 8 are counted without
	// running and 3 are kept as a backlog; 2 are dropped.
	EXPECT_EQ(Frame(0.25f, 100'000'000), 3u);
	EXPECT_EQ(m_Time.GetSimulatedClock(), 16 * Step);
	EXPECT_DOUBLE_EQ(m_Time.GetRunnerTimingTable()[0].Fraction, 3.0);
	EXPECT_THAT(TestSupport::ReadLogFile("APP.log"), ::testing::HasSubstr("TimeManager: Lag detected. Skipping simulation for 203.125 ms to maintain realtime sync."));

	// The next frame runs its own 8 steps and the 3 of the backlog.
	EXPECT_EQ(Frame(0.125f, 0), 11u);
	EXPECT_EQ(m_Time.GetSimulatedClock(), 24 * Step);
}

struct UncappedCase
{
	bool StrictUI;
	size_t Steps;
};

void PrintTo(const UncappedCase& c, std::ostream* stream)
{
	*stream << (c.StrictUI ? "strict UI" : "free UI");
}

class UncappedModeTest : public FrameModeTest, public ::testing::WithParamInterface<UncappedCase>
{
};

TEST_P(UncappedModeTest, StepsAheadOfRealTimeUntilTheBudgetIsSpent)
{
	m_Time.SetMode(Mode::HighPerformanceDeterministic);
	m_Time.SetStrictUIResponsiveness(GetParam().StrictUI, 60.0);

	EXPECT_EQ(Frame(0.125f, 1'000'000), GetParam().Steps);
	EXPECT_GT(m_Time.GetSimulatedClock(), m_Time.GetTargetClock());

	// Capping again continues from the simulated time.
	m_Time.SetMode(Mode::LowPerformanceDeterministic);
	EXPECT_EQ(m_Time.GetTargetClock(), m_Time.GetSimulatedClock());
}

// Strict UI: one step at a time within 1/60 s (17 steps of 1 ms). Otherwise batches of 16 within
// 0.9 x 125 ms: the eighth batch ends at 128 ms.
INSTANTIATE_TEST_SUITE_P(Budgets, UncappedModeTest, ::testing::Values(UncappedCase{ true, 17 }, UncappedCase{ false, 128 }));

} // namespace Vorna
