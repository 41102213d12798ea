#include "Vorna/Core/Log.h"
#include "Vorna/Data/FFmpegDecoder.h"
#include "Vorna/Data/FFmpegUtils.h"
#include "Vorna/Platform/ProcessHelper.h"

#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Vorna::Data {

namespace {

using ::testing::ElementsAre;

constexpr int32_t Width = 64;
constexpr int32_t Height = 48;
constexpr size_t FrameBytes = size_t(Width) * Height * 4; // 12,288

// A 90-frame 64x48 H.264 clip at 30/1 made by the system's ffmpeg; its test pattern carries a
// moving counter, so every frame differs from its neighbours.
class FFmpegDecoderTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		FFmpegUtils::InvalidateCache();
		ASSERT_TRUE(FFmpegUtils::IsFFmpegAvailable()) << "install the Debian package ffmpeg (scripts/setup.sh)";
		m_Video = m_Root / "clip with spaces.mp4";
		ProcessInfo make;
		make.FilePath = FFmpegUtils::GetFFmpegPath();
		make.Arguments = { "-nostdin", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=30", "-frames:v", "90", "-c:v", "libx264",
			"-pix_fmt", "yuv420p", m_Video.string() };
		make.RedirectOutput = true;
		const ProcessResult made = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(make));
		ASSERT_EQ(made.ExitCode, 0) << made.Output;
	}

	void TearDown() override
	{
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// Processes (running or unreaped) whose parent is this test process.
	static size_t ChildCount()
	{
		size_t count = 0;
		for (const auto& entry : std::filesystem::directory_iterator("/proc"))
		{
			std::ifstream stat(entry.path() / "stat");
			std::string line;
			if (!std::getline(stat, line))
				continue;
			// "pid (name) state ppid ...": the name may hold blanks, so read after its closing parenthesis.
			std::istringstream rest(line.substr(line.rfind(')') + 1));
			std::string state;
			pid_t parent = 0;
			rest >> state >> parent;
			count += parent == getpid() ? 1 : 0;
		}
		return count;
	}

	std::filesystem::path m_Video;
	std::vector<uint8_t> m_Frame = std::vector<uint8_t>(FrameBytes);
};

} // namespace

