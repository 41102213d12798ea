#include "Vorna/Data/FFmpegWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/FFmpegArguments.h"
#include "Vorna/Data/FFmpegPipe.h"
#include "Vorna/Data/FFmpegUtils.h"
#include "Vorna/Data/PictureSource.h"
#include "Vorna/Editor/EditorAppLog.h"

#include <fmt/format.h>

#include <map>
#include <span>
#include <system_error>
#include <utility>

namespace Vorna::Data {

namespace {

constexpr const char* Tag = "FFmpegWriter";

// Whether the encoder takes one frame of this size: run once per program, encoder and size.
bool EncoderWorks(const std::filesystem::path& program, const std::vector<std::string>& encoder, uint32_t width, uint32_t height, double fps)
{
	static std::mutex s_Mutex; // guards s_Results
	static std::map<std::string, bool> s_Results;
	const std::string key = fmt::format("{}|{}|{}x{}", program.string(), FFmpegArguments::ToCommandLine(encoder), width, height);
	std::scoped_lock lock(s_Mutex);
	if (const auto found = s_Results.find(key); found != s_Results.end())
		return found->second;

	FFmpegPipe probe;
	bool works = probe.Open(program, FFmpegArguments::ProbeEncoder(width, height, fps, encoder));
	if (works)
	{
		const std::vector<uint8_t> blackFrame(uint64_t(width) * height * 4, 0);
		works = probe.Write(blackFrame.data(), blackFrame.size());
		works = probe.Close() && works;
	}
	s_Results[key] = works;
	return works;
}

double FramesPerSecond(const DataConfig& config)
{
	return config.VideoFramerate > 0.0 ? config.VideoFramerate : 30.0;
}

} // namespace

FFmpegWriter::FFmpegWriter(VideoWriteMode mode) : m_Mode(mode)
{
}

FFmpegWriter::~FFmpegWriter()
{
	StopSession();
	std::scoped_lock lock(m_PoolMutex);
	for (Buffer& buffer : m_Pool)
		buffer.Release();
	m_Pool.clear();
}

bool FFmpegWriter::Init(const RecordingSessionInfo& info, const DataConfig& config, uint64_t cameraIndex)
{
	m_Info = info;
	m_Config = config;
	m_CameraIndex = cameraIndex;
	if (cameraIndex >= config.Cameras.size())
	{
		VN_CORE_ERROR_TAG(Tag, "Camera index {} is out of bounds ({} cameras configured)", cameraIndex, config.Cameras.size());
		return false;
	}
	m_CameraName = Camera().CameraName;
	EditorAppLog::Info("Initialising FFmpegWriter at path : {0} for camera [{1}]{2}", m_Info.Meta.SessionPath.string(), cameraIndex, m_CameraName);

	const uint32_t width = Camera().VideoWidth;
	const uint32_t height = Camera().VideoHeight;
	if (width == 0 || height == 0 || width % 2 != 0 || height % 2 != 0)
	{
		VN_CORE_ERROR_TAG(Tag, "Camera '{}' is {}x{}; H.264 video in yuv420p needs a non-zero, even width and height.", m_CameraName, width, height);
		return false;
	}
	m_Source = PictureSource::GetInstalled();
	if (!m_Source)
	{
		VN_CORE_ERROR_TAG(Tag, "Camera '{}' has no picture source to draw its frames.", m_CameraName);
		return false;
	}
	return ChooseEncoder();
}

bool FFmpegWriter::ChooseEncoder()
{
	if (m_Program.empty())
		m_Program = FFmpegUtils::GetFFmpegPath();
	if (m_Program.empty())
	{
		VN_CORE_ERROR_TAG(Tag, "FFmpeg is not available; camera '{}' cannot be recorded.", m_CameraName);
		return false;
	}

	const uint32_t width = Camera().VideoWidth;
	const uint32_t height = Camera().VideoHeight;
	m_EncoderArguments = FFmpegArguments::Encoder(m_Mode);
	if (EncoderWorks(m_Program, m_EncoderArguments, width, height, FramesPerSecond(m_Config)))
		return true;
	if (m_Mode == VideoWriteMode::FfmpegPipeNVENC)
	{
		VN_CORE_WARN_TAG(Tag, "The NVENC encoder does not work here; camera '{}' is encoded with libx264.", m_CameraName);
		m_EncoderArguments = FFmpegArguments::Encoder(VideoWriteMode::FFmpegGeneric);
		if (EncoderWorks(m_Program, m_EncoderArguments, width, height, FramesPerSecond(m_Config)))
			return true;
	}
	VN_CORE_ERROR_TAG(Tag, "FFmpeg cannot encode {}x{} video with '{}'; camera '{}' cannot be recorded.", width, height,
		FFmpegArguments::ToCommandLine(m_EncoderArguments), m_CameraName);
	return false;
}

std::vector<std::string> FFmpegWriter::BuildArguments(const std::filesystem::path& file) const
{
	return FFmpegArguments::EncodeToFile("rgba", Camera().VideoWidth, Camera().VideoHeight, FramesPerSecond(m_Config), m_EncoderArguments, file);
}

void FFmpegWriter::StartSession()
{
	EditorAppLog::Info("Starting FFmpeg Writer session...");
	if (m_Running)
		return;
	m_Running = true;
	m_WriterThread = std::thread([this] { WriterWorker(); });
}

void FFmpegWriter::StopSession()
{
	EditorAppLog::Info("Stopping FFmpeg Writer session...");
	if (!m_Running)
		return;
	{
		std::scoped_lock lock(m_WriterMutex);
		m_WriterQueue.push_back(VideoJob{ VideoJob::Stop, {} });
	}
	m_WriterWake.notify_one();
	m_WriterThread.join();
	m_Running = false;
}

void FFmpegWriter::BeginEpisode(uint32_t episodeIndex)
{
	EditorAppLog::Info("Beginning Ffmpeg Episode {0} for Camera {1}", episodeIndex, m_CameraName);
	const uint32_t perChunk = m_Config.FilesPerChunk;
	m_ChunkIndex = perChunk == 0 ? 0 : episodeIndex / perChunk;
	m_FileIndex = perChunk == 0 ? episodeIndex : episodeIndex % perChunk;
	m_EpisodeFrames = 0;

	const std::filesystem::path folder =
		m_Info.Meta.SessionPath / "videos" / fmt::format("observation.images.{}", m_CameraName) / fmt::format("chunk-{:03d}", m_ChunkIndex);
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error)
		VN_CORE_ERROR_TAG(Tag, "Cannot create the video folder '{}': {}", folder.string(), error.message());
	{
		std::scoped_lock lock(m_WriterMutex);
		m_WriterQueue.push_back(VideoJob{ VideoJob::OpenFile, (folder / fmt::format("file-{:03d}.mp4", m_FileIndex)).string() });
	}
	m_WriterWake.notify_one();
}

