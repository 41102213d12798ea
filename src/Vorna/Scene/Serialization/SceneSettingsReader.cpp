#include "Vorna/Scene/Serialization/SceneSettingsReader.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Scene/Serialization/SceneFileEnums.h"
#include "Vorna/Scene/Serialization/SceneFilePaths.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

namespace Vorna {

namespace {

constexpr const char* LogTag = "SceneSerializer";

using RunnerConfig = TimeManager::RunnerConfig;
using BindSettings = SceneSettings::RunnerBindSettings;

// Reads the key into `value` when the map holds it; a value that does not convert throws.
template<typename T>
void ReadIfPresent(const YAML::Node& map, const char* key, T& value)
{
	if (const YAML::Node node = map[key])
		value = SceneYaml::As<T>(node);
}

// An enumeration stored as an integer or by name: an integer is taken as it is, a name is looked
// up, an unknown name keeps the value.
template<typename E, size_t N>
void ReadEnumeration(const YAML::Node& map, const char* key, const EnumNameTable<E, N>& names, E& value)
{
	const YAML::Node node = map[key];
	if (!node)
		return;
	if (std::optional<uint32_t> number = SceneYaml::TryAs<uint32_t>(node))
		value = static_cast<E>(*number);
	else if (std::optional<E> named = names.ValueOf(SceneYaml::As<std::string>(node)))
		value = *named;
}

// A runner id is one byte; the file's integer keeps its low eight bits.
uint8_t ReadRunnerID(const YAML::Node& node)
{
	return static_cast<uint8_t>(SceneYaml::As<int64_t>(node));
}

// The time manager stops the program on a phase it does not have, so a damaged file's phase never
// reaches it.
void ReadPhase(const YAML::Node& map, TimeManager::PhaseID& phase)
{
	const YAML::Node node = map["Phase"];
	if (!node)
		return;
	const uint32_t value = SceneYaml::As<uint32_t>(node);
	if (value <= uint32_t(TimeManager::PhaseID::Export))
		phase = static_cast<TimeManager::PhaseID>(value);
	else
		VN_CORE_ERROR_TAG(LogTag, "Step phase {} in the scene settings is not a phase; the setting keeps phase {}", value, uint32_t(phase));
}

void ReadBindingKeys(const YAML::Node& map, BindSettings& binding)
{
	TimeManager::RunnerRegistration& registration = binding.Registration;
	ReadIfPresent(map, "Enabled", binding.Enabled);
	if (const YAML::Node id = map["RunnerID"])
		registration.RunnerID = ReadRunnerID(id);
	ReadIfPresent(map, "RunnerName", registration.RunnerName);
	ReadIfPresent(map, "Frequency", registration.RunnerFrequency);
	ReadIfPresent(map, "Priority", registration.Priority);
	ReadPhase(map, registration.Phase);
}

void ReadBinding(const YAML::Node& settings, const char* key, BindSettings& binding)
{
	if (const YAML::Node map = settings[key])
		ReadBindingKeys(map, binding);
}

// True when the runner list came from the file.
bool ReadRunners(const YAML::Node& settings, SceneSettings& record, const TimeManager& timeManager)
{
	const YAML::Node runners = settings["TimeRunners"];
	if (!runners.IsDefined() || !runners.IsSequence() || runners.size() == 0)
	{
		record.TimeRunners = timeManager.GetActiveRunnerConfigs();
		return false;
	}

	record.TimeRunners.clear();
	for (const YAML::Node& item : runners)
	{
		RunnerConfig runner;
		runner.ID = ReadRunnerID(item["ID"]);
		runner.Name = SceneYaml::As<std::string>(item["Name"]);
		runner.Frequency = SceneYaml::As<double>(item["Frequency"]);
		ReadIfPresent(item, "Locked", runner.Locked);
		record.TimeRunners.push_back(std::move(runner));
	}
	return true;
}

void ReadMujoco(const YAML::Node& settings, SceneSettings::MujocoBindSettings& mujoco)
{
	const YAML::Node map = settings["MujocoSettings"];
	if (!map)
		return;
	Decomposition::SceneLevelSettings& decomposition = mujoco.DecompositionSettings;
	ReadIfPresent(map, "Enabled", mujoco.Enabled);
	ReadIfPresent(map, "Frequency", mujoco.Registration.RunnerFrequency);
	ReadIfPresent(map, "Priority", mujoco.Registration.Priority);
	ReadPhase(map, mujoco.Registration.Phase);
	// Signed in the file: a negative count lands above the signed range, where the check finds it.
	if (const YAML::Node substeps = map["Substeps"])
		mujoco.Substeps = static_cast<uint32_t>(SceneYaml::As<int32_t>(substeps));
	ReadEnumeration(map, "Mode", SceneFileEnums::MujocoPerformanceModes, mujoco.Mode);
	if (const YAML::Node backend = map["DefaultBackend"])
		decomposition.DefaultBackend = static_cast<Decomposition::Backend>(static_cast<uint8_t>(SceneYaml::As<int64_t>(backend)));
	ReadIfPresent(map, "ShowBakeDebugHUD", decomposition.ShowBakeDebugHUD);
	ReadIfPresent(map, "ShowPrefetchStatus", decomposition.ShowPrefetchStatus);
	ReadIfPresent(map, "ConcurrentBaking", decomposition.ConcurrentBaking);
	ReadIfPresent(map, "VHACDInternalThreading", decomposition.VHACDInternalThreading);
	ReadIfPresent(map, "VHACDMaxVerticesPerHull", decomposition.VHACDMaxVerticesPerHull);
	ReadIfPresent(map, "VolumeErrorPct", decomposition.VolumeErrorPct);
	ReadIfPresent(map, "MaxRecursionDepth", decomposition.MaxRecursionDepth);
	// Older files named the two caps after their defaults.
	ReadIfPresent(map, map["MaxVoxelResolution"] ? "MaxVoxelResolution" : "DefaultVoxelResolution", decomposition.MaxVoxelResolution);
	ReadIfPresent(map, map["MaxThreshold"] ? "MaxThreshold" : "DefaultThreshold", decomposition.MaxThreshold);
}

// A recording enumeration by exact name; any other text gives `fallback`, and an absent key gives
// it with a warning, since older files did not store the choice.
template<typename E, size_t N>
void ReadRecordingChoice(const YAML::Node& map, const char* key, const EnumNameTable<E, N>& names, E fallback, E& value)
{
	const YAML::Node node = map[key];
	if (!node)
	{
		const std::string fallbackName(names.NameOf(fallback).value_or(std::string_view()));
		VN_CORE_WARN_TAG(LogTag, "{} not specified in scene file, defaulting to {}. If you are using an older scene file, consider updating it to explicitly specify {}.", key, fallbackName, key);
		value = fallback;
		return;
	}
	value = names.ValueOf(SceneYaml::As<std::string>(node)).value_or(fallback);
}

void ReadObserverConfig(const YAML::Node& settings, Data::DataConfig& config)
{
	const YAML::Node map = settings["ObserverConfig"];
	if (!map)
		return;
	ReadIfPresent(map, "TotalEpisodes", config.TotalEpisodes);
	ReadIfPresent(map, "FilesPerChunk", config.FilesPerChunk);
	ReadIfPresent(map, "MaxDataFileSizeMB", config.MaxDataFileSizeMB);
	ReadIfPresent(map, "MaxVideoFileSizeMB", config.MaxVideoFileSizeMB);
	ReadIfPresent(map, "EpisodesPerFile", config.EpisodesPerFile);
	ReadIfPresent(map, "MaxEpisodeDurationSeconds", config.MaxEpisodeDurationSeconds);
	ReadIfPresent(map, "EnableDiscardFailedEpisodes", config.EnableDiscardFailedEpisodes);
	ReadIfPresent(map, "DataHz", config.DataHz);
	ReadIfPresent(map, "VideoFramerate", config.VideoFramerate);
	ReadRecordingChoice(map, "PixelFormat", SceneFileEnums::PixelFormats, Data::PixelFormatMethod::RGBA, config.PixelFormat);
	ReadRecordingChoice(map, "DataRecordMode", SceneFileEnums::DataRecordModes, Data::DataRecordMode::RobotArm, config.DataRecordMode);
	ReadRecordingChoice(map, "DataWriteMode", SceneFileEnums::DataWriteModes, Data::DataWriteMode::Parquet, config.DataWriteMode);
	ReadRecordingChoice(map, "VideoCodec", SceneFileEnums::VideoCodecs, Data::VideoCodecMethod::H264, config.VideoCodec);
	ReadRecordingChoice(map, "VideoMethod", SceneFileEnums::VideoWriteModes, Data::VideoWriteMode::FFmpegGeneric, config.VideoMethod);
	ReadIfPresent(map, "EnableRecordVideo", config.EnableRecordVideo);
	ReadIfPresent(map, "EnableRecordData", config.EnableRecordData);
	ReadIfPresent(map, "EnableRecordMasks", config.EnableRecordMasks);
	ReadIfPresent(map, "EnableMaskJitter", config.EnableMaskJitter);

	if (const YAML::Node output = map["OutputDirectory"])
	{
		const std::string directory = SceneYaml::As<std::string>(output);
		if (SceneFilePaths::IsInsideProject(directory))
			config.OutputDirectory = directory;
		else
			VN_CORE_ERROR_TAG(LogTag, "The recording output folder '{}' lies outside the project folder; recordings go to '{}'", directory, config.OutputDirectory);
	}

	if (const YAML::Node cameras = map["Cameras"]; cameras.IsDefined() && cameras.IsSequence())
	{
		config.Cameras.clear();
		for (const YAML::Node& item : cameras)
		{
			Data::CameraConfig camera;
			camera.EntityID = SceneYaml::As<uint64_t>(item["EntityID"]);
			camera.CameraName = SceneYaml::As<std::string>(item["CameraName"]);
			camera.VideoWidth = SceneYaml::As<uint32_t>(item["VideoWidth"]);
			camera.VideoHeight = SceneYaml::As<uint32_t>(item["VideoHeight"]);
			config.Cameras.push_back(std::move(camera));
		}
	}
	if (const YAML::Node tasks = map["RegisteredTasks"]; tasks.IsDefined() && tasks.IsSequence())
	{
		config.RegisteredTasks.clear();
		for (const YAML::Node& item : tasks)
		{
			Data::TaskDefinition task;
			task.Index = static_cast<int32_t>(SceneYaml::As<int64_t>(item["Index"]));
			task.Description = SceneYaml::As<std::string>(item["Description"]);
			config.RegisteredTasks.push_back(std::move(task));
		}
	}
}

void ReadEditorCamera(const YAML::Node& settings, SceneSettings::EditorCameraSettings& camera)
{
	const YAML::Node map = settings["EditorCamera"];
	if (!map)
		return;
	if (const YAML::Node position = map["Position"])
		camera.Position = position.as<glm::vec3>();
	if (const YAML::Node focalPoint = map["FocalPoint"])
		camera.FocalPoint = focalPoint.as<glm::vec3>();
	ReadIfPresent(map, "Distance", camera.Distance);
	ReadIfPresent(map, "Pitch", camera.Pitch);
	ReadIfPresent(map, "Yaw", camera.Yaw);
}

void ReadRendererSettings(const YAML::Node& settings, SceneSettings& record)
{
	const YAML::Node map = settings["RendererSettings"];
	if (!map)
		return;
	if (const YAML::Node shadows = map["Shadows"])
	{
		ReadIfPresent(shadows, "CascadeNearPlaneOffset", record.Shadows.CascadeNearPlaneOffset);
		ReadIfPresent(shadows, "CascadeFarPlaneOffset", record.Shadows.CascadeFarPlaneOffset);
		ReadIfPresent(shadows, "CascadeSplitLambda", record.Shadows.CascadeSplitLambda);
		ReadIfPresent(shadows, "ScaleShadowCascadesToOrigin", record.Shadows.ScaleShadowCascadesToOrigin);
	}
	if (const YAML::Node bloom = map["Bloom"])
	{
		ReadIfPresent(bloom, "Enabled", record.Bloom.Enabled);
		ReadIfPresent(bloom, "Threshold", record.Bloom.Threshold);
		ReadIfPresent(bloom, "Knee", record.Bloom.Knee);
		ReadIfPresent(bloom, "UpsampleScale", record.Bloom.UpsampleScale);
		ReadIfPresent(bloom, "Intensity", record.Bloom.Intensity);
		ReadIfPresent(bloom, "DirtIntensity", record.Bloom.DirtIntensity);
	}
}

} // namespace

void ReadSceneSettings(const YAML::Node& settings, Scene& scene)
{
	SceneSettings& record = scene.GetSettings();
	ReadEnumeration(settings, "SceneTimeMode", SceneFileEnums::TimeModes, record.SceneTimeMode);
	ReadEnumeration(settings, "GizmoVisibility", SceneFileEnums::VisibilityModes, record.GizmoVisibility);
	ReadEnumeration(settings, "IconVisibility", SceneFileEnums::VisibilityModes, record.IconVisibility);
	ReadIfPresent(settings, "DisableViewportInHighPerformanceMode", record.DisableViewportInHighPerformanceMode);
	ReadIfPresent(settings, "StrictUIResponsiveness", record.StrictUIResponsiveness);
	ReadIfPresent(settings, "StrictUIHz", record.StrictUIHz);
	ReadIfPresent(settings, "AutoDisableResponsiveness", record.AutoDisableResponsiveness);
	ReadIfPresent(settings, "FreeStepEnabled", record.FreeStepEnabled);
	const bool runnersFromFile = ReadRunners(settings, record, scene.GetTimeManager());

	ReadBinding(settings, "OnPreUpdateSettings", record.OnPreUpdateSettings);
	ReadBinding(settings, "OnUpdateSettings", record.OnUpdateSettings);
	ReadBinding(settings, "OnPhysicsUpdateSettings", record.OnPhysicsUpdateSettings);
	ReadBinding(settings, "OnLateUpdateSettings", record.OnLateUpdateSettings);
	ReadBinding(settings, "OnPostUpdateSettings", record.OnPostUpdateSettings);
	ReadBinding(settings, "UpdateRobotControllersSettings", record.UpdateRobotControllersSettings);
	ReadBinding(settings, "UpdateAnimationSettings", record.UpdateAnimationSettings);
	// Older files ran the animation pass late in the validation phase; it now runs early in control.
	TimeManager::RunnerRegistration& animation = record.UpdateAnimationSettings.Registration;
	if (animation.Phase == TimeManager::PhaseID::Validation && animation.Priority == 100)
	{
		animation.Phase = TimeManager::PhaseID::Control;
		animation.Priority = -100;
	}
	ReadBinding(settings, "UpdateAudioSceneSubsystemSettings", record.UpdateAudioSceneSubsystemSettings);
	if (const YAML::Node gate = settings["UpdateExternalActionGateSettings"])
	{
		ReadBindingKeys(gate, record.UpdateExternalActionGateSettings);
		ReadIfPresent(gate, "TimeoutSeconds", record.UpdateExternalActionGateSettings.TimeoutSeconds);
		ReadIfPresent(gate, "WarningThresholdSeconds", record.UpdateExternalActionGateSettings.WarningThresholdSeconds);
	}
	ReadBinding(settings, "Box2DSettings", record.Box2DSettings);
	ReadBinding(settings, "JoltSettings", record.JoltSettings);
	ReadMujoco(settings, record.MujocoSettings);
	ReadBinding(settings, "UpdateDataRecorderSettings", record.UpdateDataRecorderSettings);
	ReadBinding(settings, "UpdateDataCameraRecorderSettings", record.UpdateDataCameraRecorderSettings);
	ReadBinding(settings, "UpdateSyncPointSystemSettings", record.UpdateSyncPointSystemSettings);
	ReadObserverConfig(settings, record.ObserverConfig);
	ReadEditorCamera(settings, record.EditorCamera);
	ReadRendererSettings(settings, record);

	record.Validate();

	TimeManager& timeManager = scene.GetTimeManager();
	if (runnersFromFile)
		timeManager.SetRunnerConfigurations(record.TimeRunners);
	timeManager.SetMode(record.SceneTimeMode);
	timeManager.SetStrictUIResponsiveness(record.StrictUIResponsiveness, double(record.StrictUIHz));
}

} // namespace Vorna