TEST_F(FFmpegDecoderTest, ReadsEveryFrameAsRgbaAndEndsAfterTheLast)
{
	FFmpegDecoder decoder;
	ASSERT_TRUE(decoder.Open(m_Video));
	EXPECT_EQ(decoder.GetWidth(), Width);
	EXPECT_EQ(decoder.GetHeight(), Height);
	EXPECT_FLOAT_EQ(decoder.GetFps(), 30.0f);
	EXPECT_EQ(decoder.GetFrameCount(), 90);
	EXPECT_EQ(decoder.GetFrameSize(), 12'288u);

	EXPECT_FALSE(decoder.ReadFrame(m_Frame.data(), FrameBytes - 1)) << "a buffer one byte short is refused";
	size_t bytes = 0;
	while (decoder.ReadFrame(m_Frame.data(), m_Frame.size()))
		bytes += FrameBytes;
	EXPECT_EQ(bytes, 90 * FrameBytes);
	EXPECT_EQ(decoder.GetCurrentFrame(), 90);
	EXPECT_EQ(m_Frame[3], 255) << "alpha of an opaque video";

	// After the end, a seek back makes reading work again.
	ASSERT_TRUE(decoder.SeekToFrame(10));
	EXPECT_TRUE(decoder.ReadFrame(m_Frame.data(), m_Frame.size()));
	EXPECT_EQ(decoder.GetCurrentFrame(), 11);
}

TEST_F(FFmpegDecoderTest, ASeekToTwoSecondsGivesTheFrameSequentialReadingGivesAsFrame60)
{
	FFmpegDecoder decoder;
	ASSERT_TRUE(decoder.Open(m_Video));
	std::vector<uint8_t> frame59(FrameBytes), frame60(FrameBytes);
	ASSERT_TRUE(decoder.SkipFrames(59, m_Frame.data(), m_Frame.size()));
	ASSERT_TRUE(decoder.ReadFrame(frame59.data(), frame59.size()));
	ASSERT_TRUE(decoder.ReadFrame(frame60.data(), frame60.size()));
	ASSERT_NE(frame59, frame60) << "the clip must show its frames apart";

	ASSERT_TRUE(decoder.SeekToFrame(60));
	EXPECT_EQ(decoder.GetCurrentFrame(), 60);
	ASSERT_TRUE(decoder.ReadFrame(m_Frame.data(), m_Frame.size()));
	EXPECT_TRUE(m_Frame == frame60) << "the frame at 2.000 s is sequential frame 60";
}

TEST_F(FFmpegDecoderTest, ReopeningAndSeekingLeaveOneChildBehindAtMost)
{
	const size_t before = ChildCount();
	FFmpegDecoder decoder;
	ASSERT_TRUE(decoder.Open(m_Video));
	for (int32_t frame : { 5, 80, 0, 45, 30, 89, 1 })
		ASSERT_TRUE(decoder.SeekToFrame(frame));
	ASSERT_TRUE(decoder.Open(m_Video));
	EXPECT_EQ(ChildCount(), before + 1);
	decoder.Close();
	EXPECT_EQ(ChildCount(), before);
	EXPECT_FALSE(decoder.ReadFrame(m_Frame.data(), m_Frame.size()));
	EXPECT_EQ(decoder.GetWidth(), Width) << "probed values stay after Close";
}

TEST_F(FFmpegDecoderTest, MissingFilesAndNonVideosDoNotOpen)
{
	FFmpegDecoder decoder;
	EXPECT_FALSE(decoder.Open(m_Root / "absent.mp4"));
	std::ofstream(m_Root / "text.mp4") << "not a video";
	EXPECT_FALSE(decoder.Open(m_Root / "text.mp4"));
	EXPECT_FALSE(decoder.IsDecoding());
	EXPECT_FALSE(decoder.SeekToFrame(3) && decoder.ReadFrame(m_Frame.data(), m_Frame.size()));
}

TEST(FFmpegProbeTest, RateAndFrameCountFollowWhatTheProbeGives)
{
	struct Case
	{
		const char* Text;
		bool Parsed;
		float Fps;
		int32_t Frames;
	};
	// Previous values: 30 fps, 7 frames.
	const Case cases[] = {
		{ R"({"streams": [{"width": 640, "height": 480, "r_frame_rate": "30000/1001", "nb_frames": "300"}]})", true, 29.97003f, 300 },
		{ R"({"width": 640, "height": 480, "r_frame_rate": "0/0", "nb_frames": "12"})", true, 30.0f, 12 },
		{ R"({"width": 640, "height": 480, "r_frame_rate": "30/1", "nb_frames": "N/A", "duration": "10.500000"})", true, 30.0f, 315 },
		{ R"({"width": 640, "height": 480})", true, 30.0f, 7 },
		{ R"({"coded_width": 640, "height": 480})", false, 30.0f, 7 },
		{ R"({"width": 0, "height": 480})", false, 30.0f, 7 },
		{ R"({"width": "abc", "height": 480})", false, 30.0f, 7 },
		{ R"({"width": 640, "height": 480, "nb_frames": "9x"})", false, 30.0f, 7 },
	};
	for (const Case& c : cases)
	{
		VideoProbe probe{ 1, 1, 30.0f, 7 };
		EXPECT_EQ(FFmpegDecoder::ParseProbeOutput(c.Text, probe), c.Parsed) << c.Text;
		EXPECT_NEAR(probe.Fps, c.Fps, 1e-4) << c.Text;
		EXPECT_EQ(probe.FrameCount, c.Frames) << c.Text;
	}
}

TEST(FFmpegProbeTest, SeeksUnderTenMillisecondsStartWithoutSeeking)
{
	EXPECT_THAT(FFmpegDecoder::DecodeArguments("/v/a.mp4", 0.01f),
		ElementsAre("-nostdin", "-i", "/v/a.mp4", "-map", "0:v:0", "-f", "rawvideo", "-pix_fmt", "rgba", "-v", "quiet", "-"));
	const std::vector<std::string> seek = FFmpegDecoder::DecodeArguments("/v/a.mp4", 45.0f / 30.0f);
	ASSERT_GE(seek.size(), 3u);
	EXPECT_EQ(seek[1], "-ss");
	EXPECT_EQ(seek[2], "1.500");
}

} // namespace Vorna::Data
