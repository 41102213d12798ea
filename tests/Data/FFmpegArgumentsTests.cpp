#include "Vorna/Data/FFmpegArguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Vorna::Data {

namespace {

using ::testing::ElementsAreArray;

struct ArgumentCase
{
	const char* Name;
	VideoWriteMode Mode;
	uint32_t Width, Height;
	double Fps;
	const char* Output;
	std::vector<std::string> Expected;
};

class FFmpegArgumentsTest : public ::testing::TestWithParam<ArgumentCase>
{
};

TEST_P(FFmpegArgumentsTest, VideoArgumentsAreExactAndKeepEveryValueWhole)
{
	const ArgumentCase& c = GetParam();
	EXPECT_THAT(FFmpegArguments::EncodeToFile("rgba", c.Width, c.Height, c.Fps, FFmpegArguments::Encoder(c.Mode), c.Output), ElementsAreArray(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(Table, FFmpegArgumentsTest,
	::testing::Values(
		ArgumentCase{ "Libx264At30", VideoWriteMode::FFmpegGeneric, 640, 480, 30.0, "/s/file-000.mp4",
			{ "-loglevel", "error", "-f", "rawvideo", "-pixel_format", "rgba", "-s", "640x480", "-r", "30", "-i", "-", "-c:v", "libx264", "-preset", "ultrafast",
				"-crf", "18", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-y", "/s/file-000.mp4" } },
		ArgumentCase{ "NvencAt29_97", VideoWriteMode::FfmpegPipeNVENC, 320, 240, 29.97, "/s/file-001.mp4",
			{ "-loglevel", "error", "-f", "rawvideo", "-pixel_format", "rgba", "-s", "320x240", "-r", "29.97", "-i", "-", "-c:v", "h264_nvenc", "-preset", "p1",
				"-rc", "constqp", "-qp", "19", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-y", "/s/file-001.mp4" } },
		ArgumentCase{ "PathWithBlanksAndQuotes", VideoWriteMode::FFmpegGeneric, 16, 16, 15.0, "/my data/take \"2\"/file-000.mp4",
			{ "-loglevel", "error", "-f", "rawvideo", "-pixel_format", "rgba", "-s", "16x16", "-r", "15", "-i", "-", "-c:v", "libx264", "-preset", "ultrafast",
				"-crf", "18", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-y", "/my data/take \"2\"/file-000.mp4" } }),
	[](const ::testing::TestParamInfo<ArgumentCase>& param) { return param.param.Name; });

TEST(FFmpegArgumentsFrameRateTest, FrameRatesReadBackExactly)
{
	EXPECT_EQ(FFmpegArguments::FrameRate(30.0), "30");
	EXPECT_EQ(FFmpegArguments::FrameRate(29.97), "29.97");
	EXPECT_EQ(FFmpegArguments::FrameRate(30000.0 / 1001.0), "29.97002997002997");
}

TEST(FFmpegArgumentsProbeTest, TheProbeEncodesOneFrameIntoNothing)
{
	const std::vector<std::string> probe = FFmpegArguments::ProbeEncoder(64, 48, 30.0, FFmpegArguments::Encoder(VideoWriteMode::FFmpegGeneric));
	const std::vector<std::string> tail(probe.end() - 7, probe.end());
	EXPECT_THAT(tail, ElementsAreArray({ "-frames:v", "1", "-pix_fmt", "yuv420p", "-f", "null", "-" }));
	EXPECT_NE(std::find(probe.begin(), probe.end(), "64x48"), probe.end());
}

} // namespace

} // namespace Vorna::Data
