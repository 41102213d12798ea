#include "Vorna/Scene/Serialization/SceneSettingsWriter.h"

#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

#include <algorithm>

namespace Vorna {

namespace {

using SceneYaml::EmitKeyValue;
using Registration = TimeManager::RunnerRegistration;
using RunnerConfig = TimeManager::RunnerConfig;

const RunnerConfig* FindRunner(const std::vector<RunnerConfig>& runners, auto predicate)
{
	auto it = std::find_if(runners.begin(), runners.end(), predicate);
	return it == runners.end() ? nullptr : &*it;
}

// The record's runners when it has its own, else the time manager's.
std::vector<RunnerConfig> GetWrittenRunners(const Scene& scene)
{
	const std::vector<RunnerConfig>& own = scene.GetSettings().Runners;
	return own.empty() ? scene.GetTimeManager().GetActiveRunnerConfigs() : own;
}

void EmitRunners(YAML::Emitter& out, const std::vector<RunnerConfig>& runners)
{
	out << YAML::Key << "TimeRunners" << YAML::Value << YAML::BeginSeq;
	for (const RunnerConfig& runner : runners)
	{
		out << YAML::BeginMap;
		EmitKeyValue(out, "ID", runner.ID);
		EmitKeyValue(out, "Name", runner.Name);
		EmitKeyValue(out, "Frequency", runner.Frequency);
		EmitKeyValue(out, "Locked", runner.Locked);
		out << YAML::EndMap;
	}
	out << YAML::EndSeq;
}

void EmitBinding(YAML::Emitter& out, const char* key, bool enabled, const Registration& registration, const std::vector<RunnerConfig>& runners)
{
	const Registration resolved = ResolveRunnerBinding(registration, runners);
	out << YAML::Key << key << YAML::Value << YAML::BeginMap;
	EmitKeyValue(out, "Enabled", enabled);
	EmitKeyValue(out, "RunnerID", resolved.RunnerID);
	EmitKeyValue(out, "RunnerName", resolved.RunnerName);
	EmitKeyValue(out, "Frequency", resolved.RunnerFrequency);
	EmitKeyValue(out, "Priority", resolved.Priority);
	EmitKeyValue(out, "Phase", uint32_t(resolved.Phase));
	out << YAML::EndMap;
}

} // namespace

Registration ResolveRunnerBinding(const Registration& registration, const std::vector<RunnerConfig>& runners)
{
	Registration resolved = registration;
	const RunnerConfig* byID = FindRunner(runners, [&](const RunnerConfig& runner) { return runner.ID == registration.RunnerID; });
	if (byID)
	{
		if (registration.RunnerName == RunnerConfig().Name)
		{
			resolved.RunnerName = byID->Name;
			resolved.RunnerFrequency = byID->Frequency;
		}
		return resolved;
	}

	const RunnerConfig* byName = FindRunner(runners, [&](const RunnerConfig& runner) {
		return runner.Name == registration.RunnerName && runner.Frequency == registration.RunnerFrequency;
	});
	if (byName)
		resolved.RunnerID = byName->ID;
	return resolved;
}

void EmitSceneSettings(YAML::Emitter& out, const Scene& scene, bool)
{
	const SceneSettings& settings = scene.GetSettings();
	const std::vector<RunnerConfig> runners = GetWrittenRunners(scene);

	out << YAML::Key << "SceneSettings" << YAML::Value << YAML::BeginMap;
	EmitRunners(out, runners);
	const SceneSettings::SyncPointSettings& sync = settings.UpdateSyncPointSystemSettings;
	Registration syncRegistration;
	syncRegistration.RunnerName = sync.Runner.Name;
	syncRegistration.RunnerFrequency = sync.Runner.Frequency;
	syncRegistration.RunnerID = sync.Runner.ID;
	syncRegistration.Phase = sync.Phase;
	syncRegistration.Priority = sync.Priority;
	EmitBinding(out, "UpdateSyncPointSystemSettings", sync.Enabled, syncRegistration, runners);
	out << YAML::EndMap;
}

} // namespace Vorna
