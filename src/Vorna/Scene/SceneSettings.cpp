#include "Vorna/Scene/SceneSettings.h"

#include "Vorna/Core/Log.h"

#include <cmath>
#include <limits>

namespace Vorna {

namespace {

using PhaseID = TimeManager::PhaseID;

constexpr double DefaultBindingFrequency = 50.0; // hertz

void Bind(SceneSettings::RunnerBindSettings& binding, bool enabled, PhaseID phase, int32_t priority)
{
	binding.Enabled = enabled;
	binding.Registration.RunnerID = 0;
	binding.Registration.Phase = phase;
	binding.Registration.Priority = priority;
}

// A frequency that is not positive and finite means nothing and takes the fallback; one outside
// the range a runner can hold is moved to the nearer end of it.
bool ClampFrequency(double& frequency, double fallback, std::string_view what)
{
	if (FixedTimestepRunner::IsFrequencyInRange(frequency))
		return false;
	const bool usable = frequency > 0.0 && std::isfinite(frequency);
	const double repaired = usable ? FixedTimestepRunner::ClampFrequency(frequency) : fallback;
	VN_CORE_WARN_TAG("SceneSettings", "{} has frequency {} Hz; using {} Hz", what, frequency, repaired);
	frequency = repaired;
	return true;
}

} // namespace

TimeManager::RunnerRegistration SceneSettings::MakeUnboundRegistration()
{
	TimeManager::RunnerRegistration registration;
	registration.RunnerName = "UnnamedRunner";
	registration.RunnerFrequency = DefaultBindingFrequency;
	registration.RunnerID = TimeManager::InvalidRunnerID;
	registration.Phase = PhaseID::Physics;
	registration.Priority = 0;
	return registration;
}

SceneSettings SceneSettings::Default()
{
	SceneSettings settings;
	settings.MujocoSettings.Substeps = 10;
	settings.MujocoSettings.Mode = MujocoBindSettings::MujocoPerformanceMode::Performance_Substeps;

	Bind(settings.OnPreUpdateSettings, false, PhaseID::Acquisition, 0);
	Bind(settings.OnUpdateSettings, true, PhaseID::Control, -200);
	Bind(settings.OnPhysicsUpdateSettings, false, PhaseID::Physics, 0);
	Bind(settings.OnLateUpdateSettings, true, PhaseID::Validation, 0);
	Bind(settings.OnPostUpdateSettings, false, PhaseID::Export, 0);
	Bind(settings.UpdateRobotControllersSettings, true, PhaseID::Control, 0);
	Bind(settings.UpdateAnimationSettings, true, PhaseID::Control, -100);
	Bind(settings.UpdateAudioSceneSubsystemSettings, false, PhaseID::Export, 0);
	// First in the acquisition phase, so a step never starts without the outside client's action.
	Bind(settings.UpdateExternalActionGateSettings, false, PhaseID::Acquisition, -1'000'000);
	Bind(settings.Box2DSettings, false, PhaseID::Physics, 0);
	Bind(settings.JoltSettings, true, PhaseID::Physics, 0);
	Bind(settings.MujocoSettings, true, PhaseID::Physics, 0);
	Bind(settings.UpdateDataRecorderSettings, true, PhaseID::Acquisition, 0);
	Bind(settings.UpdateDataCameraRecorderSettings, true, PhaseID::Acquisition, 0);
	// 10 Hz is the greatest common divisor of the 50 Hz robot and 30 Hz capture runners, so both
	// step at every sync point; -200 puts the tick ahead of the step's other functions.
	Bind(settings.UpdateSyncPointSystemSettings, true, PhaseID::Acquisition, -200);
	settings.UpdateSyncPointSystemSettings.Registration.RunnerName = "SyncPoint";
	settings.UpdateSyncPointSystemSettings.Registration.RunnerFrequency = 10.0;
	Bind(settings.UpdateGrpcStepCaptureSettings, true, PhaseID::Export, 0);
	return settings;
}

std::array<SceneSettings::RunnerBindSettings*, 16> SceneSettings::GetBindings()
{
	return { &OnPreUpdateSettings, &OnUpdateSettings, &OnPhysicsUpdateSettings, &OnLateUpdateSettings, &OnPostUpdateSettings,
		&UpdateRobotControllersSettings, &UpdateAnimationSettings, &UpdateAudioSceneSubsystemSettings, &UpdateExternalActionGateSettings,
		&Box2DSettings, &JoltSettings, &MujocoSettings, &UpdateDataRecorderSettings, &UpdateDataCameraRecorderSettings,
		&UpdateSyncPointSystemSettings, &UpdateGrpcStepCaptureSettings };
}

bool SceneSettings::Validate()
{
	bool changed = false;

	// A negative count read as signed and stored unsigned lands above the signed range.
	const uint32_t substeps = MujocoSettings.Substeps;
	if (substeps == 0 || substeps > uint32_t(std::numeric_limits<int32_t>::max()))
	{
		VN_CORE_WARN_TAG("SceneSettings", "MuJoCo substep count {} is not positive; using 1", int32_t(substeps));
		MujocoSettings.Substeps = 1;
		changed = true;
	}

	const uint32_t mode = uint32_t(SceneTimeMode);
	if (mode > uint32_t(TimeManager::Mode::HighPerformanceDeterministic))
	{
		VN_CORE_WARN_TAG("SceneSettings", "Unknown time mode {}; using LowPerformanceDeterministic", mode);
		SceneTimeMode = TimeManager::Mode::LowPerformanceDeterministic;
		changed = true;
	}

	if (StrictUIHz == 0)
	{
		VN_CORE_WARN_TAG("SceneSettings", "Strict UI rate 0 Hz; using 60 Hz");
		StrictUIHz = 60;
		changed = true;
	}

	for (TimeManager::RunnerConfig& runner : TimeRunners)
		changed |= ClampFrequency(runner.Frequency, TimeManager::RunnerConfig().Frequency, fmt::format("Runner '{}'", runner.Name));

	SceneSettings defaults = Default();
	const auto bindings = GetBindings();
	const auto defaultBindings = defaults.GetBindings();
	for (size_t i = 0; i < bindings.size(); ++i)
	{
		TimeManager::RunnerRegistration& registration = bindings[i]->Registration;
		const double fallback = defaultBindings[i]->Registration.RunnerFrequency;
		changed |= ClampFrequency(registration.RunnerFrequency, fallback, fmt::format("Binding on runner '{}'", registration.RunnerName));
	}
	return changed;
}

} // namespace Vorna
