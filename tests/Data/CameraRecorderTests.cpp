#include "Vorna/Data/CameraRecorder.h"
#include "Vorna/Data/FFmpegWriter.h"
#include "Vorna/Data/Observer.h"
#include "Vorna/Data/SyntheticPictureSource.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"

#include "Data/RecordingSceneFixture.h"
#include "Data/VideoProbe.h"
#include "Support/LogFiles.h"
#include "Support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <vector>

namespace Vorna::Data {

namespace {

using ::testing::HasSubstr;

constexpr double Fps = 50.0; // the camera phase runs on the 50 Hz runner

// A robot scene recording two cameras through the synthetic picture source.
class VideoRecordingTest : public TestSupport::RecordingSceneFixture
{
protected:
	void SetUp() override
	{
		RecordingSceneFixture::SetUp();
		PictureSource::Install(std::make_shared<SyntheticPictureSource>());
		Config().EnableRecordVideo = true;
		AddCamera("front", 64, 48, { 0.0f, 0.0f, 0.3f });
		AddCamera("wrist", 32, 32, { 0.0f, 0.0f, -2.0f });
	}

	void TearDown() override
	{
		PictureSource::Install(nullptr);
		RecordingSceneFixture::TearDown();
	}

	// A camera looking down -Z from `position`.
	Entity AddCamera(const std::string& name, uint32_t width, uint32_t height, glm::vec3 position)
	{
		Entity camera = GetScene().CreateEntity(name + " camera");
		camera.GetComponent<TransformComponent>().Translation = position;
		camera.AddComponent<CameraComponent>().Camera.SetPerspective(60.0f);
		CameraConfig config;
		config.EntityID = camera.GetUUID();
		config.CameraName = name;
		config.VideoWidth = width;
		config.VideoHeight = height;
		Config().Cameras.push_back(config);
		return camera;
	}

	std::filesystem::path VideoFile(const std::string& key, uint32_t episode) const
	{
		return m_Session / "videos" / key / "chunk-000" / fmt::format("file-{:03d}.mp4", episode);
	}

	// Records one episode per entry of `steps` and stops; returns each episode's camera steps.
	std::vector<uint64_t> Record(const std::vector<int64_t>& steps)
	{
		AddRobot();
		GetScene().OnRuntimeStart();
		Observer().StartSession();
		EXPECT_EQ(Observer().GetState(), DataState::Recording);
		m_Session = Info().Meta.SessionPath;
		std::vector<uint64_t> cameraSteps;
		for (size_t episode = 0; episode < steps.size(); ++episode)
		{
			StepData(steps[episode]);
			cameraSteps.push_back(Info().CameraFrameCount);
			if (episode + 1 < steps.size())
				Observer().CEndCurrentEpisodeBeginNext(true);
			else
				Observer().CEndCurrentEpisode(true);
		}
		Observer().StopSession();
		return cameraSteps;
	}