void FFmpegWriter::EndEpisode(bool)
{
	const double fps = FramesPerSecond(m_Config);
	m_LastEpisode = VideoStreamInfo{ m_CameraName, m_ChunkIndex, m_FileIndex, 0.0, 0.0, !m_Running };
	if (m_Running)
	{
		uint64_t ticket = 0;
		{
			std::scoped_lock lock(m_WriterMutex);
			m_WriterQueue.push_back(VideoJob{ VideoJob::CloseFile, {} });
			ticket = ++m_ClosesQueued;
		}
		m_WriterWake.notify_one();
		std::unique_lock lock(m_WriterMutex);
		m_FileClosed.wait(lock, [&] { return m_ClosesDone >= ticket; });
		m_LastEpisode.ToTimestamp = double(m_LastClosed.FramesEncoded) / fps;
		m_LastEpisode.Failed = !m_LastClosed.Succeeded;
	}
	EditorAppLog::Info("FFmpegWriter Camera [{}] Episode Info: Chunk {}, File {}, Time {}-{}", m_CameraName, int32_t(m_LastEpisode.Chunk),
		int32_t(m_LastEpisode.File), m_LastEpisode.FromTimestamp, m_LastEpisode.ToTimestamp);
	if (m_LastEpisode.Failed)
		VN_CORE_ERROR_TAG(Tag, "Camera [{}] episode video chunk {} file {} failed; {} of {} frames reached the encoder", m_CameraName, int32_t(m_LastEpisode.Chunk),
			int32_t(m_LastEpisode.File), m_LastClosed.FramesEncoded, m_EpisodeFrames);
}

