#include "Vorna/Data/MaskImageWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/FFmpegArguments.h"
#include "Vorna/Data/FFmpegPipe.h"
#include "Vorna/Data/FFmpegUtils.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string_view>
#include <system_error>

namespace Vorna::Data {

namespace {

constexpr const char* Tag = "Data";

struct TargetKind
{
	std::string_view Tag;
	glm::vec3 HalfExtents; // scene units
};

constexpr TargetKind TargetKinds[] = {
	{ "Red Block", { 0.02f, 0.02f, 0.02f } },
	{ "Dropbox", { 0.06f, 0.02f, 0.06f } },
};

const TargetKind* FindTargetKind(std::string_view tag)
{
	for (const TargetKind& kind : TargetKinds)
	{
		if (kind.Tag == tag)
			return &kind;
	}
	return nullptr;
}

// A factor in [0.9, 1.1) from a generator each thread seeds once.
float JitterScale()
{
	thread_local std::mt19937 s_Engine{ std::random_device{}() };
	return 0.9f + 0.2f * std::uniform_real_distribution<float>(0.0f, 1.0f)(s_Engine);
}

int32_t ToPixel(float value)
{
	constexpr float Low = float(std::numeric_limits<int32_t>::min());
	constexpr float High = float(std::numeric_limits<int32_t>::max());
	if (std::isnan(value))
		return 0;
	return value <= Low ? std::numeric_limits<int32_t>::min() : value >= High ? std::numeric_limits<int32_t>::max() : int32_t(value);
}

} // namespace

MaskImageWriter::MaskImageWriter() = default;

MaskImageWriter::~MaskImageWriter()
{
	StopSession();
}

bool MaskImageWriter::Init(const RecordingSessionInfo& info, const DataConfig& config, uint64_t cameraIndex)
{
	m_Info = info;
	m_Config = config;
	m_CameraIndex = cameraIndex;
	if (cameraIndex >= config.Cameras.size())
	{
		VN_CORE_ERROR_TAG(Tag, "MaskImageWriter: camera index {} is out of bounds ({} cameras configured)", cameraIndex, config.Cameras.size());
		return false;
	}
	m_CameraName = Camera().CameraName;
	EditorAppLog::Info("Initialising MaskImageWriter for camera [{0}]", m_CameraName);
	if (Camera().VideoWidth == 0 || Camera().VideoHeight == 0 || Camera().VideoWidth % 2 != 0 || Camera().VideoHeight % 2 != 0)
	{
		VN_CORE_ERROR_TAG(Tag, "MaskImageWriter: camera '{}' is {}x{}; H.264 video in yuv420p needs a non-zero, even width and height.", m_CameraName,
			Camera().VideoWidth, Camera().VideoHeight);
		return false;
	}
	if (m_Program.empty())
		m_Program = FFmpegUtils::GetFFmpegPath();
	if (m_Program.empty())
	{
		VN_CORE_ERROR_TAG(Tag, "MaskImageWriter: FFmpeg is not available; camera '{}' cannot record masks.", m_CameraName);
		return false;
	}

	m_Targets.clear();
	if (Scene* scene = m_Info.Scene)
	{
		for (auto handle : scene->GetAllEntitiesWith<TagComponent, TransformComponent>())
		{
			Entity entity(handle, scene);
			if (const TargetKind* kind = FindTargetKind(entity.GetComponent<TagComponent>().Tag))
				m_Targets.push_back({ entity, kind->HalfExtents });
		}
	}
	EditorAppLog::Info("MaskImageWriter cached {0} targets", m_Targets.size());
	return true;
}

void MaskImageWriter::StartSession()
{
	std::scoped_lock lock(m_QueueMutex);
	if (m_Running)
		return;
	m_Running = true;
	m_Worker = std::thread([this] { WorkerThread(); });
}

void MaskImageWriter::StopSession()
{
	{
		std::scoped_lock lock(m_QueueMutex);
		if (!m_Running)
			return;
		m_Running = false;
	}
	m_JobQueued.notify_all();
	m_Worker.join();
}

void MaskImageWriter::BeginEpisode(uint32_t episodeIndex)
{
	const uint32_t perChunk = m_Config.FilesPerChunk;
	const uint32_t chunk = perChunk == 0 ? 0 : episodeIndex / perChunk;
	const uint32_t file = perChunk == 0 ? episodeIndex : episodeIndex % perChunk;
	const std::filesystem::path folder =
		m_Info.Meta.SessionPath / "videos" / fmt::format("observation.masks.{}", m_CameraName) / fmt::format("chunk-{:03d}", chunk);
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error)
		VN_CORE_ERROR_TAG(Tag, "MaskImageWriter: cannot create the mask folder '{}': {}", folder.string(), error.message());

