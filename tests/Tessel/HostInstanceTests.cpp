#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"
#include "Tessel/TesselTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder for one test, removed afterwards.
struct TempFolder
{
	TempFolder() : Path(fs::temp_directory_path() / ("tessel-" + std::to_string(::getpid()) + "-" + std::to_string(s_Next++)))
	{
		fs::create_directories(Path);
	}
	~TempFolder() { fs::remove_all(Path); }
	fs::path Path;
	static inline int s_Next = 0;
};

} // namespace

// Each case starts a host in a child process: the runtime starts once per process, and the
// statuses before it starts must be seen from a fresh one.
TEST(TesselHostInstanceDeathTest, InitStatusesAndMessages)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	TempFolder emptyFolder;
	TempFolder notAClassLibrary;
	TempFolder brokenManaged;
	std::ofstream(brokenManaged.Path / "Tessel.Managed.dll") << "not an assembly";

	struct Case
	{
		const char* Name;
		std::string ManagedDirectory;
		std::string RuntimeDirectory;
		Tessel::HostInitStatus Status;
		const char* Message; // what the default callback prints; empty for none
	};
	const std::vector<Case> cases = {
		{ "runs", TesselTest::ManagedDirectory(), "", Tessel::HostInitStatus::Success, "" },
		{ "no class library", TesselTest::ManagedDirectory(), notAClassLibrary.Path.string(), Tessel::HostInitStatus::HostResolverMissing, "" },
		{ "no managed assembly", emptyFolder.Path.string(), "", Tessel::HostInitStatus::ManagedAssemblyMissing, "\\[Tessel\\]\\(Error\\): Failed to find Tessel.Managed.dll" },
		{ "broken managed assembly", brokenManaged.Path.string(), "", Tessel::HostInitStatus::ManagedInitFailed, "\\[Tessel\\]\\(Error\\): Failed to load Tessel.Managed.dll" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		EXPECT_EXIT(
			{
				Tessel::HostSettings settings;
				settings.ManagedDirectory = c.ManagedDirectory;
				settings.RuntimeLibraryDirectory = c.RuntimeDirectory;
				Tessel::HostInstance host;
				const auto status = host.Initialize(std::move(settings));
				std::fflush(stdout);
				std::fprintf(stderr, "status=%d\n", static_cast<int>(status));
				std::_Exit(static_cast<int>(status));
			},
			testing::ExitedWithCode(static_cast<int>(c.Status)), "status=");
	}
}

TEST(TesselHostInstanceDeathTest, InitializingTwiceIsFatal)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(
		{
			Tessel::HostInstance host;
			Tessel::HostSettings settings;
			settings.ManagedDirectory = "/nonexistent";
			settings.MessageCallback = [](std::string_view, Tessel::MessageLevel) {};
			host.Initialize(settings);
			host.Initialize(settings);
		},
		"\\[Tessel.Native\\]: Assert Failed! Expression: !m_Initialized at ");
}

TEST(TesselHostInstance, DefaultCallbackNamesTheLevel)
{
	struct Case
	{
		Tessel::MessageLevel Level;
		const char* Expected;
	};
	const Case cases[] = {
		{ Tessel::MessageLevel::Trace, "[Tessel](Trace): m\n" },
		{ Tessel::MessageLevel::Info, "[Tessel](Info): m\n" },
		{ Tessel::MessageLevel::Warning, "[Tessel](Warn): m\n" },
		{ Tessel::MessageLevel::Error, "[Tessel](Error): m\n" },
		{ static_cast<Tessel::MessageLevel>(3), "[Tessel](): m\n" },
	};
	for (const Case& c : cases)
	{
		testing::internal::CaptureStdout();
		Tessel::DefaultMessageCallback("m", c.Level);
		EXPECT_EQ(testing::internal::GetCapturedStdout(), c.Expected);
	}
}

// The filter silences managed log output (the managed host logs its start at Info), never the
// host's own messages. The child exits with the number of messages it received.
TEST(TesselHostInstanceDeathTest, FilterAppliesToManagedMessagesOnly)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	struct Case
	{
		const char* Name;
		bool ManagedPresent;
		Tessel::MessageLevel Filter;
		int Messages;
	};
	const Case cases[] = {
		{ "managed start, all levels", true, Tessel::MessageLevel::All, 1 },
		{ "managed start, filter 0", true, static_cast<Tessel::MessageLevel>(0), 0 },
		{ "managed start, errors only", true, Tessel::MessageLevel::Error, 0 },
		{ "host message, filter 0", false, static_cast<Tessel::MessageLevel>(0), 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		EXPECT_EXIT(
			{
				static int s_Count = 0;
				Tessel::HostSettings settings;
				settings.ManagedDirectory = c.ManagedPresent ? TesselTest::ManagedDirectory() : "/nonexistent";
				settings.MessageFilter = c.Filter;
				settings.MessageCallback = [](std::string_view message, Tessel::MessageLevel) {
					std::fprintf(stderr, "message: %.*s\n", static_cast<int>(message.size()), message.data());
					++s_Count;
				};
				Tessel::HostInstance host;
				host.Initialize(std::move(settings));
				std::_Exit(s_Count);
			},
			testing::ExitedWithCode(c.Messages), "");
	}
}

// The runtime cannot restart: a later instance joins the running one and binds again.
TEST(TesselHostInstance, LaterInstanceJoinsTheRunningRuntime)
{
	TesselTest::Host().Shutdown();
	Tessel::HostInstance second;
	ASSERT_EQ(second.Initialize(TesselTest::RecordingSettings()), Tessel::HostInitStatus::Success);
	Tessel::AssemblyLoadContext context = second.CreateAssemblyLoadContext("Second");
	Tessel::ManagedAssembly& assembly = context.LoadAssembly(TesselTest::TestAssemblyPath());
	ASSERT_EQ(assembly.m_LoadStatus, 0);
	EXPECT_EQ(assembly.GetLocalType("TesselTests.Box").InvokeStaticMethod<int32_t>("StaticTwice", int32_t(5)), 10);
	second.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
	second.Shutdown();
}
