#include "Vorna/Platform/Platform.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <regex>

namespace Vorna {

TEST(PlatformTest, ClockStartsNearZeroAndNeverGoesBack)
{
	Platform::Init();
	double previous = Platform::GetTime();
	EXPECT_LT(previous, 1.0);
	for (int i = 0; i < 1000; ++i)
	{
		const double now = Platform::GetTime();
		ASSERT_GE(now, previous);
		previous = now;
	}
}

TEST(PlatformTest, EnvironmentVariables)
{
	ASSERT_TRUE(Platform::SetProcessEnvironmentVariable("VORNA_TEST_EMPTY", ""));
	EXPECT_FALSE(Platform::HasEnvironmentVariable("VORNA_TEST_EMPTY"));
	EXPECT_EQ(Platform::GetEnvironmentVariable("VORNA_TEST_EMPTY"), "");
	EXPECT_EQ(Platform::GetEnvironmentVariable("VORNA_TEST_EMPTY", "x"), "x");

	ASSERT_TRUE(Platform::SetPersistentEnvironmentVariable("VORNA_TEST_SET", "value"));
	EXPECT_TRUE(Platform::HasEnvironmentVariable("VORNA_TEST_SET"));
	EXPECT_EQ(Platform::GetEnvironmentVariable("VORNA_TEST_SET", "x"), "value");
	ASSERT_TRUE(Platform::UnsetProcessEnvironmentVariable("VORNA_TEST_SET"));
	EXPECT_EQ(Platform::GetEnvironmentVariable("VORNA_TEST_SET", "fallback"), "fallback");

	EXPECT_FALSE(Platform::SetProcessEnvironmentVariable("BAD=NAME", "v"));
}

TEST(PlatformTest, DialogWithoutDisplayGoesToStandardErrorAndRunsNothing)
{
	// The test runner removes DISPLAY; make sure of it for this process.
	Platform::UnsetProcessEnvironmentVariable("DISPLAY");
	Platform::UnsetProcessEnvironmentVariable("WAYLAND_DISPLAY");

	const std::string hostile = "say \"$(touch /tmp/vorna-pwned)\" `id` $HOME";
	::testing::internal::CaptureStderr();
	const int answer = Platform::ShowMessageDialog("Install?", hostile, MessageDialogType::Question);
	const int shown = Platform::ShowMessageDialog("Oops", "broken", MessageDialogType::Error);
	const std::string output = ::testing::internal::GetCapturedStderr();

	EXPECT_EQ(answer, MessageDialogResult::No) << "nobody was asked, so nothing is consented to";
	EXPECT_EQ(shown, MessageDialogResult::Shown);
	EXPECT_EQ(output, "[Install?] " + hostile + "\n[Oops] broken\n");
}

TEST(PlatformTest, DateTimeStringIsTwelveDigits)
{
	const std::string stamp = Platform::GetCurrentDateTimeString();
	EXPECT_TRUE(std::regex_match(stamp, std::regex("20[0-9]{2}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])([01][0-9]|2[0-3])[0-5][0-9]"))) << stamp;
	EXPECT_GE(Platform::GetCurrentDateTimeU64(), std::stoull(stamp));
}

TEST(PlatformTest, ErrnoResultPassesSuccessAndReportsFailure)
{
	EXPECT_TRUE(Platform::ErrnoResult("close(-1)", false));
	errno = EBADF;
	EXPECT_FALSE(Platform::ErrnoResult("close(-1)", true));
}

TEST(PlatformTest, NoDebuggerUnderTest)
{
	EXPECT_FALSE(Platform::IsDebuggerAttached());
	EXPECT_STREQ(Platform::GetPlatformName(), "Linux");
}

TEST(PlatformTest, DebugTraceWritesBytesAsTheyAre)
{
	::testing::internal::CaptureStderr();
	Platform::WriteDebugTrace("");
	Platform::WriteDebugTrace("no newline");
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no newline");
}

} // namespace Vorna
