#pragma once

#include "Vorna/Core/FixedTimestepRunner.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Core/Timestep.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

class Scene;

// The simulation clock of one scene. Each frame it turns the frame's time into fixed-length steps
// of up to 8 runners (fixed-rate clocks in slots 0 to 7) and, per step, calls the functions that the
// scene's systems registered, phase by phase in priority order. Two free phases run once per frame
// around the steps. Main thread only: nothing here is locked.
class TimeManager
{
public:
	enum class Mode : uint32_t
	{
		RealtimeNonDeterministic = 0,     // steps follow real time; time not caught up in a frame is dropped
		LowPerformanceDeterministic = 1,  // nothing is dropped; the simulation may fall behind
		HighPerformanceDeterministic = 2  // steps as fast as the frame budget allows
	};

	enum class PhaseID : uint32_t
	{
		Acquisition = 0,
		Control,
		Physics,
		Validation,
		Export
	};

	enum class FreePhaseID : uint32_t
	{
		PreAcquisition = 0, // every frame before any step
		PostExport = 1      // every frame after the last step
	};

	static constexpr size_t MaxRunners = 8;
	static constexpr size_t PhaseCount = 5;
	static constexpr size_t FreePhaseCount = 2;
	static constexpr size_t RunnerMaskCount = size_t(1) << MaxRunners;
	static constexpr uint8_t InvalidRunnerID = 255; // "no slot"

	using StepFunction = void (*)(void* instance, const StepContext& context);
	using FreeCallback = std::function<void(const StepContext&)>;
	// Monotonic time in nanoseconds; frame budgets are measured with it.
	using Clock = std::function<int64_t()>;
	// Asked before a deterministic step with the bit mask of the runner slots due in it; false
	// holds the step. Lock-step with an outside client gates steps this way.
	using StepGate = std::function<bool(uint32_t dueRunners)>;

	// A runner as settings, scene files and SetRunnerConfigurations see it.
	struct RunnerConfig
	{
		std::string Name = "UnnamedRunner";
		double Frequency = 60.0;     // hertz
		uint8_t ID = InvalidRunnerID; // slot 0 to 7; InvalidRunnerID lets registrations find the runner by name and frequency
		bool Locked = false;          // kept by the settings only; always false here
	};

	// A request to call a function on a runner's steps.
	struct RunnerRegistration
	{
		std::string RunnerName;
		double RunnerFrequency = 60.0; // hertz
		uint8_t RunnerID = InvalidRunnerID;
		PhaseID Phase = PhaseID::Acquisition;
		int32_t Priority = 0; // lower runs first within the phase
		void* Instance = nullptr;
		StepFunction Function = nullptr; // an empty function is skipped

		// A registration that calls `instance->Method(context)` on the given runner.
		template<typename T, void (T::*Method)(const StepContext&)>
		static RunnerRegistration FromMember(T* instance, const RunnerConfig& runner, PhaseID phase, int priority)
		{
			RunnerRegistration registration;
			registration.RunnerName = runner.Name;
			registration.RunnerFrequency = runner.Frequency;
			registration.RunnerID = runner.ID;
			registration.Phase = phase;
			registration.Priority = priority;
			registration.Instance = instance;
			registration.Function = [](void* self, const StepContext& context) { (static_cast<T*>(self)->*Method)(context); };
			return registration;
		}
	};

	struct StoredRegistration
	{
		int32_t Priority = 0;
		void* Instance = nullptr;
		StepFunction Function = nullptr;
	};

	// One runner's registrations, per phase, ordered by priority (equal priorities in registration order).
	struct CallbackSubscribers
	{
		std::array<std::vector<StoredRegistration>, PhaseCount> Phases;
	};

	struct BakedRegistration
	{
		int32_t Priority = 0;
		uint8_t RunnerIndex = 0;
		void* Instance = nullptr;
		StepFunction Function = nullptr;
	};

