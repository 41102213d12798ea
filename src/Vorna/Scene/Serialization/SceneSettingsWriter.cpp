#include "Vorna/Scene/Serialization/SceneSettingsWriter.h"

#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Scene/Serialization/SceneFileEnums.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

#include <algorithm>

namespace Vorna {

namespace {

using SceneYaml::EmitKeyValue;
using SceneYaml::EmitMapSequence;
using Registration = TimeManager::RunnerRegistration;
using RunnerConfig = TimeManager::RunnerConfig;
using BindSettings = SceneSettings::RunnerBindSettings;

const RunnerConfig* FindRunner(const std::vector<RunnerConfig>& runners, auto predicate)
{
	auto it = std::find_if(runners.begin(), runners.end(), predicate);
	return it == runners.end() ? nullptr : &*it;
}

// An enumeration by name; a value outside the enumeration as an empty string.
template<typename Table, typename E>
void EmitName(YAML::Emitter& out, const char* key, const Table& table, E value)
{
	EmitKeyValue(out, key, table.NameOf(value).value_or(std::string_view()));
}

void EmitRunners(YAML::Emitter& out, const std::vector<RunnerConfig>& runners)
{
	EmitMapSequence(out, "TimeRunners", runners, [&](const RunnerConfig& runner) {
		EmitKeyValue(out, "ID", runner.ID);
		EmitKeyValue(out, "Name", runner.Name);
		EmitKeyValue(out, "Frequency", runner.Frequency);
		EmitKeyValue(out, "Locked", runner.Locked);
	});
}

// The six binding keys inside an open map.
void EmitBindingKeys(YAML::Emitter& out, const BindSettings& binding, const std::vector<RunnerConfig>& runners)
{
	const Registration resolved = ResolveRunnerBinding(binding.Registration, runners);
	EmitKeyValue(out, "Enabled", binding.Enabled);
	EmitKeyValue(out, "RunnerID", resolved.RunnerID);
	EmitKeyValue(out, "RunnerName", resolved.RunnerName);
	EmitKeyValue(out, "Frequency", resolved.RunnerFrequency);
	EmitKeyValue(out, "Priority", resolved.Priority);
	EmitKeyValue(out, "Phase", uint32_t(resolved.Phase));
}

void EmitBinding(YAML::Emitter& out, const char* key, const BindSettings& binding, const std::vector<RunnerConfig>& runners)
{
	out << YAML::Key << key << YAML::Value << YAML::BeginMap;
	EmitBindingKeys(out, binding, runners);
	out << YAML::EndMap;
}

void EmitMujoco(YAML::Emitter& out, const SceneSettings::MujocoBindSettings& mujoco, const std::vector<RunnerConfig>& runners)
{
	const Decomposition::SceneLevelSettings& decomposition = mujoco.DecompositionSettings;
	out << YAML::Key << "MujocoSettings" << YAML::Value << YAML::BeginMap;
	EmitKeyValue(out, "Enabled", mujoco.Enabled);
	EmitKeyValue(out, "Frequency", ResolveRunnerBinding(mujoco.Registration, runners).RunnerFrequency);
	EmitKeyValue(out, "Priority", mujoco.Registration.Priority);
	EmitKeyValue(out, "Phase", uint32_t(mujoco.Registration.Phase));
	EmitKeyValue(out, "Substeps", mujoco.Substeps);
	EmitName(out, "Mode", SceneFileEnums::MujocoPerformanceModes, mujoco.Mode);
	// Written only when set, so files of scenes that never opt in stay as they were.
	if (mujoco.PiperGripperOverrides)
		EmitKeyValue(out, "PiperGripperOverrides", true);
	EmitKeyValue(out, "DefaultBackend", uint32_t(decomposition.DefaultBackend));
	EmitKeyValue(out, "ShowBakeDebugHUD", decomposition.ShowBakeDebugHUD);
	EmitKeyValue(out, "ShowPrefetchStatus", decomposition.ShowPrefetchStatus);
	EmitKeyValue(out, "ConcurrentBaking", decomposition.ConcurrentBaking);
	EmitKeyValue(out, "VHACDInternalThreading", decomposition.VHACDInternalThreading);
	EmitKeyValue(out, "VHACDMaxVerticesPerHull", decomposition.VHACDMaxVerticesPerHull);
	EmitKeyValue(out, "VolumeErrorPct", decomposition.VolumeErrorPct);
	EmitKeyValue(out, "MaxRecursionDepth", decomposition.MaxRecursionDepth);
	EmitKeyValue(out, "MaxVoxelResolution", decomposition.MaxVoxelResolution);
	EmitKeyValue(out, "MaxThreshold", decomposition.MaxThreshold);
	out << YAML::EndMap;
}

void EmitObserverConfig(YAML::Emitter& out, const Data::DataConfig& config)
{
	out << YAML::Key << "ObserverConfig" << YAML::Value << YAML::BeginMap;
	EmitKeyValue(out, "TotalEpisodes", config.TotalEpisodes);
	EmitKeyValue(out, "FilesPerChunk", config.FilesPerChunk);
	EmitKeyValue(out, "MaxDataFileSizeMB", config.MaxDataFileSizeMB);
	EmitKeyValue(out, "MaxVideoFileSizeMB", config.MaxVideoFileSizeMB);
	EmitKeyValue(out, "EpisodesPerFile", config.EpisodesPerFile);
	EmitKeyValue(out, "MaxEpisodeDurationSeconds", config.MaxEpisodeDurationSeconds);
	EmitKeyValue(out, "EnableDiscardFailedEpisodes", config.EnableDiscardFailedEpisodes);
	// The recording rates as configured: the recorders' runner bindings are separate settings,
	// and writing their frequencies here would change the rates on every reload.
	EmitKeyValue(out, "DataHz", config.DataHz);
	EmitKeyValue(out, "VideoFramerate", config.VideoFramerate);
	EmitName(out, "PixelFormat", SceneFileEnums::PixelFormats, config.PixelFormat);
	EmitName(out, "DataRecordMode", SceneFileEnums::DataRecordModes, config.DataRecordMode);
	EmitName(out, "DataWriteMode", SceneFileEnums::DataWriteModes, config.DataWriteMode);
	EmitName(out, "VideoCodec", SceneFileEnums::VideoCodecs, config.VideoCodec);
	EmitName(out, "VideoMethod", SceneFileEnums::VideoWriteModes, config.VideoMethod);
	EmitKeyValue(out, "EnableRecordVideo", config.EnableRecordVideo);
	EmitKeyValue(out, "EnableRecordData", config.EnableRecordData);
	EmitKeyValue(out, "EnableRecordMasks", config.EnableRecordMasks);
	EmitKeyValue(out, "EnableMaskJitter", config.EnableMaskJitter);
	EmitKeyValue(out, "OutputDirectory", config.OutputDirectory);
	EmitMapSequence(out, "Cameras", config.Cameras, [&](const Data::CameraConfig& camera) {
		EmitKeyValue(out, "EntityID", camera.EntityID);
		EmitKeyValue(out, "CameraName", camera.CameraName);
		EmitKeyValue(out, "VideoWidth", camera.VideoWidth);
		EmitKeyValue(out, "VideoHeight", camera.VideoHeight);
	});
	EmitMapSequence(out, "RegisteredTasks", config.RegisteredTasks, [&](const Data::TaskDefinition& task) {
		EmitKeyValue(out, "Index", task.Index);
		EmitKeyValue(out, "Description", task.Description);
	});
	out << YAML::EndMap;
}

void EmitEditorCamera(YAML::Emitter& out, const SceneSettings::EditorCameraSettings& camera)
{
	out << YAML::Key << "EditorCamera" << YAML::Value << YAML::BeginMap;
	EmitKeyValue(out, "Position", camera.Position);
	EmitKeyValue(out, "FocalPoint", camera.FocalPoint);
	EmitKeyValue(out, "Distance", camera.Distance);
	EmitKeyValue(out, "Pitch", camera.Pitch);
	EmitKeyValue(out, "Yaw", camera.Yaw);
	out << YAML::EndMap;
}

void EmitRendererSettings(YAML::Emitter& out, const SceneSettings& settings)
{
	out << YAML::Key << "RendererSettings" << YAML::Value << YAML::BeginMap;
	out << YAML::Key << "Shadows" << YAML::Value << YAML::BeginMap;
	EmitKeyValue(out, "CascadeNearPlaneOffset", settings.Shadows.CascadeNearPlaneOffset);
	EmitKeyValue(out, "CascadeFarPlaneOffset", settings.Shadows.CascadeFarPlaneOffset);
	EmitKeyValue(out, "CascadeSplitLambda", settings.Shadows.CascadeSplitLambda);
	EmitKeyValue(out, "ScaleShadowCascadesToOrigin", settings.Shadows.ScaleShadowCascadesToOrigin);
	out << YAML::EndMap;
	out << YAML::Key << "Bloom" << YAML::Value << YAML::BeginMap;
	EmitKeyValue(out, "Enabled", settings.Bloom.Enabled);
	EmitKeyValue(out, "Threshold", settings.Bloom.Threshold);
	EmitKeyValue(out, "Knee", settings.Bloom.Knee);
	EmitKeyValue(out, "UpsampleScale", settings.Bloom.UpsampleScale);
	EmitKeyValue(out, "Intensity", settings.Bloom.Intensity);
	EmitKeyValue(out, "DirtIntensity", settings.Bloom.DirtIntensity);
	out << YAML::EndMap;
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

void EmitSceneSettings(YAML::Emitter& out, const Scene& scene, bool includeEditorCamera)
{
	const SceneSettings& settings = scene.GetSettings();
	const std::vector<RunnerConfig> runners = settings.TimeRunners.empty() ? scene.GetTimeManager().GetActiveRunnerConfigs() : settings.TimeRunners;

	out << YAML::Key << "SceneSettings" << YAML::Value << YAML::BeginMap;
	EmitName(out, "SceneTimeMode", SceneFileEnums::TimeModes, settings.SceneTimeMode);
	EmitName(out, "GizmoVisibility", SceneFileEnums::VisibilityModes, settings.GizmoVisibility);
	EmitName(out, "IconVisibility", SceneFileEnums::VisibilityModes, settings.IconVisibility);
	EmitKeyValue(out, "DisableViewportInHighPerformanceMode", settings.DisableViewportInHighPerformanceMode);
	EmitKeyValue(out, "StrictUIResponsiveness", settings.StrictUIResponsiveness);
	EmitKeyValue(out, "StrictUIHz", settings.StrictUIHz);
	EmitKeyValue(out, "AutoDisableResponsiveness", settings.AutoDisableResponsiveness);
	EmitKeyValue(out, "FreeStepEnabled", settings.FreeStepEnabled);
	EmitRunners(out, runners);
	EmitBinding(out, "OnPreUpdateSettings", settings.OnPreUpdateSettings, runners);
	EmitBinding(out, "OnUpdateSettings", settings.OnUpdateSettings, runners);
	EmitBinding(out, "OnPhysicsUpdateSettings", settings.OnPhysicsUpdateSettings, runners);
	EmitBinding(out, "OnLateUpdateSettings", settings.OnLateUpdateSettings, runners);
	EmitBinding(out, "OnPostUpdateSettings", settings.OnPostUpdateSettings, runners);
	EmitBinding(out, "UpdateRobotControllersSettings", settings.UpdateRobotControllersSettings, runners);
	EmitBinding(out, "UpdateAnimationSettings", settings.UpdateAnimationSettings, runners);
	EmitBinding(out, "UpdateAudioSceneSubsystemSettings", settings.UpdateAudioSceneSubsystemSettings, runners);
	out << YAML::Key << "UpdateExternalActionGateSettings" << YAML::Value << YAML::BeginMap;
	EmitBindingKeys(out, settings.UpdateExternalActionGateSettings, runners);
	EmitKeyValue(out, "TimeoutSeconds", settings.UpdateExternalActionGateSettings.TimeoutSeconds);
	EmitKeyValue(out, "WarningThresholdSeconds", settings.UpdateExternalActionGateSettings.WarningThresholdSeconds);
	out << YAML::EndMap;
	EmitBinding(out, "Box2DSettings", settings.Box2DSettings, runners);
	EmitBinding(out, "JoltSettings", settings.JoltSettings, runners);
	EmitMujoco(out, settings.MujocoSettings, runners);
	EmitBinding(out, "UpdateDataRecorderSettings", settings.UpdateDataRecorderSettings, runners);
	EmitBinding(out, "UpdateDataCameraRecorderSettings", settings.UpdateDataCameraRecorderSettings, runners);
	EmitBinding(out, "UpdateSyncPointSystemSettings", settings.UpdateSyncPointSystemSettings, runners);
	EmitObserverConfig(out, settings.ObserverConfig);
	if (includeEditorCamera)
		EmitEditorCamera(out, settings.EditorCamera);
	EmitRendererSettings(out, settings);
	out << YAML::EndMap;
}

} // namespace Vorna