	std::filesystem::path m_Session;
};

TEST_F(VideoRecordingTest, EveryEpisodeOfEveryCameraIsOneH264FileOfItsSteps)
{
	const std::vector<uint64_t> cameraSteps = Record({ 30, 45 });
	ASSERT_EQ(cameraSteps.size(), 2u);

	for (const CameraConfig& camera : Config().Cameras)
	{
		for (uint32_t episode = 0; episode < 2; ++episode)
		{
			SCOPED_TRACE(camera.CameraName + " episode " + std::to_string(episode));
			const std::filesystem::path file = VideoFile("observation.images." + camera.CameraName, episode);
			const auto stream = TestSupport::ProbeVideo(file);
			ASSERT_FALSE(stream.empty()) << file;
			EXPECT_EQ(stream.at("codec_name"), "h264");
			EXPECT_EQ(stream.at("pix_fmt"), "yuv420p");
			EXPECT_EQ(stream.at("width"), std::to_string(camera.VideoWidth));
			EXPECT_EQ(stream.at("height"), std::to_string(camera.VideoHeight));
			EXPECT_EQ(stream.at("r_frame_rate"), "50/1");
			EXPECT_EQ(stream.at("nb_frames"), std::to_string(cameraSteps[episode]));

			const auto frames = TestSupport::DecodeVideo(file, "rgba", camera.VideoWidth, camera.VideoHeight);
			ASSERT_EQ(frames.size(), cameraSteps[episode]);
			for (size_t index = 0; index < frames.size(); ++index)
			{
				const auto pattern = SyntheticPictureSource::Read(frames[index], camera.VideoWidth, camera.VideoHeight, 4);
				ASSERT_TRUE(pattern);
				EXPECT_EQ(pattern->Step, uint32_t(index)) << "frame " << index;
				EXPECT_EQ(pattern->CameraCode, uint8_t(uint64_t(camera.EntityID) & 0xFF));
				EXPECT_EQ(pattern->SizeCode, uint8_t((camera.VideoWidth + camera.VideoHeight) & 0xFF));
			}
		}
	}

	// The whole dataset as outside tools read it, and the episodes table's video spans: from 0 to
	// the frames the encoder took, at 50 frames per second.
	ProcessInfo check;
	check.FilePath = TestSupport::DepsPythonPath();
	check.Arguments = { (TestSupport::ToolsSourceDirectory() / "check_dataset.py").string(), m_Session.string() };
	check.RedirectOutput = true;
	const ProcessResult checked = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(check));
	EXPECT_EQ(checked.ExitCode, 0) << checked.Output;

	ProcessInfo spans;
	spans.FilePath = TestSupport::DepsPythonPath();
	spans.Arguments = { "-c",
		"import glob, sys, pyarrow.parquet as pq\n"
		"t = pq.read_table(sorted(glob.glob(sys.argv[1] + '/meta/episodes/*/*.parquet'))[0]).to_pydict()\n"
		"for c in ('front', 'wrist'):\n"
		"    k = 'videos/observation.images.' + c\n"
		"    print(c, t[k + '/from_timestamp'], t[k + '/to_timestamp'])\n",
		m_Session.string() };
	spans.RedirectOutput = true;
	const ProcessResult read = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(spans));
	ASSERT_EQ(read.ExitCode, 0) << read.Output;
	const std::string expected = fmt::format("[0.0, 0.0] [{}, {}]", double(cameraSteps[0]) / Fps, double(cameraSteps[1]) / Fps);
	EXPECT_THAT(read.Output, HasSubstr("front " + expected));
	EXPECT_THAT(read.Output, HasSubstr("wrist " + expected));
}

TEST_F(VideoRecordingTest, MaskVideosAreBlackAndWhiteAndBlackWithoutATargetInView)
{
	Config().EnableRecordMasks = true;
	Config().EnableMaskJitter = false;
	// Two targets 0.3 m in front of the front camera, the red block right in the middle of its
	// picture; the wrist camera has them behind it.
	for (auto [tag, x] : { std::pair{ "Red Block", 0.0f }, std::pair{ "Dropbox", 0.15f } })
		GetScene().CreateEntity(tag).GetComponent<TransformComponent>().Translation = { x, 0.0f, 0.0f };
	const std::vector<uint64_t> cameraSteps = Record({ 20 });

	const auto front = TestSupport::DecodeVideo(VideoFile("observation.masks.front", 0), "rgb24", 64, 48);
	const auto wrist = TestSupport::DecodeVideo(VideoFile("observation.masks.wrist", 0), "rgb24", 32, 32);
	ASSERT_EQ(front.size(), cameraSteps[0]);
	ASSERT_EQ(wrist.size(), cameraSteps[0]);
	for (const std::vector<uint8_t>& frame : front)
	{
		const size_t clear = size_t(std::count_if(frame.begin(), frame.end(), [](uint8_t v) { return v < 40 || v > 215; }));
		EXPECT_GT(double(clear) / double(frame.size()), 0.95) << "pixels near 0 or 255";
		EXPECT_GT(frame[(24 * 64 + 32) * 3], 215) << "the targets' middle is white";
		EXPECT_LT(frame[(2 * 64 + 2) * 3], 40) << "a corner far from the targets is black";
	}
	for (const std::vector<uint8_t>& frame : wrist)
		EXPECT_LT(*std::max_element(frame.begin(), frame.end()), 40) << "no target in view: black";
}

