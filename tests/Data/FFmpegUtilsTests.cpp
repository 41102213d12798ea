#include "Vorna/Core/Log.h"
#include "Vorna/Data/FFmpegUtils.h"
#include "Vorna/Platform/Platform.h"

#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace Vorna::Data {

namespace {

using ::testing::HasSubstr;

// Each test sees only the folders it puts on PATH and, through the engine-root override, the
// engine folder it lays out; the caches are forgotten before and after.
class FFmpegLookupTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_SavedPath = Platform::GetEnvironmentVariable("PATH");
		m_SavedRoot = Platform::GetEnvironmentVariable("OVERRIDE_SOLUTION_DIR");
		Platform::SetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR", (m_Root / "engine").string());
		std::filesystem::create_directories(m_Root / "engine" / "PindoEditor");
		FFmpegUtils::InvalidateCache();
	}

	void TearDown() override
	{
		Platform::SetProcessEnvironmentVariable("PATH", m_SavedPath);
		if (m_SavedRoot.empty())
			Platform::UnsetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR");
		else
			Platform::SetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR", m_SavedRoot);
		FFmpegUtils::InvalidateCache();
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// An executable script at `path` that prints `firstLine` when run.
	static void WriteTool(const std::filesystem::path& path, const std::string& firstLine)
	{
		std::filesystem::create_directories(path.parent_path());
		std::ofstream(path) << "#!/bin/sh\necho '" << firstLine << "'\necho 'built with gcc'\n";
		std::filesystem::permissions(path, std::filesystem::perms::owner_all);
	}

	std::filesystem::path EngineFolder() const { return m_Root / "engine" / "PindoEditor"; }

	std::string m_SavedPath;
	std::string m_SavedRoot;
};

} // namespace

TEST_F(FFmpegLookupTest, APathWithoutFFmpegFindsNothingAndReportsOnceNamingThePackage)
{
	std::filesystem::create_directories(m_Root / "bin");
	WriteTool(m_Root / "bin" / "ffmpeg-not-it", "ffmpeg version 5.1");
	Platform::SetProcessEnvironmentVariable("PATH", (m_Root / "bin").string() + "::" + (m_Root / "missing").string());
	const size_t mark = TestSupport::ReadLogFile("APP.log").size();

	EXPECT_TRUE(FFmpegUtils::GetFFmpegPath().empty());
	EXPECT_TRUE(FFmpegUtils::GetFFprobePath().empty());
	EXPECT_FALSE(FFmpegUtils::IsFFmpegAvailable());
	EXPECT_EQ(FFmpegUtils::GetFFmpegVersion(), "");
	FFmpegUtils::ErrorIfUnavailable();
	FFmpegUtils::ErrorIfUnavailable();

	const std::string log = TestSupport::ReadLogFile("APP.log").substr(mark);
	EXPECT_THAT(log, HasSubstr("Install the Debian package \"ffmpeg\""));
	EXPECT_EQ(log.find("FFmpeg is required"), log.rfind("FFmpeg is required")) << "reported once:\n" << log;

	// A "missing" answer stands until the cache is forgotten, even once a program appears.
	WriteTool(m_Root / "bin" / "ffmpeg", "ffmpeg version 5.1");
	EXPECT_FALSE(FFmpegUtils::IsFFmpegAvailable());
	FFmpegUtils::InvalidateCache();
	EXPECT_TRUE(FFmpegUtils::IsFFmpegAvailable());
	EXPECT_EQ(FFmpegUtils::GetFFmpegPath(), m_Root / "bin" / "ffmpeg");
}

TEST_F(FFmpegLookupTest, TheEngineFolderComesBeforePathAndNoUserCacheIsSearched)
{
	WriteTool(m_Root / "bin" / "ffmpeg", "ffmpeg version 4.4 from PATH");
	WriteTool(EngineFolder() / "ffmpeg", "ffmpeg version 7.1 bundled");
	WriteTool(m_Root / "cache" / "PindoEngine" / "ffprobe", "ffprobe version 7.1");
	Platform::SetProcessEnvironmentVariable("PATH", (m_Root / "bin").string());
	Platform::SetProcessEnvironmentVariable("XDG_CACHE_HOME", (m_Root / "cache").string());

	EXPECT_EQ(FFmpegUtils::GetFFmpegPath(), EngineFolder() / "ffmpeg");
	EXPECT_EQ(FFmpegUtils::GetFFmpegVersion(), "7.1");
	EXPECT_TRUE(FFmpegUtils::GetFFprobePath().empty());
	Platform::UnsetProcessEnvironmentVariable("XDG_CACHE_HOME");
}

TEST(FFmpegVersionTest, TheVersionIsTheWordAfterVersionInTheFirstLine)
{
	struct Case
	{
		const char* Output;
		const char* Version;
	};
	const Case cases[] = {
		{ "ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026 the FFmpeg developers\nbuilt with gcc 12\n", "5.1.9-0+deb12u1" },
		{ "ffmpeg version 7.1\r\nconfiguration: --x\n", "7.1" },
		{ "ffmpeg N-113000-gabc\nlibavutil 58\n", "ffmpeg N-113000-gabc" },
		{ "", "" },
		{ "ffmpeg version 5.1 next line has version 9\n", "5.1" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(FFmpegUtils::ParseVersionLine(c.Output), c.Version) << c.Output;
}

// Debian's own ffmpeg, which setup installs, is found and reports its 5.1 line.
TEST(FFmpegSystemTest, DebiansFFmpegAndFFprobeAreFoundWithTheirVersion)
{
	FFmpegUtils::InvalidateCache();
	ASSERT_TRUE(FFmpegUtils::IsFFmpegAvailable()) << "install the Debian package ffmpeg (scripts/setup.sh)";
	EXPECT_TRUE(FFmpegUtils::IsFFprobeAvailable());
	EXPECT_EQ(FFmpegUtils::GetFFmpegVersion().rfind("5.1", 0), 0u) << FFmpegUtils::GetFFmpegVersion();
}

} // namespace Vorna::Data
