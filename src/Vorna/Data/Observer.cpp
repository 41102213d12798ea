#include "Vorna/Data/Observer.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Core/TimeManager.h"
#include "Vorna/Data/DataRecorder.h"
#include "Vorna/Data/FFmpegUtils.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <system_error>
#include <utility>

namespace Vorna::Data {

namespace {

constexpr const char* Tag = "Observer";

int64_t SteadyNowNs()
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The runner a recorder phase runs on: the one with the binding's id, else the one with its name
// and frequency, else the binding's own name and frequency. Before Play the scene's own runner
// list decides, when it has one, as Play will take that list.
TimeManager::RunnerConfig BoundRunner(const Scene& scene, const TimeManager::RunnerRegistration& binding)
{
	const SceneSettings& settings = scene.GetSettings();
	const std::vector<TimeManager::RunnerConfig> runners =
		scene.IsPlaying() || settings.TimeRunners.empty() ? scene.GetTimeManager().GetActiveRunnerConfigs() : settings.TimeRunners;
	for (const TimeManager::RunnerConfig& runner : runners)
	{
		if (runner.ID == binding.RunnerID)
			return runner;
	}
	for (const TimeManager::RunnerConfig& runner : runners)
	{
		if (runner.Name == binding.RunnerName && std::abs(runner.Frequency - binding.RunnerFrequency) <= 1e-4)
			return runner;
	}
	return { binding.RunnerName, binding.RunnerFrequency, binding.RunnerID, false };
}

bool IsValidCameraName(const std::string& name)
{
	if (name.empty() || name == "." || name == "..")
		return false;
	return std::all_of(name.begin(), name.end(), [](char c) {
		return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
	});
}

const char* WriteModeName(DataWriteMode mode)
{
	switch (mode)
	{
		case DataWriteMode::Parquet: return "Parquet";
		case DataWriteMode::CSV: return "CSV";
	}
	return "unknown";
}

} // namespace

Observer::Observer(Scene* scene) : m_Scene(scene), m_DataRecorder(std::make_unique<DataRecorder>(scene)), m_CameraRecorder(scene)
{
}

Observer::~Observer()
{
	StopSession();
	m_DataRecorder.reset();
	m_OnRecordingStarted = nullptr;
}

// --- Sessions ----------------------------------------------------------------------------------------

void Observer::TakeRatesFromRunners(DataConfig& config) const
{
	const SceneSettings& settings = m_Scene->GetSettings();
	auto follow = [&](double& rate, const SceneSettings::RunnerBindSettings& binding, const char* what) {
		const TimeManager::RunnerConfig runner = BoundRunner(*m_Scene, binding.Registration);
		if (std::abs(runner.Frequency - rate) > 1e-9)
			VN_CORE_WARN_TAG(Tag, "{} is {} Hz but its step phase runs on runner '{}' at {} Hz; recording at {} Hz.", what, rate, runner.Name, runner.Frequency,
				runner.Frequency);
		rate = runner.Frequency;
	};
	follow(config.DataHz, settings.UpdateDataRecorderSettings, "DataHz");
	if (settings.UpdateDataCameraRecorderSettings.Enabled)
		follow(config.VideoFramerate, settings.UpdateDataCameraRecorderSettings, "VideoFramerate");
}

bool Observer::CanRecord(const DataConfig& config) const
{
	bool usable = true;
	if (config.EnableRecordData)
	{
		if (config.DataWriteMode != DataWriteMode::Parquet)
		{
			VN_CORE_ERROR_TAG(Tag, "InitSession refused - DataWriteMode {} cannot record data tables; use Parquet.", WriteModeName(config.DataWriteMode));
			usable = false;
		}
		if (uint32_t(config.DataRecordMode) > uint32_t(DataRecordMode::Drone))
		{
			VN_CORE_ERROR_TAG(Tag, "InitSession refused - DataRecordMode {} has no data recorder.", uint32_t(config.DataRecordMode));
			usable = false;
		}
	}
	if (config.EnableRecordVideo)
	{
		// Camera names become folder names of the dataset.
		std::set<std::string> names;
		for (size_t index = 0; index < config.Cameras.size(); ++index)
		{
			const std::string& name = config.Cameras[index].CameraName;
			if (!IsValidCameraName(name))
			{
				VN_CORE_ERROR_TAG(Tag, "InitSession refused - camera {} is named '{}'; a camera name uses only letters, digits, '_', '.' and '-' and is not '.' or '..'.",
					index, name);
				usable = false;
			}
			else if (!names.insert(name).second)
			{
				VN_CORE_ERROR_TAG(Tag, "InitSession refused - camera {} is named '{}' like an earlier camera; camera names must be unique.", index, name);
				usable = false;
			}
		}
	}
	if (config.OutputDirectory.empty() && !Project::GetActive())
	{
		VN_CORE_ERROR_TAG(Tag, "InitSession refused - no output folder: set OutputDirectory or open a project.");
		usable = false;
	}
	return usable;
}

bool Observer::NameSession()
{
	const std::filesystem::path base = m_Config.OutputDirectory.empty() ? Project::GetProjectDirectory() : std::filesystem::path(m_Config.OutputDirectory);
	std::error_code error;
	const std::filesystem::path sessions = std::filesystem::absolute(base / "DataSessions", error);
	if (error)
	{
		VN_CORE_ERROR_TAG(Tag, "InitSession refused - the session folder under '{}' cannot be named: {}", base.string(), error.message());
		return false;
	}

	// Two sessions armed within the same second must not share a folder.
	const std::string stamp = "session_" + TimeManager::GetRealWorldTime();
	std::string name = stamp;
	for (uint32_t suffix = 1; std::filesystem::exists(sessions / name, error); ++suffix)
		name = stamp + "_" + std::to_string(suffix);
	m_Info.Meta.SessionName = name;
	m_Info.Meta.SessionPath = sessions / name;
	return true;
}

void Observer::InitSession()
{
	EditorAppLog::Info("Observer InitSession - State: {}", uint32_t(m_Info.State));
	if (m_Info.State != DataState::Idle && m_Info.State != DataState::Complete)
		return;

	const SceneSettings& settings = m_Scene->GetSettings();
	if (!settings.UpdateDataRecorderSettings.Enabled)
	{
		VN_CORE_WARN_TAG(Tag, "InitSession refused - MuJoCo Observer is disabled in Scene Settings.");
		return;
	}

	DataConfig config = settings.ObserverConfig;
	if (!settings.UpdateDataCameraRecorderSettings.Enabled)
		config.EnableRecordVideo = false;
	TakeRatesFromRunners(config);
	if (!CanRecord(config))
		return;

	m_Config = std::move(config);
	m_Stats = ObserverStats();
	m_Info.Meta = SessionMeta();
	if (m_DataRecorder)
		m_DataRecorder->Reset();
	m_CameraRecorder.Reset();
	m_DataRecorder = CreateDataRecorder(m_Scene, m_Config.DataRecordMode);

	m_Info.EpisodeIndex = 0;
	m_Info.FrameCount = 0;
	m_Info.CameraFrameCount = 0;
	m_Info.DataElapsedNs = 0;
	m_Info.CameraElapsedNs = 0;
	m_Info.EpisodeOpen = false;
	if (!NameSession())
	{
		ResetToIdle();
		return;
	}
	m_Info.Scene = m_Scene;
	m_Info.Meta.Tasks = m_Config.RegisteredTasks;
	// 0 s means no length limit, as 0 episodes means no count limit.
	m_Info.MaxFramesPerEpisode = uint64_t(std::ceil(double(m_Config.MaxEpisodeDurationSeconds) * m_Config.DataHz));

	for (CameraConfig& camera : m_Config.Cameras)
		camera.ResolvedEntity = m_Scene->TryGetEntityWithUUID(camera.EntityID);

	if (m_Config.EnableRecordData && m_DataRecorder && !m_DataRecorder->Init(m_Info, m_Config))
	{
		VN_CORE_ERROR_TAG(Tag, "InitSession refused - the data recorder cannot record this scene.");
		ResetToIdle();
		return;
	}
	if (m_Config.EnableRecordVideo)
	{
		FFmpegUtils::WarnIfUnavailable();
		// A dataset without the videos it was armed for would look complete; refuse it instead.
		if (!m_CameraRecorder.Init(m_Info, m_Config))
		{
			VN_CORE_ERROR_TAG(Tag, "InitSession refused - the cameras cannot be recorded.");
			ResetToIdle();
			return;
		}
	}

	VN_CORE_INFO_TAG(Tag, "Recording armed. Session Name: {}", m_Info.Meta.SessionName);
	m_Info.State = DataState::Armed;
}

void Observer::StartSession()
{
	if (m_Info.State == DataState::Idle)
	{
		InitSession();
		if (m_Info.State != DataState::Armed)
		{
			VN_CORE_WARN_TAG(Tag, "StartSession aborted - session was not armed.");
			return;
		}
	}
	if (m_Info.State == DataState::Recording || m_Info.State == DataState::Complete)
	{
		VN_CORE_WARN_TAG(Tag, "StartSession ignored - check DataState.");
		return;
	}

	StartNextEpisode(false);
	if (m_Config.EnableRecordData && m_DataRecorder && !m_DataRecorder->StartSession())
	{
		VN_CORE_ERROR_TAG(Tag, "StartSession failed - the data writer could not start; session {} is disarmed.", m_Info.Meta.SessionName);
		ResetToIdle();
		return;
	}
	if (m_Config.EnableRecordVideo)
		m_CameraRecorder.StartSession();

	m_Info.State = DataState::Recording;
	if (m_OnRecordingStarted)
		m_OnRecordingStarted();
}

void Observer::StopSession()
{
	VN_CORE_INFO_TAG(Tag, "Stopping Recording Session.");
	if (m_Info.State != DataState::Recording)
		return;

	// Only an open episode is ended: ending a closed one again would give the writer a second
	// record of it.
	const bool episodeOpen = std::exchange(m_Info.EpisodeOpen, false);
	if (episodeOpen)
	{
		std::vector<VideoStreamInfo> streams;
		if (m_Config.EnableRecordVideo)
		{
			streams = m_CameraRecorder.EndEpisode(false);
			for (const VideoStreamInfo& stream : streams)
				Log::PrintMessage(Log::Type::Core, Log::Level::Warn, "   -> Stream: Name='{}' Chunk={} File={}", stream.Name, stream.Chunk, stream.File);
		}
		if (m_Config.EnableRecordData && m_DataRecorder)
			m_DataRecorder->EndEpisode(false, streams);
	}

	if (m_Config.EnableRecordVideo)
		m_CameraRecorder.StopSession();
	if (m_Config.EnableRecordData && m_DataRecorder)
		m_DataRecorder->StopSession();

	VN_CORE_INFO_TAG(Tag, "Recording stopped. Session Name: {}", m_Info.Meta.SessionName);
	m_Info.State = DataState::Idle;
}

void Observer::DisarmSession()
{
	switch (m_Info.State)
	{
		case DataState::Recording:
			VN_CORE_WARN_TAG(Tag, "DisarmSession called while Recording. Redirecting to StopSession.");
			StopSession();
			return;
		case DataState::Idle:
		case DataState::Complete:
			VN_CORE_WARN_TAG(Tag, "DisarmSession ignored - check DataState.");
			return;
		case DataState::Armed:
			VN_CORE_INFO_TAG(Tag, "Disarming session. Returning to Idle state.");
			ResetToIdle();
			return;
	}
}

void Observer::ResetToIdle()
{
	if (m_DataRecorder)
		m_DataRecorder->Reset();
	m_CameraRecorder.Reset();
	m_Info.Meta = SessionMeta();
	m_Info.EpisodeIndex = 0;
	m_Info.FrameCount = 0;
	m_Info.CameraFrameCount = 0;
	m_Info.DataElapsedNs = 0;
	m_Info.CameraElapsedNs = 0;
	m_Info.EpisodeOpen = false;
	m_Stats = ObserverStats();
	m_Info.State = DataState::Idle;
}

// --- Episodes ----------------------------------------------------------------------------------------

void Observer::OpenEpisode()
{
	VN_CORE_INFO_TAG(Tag, "Starting Episode {}.", m_Info.EpisodeIndex);
	m_Stats.EpisodeStart = SteadyNowNs();
	m_Stats.SpeedWindowStart = 0;
	m_Stats.SpeedWindowStartFrame = 0;
	m_Info.FrameCount = 0;
	m_Info.CameraFrameCount = 0;
	m_Info.DataElapsedNs = 0;
	m_Info.CameraElapsedNs = 0;
	if (m_Config.EnableRecordVideo)
		m_CameraRecorder.BeginEpisode(uint32_t(m_Info.EpisodeIndex));
	if (m_Config.EnableRecordData && m_DataRecorder)
		m_DataRecorder->BeginEpisode(uint32_t(m_Info.EpisodeIndex));
	m_Info.EpisodeOpen = true;
}

void Observer::BeginEpisode()
{
	OpenEpisode();
}

void Observer::EndCurrentEpisode(bool success)
{
	m_Info.EpisodeOpen = false;
	m_Stats.LastEpisodeSeconds = float(double(SteadyNowNs() - m_Stats.EpisodeStart) / 1e9);
	m_Stats.TotalEpisodeSeconds += m_Stats.LastEpisodeSeconds;
	const float simulated = float(double(m_Info.FrameCount) * (1.0 / m_Config.DataHz));
	if (m_Stats.LastEpisodeSeconds > 0.001f)
		m_Stats.LastEpisodeSpeed = simulated / m_Stats.LastEpisodeSeconds;
	m_Stats.TotalSimulatedSeconds += simulated;
	if (m_Stats.TotalEpisodeSeconds > 0.001f)
		m_Stats.TotalSpeed = m_Stats.TotalSimulatedSeconds / m_Stats.TotalEpisodeSeconds;
	if (success)
	{
		++m_Stats.SuccessfulEpisodes;
		if (m_Info.FrameCount != 0)
			m_Stats.LastEpisodeFrames = m_Info.FrameCount;
	}
	m_Stats.AverageEpisodeSeconds = m_Stats.TotalEpisodeSeconds / float(m_Info.EpisodeIndex + 1);
	m_Info.FrameCount = 0;

	std::vector<VideoStreamInfo> streams;
	if (m_Config.EnableRecordVideo)
		streams = m_CameraRecorder.EndEpisode(success);
	if (m_Config.EnableRecordData && m_DataRecorder)
		m_DataRecorder->EndEpisode(success, streams);

	if (success || !m_Config.EnableDiscardFailedEpisodes)
	{
		VN_CORE_INFO_TAG(Tag, "Episode {} Complete. Advancing index.", m_Info.EpisodeIndex);
		++m_Info.EpisodeIndex;
	}
	else
	{
		VN_CORE_WARN_TAG(Tag, "Previous episode failed. Retrying Episode {}.", m_Info.EpisodeIndex);
	}

	if (m_Config.TotalEpisodes != 0 && m_Info.EpisodeIndex >= m_Config.TotalEpisodes)
	{
		VN_CORE_INFO_TAG(Tag, "Reached target episode count ({}). Stopping recording session.", m_Config.TotalEpisodes);
		if (m_Config.EnableRecordVideo)
			m_CameraRecorder.StopSession();
		if (m_Config.EnableRecordData && m_DataRecorder)
			m_DataRecorder->StopSession();
		m_Info.State = DataState::Complete;
	}
}

void Observer::StartNextEpisode(bool success)
{
	if (m_Info.State != DataState::Armed)
	{
		EndCurrentEpisode(success);
		if (m_Info.State != DataState::Recording)
			return;
	}
	OpenEpisode();
}

// --- Script entries ----------------------------------------------------------------------------------

void Observer::CStartRecording()
{
	VN_CORE_INFO_TAG(Tag, "C# Call - Starting Recording Session.");
	StartSession();
}

void Observer::CStopRecording()
{
	VN_CORE_INFO_TAG(Tag, "C# Call - Stopping Recording Session.");
	StopSession();
}

void Observer::CBeginEpisode()
{
	if (m_Info.State != DataState::Armed && m_Info.State != DataState::Recording)
	{
		VN_CORE_WARN_TAG(Tag, "C# Call - BeginEpisode ignored (session not armed or recording).");
		return;
	}
	if (m_Info.EpisodeOpen)
	{
		VN_CORE_WARN_TAG(Tag, "C# Call - BeginEpisode ignored (an episode is already open).");
		return;
	}
	VN_CORE_INFO_TAG(Tag, "C# Call - Begin Episode {}.", m_Info.EpisodeIndex);
	OpenEpisode();
}

bool Observer::AcceptsEpisodeEndCall(std::string_view call) const
{
	if (m_Info.State != DataState::Recording)
	{
		VN_CORE_WARN_TAG(Tag, "C# Call - {} ignored (state is not Recording).", call);
		return false;
	}
	if (!m_Info.EpisodeOpen)
	{
		VN_CORE_WARN_TAG(Tag, "C# Call - {} ignored (no episode is open).", call);
		return false;
	}
	return true;
}

void Observer::CEndCurrentEpisode(bool success)
{
	if (!AcceptsEpisodeEndCall("EndCurrentEpisode"))
		return;
	VN_CORE_INFO_TAG(Tag, "C# Call - Ending Episode {}. Success: {}", m_Info.EpisodeIndex, success);
	EndCurrentEpisode(success);
}

void Observer::CEndCurrentEpisodeBeginNext(bool success)
{
	if (!AcceptsEpisodeEndCall("EndCurrentEpisodeBeginNext"))
		return;
	VN_CORE_INFO_TAG(Tag, "C# Call - End Episode {} and Begin Next. Success: {}", m_Info.EpisodeIndex, success);
	StartNextEpisode(success);
}

void Observer::CSetCurrentTaskIndex(int32_t index)
{
	VN_CORE_INFO_TAG(Tag, "C# Call - Set Current Task Index [{}]", index);
	m_Info.TaskIndex = int64_t(index);
}

void Observer::CRegisterTask(int32_t index, const std::string& name)
{
	VN_CORE_INFO_TAG(Tag, "C# Call - Register Task [{}] with name: {}", index, name);
	RegisterTask(index, name);
}

// --- Tasks and configuration -------------------------------------------------------------------------

void Observer::RegisterTask(int32_t index, const std::string& description)
{
	std::vector<TaskDefinition>& tasks = m_Config.RegisteredTasks;
	auto existing = std::find_if(tasks.begin(), tasks.end(), [index](const TaskDefinition& task) { return task.Index == index; });
	if (existing != tasks.end())
	{
		existing->Description = description;
		VN_CORE_INFO_TAG(Tag, "Updated Task [{}] description to: {}", index, description);
	}
	else
	{
		VN_CORE_INFO_TAG(Tag, "Registered New Task [{}] : {}", index, description);
		tasks.push_back({ index, description });
		std::stable_sort(tasks.begin(), tasks.end(), [](const TaskDefinition& a, const TaskDefinition& b) { return a.Index < b.Index; });
	}
	SyncConfigToScene();
}

void Observer::UnregisterTask(int32_t index)
{
	if (std::erase_if(m_Config.RegisteredTasks, [index](const TaskDefinition& task) { return task.Index == index; }) == 0)
		return;
	VN_CORE_INFO_TAG(Tag, "Unregistered Task [{}]", index);
	SyncConfigToScene();
}

void Observer::SyncConfigToScene()
{
	if (m_Scene)
		m_Scene->GetSettings().ObserverConfig.RegisteredTasks = m_Config.RegisteredTasks;
}

void Observer::SetConfig(const DataConfig& config)
{
	DataConfig& sceneConfig = m_Scene->GetSettings().ObserverConfig;
	if (&config != &sceneConfig)
		sceneConfig = config;
	m_Config = sceneConfig;
}

// --- Steps -------------------------------------------------------------------------------------------

void Observer::OnUpdateData(StepContext ctx)
{
	if (m_Info.State != DataState::Recording || !m_Info.EpisodeOpen || !m_Config.EnableRecordData)
		return;
	if (m_DataRecorder)
		m_DataRecorder->OnUpdate(ctx);
	++m_Info.FrameCount;
	m_Info.DataElapsedNs += uint64_t(ctx.StepLength);

	if (m_Info.MaxFramesPerEpisode != 0 && m_Info.FrameCount >= m_Info.MaxFramesPerEpisode)
	{
		VN_CORE_WARN_TAG(Tag, "Episode frame limit reached ({}). Ending episode.", m_Info.MaxFramesPerEpisode);
		EndCurrentEpisode(false);
		return;
	}
	UpdateSpeedStatistics();
}

void Observer::UpdateSpeedStatistics()
{
	const int64_t now = SteadyNowNs();
	const double stepSeconds = 1.0 / m_Config.DataHz;
	const float elapsed = float(double(now - m_Stats.EpisodeStart) / 1e9);
	if (elapsed > 0.1f)
		m_Stats.CurrentEpisodeSpeed = float(double(m_Info.FrameCount) * stepSeconds) / elapsed;

	if (m_Stats.SpeedWindowStart == 0)
	{
		m_Stats.SpeedWindowStart = now;
		m_Stats.SpeedWindowStartFrame = m_Info.FrameCount;
	}
	else
	{
		const float window = float(double(now - m_Stats.SpeedWindowStart) / 1e9);
		if (window >= 1.0f)
		{
			const float rate = float(double(m_Info.FrameCount - m_Stats.SpeedWindowStartFrame) * stepSeconds) / window;
			m_Stats.RecentSpeed = m_Stats.RecentSpeed == 0.0f ? rate : m_Stats.RecentSpeed * 0.9f + rate * 0.1f;
			m_Stats.SpeedWindowStart = now;
			m_Stats.SpeedWindowStartFrame = m_Info.FrameCount;
		}
	}

	if (m_Config.TotalEpisodes != 0 && m_Info.EpisodeIndex != 0)
		m_Stats.EstimatedRemainingSeconds = double(m_Stats.AverageEpisodeSeconds * float(uint32_t(m_Config.TotalEpisodes - uint32_t(m_Info.EpisodeIndex))));
}

void Observer::OnUpdateCameraData(StepContext ctx)
{
	if (m_Info.State != DataState::Recording || !m_Info.EpisodeOpen || !m_Config.EnableRecordVideo)
		return;
	m_CameraRecorder.OnUpdate(ctx);
	++m_Info.CameraFrameCount;
	m_Info.CameraElapsedNs += uint64_t(ctx.StepLength);
}

} // namespace Vorna::Data
