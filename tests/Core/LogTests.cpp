#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"

#include "Support/LogFiles.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <thread>

namespace {

// Counts how often it is formatted, to prove that filtered messages cost no formatting.
struct FormatProbe
{
	int* Count;
};

} // namespace

template<>
struct fmt::formatter<FormatProbe> : fmt::formatter<std::string_view>
{
	template<typename FormatContext>
	auto format(const FormatProbe& probe, FormatContext& context) const
	{
		++*probe.Count;
		return fmt::formatter<std::string_view>::format("probe", context);
	}
};

namespace Vorna {

class LogTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }

	static std::string ReadLog(const char* fileName) { return TestSupport::ReadLogFile(fileName); }
};

struct TagFilterCase
{
	Log::Type Type;
	Log::Level Level;
	const char* Tag;
	bool Written;
	const char* File;
	const char* Line; // what the line holds after the time stamp when written
};

void PrintTo(const TagFilterCase& c, std::ostream* stream)
{
	*stream << "tag '" << c.Tag << "' level " << int(c.Level) << " type " << int(c.Type);
}

class TagFilterTest : public LogTest, public ::testing::WithParamInterface<TagFilterCase>
{
};

TEST_P(TagFilterTest, WritesOrDropsWithoutFormattingDroppedMessages)
{
	const TagFilterCase& c = GetParam();
	int formatCount = 0;
	Log::PrintMessageTag(c.Type, c.Level, c.Tag, "value {}", FormatProbe{ &formatCount });

	EXPECT_EQ(formatCount, c.Written ? 1 : 0);
	const std::string contents = ReadLog(c.File);
	if (c.Written)
		EXPECT_NE(contents.find(c.Line), std::string::npos) << contents;
	else
		EXPECT_EQ(contents.find("probe"), std::string::npos) << contents;
}

INSTANTIATE_TEST_SUITE_P(DefaultTable, TagFilterTest, ::testing::Values(
	TagFilterCase{ Log::Type::Core, Log::Level::Trace, "", false, "VORNA.log", "" },
	TagFilterCase{ Log::Type::Core, Log::Level::Info, "", true, "VORNA.log", "[info] VORNA: [] value probe" },
	TagFilterCase{ Log::Type::Core, Log::Level::Fatal, "Timer", false, "VORNA.log", "" },
	TagFilterCase{ Log::Type::Core, Log::Level::Trace, "Core", true, "VORNA.log", "[trace] VORNA: [Core] value probe" },
	TagFilterCase{ Log::Type::Core, Log::Level::Warn, "Physics", true, "VORNA.log", "[warning] VORNA: [Physics] value probe" },
	TagFilterCase{ Log::Type::Client, Log::Level::Warn, "Physics", true, "APP.log", "[warning] APP: [Physics] value probe" },
	TagFilterCase{ Log::Type::Core, Log::Level::Info, "Renderer", false, "VORNA.log", "" },
	TagFilterCase{ Log::Type::Core, Log::Level::Error, "Renderer", true, "VORNA.log", "[error] VORNA: [Renderer] value probe" },
	TagFilterCase{ Log::Type::Core, Log::Level::Trace, "NeverSeenBefore", true, "VORNA.log", "[trace] VORNA: [NeverSeenBefore] value probe" },
	TagFilterCase{ Log::Type::Core, Log::Level(5), "Core", false, "VORNA.log", "" }));

TEST_F(LogTest, UnknownTagIsAddedEnabledAtTraceAndDefaultsRestoreTheTable)
{
	VN_CORE_TRACE_TAG("MyTag", "hello");
	const Log::TagTable table = Log::GetTagSettings();
	ASSERT_TRUE(table.contains("MyTag"));
	EXPECT_EQ(table.at("MyTag"), (Log::TagDetails{ true, Log::Level::Trace }));

	Log::SetDefaultTagSettings();
	EXPECT_EQ(Log::GetTagSettings(), Log::GetDefaultTagSettings());
	EXPECT_EQ(Log::GetTagSettings().size(), 21u);
}

TEST_F(LogTest, TagTableSurvivesManyThreadsAddingTags)
{
	std::vector<std::thread> threads;
	for (int t = 0; t < 8; ++t)
	{
		threads.emplace_back([t] {
			for (int i = 0; i < 200; ++i)
				Log::PrintMessageTag(Log::Type::Core, Log::Level::Trace, fmt::format("T{}-{}", t, i), "x");
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(Log::GetTagSettings().size(), 21u + 8u * 200u);
}

TEST(LogLevelTest, LevelFromStringIsExactAndCaseSensitive)
{
	const std::pair<const char*, Log::Level> cases[] = {
		{ "Trace", Log::Level::Trace }, { "Info", Log::Level::Info }, { "Warn", Log::Level::Warn },
		{ "Error", Log::Level::Error }, { "Fatal", Log::Level::Fatal }, { "warn", Log::Level::Trace },
		{ "", Log::Level::Trace }, { "Warning", Log::Level::Trace },
	};
	for (const auto& [name, level] : cases)
		EXPECT_EQ(Log::LevelFromString(name), level) << name;
}

TEST_F(LogTest, VerifyTextWithAndWithoutMessage)
{
	Log::PrintAssertMessage(Log::Type::Core, "Verify Failed (src/X.h:15) ");
	EXPECT_EQ(Log::GetLastFatalMessage(), "Verify Failed (src/X.h:15) ");

	Log::PrintAssertMessage(Log::Type::Core, "Verify Failed (src/X.h:15) ", "Entity doesn't have {}!", "component");
	EXPECT_EQ(Log::GetLastFatalMessage(), "Verify Failed (src/X.h:15) : Entity doesn't have component!");
	EXPECT_NE(ReadLog("VORNA.log").find("[error] VORNA: Verify Failed (src/X.h:15) : Entity doesn't have component!"), std::string::npos);

	// Another thread's failure never replaces this thread's message.
	std::thread([] { Log::PrintAssertMessage(Log::Type::Core, "other thread"); }).join();
	EXPECT_EQ(Log::GetLastFatalMessage(), "Verify Failed (src/X.h:15) : Entity doesn't have component!");
}

TEST_F(LogTest, FailedVerifyPrintsLogsAndAborts)
{
	const int line = __LINE__ + 1;
	auto failVerify = [] { VN_CORE_VERIFY(1 + 1 == 3, "Arithmetic is {}", "broken"); };
	const std::string expected = fmt::format("Verify Failed (tests/Core/LogTests.cpp:{}) : Arithmetic is broken", line);

	EXPECT_EXIT(failVerify(), ::testing::KilledBySignal(SIGABRT), ::testing::HasSubstr("[Pindo Engine - Fatal Error] " + expected + "\n\nPlease check "));
	EXPECT_NE(TestSupport::ReadTextFile(Log::GetLogsDirectory() / "VORNA.log").find("[error] VORNA: " + expected), std::string::npos);
}

TEST_F(LogTest, FatalBreakWithoutMessageNamesTheLogFile)
{
	EXPECT_EXIT(Log::FatalBreak(), ::testing::KilledBySignal(SIGABRT),
		::testing::HasSubstr("An unknown fatal error occurred.\n\nPlease check " + (Log::GetLogsDirectory() / "VORNA.log").string() + " for more details."));
}

TEST(LogWithoutInitTest, MessagesBeforeInitAreDroppedButFatalTextIsKept)
{
	Log::PrintMessage(Log::Type::Core, Log::Level::Error, "nobody listens");
	Log::PrintAssertMessage(Log::Type::Core, "prefix ");
	EXPECT_EQ(Log::GetLastFatalMessage(), "prefix ");
}

} // namespace Vorna