	m_Episode = episodeIndex;
	MaskJob start;
	start.Type = MaskJob::Kind::Start;
	start.Episode = episodeIndex;
	start.Path = (folder / fmt::format("file-{:03d}.mp4", file)).string();
	Queue(std::move(start));
}

void MaskImageWriter::EndEpisode(bool)
{
	MaskJob close;
	close.Type = MaskJob::Kind::Close;
	close.Episode = m_Episode;
	Queue(std::move(close));
}

void MaskImageWriter::WriteFrame(StepContext, uint32_t)
{
	Entity camera = Camera().ResolvedEntity;
	Scene* scene = m_Info.Scene;
	if (!camera || !scene || !camera.HasComponent<CameraComponent>())
		return;

	MaskJob frame;
	frame.Episode = m_Episode;
	frame.ViewProjection = CameraViewProjection(*scene, camera, Camera().VideoWidth, Camera().VideoHeight);
	for (const CachedTarget& target : m_Targets)
	{
		if (target.TargetEntity)
			frame.Targets.push_back({ glm::vec3(scene->GetWorldSpaceTransformMatrix(target.TargetEntity)[3]), target.HalfExtents });
	}
	Queue(std::move(frame));
}

bool MaskImageWriter::IsBacklogged() const
{
	std::scoped_lock lock(m_QueueMutex);
	return m_Queue.size() > QueueLimit / 2;
}

void MaskImageWriter::Queue(MaskJob job)
{
	{
		std::unique_lock lock(m_QueueMutex);
		// Like the video writers, a full queue holds the caller instead of losing a job.
		m_JobTaken.wait(lock, [this] { return m_Queue.size() < QueueLimit || !m_Running; });
		m_Queue.push_back(std::move(job));
	}
	m_JobQueued.notify_one();
}

void MaskImageWriter::WorkerThread()
{
	std::vector<uint8_t> image;
	for (;;)
	{
		MaskJob job;
		{
			std::unique_lock lock(m_QueueMutex);
			m_JobQueued.wait(lock, [this] { return !m_Queue.empty() || !m_Running; });
			if (m_Queue.empty())
				break;
			job = std::move(m_Queue.front());
			m_Queue.pop_front();
		}
		m_JobTaken.notify_all();
		RunJob(job, image);
	}
	if (m_Pipe)
		m_Pipe->Close();
	m_Pipe.reset();
	m_OpenEpisode = UINT32_MAX;
}

void MaskImageWriter::RunJob(MaskJob& job, std::vector<uint8_t>& image)
{
	switch (job.Type)
	{
		case MaskJob::Kind::Start:
		{
			if (m_Pipe)
				m_Pipe->Close();
			m_Pipe = std::make_unique<FFmpegPipe>();
			const std::vector<std::string> arguments = FFmpegArguments::EncodeToFile("rgb24", Camera().VideoWidth, Camera().VideoHeight, m_Config.VideoFramerate > 0.0 ? m_Config.VideoFramerate : 30.0,
				FFmpegArguments::Encoder(VideoWriteMode::FFmpegGeneric), job.Path);
			if (!m_Pipe->Open(m_Program, arguments))
			{
				VN_CORE_ERROR_TAG(Tag, "MaskImageWriter: Failed to open FFmpeg pipe: {}", job.Path);
				m_Pipe.reset();
			}
			m_OpenEpisode = job.Episode;
			return;
		}
		case MaskJob::Kind::Close:
			if (m_Pipe && m_OpenEpisode == job.Episode)
			{
				m_Pipe->Close();
				m_Pipe.reset();
			}
			return;
		case MaskJob::Kind::Frame:
		{
			// A frame of an episode whose file is not open has nowhere to go.
			if (!m_Pipe || !m_Pipe->IsRunning() || job.Episode != m_OpenEpisode)
				return;
			const uint32_t width = Camera().VideoWidth;
			const uint32_t height = Camera().VideoHeight;
			image.resize(uint64_t(width) * height * 3);
			DrawMask(image, width, height, job.ViewProjection, job.Targets, m_Config.EnableMaskJitter);
			m_Pipe->Write(image.data(), image.size());
			return;
		}
	}
}

