#include "Vorna/Core/TimeManager.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace Vorna {

namespace {

constexpr int64_t NanosecondsPerSecond = 1'000'000'000;
constexpr int64_t MaxSteppingPerFrame = NanosecondsPerSecond;
constexpr int64_t LagWarningThreshold = 1'000'000; // 1 ms
constexpr double FrequencyTolerance = 1e-4;
constexpr size_t UncappedBatchSize = 16;

int64_t ToNanoseconds(Timestep timestep)
{
	return int64_t(double(timestep.GetSeconds()) * 1e9);
}

int64_t SteadyClockNow()
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Frame-processing warnings go to the editor's console, where the user watching a slow
// simulation sees them.
template<typename... Args>
void WarnOnEditorConsole(fmt::format_string<Args...> format, Args&&... args)
{
	if (const auto& logger = Log::GetEditorAppLogger())
		logger->warn(fmt::format(format, std::forward<Args>(args)...));
}

// Frequencies come from scene files, the settings panel, scripts and outside clients; one outside
// the range a runner can hold is moved into it with a warning naming the runner. Values that are
// not positive and finite pass unchanged: tuning refuses them.
double AcceptedFrequency(double frequency, std::string_view runner)
{
	if (!(frequency > 0.0) || !std::isfinite(frequency) || FixedTimestepRunner::IsFrequencyInRange(frequency))
		return frequency;
	const double clamped = FixedTimestepRunner::ClampFrequency(frequency);
	VN_CORE_WARN_TAG("TimeManager", "Runner '{}' frequency {} Hz is outside {} Hz to {} Hz; using {} Hz", runner, frequency,
		FixedTimestepRunner::MinFrequency, FixedTimestepRunner::MaxFrequency, clamped);
	return clamped;
}

// Places the entry after every entry whose priority is lower or equal, so equal priorities keep
// registration order.
template<typename Entry>
void InsertByPriority(std::vector<Entry>& list, Entry entry)
{
	const auto position = std::upper_bound(list.begin(), list.end(), entry.Priority,
		[](int32_t priority, const Entry& existing) { return priority < existing.Priority; });
	list.insert(position, std::move(entry));
}

} // namespace

TimeManager::TimeManager(Scene* owner)
	: m_Owner(owner), m_Clock(SteadyClockNow)
{
	RebuildAllPhasePermutations();
	m_PhaseCachingEnabled = true;
}

void TimeManager::SetMode(Mode mode)
{
	m_TargetClock = std::max(m_TargetClock, m_SimulatedClock);
	m_Mode = mode;
}

void TimeManager::OnFrame(Timestep timestep)
{
	if (m_Mode != Mode::RealtimeNonDeterministic && m_Mode != Mode::LowPerformanceDeterministic && m_Mode != Mode::HighPerformanceDeterministic)
		return;

	const int64_t frameLength = ToNanoseconds(timestep);
	if (m_FreePhasesEnabled)
		RunFreePhase(FreePhaseID::PreAcquisition, frameLength);

	const FrameStart frame = BeginFrame(timestep);
	switch (m_Mode)
	{
		case Mode::RealtimeNonDeterministic: StepRealtime(frame); break;
		case Mode::LowPerformanceDeterministic: StepWithinBudget(frame); break;
		case Mode::HighPerformanceDeterministic: StepUncapped(frame); break;
	}

	if (m_FreePhasesEnabled)
		RunFreePhase(FreePhaseID::PostExport, frameLength);
}

std::string TimeManager::GetRealWorldTime()
{
	const std::time_t now = std::time(nullptr);
	std::tm local{};
	localtime_r(&now, &local);
	char text[32] = {};
	std::strftime(text, sizeof(text), "%Y-%m-%d_%H-%M-%S", &local);
	return text;
}

// --- Runners -------------------------------------------------------------------------------------

std::optional<uint8_t> TimeManager::GetOrCreateRunner(double requestedFrequency, const std::string& name)
{
	const double frequency = AcceptedFrequency(requestedFrequency, name);
	for (size_t slot = 0; slot < m_RunnerCount; ++slot)
	{
		const RunnerContext& context = m_Runners[slot];
		if (std::abs(context.Runner.GetFrequency() - frequency) < FrequencyTolerance && context.Name == name)
			return uint8_t(slot);
	}

	if (m_RunnerCount == MaxRunners)
	{
		VN_CORE_ERROR_TAG("TimeManager", "Cannot create runner '{}' at {} Hz: all {} runner slots are in use", name, frequency, MaxRunners);
		return std::nullopt;
	}

	const auto slot = uint8_t(m_RunnerCount++);
	m_Runners[slot].Active = true;
	m_Runners[slot].Name = name;
	TuneSlot(slot, frequency);
	return slot;
}

