#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <regex>

namespace Vorna {

TEST(CoreTest, StartUpAndShutDownFrameTheEngineLog)
{
	for (int pass = 0; pass < 2; ++pass)
	{
		InitializeCore();
		const std::filesystem::path logs = Log::GetLogsDirectory();
		ShutdownCore();

		const std::vector<std::string> lines = TestSupport::ReadLines(logs / "VORNA.log");
		ASSERT_EQ(lines.size(), 3u) << "pass " << pass << ": the file is truncated at every start";
		EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d\d:\d\d:\d\d\] \[trace\] VORNA: \[Core\] Pindo Engine 2026\.1)"))) << lines[0];
		EXPECT_THAT(lines[1], ::testing::EndsWith("[trace] VORNA: [Core] Initializing..."));
		EXPECT_THAT(lines[2], ::testing::EndsWith("[trace] VORNA: [Core] Shutting down..."));
		for (const char* name : { "APP.log", "HUB.log" })
			EXPECT_TRUE(std::filesystem::exists(logs / name)) << name;
	}
}

TEST(CoreTest, LogsFolderIsPrivateToTheUser)
{
	InitializeCore();
	const std::filesystem::path logs = Log::GetLogsDirectory();
	ShutdownCore();

	const auto permissions = std::filesystem::status(logs.parent_path()).permissions();
	using std::filesystem::perms;
	EXPECT_EQ(permissions & (perms::group_all | perms::others_all), perms::none);
}

TEST(CoreTest, LinkInPlaceOfALogFileIsNotFollowed)
{
	InitializeCore();
	const std::filesystem::path logs = Log::GetLogsDirectory();
	ShutdownCore();

	const std::filesystem::path victim = logs.parent_path() / "victim.txt";
	{
		std::ofstream(victim) << "keep me";
	}
	std::filesystem::remove(logs / "HUB.log");
	std::filesystem::create_symlink(victim, logs / "HUB.log");

	InitializeCore();
	ShutdownCore();
	EXPECT_EQ(TestSupport::ReadTextFile(victim), "keep me");
	EXPECT_FALSE(std::filesystem::is_symlink(logs / "HUB.log"));
}

} // namespace Vorna