glm::mat4 MaskImageWriter::CameraViewProjection(Scene& scene, Entity camera, uint32_t width, uint32_t height)
{
	// The camera's own projection at the video's size; the scene's camera is left as it is.
	SceneCamera lens = camera.GetComponent<CameraComponent>().Camera;
	lens.SetViewportBounds(0, 0, int32_t(width), int32_t(height));
	return lens.GetUnReversedProjectionMatrix() * glm::inverse(scene.GetWorldSpaceTransformMatrix(camera));
}

void MaskImageWriter::DrawMask(std::span<uint8_t> rgb, uint32_t width, uint32_t height, const glm::mat4& viewProjection, std::span<const TargetObject> targets,
	bool jitter)
{
	std::fill(rgb.begin(), rgb.end(), uint8_t(0));
	for (const TargetObject& target : targets)
	{
		const IntRect rect = ProjectBoxToRect(viewProjection, target.Centre, target.HalfExtents, width, height, jitter ? JitterScale() : 1.0f);
		if (rect.IsValid())
			RasterizeRect(rgb, width, rect);
	}
}

MaskImageWriter::IntRect MaskImageWriter::ProjectBoxToRect(const glm::mat4& m, const glm::vec3& c, const glm::vec3& e, uint32_t width, uint32_t height, float scale)
{
	float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
	float maxX = -std::numeric_limits<float>::max(), maxY = -std::numeric_limits<float>::max();
	bool anyInFront = false;
	for (int corner = 0; corner < 8; ++corner)
	{
		const glm::vec3 p = c + glm::vec3(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z);
		const glm::vec4 clip = m * glm::vec4(p, 1.0f);
		// Corners behind the camera are dropped, not clipped.
		if (clip.w <= 0.0f)
			continue;
		anyInFront = true;
		const float x = (clip.x / clip.w * 0.5f + 0.5f) * float(width);
		const float y = (1.0f - (clip.y / clip.w * 0.5f + 0.5f)) * float(height);
		minX = std::min(minX, x);
		maxX = std::max(maxX, x);
		minY = std::min(minY, y);
		maxY = std::max(maxY, y);
	}
	if (!anyInFront)
		return {};

	const float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
	const float hx = (maxX - minX) * 0.5f * scale, hy = (maxY - minY) * 0.5f * scale;
	IntRect rect{ ToPixel(std::floor(cx - hx)), ToPixel(std::floor(cy - hy)), ToPixel(std::ceil(cx + hx)), ToPixel(std::ceil(cy + hy)) };
	rect.MinX = std::clamp(rect.MinX, 0, int32_t(width));
	rect.MaxX = std::clamp(rect.MaxX, 0, int32_t(width));
	rect.MinY = std::clamp(rect.MinY, 0, int32_t(height));
	rect.MaxY = std::clamp(rect.MaxY, 0, int32_t(height));
	return rect;
}

void MaskImageWriter::RasterizeRect(std::span<uint8_t> rgb, uint32_t width, const IntRect& rect)
{
	for (int32_t y = rect.MinY; y < rect.MaxY; ++y)
	{
		uint8_t* row = rgb.data() + (uint64_t(y) * width + uint64_t(rect.MinX)) * 3;
		std::fill(row, row + uint64_t(rect.MaxX - rect.MinX) * 3, uint8_t(255));
	}
}

} // namespace Vorna::Data