void FFmpegWriter::WriteFrame(StepContext, uint32_t frameIndex)
{
	++m_EpisodeFrames;
	if (!m_Running)
	{
		EditorAppLog::Error("FFmpeg Write Frame called while m_Running is [{}]", m_Running ? "True" : "False");
		return;
	}
	const CameraConfig& camera = Camera();
	Entity entity = camera.ResolvedEntity;
	if (!entity)
	{
		EditorAppLog::Error("FFmpeg Write Frame missing camera entity");
		return;
	}

	const uint64_t size = uint64_t(camera.VideoWidth) * camera.VideoHeight * 4;
	Buffer pixels = AcquireHostBuffer(size);
	const PictureRequest request{ m_Info.Scene, entity, camera.VideoWidth, camera.VideoHeight, frameIndex };
	if (!m_Source->Render(request, std::span<uint8_t>(pixels.Data, size)))
	{
		VN_CORE_ERROR_TAG(Tag, "Camera [{}] frame {} could not be drawn; it is dropped", m_CameraName, frameIndex);
		ReturnHostBuffer(pixels);
		return;
	}
	{
		std::scoped_lock lock(m_WriterMutex);
		m_WriterQueue.push_back(VideoJob{ VideoJob::Frame, FramePayload{ camera.VideoWidth, camera.VideoHeight, pixels, frameIndex } });
	}
	m_WriterWake.notify_one();
}

bool FFmpegWriter::IsBacklogged() const
{
	std::scoped_lock lock(m_WriterMutex);
	return m_WriterQueue.size() > WriterBacklogLimit;
}

void FFmpegWriter::WriterWorker()
{
	for (;;)
	{
		VideoJob job;
		{
			std::unique_lock lock(m_WriterMutex);
			m_WriterWake.wait(lock, [this] { return !m_WriterQueue.empty(); });
			job = std::move(m_WriterQueue.front());
			m_WriterQueue.pop_front();
		}
		if (job.Type == VideoJob::Stop)
		{
			CloseEncoder();
			return;
		}
		ProcessWriterJob(job);
	}
}

void FFmpegWriter::ProcessWriterJob(VideoJob& job)
{
	switch (job.Type)
	{
		case VideoJob::OpenFile:
			OpenEncoder(std::get<std::string>(job.Payload));
			break;
		case VideoJob::Frame:
		{
			FramePayload& frame = std::get<FramePayload>(job.Payload);
			WriteStats(job);
			if (m_Encoder && m_Encoder->IsRunning() && m_Encoder->Write(frame.Pixels.Data, uint64_t(frame.Width) * frame.Height * 4))
				++m_FileFrames;
			ReturnHostBuffer(frame.Pixels);
			break;
		}
		case VideoJob::CloseFile:
		{
			const ClosedFile closed = CloseEncoder();
			{
				std::scoped_lock lock(m_WriterMutex);
				m_LastClosed = closed;
				++m_ClosesDone;
			}
			m_FileClosed.notify_all();
			break;
		}
		default:
			break;
	}
}

void FFmpegWriter::OpenEncoder(const std::string& path)
{
	CloseEncoder();
	m_Encoder = std::make_unique<FFmpegPipe>();
	if (!m_Encoder->Open(m_Program, BuildArguments(path)))
	{
		VN_CORE_ERROR_TAG(Tag, "Failed to open FFmpeg encoder for file: {}", path);
		m_Encoder.reset();
	}
}

FFmpegWriter::ClosedFile FFmpegWriter::CloseEncoder()
{
	ClosedFile closed{ std::exchange(m_FileFrames, 0), false };
	if (m_Encoder)
		closed.Succeeded = m_Encoder->Close();
	m_Encoder.reset();
	return closed;
}

Buffer FFmpegWriter::AcquireHostBuffer(uint64_t size)
{
	std::scoped_lock lock(m_PoolMutex);
	++m_BuffersOut;
	if (!m_Pool.empty())
	{
		Buffer buffer = m_Pool.front();
		m_Pool.pop_front();
		if (buffer.Size < size)
			buffer.Allocate(size);
		return buffer;
	}
	// Until the pool has filled, new buffers are expected; beyond the queue's own bound they are not.
	if (m_BuffersOut > WriterBacklogLimit + 2)
		VN_CORE_WARN_TAG(Tag, "Buffer pool empty, allocating new Host Buffer. Possible leak or severe backlog.");
	Buffer buffer;
	buffer.Allocate(size);
	return buffer;
}

void FFmpegWriter::ReturnHostBuffer(Buffer buffer)
{
	std::scoped_lock lock(m_PoolMutex);
	--m_BuffersOut;
	m_Pool.push_back(buffer);
}

} // namespace Vorna::Data