std::optional<uint8_t> TimeManager::GetOrCreateRunner(const RunnerRegistration& registration)
{
	return GetOrCreateRunner(registration.RunnerFrequency, registration.RunnerName);
}

void TimeManager::RemoveRunner(uint8_t id)
{
	if (id >= m_RunnerCount || m_RunnerCount == 1)
		return;

	const size_t last = m_RunnerCount - 1;
	if (id != last)
	{
		std::swap(m_Runners[id], m_Runners[last]);
		std::swap(m_RunnerTiming[id], m_RunnerTiming[last]);
	}
	m_Runners[last].Active = false;
	m_Runners[last].Subscribers = {};
	--m_RunnerCount;

	if (m_PhaseCachingEnabled)
		RebuildAllPhasePermutations();
}

bool TimeManager::HasRunner(std::string_view name) const
{
	return std::any_of(m_Runners.begin(), m_Runners.begin() + m_RunnerCount, [name](const RunnerContext& context) { return context.Name == name; });
}

std::optional<uint8_t> TimeManager::GetRunnerID(std::string_view name) const
{
	if (name == "DefaultRunner")
		return 0;
	for (size_t slot = 0; slot < m_RunnerCount; ++slot)
	{
		if (m_Runners[slot].Name == name)
			return uint8_t(slot);
	}
	VN_CORE_WARN_TAG("TimeManager", "No runner is named '{}'", name);
	return std::nullopt;
}

double TimeManager::GetRunnerFrequencyHz(size_t id) const
{
	if (id >= m_RunnerCount)
	{
		VN_CORE_ERROR("TimeManager: Requested frequency for invalid Runner ID {0}", id);
		return 0.0;
	}
	return m_Runners[id].Runner.GetFrequency();
}

TimeManager::RunnerContext TimeManager::GetActiveRunnerContext(size_t id) const
{
	if (id >= m_RunnerCount)
	{
		VN_CORE_ERROR("TimeManager: Requested RunnerContext for invalid Runner ID {0}", id);
		return {};
	}
	return m_Runners[id];
}

std::vector<TimeManager::RunnerConfig> TimeManager::GetActiveRunnerConfigs() const
{
	std::vector<RunnerConfig> configs;
	for (size_t slot = 0; slot < MaxRunners; ++slot)
	{
		const RunnerContext& context = m_Runners[slot];
		if (context.Active)
			configs.push_back({ context.Name, context.Runner.GetFrequency(), uint8_t(slot), false });
	}
	return configs;
}

void TimeManager::UpdateRunnerConfig(const RunnerConfig& config)
{
	if (config.ID >= MaxRunners || !m_Runners[config.ID].Active)
		return;

	RunnerContext& context = m_Runners[config.ID];
	if (context.Name != config.Name)
		context.Name = config.Name;
	const double frequency = AcceptedFrequency(config.Frequency, context.Name);
	if (frequency > 0.0 && std::abs(frequency - context.Runner.GetFrequency()) > FrequencyTolerance)
		TuneSlot(config.ID, frequency);
}

void TimeManager::SetRunnerConfigurations(const std::vector<RunnerConfig>& configs)
{
	for (RunnerContext& context : m_Runners)
	{
		context.Active = false;
		context.Subscribers = {};
	}
	m_RunnerCount = 0;

	for (const RunnerConfig& config : configs)
	{
		if (config.ID >= MaxRunners)
		{
			VN_CORE_ERROR("TimeManager: Runner ID {0} exceeds max runners!", config.ID);
			continue;
		}
		RunnerContext& context = m_Runners[config.ID];
		context.Active = true;
		context.Name = config.Name;
		TuneSlot(config.ID, AcceptedFrequency(config.Frequency, config.Name));
		m_RunnerCount = std::max(m_RunnerCount, size_t(config.ID) + 1);
	}

	if (m_PhaseCachingEnabled)
		RebuildAllPhasePermutations();
}

void TimeManager::CopySettingsFrom(const TimeManager& other)
{
	SetMode(other.GetMode());
	SetRunnerConfigurations(other.GetActiveRunnerConfigs());
}

void TimeManager::TuneSlot(uint8_t slot, double frequency)
{
	m_Runners[slot].Runner.SetFrequency(frequency);
	m_RunnerTiming[slot].StepLength = m_Runners[slot].Runner.GetPeriod();
}

// --- Registration --------------------------------------------------------------------------------

bool TimeManager::RegisterWithRunnerID(const RunnerRegistration& registration)
{
	std::optional<uint8_t> runner = registration.RunnerID < m_RunnerCount ? std::optional(registration.RunnerID) : GetOrCreateRunner(registration);
	if (!runner)
	{
		VN_CORE_ERROR_TAG("TimeManager", "Registration on runner '{}' was not added: no runner slot is left", registration.RunnerName);
		return false;
	}
	InsertRegistration(*runner, registration);
	return true;
}