struct RefusalCase
{
	const char* Name;
	std::function<void(VideoRecordingTest&, DataConfig&)> Configure;
	const char* LogLine;
};

class VideoArmingRefusalTest : public VideoRecordingTest, public ::testing::WithParamInterface<RefusalCase>
{
};

// Arming fails up front, before any folder or file is written, instead of recording a dataset
// without its videos.
TEST_P(VideoArmingRefusalTest, ArmingIsRefused)
{
	GetParam().Configure(*this, Config());
	AddRobot();
	const size_t mark = CoreLogMark();
	Observer().InitSession();
	EXPECT_EQ(Observer().GetState(), DataState::Idle);
	EXPECT_THAT(CoreLogSince(mark), HasSubstr(GetParam().LogLine));
	EXPECT_THAT(CoreLogSince(mark), HasSubstr("InitSession refused - the cameras cannot be recorded."));
	EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Config().OutputDirectory) / "raw_images.viraw"));
}

INSTANTIATE_TEST_SUITE_P(Table, VideoArmingRefusalTest,
	::testing::Values(RefusalCase{ "NoPictureSource", [](VideoRecordingTest&, DataConfig&) { PictureSource::Install(nullptr); },
						  "Video recording needs the scene renderer; turn video off to record data only." },
		RefusalCase{ "RawImages", [](VideoRecordingTest&, DataConfig& config) { config.VideoMethod = VideoWriteMode::RawRGBA; }, "Video method RawRGBA records no images" },
		RefusalCase{ "OddSize", [](VideoRecordingTest&, DataConfig& config) { config.Cameras[1].VideoWidth = 33; },
			"Camera 'wrist' is 33x32; H.264 video in yuv420p needs a non-zero, even width and height." }),
	[](const ::testing::TestParamInfo<RefusalCase>& param) { return param.param.Name; });

TEST_F(VideoRecordingTest, VideoOffRecordsDataWithoutAPictureSource)
{
	PictureSource::Install(nullptr);
	Config().EnableRecordVideo = false;
	AddRobot();
	Observer().InitSession();
	EXPECT_EQ(Observer().GetState(), DataState::Armed);
}

// The camera recorder driven directly, with writers that run a given encoder program.
class CameraRecorderTest : public VideoRecordingTest
{
protected:
	// An ffmpeg that starts reading its input only after a second: the first frames fill the pipe
	// and the writer's queue behind it.
	std::filesystem::path SlowFFmpeg()
	{
		const std::filesystem::path script = m_Folder / "slow-ffmpeg";
		std::ofstream(script) << "#!/bin/sh\nsleep 1\nexec ffmpeg \"$@\"\n";
		std::filesystem::permissions(script, std::filesystem::perms::owner_all);
		return script;
	}

	void UseProgram(CameraRecorder& recorder, const std::filesystem::path& program)
	{
		recorder.SetWriterFactories(
			[program](VideoWriteMode mode) {
				auto writer = std::make_unique<FFmpegWriter>(mode);
				writer->SetProgram(program);
				return std::unique_ptr<VideoWriter>(std::move(writer));
			},
			CreateMaskWriter);
	}

	// A session record as the controller keeps it while recording.
	RecordingSessionInfo SessionInfo()
	{
		RecordingSessionInfo info;
		info.Scene = &GetScene();
		info.Meta.SessionPath = m_Folder / "session";
		info.State = DataState::Recording;
		return info;
	}

	DataConfig CameraConfigs()
	{
		DataConfig config = Config();
		config.VideoFramerate = 25.0;
		for (CameraConfig& camera : config.Cameras)
			camera.ResolvedEntity = GetScene().TryGetEntityWithUUID(camera.EntityID);
		return config;
	}
};