	struct BakedFreeCallback
	{
		int32_t Priority = 0;
		FreeCallback Callback;
	};

	// One runner slot.
	struct RunnerContext
	{
		FixedTimestepRunner Runner;
		CallbackSubscribers Subscribers;
		std::string Name;
		bool Active = false;
	};

	// A phase's call lists prepared for every set of runners that can be due together, indexed by
	// a bit mask of runner slots, so a step neither sorts nor merges.
	struct Phase
	{
		std::array<std::vector<BakedRegistration>, RunnerMaskCount> Permutations;
	};

	// A time manager without runners, in LowPerformanceDeterministic mode, measuring with the
	// steady clock. `owner` is kept for the scene's use only.
	explicit TimeManager(Scene* owner = nullptr);

	// Stores the mode (unchecked), first lifting the target clock to the simulated clock.
	void SetMode(Mode mode);
	Mode GetMode() const { return m_Mode; }
	// Runs one frame in the current mode; a mode value outside the enumeration does nothing.
	void OnFrame(Timestep timestep);
	// Local wall-clock time as "%Y-%m-%d_%H-%M-%S".
	static std::string GetRealWorldTime();

	// Frequencies outside FixedTimestepRunner's range (0.001 Hz to 1 MHz) are clamped into it with a
	// warning wherever a runner is created or tuned.

	// The slot of the runner with this name and a frequency within 1e-4 Hz, else a new runner in the
	// next free slot (caches not rebuilt). Logs an error and returns nullopt when all 8 slots are used.
	std::optional<uint8_t> GetOrCreateRunner(double frequency, const std::string& name);
	// The same with the registration's frequency and name.
	std::optional<uint8_t> GetOrCreateRunner(const RunnerRegistration& registration);
	// Removes a runner; the last runner moves into its slot. Ignored for an unknown id or the only runner.
	void RemoveRunner(uint8_t id);
	// Whether a runner in use has this name.
	bool HasRunner(std::string_view name) const;
	// 0 for "DefaultRunner", else the first slot in use with this name; nullopt (with a warning)
	// when no runner has it.
	std::optional<uint8_t> GetRunnerID(std::string_view name) const;
	// The runner's frequency in hertz; logs an error and returns 0 for an id not in use.
	double GetRunnerFrequencyHz(size_t id) const;
	// A copy of the slot; logs an error and returns a default slot for an id not in use.
	RunnerContext GetActiveRunnerContext(size_t id) const;
	// Every active slot as a config, in slot order.
	std::vector<RunnerConfig> GetActiveRunnerConfigs() const;
	// Renames and retunes an active slot; ignores ids above 7 and inactive slots. Caches untouched.
	void UpdateRunnerConfig(const RunnerConfig& config);
	// Replaces the runner set and drops every fixed-step registration. Configs with ids above 7 are
	// logged and skipped.
	void SetRunnerConfigurations(const std::vector<RunnerConfig>& configs);
	// Takes mode and runner set from another time manager (not registrations, clocks or UI settings).
	void CopySettingsFrom(const TimeManager& other);
	size_t GetRunnerCount() const { return m_RunnerCount; }

	// Adds the function on the registration's runner: its id when in use, else found or created by
	// name and frequency. Returns false, registering nothing, when no runner slot is left.
	bool RegisterWithRunnerID(const RunnerRegistration& registration);
	// Identical to RegisterWithRunnerID.
	bool AddCallback(const RunnerRegistration& registration);
	// Finds or creates the runner by name and frequency, writes its id into the registration
	// (InvalidRunnerID when no slot is left, then returns false) and adds the function.
	bool RegisterWithRunner(RunnerRegistration& registration);
	// Adds a callback to a free phase for the time manager's life. An empty callback is refused
	// with an error and false.
	bool RegisterFreeUpdate(FreeCallback callback, FreePhaseID phase, int priority);
	// Stops rebuilding caches on each registration, for bulk registration.
	void PausePhaseCaching();
	// Rebuilds every phase's caches and rebuilds on each registration again.
	void ResumePhaseCaching();
	void RebuildPhasePermutations(PhaseID phase);
	void RebuildAllPhasePermutations();

