#include "Vorna/Data/CameraRecorder.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/FFmpegWriter.h"
#include "Vorna/Data/MaskImageWriter.h"
#include "Vorna/Data/PictureSource.h"
#include "Vorna/Editor/EditorAppLog.h"

#include <chrono>
#include <thread>

namespace Vorna::Data {

namespace {

constexpr const char* Tag = "Data";

void DestroyLastFirst(std::vector<std::unique_ptr<VideoWriter>>& writers)
{
	while (!writers.empty())
		writers.pop_back();
}

} // namespace

std::unique_ptr<VideoWriter> CreateVideoWriter(VideoWriteMode mode)
{
	EditorAppLog::Info("Create Video Writer Called with mode {0}", uint32_t(mode));
	if (mode == VideoWriteMode::FfmpegPipeNVENC || mode == VideoWriteMode::FFmpegGeneric)
		return std::make_unique<FFmpegWriter>(mode);
	return nullptr;
}

std::unique_ptr<VideoWriter> CreateMaskWriter(VideoWriteMode mode)
{
	EditorAppLog::Info("Create Mask Writer Called with mode {0}", uint32_t(mode));
	return std::make_unique<MaskImageWriter>();
}

CameraRecorder::CameraRecorder(Scene* scene) : m_Scene(scene), m_CreateRgbWriter(CreateVideoWriter), m_CreateMaskWriter(CreateMaskWriter)
{
}

void CameraRecorder::SetWriterFactories(WriterFactory rgb, WriterFactory mask)
{
	m_CreateRgbWriter = std::move(rgb);
	m_CreateMaskWriter = std::move(mask);
}

CameraRecorder::~CameraRecorder()
{
	DestroyWriters();
}

void CameraRecorder::DestroyWriters()
{
	DestroyLastFirst(m_MaskWriters);
	DestroyLastFirst(m_RgbWriters);
}

bool CameraRecorder::Init(RecordingSessionInfo& info, const DataConfig& config)
{
	m_Config = config;
	m_Info = &info;
	EditorAppLog::Info("Initializing Data Camera Recorder");
	DestroyWriters();

	const bool video = m_Config.EnableRecordVideo && !m_Config.Cameras.empty();
	if (video && m_Config.VideoMethod == VideoWriteMode::RawRGBA)
	{
		VN_CORE_ERROR_TAG(Tag, "Video method RawRGBA records no images; choose an FFmpeg method, or turn video off to record data only.");
		return false;
	}
	if (video && !PictureSource::GetInstalled())
	{
		VN_CORE_ERROR_TAG(Tag, "Video recording needs the scene renderer; turn video off to record data only.");
		return false;
	}

	bool usable = true;
	auto make = [&](std::vector<std::unique_ptr<VideoWriter>>& writers, const WriterFactory& create) {
		writers.reserve(m_Config.Cameras.size());
		for (uint64_t index = 0; index < m_Config.Cameras.size(); ++index)
		{
			std::unique_ptr<VideoWriter> writer = create(m_Config.VideoMethod);
			if (!writer)
			{
				VN_CORE_ERROR_TAG(Tag, "Video method {} has no writer; camera {} cannot be recorded.", uint32_t(m_Config.VideoMethod), index);
				usable = false;
				continue;
			}
			usable = writer->Init(info, m_Config, index) && usable;
			writers.push_back(std::move(writer));
		}
	};
	if (m_Config.EnableRecordVideo)
	{
		EditorAppLog::Info("Initializing {0} RGB Cameras", m_Config.Cameras.size());
		make(m_RgbWriters, m_CreateRgbWriter);
	}
	if (m_Config.EnableRecordMasks)
	{
		EditorAppLog::Info("Initializing {0} Mask Cameras", m_Config.Cameras.size());
		make(m_MaskWriters, m_CreateMaskWriter);
	}
	if (!usable)
		DestroyWriters();
	return usable;
}

void CameraRecorder::StartSession()
{
	VN_CORE_INFO_TAG(Tag, "[CameraRecorder] Start Recording Session.");
	for (auto& writer : m_RgbWriters)
		writer->StartSession();
	for (auto& writer : m_MaskWriters)
		writer->StartSession();
}

void CameraRecorder::StopSession()
{
	VN_CORE_INFO_TAG(Tag, "[CameraRecorder] Stopping Recording Session.");
	for (auto& writer : m_RgbWriters)
		writer->StopSession();
	for (auto& writer : m_MaskWriters)
		writer->StopSession();
	DestroyWriters();
	m_RgbWriters.shrink_to_fit();
	m_MaskWriters.shrink_to_fit();
}

void CameraRecorder::BeginEpisode(uint32_t episodeIndex)
{
	VN_CORE_INFO_TAG(Tag, "[CameraRecorder] Begin Episode.");
	for (auto& writer : m_RgbWriters)
		writer->BeginEpisode(episodeIndex);
	for (auto& writer : m_MaskWriters)
		writer->BeginEpisode(episodeIndex);
}

std::vector<VideoStreamInfo> CameraRecorder::EndEpisode(bool success)
{
	VN_CORE_INFO_TAG(Tag, "[CameraRecorder] End Episode.");
	std::vector<VideoStreamInfo> streams;
	for (auto& writer : m_RgbWriters)
	{
		writer->EndEpisode(success);
		streams.push_back(writer->GetLastEpisodeInfo());
	}
	for (auto& writer : m_MaskWriters)
		writer->EndEpisode(success);
	return streams;
}

bool CameraRecorder::AnyBacklogged() const
{
	for (const auto& writer : m_RgbWriters)
	{
		if (writer->IsBacklogged())
			return true;
	}
	for (const auto& writer : m_MaskWriters)
	{
		if (writer->IsBacklogged())
			return true;
	}
	return false;
}

void CameraRecorder::OnUpdate(const StepContext& ctx)
{
	if (!m_Info || m_Info->State != DataState::Recording)
		return;
	if (m_RgbWriters.empty() && m_MaskWriters.empty())
		return;

	// The simulation waits for the encoders: a slow encoder costs speed, never a frame.
	while (AnyBacklogged())
		std::this_thread::sleep_for(std::chrono::milliseconds(1));

	const uint32_t frameIndex = uint32_t(m_Info->CameraFrameCount);
	for (auto& writer : m_RgbWriters)
		writer->WriteFrame(ctx, frameIndex);
	for (auto& writer : m_MaskWriters)
		writer->WriteFrame(ctx, frameIndex);
}

void CameraRecorder::Reset()
{
	DestroyWriters();
	m_Config = DataConfig();
	m_Info = nullptr;
}

} // namespace Vorna::Data