TEST_F(CameraRecorderTest, ASlowEncoderHoldsTheStepAndLosesNoFrame)
{
	CameraRecorder recorder(&GetScene());
	UseProgram(recorder, SlowFFmpeg());
	RecordingSessionInfo info = SessionInfo();
	ASSERT_TRUE(recorder.Init(info, CameraConfigs()));
	recorder.BeginEpisode(0);
	recorder.StartSession();

	constexpr uint64_t Frames = 200; // 2.4 MB a camera: more than the pipe and the queue hold
	const auto start = std::chrono::steady_clock::now();
	for (info.CameraFrameCount = 0; info.CameraFrameCount < Frames; ++info.CameraFrameCount)
		recorder.OnUpdate(StepContext{});
	EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "the steps waited for the encoder";

	const std::vector<VideoStreamInfo> streams = recorder.EndEpisode(true);
	ASSERT_EQ(streams.size(), 2u);
	EXPECT_EQ(streams[0].Name, "front");
	EXPECT_DOUBLE_EQ(streams[0].ToTimestamp, double(Frames) / 25.0) << "every frame reached the encoder";
	EXPECT_FALSE(streams[0].Failed);
	recorder.StopSession();
	EXPECT_EQ(TestSupport::ProbeVideo(m_Folder / "session/videos/observation.images.front/chunk-000/file-000.mp4").at("nb_frames"), std::to_string(Frames));
}

TEST_F(CameraRecorderTest, AStopInTheMiddleOfAnEpisodeLeavesAPlayableFile)
{
	CameraRecorder recorder(&GetScene());
	RecordingSessionInfo info = SessionInfo();
	ASSERT_TRUE(recorder.Init(info, CameraConfigs()));
	recorder.BeginEpisode(3);
	recorder.StartSession();
	for (info.CameraFrameCount = 0; info.CameraFrameCount < 12; ++info.CameraFrameCount)
		recorder.OnUpdate(StepContext{});
	recorder.StopSession();

	const auto stream = TestSupport::ProbeVideo(m_Folder / "session/videos/observation.images.wrist/chunk-000/file-003.mp4");
	ASSERT_FALSE(stream.empty());
	EXPECT_EQ(stream.at("nb_frames"), "12");
	EXPECT_EQ(recorder.GetRgbWriterCount(), 0u) << "a stopped recorder keeps no writer";
}

TEST_F(CameraRecorderTest, AnEncoderThatFailsMarksTheEpisodeFailed)
{
	// Proves the encoder like ffmpeg, then fails every file.
	const std::filesystem::path script = m_Folder / "failing-ffmpeg";
	std::ofstream(script) << "#!/bin/sh\ncase \"$*\" in *\"-f null\"*) exec ffmpeg \"$@\";; esac\ncat > /dev/null\necho 'disk full' >&2\nexit 1\n";
	std::filesystem::permissions(script, std::filesystem::perms::owner_all);
	CameraRecorder recorder(&GetScene());
	UseProgram(recorder, script);
	RecordingSessionInfo info = SessionInfo();
	ASSERT_TRUE(recorder.Init(info, CameraConfigs()));
	recorder.BeginEpisode(0);
	recorder.StartSession();
	for (info.CameraFrameCount = 0; info.CameraFrameCount < 5; ++info.CameraFrameCount)
		recorder.OnUpdate(StepContext{});
	const std::vector<VideoStreamInfo> streams = recorder.EndEpisode(true);
	ASSERT_EQ(streams.size(), 2u);
	EXPECT_TRUE(streams[0].Failed);
	EXPECT_TRUE(streams[1].Failed);
	EXPECT_THAT(TestSupport::ReadLogFile("APP.log"), HasSubstr("FFmpeg failed (exit code 1):\ndisk full"));
	recorder.StopSession();
}

} // namespace

} // namespace Vorna::Data
