#include "Vorna/Data/FFmpegPipe.h"

#include "Vorna/Core/Log.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Vorna::Data {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class FFmpegPipeTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }

	// A stand-in child: a shell running `script`.
	static bool OpenShell(FFmpegPipe& pipe, const std::string& script) { return pipe.Open("/bin/sh", { "-c", script }); }
};

struct ExitCase
{
	const char* Name;
	const char* Script;
	bool Succeeds;
	const char* AppLogLine; // what the editor's log must show; empty: nothing about a failure
};

class FFmpegPipeExitTest : public FFmpegPipeTest, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(FFmpegPipeExitTest, CloseReportsTheChildsExit)
{
	FFmpegPipe pipe;
	ASSERT_TRUE(OpenShell(pipe, GetParam().Script));
	const std::vector<uint8_t> frame(256 * 256 * 4, 7);
	EXPECT_TRUE(pipe.Write(frame.data(), frame.size())) << "a reading child takes the whole frame";

	EXPECT_EQ(pipe.Close(), GetParam().Succeeds);
	EXPECT_FALSE(pipe.IsRunning());
	EXPECT_FALSE(pipe.Write(frame.data(), frame.size())) << "nothing is written after Close";
	EXPECT_FALSE(pipe.Close()) << "a second Close has nothing to report";

	const std::string appLog = TestSupport::ReadLogFile("APP.log");
	if (*GetParam().AppLogLine)
		EXPECT_THAT(appLog, HasSubstr(GetParam().AppLogLine));
	else
		EXPECT_THAT(appLog, Not(HasSubstr("FFmpeg failed")));
	EXPECT_EQ(TestSupport::ReadLogFile("VORNA.log").find("FFmpeg process exited successfully") != std::string::npos, GetParam().Succeeds);
}

INSTANTIATE_TEST_SUITE_P(Exits, FFmpegPipeExitTest,
	::testing::Values(ExitCase{ "ExitZero", "cat > /dev/null", true, "" },
		ExitCase{ "ExitOneWithOutput", "cat > /dev/null; echo 'rawvideo: bad size' >&2; exit 1", false, "FFmpeg failed (exit code 1):\nrawvideo: bad size" },
		ExitCase{ "ExitOneSilent", "cat > /dev/null; exit 1", false, "FFmpeg failed with exit code 1" }),
	[](const ::testing::TestParamInfo<ExitCase>& param) { return param.param.Name; });

TEST_F(FFmpegPipeTest, WritesBeforeOpenFail)
{
	FFmpegPipe pipe;
	const uint8_t byte = 0;
	EXPECT_FALSE(pipe.Write(&byte, 1));
	EXPECT_FALSE(pipe.Close());
}

TEST_F(FFmpegPipeTest, AbortKillsAtOnceAndCloseReapsWithoutAReport)
{
	FFmpegPipe pipe;
	ASSERT_TRUE(OpenShell(pipe, "exec sleep 60"));
	const auto start = std::chrono::steady_clock::now();
	pipe.Abort();
	const uint8_t byte = 0;
	EXPECT_FALSE(pipe.Write(&byte, 1));
	EXPECT_FALSE(pipe.Close());
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the killed child was not waited out";
	EXPECT_THAT(TestSupport::ReadLogFile("APP.log"), Not(HasSubstr("FFmpeg failed")));
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), HasSubstr("Aborting FFmpeg pipe (killing process)"));
}

TEST_F(FFmpegPipeTest, AChildThatStopsReadingBreaksThePipeForGood)
{
	FFmpegPipe pipe;
	ASSERT_TRUE(OpenShell(pipe, "exit 0"));
	const std::vector<uint8_t> frame(1 << 20, 1);
	bool failed = false;
	for (int attempt = 0; attempt < 50 && !failed; ++attempt)
		failed = !pipe.Write(frame.data(), frame.size());
	ASSERT_TRUE(failed) << "writing into a child that exited must fail";
	EXPECT_FALSE(pipe.IsRunning());
	EXPECT_FALSE(pipe.Write(frame.data(), 1)) << "a broken pipe stays broken";
	EXPECT_FALSE(pipe.Close()) << "a file whose frames were lost is not a success";
}

TEST_F(FFmpegPipeTest, AProgramThatCannotStartFailsToOpen)
{
	FFmpegPipe pipe;
	EXPECT_FALSE(pipe.Open("/nonexistent/ffmpeg", {}));
	EXPECT_FALSE(pipe.IsRunning());
}

} // namespace

} // namespace Vorna::Data
