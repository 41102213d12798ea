#include "Vorna/Scene/Serialization/SceneSettingsReader.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/FFmpegUtils.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Scene/Serialization/SceneFileEnums.h"
#include "Vorna/Scene/Serialization/SceneFilePaths.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

#include <limits>
#include <type_traits>

namespace Vorna {

namespace {

using SceneYaml::As;
using RunnerConfig = TimeManager::RunnerConfig;
using BindSettings = SceneSettings::RunnerBindSettings;

// Reads map[key] into `value` when the key is defined; a value that does not convert throws.
template<typename T>
void ReadIfDefined(const YAML::Node& map, const char* key, T& value)
{
	const YAML::Node node = map[key];
	if (!node.IsDefined())
		return;
	if constexpr (std::is_same_v<T, glm::vec3>)
	{
		if (!node.IsSequence() || node.size() != 3)
			throw YAML::TypedBadConversion<glm::vec3>(node.Mark());
		value = node.as<glm::vec3>();
	}
	else
		value = As<T>(node);
}

// An enumeration stored by name: an integer code of a named value or an exact name; an unknown
// name leaves the value.
template<typename E, size_t N>
void ReadEnumIfDefined(const YAML::Node& map, const char* key, const EnumNameTable<E, N>& names, E& value)
{
	const YAML::Node node = map[key];
	if (!node.IsDefined())
		return;
	if (std::optional<int64_t> number = SceneYaml::TryAs<int64_t>(node))
	{
		// The writer has no name for a code outside the enumeration: it would go out as an empty
		// name and come back as nothing, so the setting would change on the next save.
		const bool fits = *number >= 0 && *number <= int64_t(std::numeric_limits<std::underlying_type_t<E>>::max());
		if (fits && names.NameOf(E(*number)))
			value = E(*number);
		else
			VN_CORE_ERROR_TAG("SceneSerializer", "{} {} in the scene settings names no value; the setting is left as it was", key, *number);
		return;
	}
	if (std::optional<E> named = names.ValueOf(As<std::string>(node)))
		value = *named;
}

// An integer kept in its low 8 bits.
void ReadByteIfDefined(const YAML::Node& map, const char* key, uint8_t& value)
{
	if (const YAML::Node node = map[key]; node.IsDefined())
		value = uint8_t(As<int64_t>(node));
}

RunnerConfig ReadRunner(const YAML::Node& item)
{
	RunnerConfig runner; // "UnnamedRunner", 60 Hz, no slot, not locked
	runner.ID = uint8_t(As<int64_t>(item["ID"]));
	runner.Name = As<std::string>(item["Name"]);
	runner.Frequency = As<double>(item["Frequency"]);
	ReadIfDefined(item, "Locked", runner.Locked);
	return runner;
}

// True when the file's list replaced the record's runners.
bool ReadRunners(const YAML::Node& settings, SceneSettings& record, const Scene& scene)
{
	const YAML::Node runners = settings["TimeRunners"];
	if (!runners.IsDefined() || !runners.IsSequence() || runners.size() == 0)
	{
		record.TimeRunners = scene.GetTimeManager().GetActiveRunnerConfigs();
		return false;
	}
	record.TimeRunners.clear();
	for (const YAML::Node& item : runners)
		record.TimeRunners.push_back(ReadRunner(item));
	return true;
}

// The time manager stops the program on a phase it does not have, so a damaged file's phase is
// refused here and the binding keeps its phase.
void ReadPhaseIfDefined(const YAML::Node& map, TimeManager::PhaseID& phase)
{
	const YAML::Node node = map["Phase"];
	if (!node.IsDefined())
		return;
	const uint32_t value = As<uint32_t>(node);
	if (value <= uint32_t(TimeManager::PhaseID::Export))
		phase = TimeManager::PhaseID(value);
	else
		VN_CORE_ERROR_TAG("SceneSerializer", "Step phase {} in the scene settings is not a phase; the setting keeps phase {}", value, uint32_t(phase));
}

void ReadBindingKeys(const YAML::Node& map, BindSettings& binding)
{
	TimeManager::RunnerRegistration& registration = binding.Registration;
	ReadIfDefined(map, "Enabled", binding.Enabled);
	ReadByteIfDefined(map, "RunnerID", registration.RunnerID);
	ReadIfDefined(map, "RunnerName", registration.RunnerName);
	ReadIfDefined(map, "Frequency", registration.RunnerFrequency);
	ReadIfDefined(map, "Priority", registration.Priority);
	ReadPhaseIfDefined(map, registration.Phase);
}

void ReadBinding(const YAML::Node& settings, const char* key, BindSettings& binding)
{
	if (const YAML::Node map = settings[key]; map.IsDefined())
		ReadBindingKeys(map, binding);
}

void ReadMujoco(const YAML::Node& map, SceneSettings::MujocoBindSettings& mujoco)
{
	Decomposition::SceneLevelSettings& decomposition = mujoco.DecompositionSettings;
	ReadIfDefined(map, "Enabled", mujoco.Enabled);
	ReadIfDefined(map, "Frequency", mujoco.Registration.RunnerFrequency);
	ReadIfDefined(map, "Priority", mujoco.Registration.Priority);
	ReadPhaseIfDefined(map, mujoco.Registration.Phase);
	if (const YAML::Node substeps = map["Substeps"]; substeps.IsDefined())
		mujoco.Substeps = uint32_t(As<int32_t>(substeps));
	ReadEnumIfDefined(map, "Mode", SceneFileEnums::MujocoPerformanceModes, mujoco.Mode);
	ReadIfDefined(map, "PiperGripperOverrides", mujoco.PiperGripperOverrides);
	if (const YAML::Node backend = map["DefaultBackend"]; backend.IsDefined())
	{
		// Kept in one byte; a byte that names no backend is refused.
		const uint8_t code = uint8_t(As<int64_t>(backend));
		if (code == uint8_t(Decomposition::Backend::CoACD) || code == uint8_t(Decomposition::Backend::VHACD))
			decomposition.DefaultBackend = Decomposition::Backend(code);
		else
			VN_CORE_ERROR_TAG("SceneSerializer", "Decomposition backend {} in the scene settings names no backend; the setting is left as it was", code);
	}
	ReadIfDefined(map, "ShowBakeDebugHUD", decomposition.ShowBakeDebugHUD);
	ReadIfDefined(map, "ShowPrefetchStatus", decomposition.ShowPrefetchStatus);
	ReadIfDefined(map, "ConcurrentBaking", decomposition.ConcurrentBaking);
	ReadIfDefined(map, "VHACDInternalThreading", decomposition.VHACDInternalThreading);
	ReadIfDefined(map, "VHACDMaxVerticesPerHull", decomposition.VHACDMaxVerticesPerHull);
	ReadIfDefined(map, "VolumeErrorPct", decomposition.VolumeErrorPct);
	ReadIfDefined(map, "MaxRecursionDepth", decomposition.MaxRecursionDepth);
	// Older files name the two caps after the defaults they used to be.
	ReadIfDefined(map, map["MaxVoxelResolution"].IsDefined() ? "MaxVoxelResolution" : "DefaultVoxelResolution", decomposition.MaxVoxelResolution);
	ReadIfDefined(map, map["MaxThreshold"].IsDefined() ? "MaxThreshold" : "DefaultThreshold", decomposition.MaxThreshold);
}

// A recording enumeration read as text: an exact name gives its value, anything else `fallback`;
// an absent key also gives `fallback`, with a warning for older files.
template<typename E, size_t N>
void ReadRecordingEnum(const YAML::Node& map, const char* key, const EnumNameTable<E, N>& names, E fallback, E& value)
{
	const std::string_view fallbackName = *names.NameOf(fallback);
	const YAML::Node node = map[key];
	if (!node.IsDefined())
	{
		VN_CORE_WARN_TAG("SceneSerializer", "{} not specified in scene file, defaulting to {}. If you are using an older scene file, consider updating it to explicitly specify {}.",
			key, fallbackName, key);
		value = fallback;
		return;
	}
	value = names.ValueOf(As<std::string>(node)).value_or(fallback);
}

// A task index is stored in 32 bits and written signed; an index outside that range is clamped,
// because its low bits could come back negative and the saved file would then be refused.
int32_t ReadTaskIndex(const YAML::Node& node)
{
	bool clamped = false;
	const int32_t index = SceneYaml::AsClampedInteger<int32_t>(node, clamped);
	if (clamped)
		VN_CORE_ERROR_TAG("SceneSerializer", "Registered task index {} lies outside the 32-bit range; it is read as {}", node.Scalar(), index);
	return index;
}

void ReadObserverConfig(const YAML::Node& map, Data::DataConfig& config)
{
	ReadIfDefined(map, "TotalEpisodes", config.TotalEpisodes);
	ReadIfDefined(map, "FilesPerChunk", config.FilesPerChunk);
	ReadIfDefined(map, "MaxDataFileSizeMB", config.MaxDataFileSizeMB);
	ReadIfDefined(map, "MaxVideoFileSizeMB", config.MaxVideoFileSizeMB);
	ReadIfDefined(map, "EpisodesPerFile", config.EpisodesPerFile);
	ReadIfDefined(map, "MaxEpisodeDurationSeconds", config.MaxEpisodeDurationSeconds);
	ReadIfDefined(map, "EnableDiscardFailedEpisodes", config.EnableDiscardFailedEpisodes);
	ReadIfDefined(map, "DataHz", config.DataHz);
	ReadIfDefined(map, "VideoFramerate", config.VideoFramerate);
	ReadRecordingEnum(map, "PixelFormat", SceneFileEnums::PixelFormats, Data::PixelFormatMethod::RGBA, config.PixelFormat);
	ReadRecordingEnum(map, "DataRecordMode", SceneFileEnums::DataRecordModes, Data::DataRecordMode::RobotArm, config.DataRecordMode);
	ReadRecordingEnum(map, "DataWriteMode", SceneFileEnums::DataWriteModes, Data::DataWriteMode::Parquet, config.DataWriteMode);
	ReadRecordingEnum(map, "VideoCodec", SceneFileEnums::VideoCodecs, Data::VideoCodecMethod::H264, config.VideoCodec);
	ReadRecordingEnum(map, "VideoMethod", SceneFileEnums::VideoWriteModes, Data::VideoWriteMode::FFmpegGeneric, config.VideoMethod);
	ReadIfDefined(map, "EnableRecordVideo", config.EnableRecordVideo);
	if (config.EnableRecordVideo)
		Data::FFmpegUtils::WarnIfUnavailable();
	ReadIfDefined(map, "EnableRecordData", config.EnableRecordData);
	ReadIfDefined(map, "EnableRecordMasks", config.EnableRecordMasks);
	ReadIfDefined(map, "EnableMaskJitter", config.EnableMaskJitter);
	// Recordings are written into the project; a file must not send them anywhere else.
	if (const YAML::Node output = map["OutputDirectory"]; output.IsDefined())
	{
		const std::string directory = As<std::string>(output);
		if (SceneFilePaths::IsInsideProject(directory))
			config.OutputDirectory = directory;
		else
			VN_CORE_ERROR_TAG("SceneSerializer", "The recording output folder '{}' lies outside the project folder; recordings go to '{}'", directory, config.OutputDirectory);
	}

	if (const YAML::Node cameras = map["Cameras"]; cameras.IsDefined() && cameras.IsSequence())
	{
		config.Cameras.clear();
		for (const YAML::Node& item : cameras)
		{
			Data::CameraConfig camera;
			camera.EntityID = UUID(As<uint64_t>(item["EntityID"]));
			camera.CameraName = As<std::string>(item["CameraName"]);
			camera.VideoWidth = As<uint32_t>(item["VideoWidth"]);
			camera.VideoHeight = As<uint32_t>(item["VideoHeight"]);
			config.Cameras.push_back(std::move(camera));
		}
	}
	if (const YAML::Node tasks = map["RegisteredTasks"]; tasks.IsDefined() && tasks.IsSequence())
	{
		config.RegisteredTasks.clear();
		for (const YAML::Node& item : tasks)
			config.RegisteredTasks.push_back({ ReadTaskIndex(item["Index"]), As<std::string>(item["Description"]) });
	}
}

void ReadEditorCamera(const YAML::Node& map, SceneSettings::EditorCameraSettings& camera)
{
	ReadIfDefined(map, "Position", camera.Position);
	ReadIfDefined(map, "FocalPoint", camera.FocalPoint);
	ReadIfDefined(map, "Distance", camera.Distance);
	ReadIfDefined(map, "Pitch", camera.Pitch);
	ReadIfDefined(map, "Yaw", camera.Yaw);
}

void ReadRendererSettings(const YAML::Node& map, SceneSettings& record)
{
	if (const YAML::Node shadows = map["Shadows"]; shadows.IsDefined())
	{
		ReadIfDefined(shadows, "CascadeNearPlaneOffset", record.Shadows.CascadeNearPlaneOffset);
		ReadIfDefined(shadows, "CascadeFarPlaneOffset", record.Shadows.CascadeFarPlaneOffset);
		ReadIfDefined(shadows, "CascadeSplitLambda", record.Shadows.CascadeSplitLambda);
		ReadIfDefined(shadows, "ScaleShadowCascadesToOrigin", record.Shadows.ScaleShadowCascadesToOrigin);
	}
	if (const YAML::Node bloom = map["Bloom"]; bloom.IsDefined())
	{
		ReadIfDefined(bloom, "Enabled", record.Bloom.Enabled);
		ReadIfDefined(bloom, "Threshold", record.Bloom.Threshold);
		ReadIfDefined(bloom, "Knee", record.Bloom.Knee);
		ReadIfDefined(bloom, "UpsampleScale", record.Bloom.UpsampleScale);
		ReadIfDefined(bloom, "Intensity", record.Bloom.Intensity);
		ReadIfDefined(bloom, "DirtIntensity", record.Bloom.DirtIntensity);
	}
}

void ApplyTimeSettings(Scene& scene, bool runnersFromFile)
{
	SceneSettings& record = scene.GetSettings();
	TimeManager& timeManager = scene.GetTimeManager();
	if (runnersFromFile)
		timeManager.SetRunnerConfigurations(record.TimeRunners);
	timeManager.SetMode(record.SceneTimeMode);
	timeManager.SetStrictUIResponsiveness(record.StrictUIResponsiveness, double(record.StrictUIHz));
}

} // namespace

void ReadSceneSettings(const YAML::Node& settings, Scene& scene)
{
	SceneSettings& record = scene.GetSettings();
	ReadEnumIfDefined(settings, "SceneTimeMode", SceneFileEnums::TimeModes, record.SceneTimeMode);
	ReadEnumIfDefined(settings, "GizmoVisibility", SceneFileEnums::VisibilityModes, record.GizmoVisibility);
	ReadEnumIfDefined(settings, "IconVisibility", SceneFileEnums::VisibilityModes, record.IconVisibility);
	ReadIfDefined(settings, "DisableViewportInHighPerformanceMode", record.DisableViewportInHighPerformanceMode);
	ReadIfDefined(settings, "StrictUIResponsiveness", record.StrictUIResponsiveness);
	ReadIfDefined(settings, "StrictUIHz", record.StrictUIHz);
	ReadIfDefined(settings, "AutoDisableResponsiveness", record.AutoDisableResponsiveness);
	ReadIfDefined(settings, "FreeStepEnabled", record.FreeStepEnabled);
	const bool runnersFromFile = ReadRunners(settings, record, scene);

	ReadBinding(settings, "OnPreUpdateSettings", record.OnPreUpdateSettings);
	ReadBinding(settings, "OnUpdateSettings", record.OnUpdateSettings);
	ReadBinding(settings, "OnPhysicsUpdateSettings", record.OnPhysicsUpdateSettings);
	ReadBinding(settings, "OnLateUpdateSettings", record.OnLateUpdateSettings);
	ReadBinding(settings, "OnPostUpdateSettings", record.OnPostUpdateSettings);
	ReadBinding(settings, "UpdateRobotControllersSettings", record.UpdateRobotControllersSettings);
	ReadBinding(settings, "UpdateAnimationSettings", record.UpdateAnimationSettings);
	// Animation used to run in the validation phase after the scripts; it now runs in the control
	// phase ahead of them.
	TimeManager::RunnerRegistration& animation = record.UpdateAnimationSettings.Registration;
	if (animation.Phase == TimeManager::PhaseID::Validation && animation.Priority == 100)
	{
		animation.Phase = TimeManager::PhaseID::Control;
		animation.Priority = -100;
	}
	ReadBinding(settings, "UpdateAudioSceneSubsystemSettings", record.UpdateAudioSceneSubsystemSettings);
	if (const YAML::Node gate = settings["UpdateExternalActionGateSettings"]; gate.IsDefined())
	{
		ReadBindingKeys(gate, record.UpdateExternalActionGateSettings);
		ReadIfDefined(gate, "TimeoutSeconds", record.UpdateExternalActionGateSettings.TimeoutSeconds);
		ReadIfDefined(gate, "WarningThresholdSeconds", record.UpdateExternalActionGateSettings.WarningThresholdSeconds);
	}
	ReadBinding(settings, "Box2DSettings", record.Box2DSettings);
	ReadBinding(settings, "JoltSettings", record.JoltSettings);
	if (const YAML::Node mujoco = settings["MujocoSettings"]; mujoco.IsDefined())
		ReadMujoco(mujoco, record.MujocoSettings);
	ReadBinding(settings, "UpdateDataRecorderSettings", record.UpdateDataRecorderSettings);
	ReadBinding(settings, "UpdateDataCameraRecorderSettings", record.UpdateDataCameraRecorderSettings);
	ReadBinding(settings, "UpdateSyncPointSystemSettings", record.UpdateSyncPointSystemSettings);
	if (const YAML::Node observer = settings["ObserverConfig"]; observer.IsDefined())
		ReadObserverConfig(observer, record.ObserverConfig);
	if (const YAML::Node camera = settings["EditorCamera"]; camera.IsDefined())
		ReadEditorCamera(camera, record.EditorCamera);
	if (const YAML::Node renderer = settings["RendererSettings"]; renderer.IsDefined())
		ReadRendererSettings(renderer, record);

	// A file may hold values that would stall stepping (a zero UI rate, no substeps).
	record.Validate();
	ApplyTimeSettings(scene, runnersFromFile);
}

} // namespace Vorna