bool TimeManager::AddCallback(const RunnerRegistration& registration)
{
	return RegisterWithRunnerID(registration);
}

bool TimeManager::RegisterWithRunner(RunnerRegistration& registration)
{
	const std::optional<uint8_t> runner = GetOrCreateRunner(registration);
	registration.RunnerID = runner.value_or(InvalidRunnerID);
	if (!runner)
	{
		VN_CORE_ERROR_TAG("TimeManager", "Registration on runner '{}' was not added: no runner slot is left", registration.RunnerName);
		return false;
	}
	InsertRegistration(*runner, registration);
	return true;
}

void TimeManager::InsertRegistration(uint8_t runner, const RunnerRegistration& registration)
{
	const auto phase = size_t(registration.Phase);
	VN_CORE_VERIFY(phase < PhaseCount, "Registration with an unknown phase");
	InsertByPriority(m_Runners[runner].Subscribers.Phases[phase], StoredRegistration{ registration.Priority, registration.Instance, registration.Function });
	if (m_PhaseCachingEnabled)
		RebuildPhasePermutations(registration.Phase);
}

bool TimeManager::RegisterFreeUpdate(FreeCallback callback, FreePhaseID phase, int priority)
{
	VN_CORE_VERIFY(size_t(phase) < FreePhaseCount, "Free update with an unknown phase");
	if (!callback)
	{
		VN_CORE_ERROR_TAG("TimeManager", "Refused an empty free-phase callback (phase {}, priority {})", uint32_t(phase), priority);
		return false;
	}
	InsertByPriority(m_FreePhases[size_t(phase)], BakedFreeCallback{ priority, std::move(callback) });
	return true;
}

void TimeManager::PausePhaseCaching()
{
	m_PhaseCachingEnabled = false;
}

void TimeManager::ResumePhaseCaching()
{
	RebuildAllPhasePermutations();
	m_PhaseCachingEnabled = true;
}

void TimeManager::RebuildPhasePermutations(PhaseID phase)
{
	Phase& cache = m_Phases[size_t(phase)];
	const size_t maskCount = size_t(1) << m_RunnerCount;
	for (size_t mask = 0; mask < maskCount; ++mask)
	{
		std::vector<BakedRegistration>& list = cache.Permutations[mask];
		list.clear();
		for (size_t slot = 0; slot < m_RunnerCount; ++slot)
		{
			if ((mask & (size_t(1) << slot)) == 0)
				continue;
			for (const StoredRegistration& stored : m_Runners[slot].Subscribers.Phases[size_t(phase)])
				list.push_back({ stored.Priority, uint8_t(slot), stored.Instance, stored.Function });
		}
		std::stable_sort(list.begin(), list.end(), [](const BakedRegistration& a, const BakedRegistration& b) { return a.Priority < b.Priority; });
	}
}

void TimeManager::RebuildAllPhasePermutations()
{
	for (size_t phase = 0; phase < PhaseCount; ++phase)
		RebuildPhasePermutations(PhaseID(phase));
}

// --- Stepping ------------------------------------------------------------------------------------

int64_t TimeManager::NextDueIn() const
{
	int64_t next = std::numeric_limits<int64_t>::max();
	for (size_t slot = 0; slot < m_RunnerCount; ++slot)
	{
		const FixedTimestepRunner& runner = m_Runners[slot].Runner;
		next = std::min(next, runner.GetCurrentStepLength() - runner.GetAccumulator());
	}
	return next;
}

uint32_t TimeManager::DueRunners(int64_t dueIn) const
{
	uint32_t mask = 0;
	for (size_t slot = 0; slot < m_RunnerCount; ++slot)
	{
		const FixedTimestepRunner& runner = m_Runners[slot].Runner;
		if (runner.GetAccumulator() + dueIn >= runner.GetCurrentStepLength())
			mask |= 1u << slot;
	}
	return mask;
}

bool TimeManager::DeterministicStep()
{
	if (m_RunnerCount == 0)
		return true;

	const int64_t dueIn = NextDueIn();
	m_StepHeld = m_StepGate && !m_StepGate(DueRunners(dueIn));
	if (m_StepHeld)
		return false;

	std::array<StepContext, MaxRunners> contexts;
	uint32_t steppedMask = 0;
	for (size_t slot = 0; slot < m_RunnerCount; ++slot)
	{
		FixedTimestepRunner& runner = m_Runners[slot].Runner;
		contexts[slot] = { runner.GetCurrentStepLength(), uint8_t(slot), &m_RunnerTiming };
		m_RunnerTiming[slot].Fraction = runner.AdvanceStep(std::chrono::nanoseconds(dueIn));
		m_RunnerTiming[slot].StepLength = contexts[slot].StepLength;
		if (runner.GetStepsOfLastAdvance() > 0)
			steppedMask |= 1u << slot;
	}

	for (const Phase& phase : m_Phases)
	{
		for (const BakedRegistration& entry : phase.Permutations[steppedMask])
		{
			if (entry.Function)
				entry.Function(entry.Instance, contexts[entry.RunnerIndex]);
		}
	}
	m_SimulatedClock += dueIn;
	return true;
}

