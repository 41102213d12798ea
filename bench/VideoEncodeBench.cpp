// Recording a camera to H.264 through our video writer, against Debian's ffmpeg encoding the same
// raw frames from a file. Our path: the camera recorder draws each frame through the synthetic
// picture source on this thread, queues it, holds the step while the writer is backlogged, and the
// writer thread pipes the frames into ffmpeg (libx264, ultrafast, crf 18, yuv420p MP4), up to the
// file being finished. The reference: the same frames written to a raw file first, then one ffmpeg
// run with the same encoder options reading that file. Logging is not started.
//
// Printed per size: frames per second of both paths and their ratio (ours / reference).

#include "Vorna/Data/CameraRecorder.h"
#include "Vorna/Data/PictureSource.h"
#include "Vorna/Data/SyntheticPictureSource.h"
#include "Vorna/Data/FFmpegArguments.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;

constexpr uint32_t Frames = 300;
constexpr double Fps = 30.0;

double OurFramesPerSecond(Scene& scene, Entity camera, uint32_t width, uint32_t height, const std::filesystem::path& folder)
{
	Data::DataConfig config;
	config.VideoFramerate = Fps;
	Data::CameraConfig cameraConfig;
	cameraConfig.EntityID = camera.GetUUID();
	cameraConfig.ResolvedEntity = camera;
	cameraConfig.CameraName = "bench";
	cameraConfig.VideoWidth = width;
	cameraConfig.VideoHeight = height;
	config.Cameras.push_back(cameraConfig);

	Data::RecordingSessionInfo info;
	info.Scene = &scene;
	info.Meta.SessionPath = folder / fmt::format("ours-{}x{}", width, height);
	info.State = Data::DataState::Recording;

	Data::CameraRecorder recorder(&scene);
	if (!recorder.Init(info, config))
		return 0.0;
	const Clock::time_point start = Clock::now();
	recorder.BeginEpisode(0);
	recorder.StartSession();
	for (info.CameraFrameCount = 0; info.CameraFrameCount < Frames; ++info.CameraFrameCount)
		recorder.OnUpdate(StepContext{});
	const std::vector<Data::VideoStreamInfo> streams = recorder.EndEpisode(true);
	const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
	recorder.StopSession();
	if (streams.size() != 1 || streams[0].Failed || streams[0].ToTimestamp * Fps + 0.5 < Frames)
		return 0.0;
	return Frames / seconds;
}

double ReferenceFramesPerSecond(Entity camera, uint32_t width, uint32_t height, const std::filesystem::path& folder)
{
	const std::filesystem::path raw = folder / fmt::format("reference-{}x{}.rgba", width, height);
	{
		std::ofstream out(raw, std::ios::binary);
		std::vector<uint8_t> frame(uint64_t(width) * height * 4);
		Data::SyntheticPictureSource source;
		for (uint32_t index = 0; index < Frames; ++index)
		{
			source.Render(Data::PictureRequest{ nullptr, camera, width, height, index }, frame);
			out.write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
		}
	}
	std::vector<std::string> arguments = Data::FFmpegArguments::EncodeToFile("rgba", width, height, Fps,
		Data::FFmpegArguments::Encoder(Data::VideoWriteMode::FFmpegGeneric), folder / fmt::format("reference-{}x{}.mp4", width, height));
	// Read the raw file instead of standard input.
	for (size_t index = 0; index + 1 < arguments.size(); ++index)
	{
		if (arguments[index] == "-i")
			arguments[index + 1] = raw.string();
	}
	ProcessInfo ffmpeg;
	ffmpeg.FilePath = "ffmpeg";
	ffmpeg.Arguments = arguments;
	ffmpeg.RedirectOutput = true;
	const Clock::time_point start = Clock::now();
	const ProcessResult result = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(ffmpeg));
	const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
	return result.ExitCode == 0 ? Frames / seconds : 0.0;
}

} // namespace

int main()
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "VideoEncodeBench";
	std::filesystem::remove_all(folder);
	std::filesystem::create_directories(folder);
	Data::PictureSource::Install(std::make_shared<Data::SyntheticPictureSource>());
	{
		Ref<Scene> scene = Ref<Scene>::Create("Bench");
		Entity camera = scene->CreateEntity("Camera");
		camera.AddComponent<CameraComponent>();
		for (auto [width, height] : { std::pair{ 256u, 256u }, std::pair{ 640u, 480u } })
		{
			const double ours = OurFramesPerSecond(*scene, camera, width, height, folder);
			const double reference = ReferenceFramesPerSecond(camera, width, height, folder);
			fmt::print("VideoEncodeBench {}x{}: our writer {:.1f} frames/s, ffmpeg from a raw file {:.1f} frames/s, ratio {:.2f}\n", width, height, ours, reference,
				reference > 0.0 ? ours / reference : 0.0);
		}
	}
	Data::PictureSource::Install(nullptr);
	std::filesystem::remove_all(folder);
	return 0;
}