	// One step of whatever runner or runners are due next; nothing without runners. Returns false
	// when the step gate held the step: nothing advanced, and frame stepping ends until next frame.
	bool DeterministicStep();
	// Calls a free phase's callbacks with the frame's length.
	void FreeUpdatePhase(FreePhaseID phase, Timestep timestep);

	// Nanoseconds of simulated time covered by deterministic steps.
	int64_t GetSimulatedClock() const { return m_SimulatedClock; }
	// Nanoseconds of frame time handed to OnFrame (lifted by SetMode).
	int64_t GetTargetClock() const { return m_TargetClock; }
	const RunnerTimingTable& GetRunnerTimingTable() const { return m_RunnerTiming; }
	// In the deterministic modes, limits stepping to one frame of `hz` per frame when on.
	void SetStrictUIResponsiveness(bool enabled, double hz);
	void SetFreePhasesEnabled(bool enabled) { m_FreePhasesEnabled = enabled; }
	// Replaces the clock that budgets are measured with (tests drive a fake one).
	void SetClock(Clock clock) { m_Clock = std::move(clock); }
	// Installs the gate asked before every deterministic step; empty lets every step through.
	void SetStepGate(StepGate gate) { m_StepGate = std::move(gate); }
	Scene* GetOwner() const { return m_Owner; }

private:
	struct FrameStart
	{
		int64_t Now = 0;    // clock at the frame's start, ns
		int64_t Budget = 0; // stepping allowed this frame, ns
	};

	// Steps within the budget, then hands real time not simulated to the runners, dropping what
	// exceeds their backlog.
	void StepRealtime(const FrameStart& frame);
	// Steps in batches, without looking at the clocks, until the budget is spent.
	void StepUncapped(const FrameStart& frame);
	// Updates the smoothed overhead, computes the frame's step budget and moves the target clock.
	FrameStart BeginFrame(Timestep timestep);
	// Steps while due and within budget. Returns whether every due step was taken.
	bool StepWithinBudget(const FrameStart& frame);
	void RunFreePhase(FreePhaseID phase, int64_t frameLength);
	// Time until the next runner is due (ns); 0 or negative when one already holds a full step.
	int64_t NextDueIn() const;
	// The runner slots that a step of `dueIn` ns makes step.
	uint32_t DueRunners(int64_t dueIn) const;
	void TuneSlot(uint8_t slot, double frequency);
	void InsertRegistration(uint8_t runner, const RunnerRegistration& registration);
	bool ExceededFrameCap(int64_t elapsed) const;

private:
	std::array<Phase, PhaseCount> m_Phases;
	std::array<std::vector<BakedFreeCallback>, FreePhaseCount> m_FreePhases;
	int64_t m_FreeStepLength = 0;

	std::array<RunnerContext, MaxRunners> m_Runners;
	size_t m_RunnerCount = 0;
	RunnerTimingTable m_RunnerTiming{};

	Scene* m_Owner = nullptr;
	Mode m_Mode = Mode::LowPerformanceDeterministic;
	bool m_PhaseCachingEnabled = true;

	int64_t m_TargetClock = 0;
	int64_t m_SimulatedClock = 0;
	int64_t m_LastFrameStamp = 0; // monotonic ns; 0 = no frame yet
	int64_t m_SteppingTime = 0;   // ns spent stepping in the latest frame

	double m_FrameOverhead = 0.005; // seconds, smoothed
	double m_OverheadSmoothing = 0.2;
	bool m_StrictUI = true;
	double m_StrictFrameTime = 1.0 / 60.0; // seconds
	bool m_FreePhasesEnabled = true;

	Clock m_Clock;
	StepGate m_StepGate;
	bool m_StepHeld = false; // the latest deterministic step was held by the gate
};

} // namespace Vorna