void TimeManager::FreeUpdatePhase(FreePhaseID phase, Timestep timestep)
{
	RunFreePhase(phase, ToNanoseconds(timestep));
}

void TimeManager::RunFreePhase(FreePhaseID phase, int64_t frameLength)
{
	m_FreeStepLength = frameLength;
	const StepContext context{ frameLength, 0, &m_RunnerTiming };
	for (const BakedFreeCallback& entry : m_FreePhases[size_t(phase)])
		entry.Callback(context);
}

void TimeManager::SetStrictUIResponsiveness(bool enabled, double hz)
{
	m_StrictUI = enabled;
	if (hz > 0.0 && std::isfinite(hz))
		m_StrictFrameTime = 1.0 / hz;
}

TimeManager::FrameStart TimeManager::BeginFrame(Timestep timestep)
{
	FrameStart frame;
	frame.Now = m_Clock();
	if (m_LastFrameStamp > 0)
	{
		const double overhead = std::max(0.0, double(frame.Now - m_LastFrameStamp - m_SteppingTime) / 1e9);
		m_FrameOverhead = m_OverheadSmoothing * overhead + (1.0 - m_OverheadSmoothing) * m_FrameOverhead;
	}
	m_LastFrameStamp = frame.Now;

	const double dt = timestep.GetSeconds();
	const bool strict = m_Mode != Mode::RealtimeNonDeterministic && m_StrictUI;
	const double softBudget = strict ? m_StrictFrameTime : 0.9 * dt;
	const double budget = std::max(std::min(softBudget, dt - m_FrameOverhead - 0.001), 0.001);
	frame.Budget = int64_t(budget * 1e9);
	m_TargetClock += ToNanoseconds(timestep);
	return frame;
}

bool TimeManager::ExceededFrameCap(int64_t elapsed) const
{
	if (elapsed <= MaxSteppingPerFrame)
		return false;
	WarnOnEditorConsole("TimeManager: Exceeded maximum frame processing time, breaking out of loop.");
	return true;
}

bool TimeManager::StepWithinBudget(const FrameStart& frame)
{
	m_StepHeld = false;
	int64_t elapsed = 0;
	bool caughtUp = false;
	while (elapsed < frame.Budget)
	{
		if (m_RunnerCount == 0 || m_SimulatedClock + NextDueIn() > m_TargetClock)
		{
			caughtUp = true;
			break;
		}
		const bool stepped = DeterministicStep();
		elapsed = m_Clock() - frame.Now;
		if (!stepped || ExceededFrameCap(elapsed))
			break;
	}
	m_SteppingTime = elapsed;
	return caughtUp;
}

void TimeManager::StepRealtime(const FrameStart& frame)
{
	const bool caughtUp = StepWithinBudget(frame);
	// A held step waits for its gate; the time it waits is not skipped.
	if (m_StepHeld)
		return;

	// Real time that was not simulated is handed to the runners without running their phases;
	// each keeps at most three steps of it as a backlog and the rest is dropped.
	const int64_t remaining = m_TargetClock - m_SimulatedClock;
	if (remaining <= 0)
		return;
	for (size_t slot = 0; slot < m_RunnerCount; ++slot)
		m_RunnerTiming[slot].Fraction = m_Runners[slot].Runner.advance(std::chrono::nanoseconds(remaining));
	m_SimulatedClock = m_TargetClock;
	// After a loop that caught up, the remainder is less than a step and nothing is skipped.
	if (!caughtUp && remaining > LagWarningThreshold)
		WarnOnEditorConsole("TimeManager: Lag detected. Skipping simulation for {0} ms to maintain realtime sync.", double(remaining) / 1e6);
}

void TimeManager::StepUncapped(const FrameStart& frame)
{
	const size_t batch = m_StrictUI ? 1 : UncappedBatchSize;
	int64_t elapsed = 0;
	// Without runners a step does nothing, so spinning until the budget runs out would only burn it.
	bool held = false;
	while (elapsed < frame.Budget && m_RunnerCount > 0 && !held)
	{
		for (size_t i = 0; i < batch && !held; ++i)
			held = !DeterministicStep();
		elapsed = m_Clock() - frame.Now;
		if (ExceededFrameCap(elapsed))
			break;
	}
	m_SteppingTime = elapsed;
}

} // namespace Vorna
