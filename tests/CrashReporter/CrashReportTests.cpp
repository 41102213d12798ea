#include "Vorna/CrashReporter/CrashReport.h"
#include "Vorna/CrashReporter/CrashpadDatabase.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace Vorna {
namespace {

namespace fs = std::filesystem;

// 2026-01-15 14:30:05 local time, with the zone filled in as the clock would.
std::tm FixedTime()
{
	std::tm time {};
	time.tm_year = 2026 - 1900;
	time.tm_mon = 0;
	time.tm_mday = 15;
	time.tm_hour = 14;
	time.tm_min = 30;
	time.tm_sec = 5;
	time.tm_isdst = -1;
	std::mktime(&time);
	return time;
}

void WriteFile(const fs::path& path, const std::string& text)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> RootKeys(const YAML::Node& root)
{
	std::vector<std::string> keys;
	for (const auto& entry : root)
		keys.push_back(entry.first.as<std::string>());
	return keys;
}

class CrashReportTest : public TestSupport::TemporaryFolderTest
{
protected:
	CrashReportingConfig Config(const std::string& storage) const
	{
		CrashReportingConfig config;
		config.StorageDirectory = m_Root / storage;
		config.ProductName = "PindoEditor";
		return config;
	}

	ReportContext Context() const
	{
		ReportContext context;
		context.LocalTime = FixedTime();
		context.VersionFile = m_Root / "Data" / "Version.txt";
		context.CommandLine = { "/opt/pindo/PindoEditor-bin", "--headless" };
		return context;
	}

	// Unpacks a report archive with the system's unzip, an outside reader of what zip wrote.
	fs::path Unzip(const fs::path& archive, const std::string& into) const
	{
		const fs::path folder = m_Root / into;
		const FileSystem::CommandResult result = FileSystem::RunCommandCapture({ "unzip", "-q", archive.string(), "-d", folder.string() });
		EXPECT_EQ(result.Status, 0) << result.Output;
		return folder / archive.stem();
	}
};

TEST_F(CrashReportTest, CrashInfoKeysFollowTheSignalDumpAndVersionFile)
{
	struct Case
	{
		const char* Name;
		int32_t Signal;
		std::string DumpPath;
		std::optional<std::string> VersionText; // contents of Version.txt; none: no file
		std::string Folder;
		std::vector<std::string> Keys;
		std::string Version;
	};
	const std::string dump = (m_Root / "db" / "pending" / "0001-42-0000.dmp").string();
	const Case cases[] = {
		{ "capture with a dump path", 0, dump, std::nullopt, "Capture-PindoEditor-20260115-143005",
			{ "Version", "Timestamp", "System", "CommandLine", "UserDescription", "Captures", "Attachments" }, "2026.1" },
		{ "SIGSEGV with its dump", 11, dump, "", "Crash-PindoEditor-20260115-143005",
			{ "Version", "Timestamp", "Signal", "SignalName", "Minidump", "System", "CommandLine", "UserDescription", "Captures", "Attachments" }, "" },
		{ "SIGABRT without a dump", 6, "", "v\r\n", "Crash-PindoEditor-20260115-143005",
			{ "Version", "Timestamp", "Signal", "SignalName", "System", "CommandLine", "UserDescription", "Captures", "Attachments" }, "v" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		fs::remove(m_Root / "Data" / "Version.txt");
		if (c.VersionText)
			WriteFile(m_Root / "Data" / "Version.txt", *c.VersionText);
		const CrashReportingConfig config = Config(c.Name);
		ReportContext context = Context();
		context.CommandLine.push_back("pindoengine://auth/callback?code=SECRET&state=1");

		const fs::path report = CreateReport(config, c.Signal, c.DumpPath, {}, { MakeCapture("crash", "Crash", FixedTime()) }, "It fell over.\nTwice.", context);

		EXPECT_EQ(report, config.StorageDirectory / "CrashReports" / (c.Folder + ".zip"));
		EXPECT_FALSE(fs::exists(config.StorageDirectory / "CrashReports" / c.Folder));
		const fs::path unpacked = Unzip(report, c.Name);
		const YAML::Node info = YAML::LoadFile((unpacked / "CrashInfo.yaml").string());
		EXPECT_EQ(RootKeys(info), c.Keys);
		EXPECT_EQ(info["Version"].as<std::string>(), c.Version);
		EXPECT_TRUE(info["Timestamp"].as<std::string>().starts_with("2026-01-15 14:30:05 "));
		EXPECT_EQ(info["CommandLine"].as<std::string>(), "/opt/pindo/PindoEditor-bin --headless pindoengine://auth/callback?<redacted>");
		// A literal block keeps the text's lines; its plain ("clip") ending adds one line feed.
		EXPECT_EQ(info["UserDescription"].as<std::string>(), "It fell over.\nTwice.\n");
		EXPECT_NE(TestSupport::ReadTextFile(unpacked / "CrashInfo.yaml").find("UserDescription: |\n"), std::string::npos);
		EXPECT_EQ(info["Captures"][0]["Name"].as<std::string>(), "capture-crash-20260115-143005");
		if (c.Signal == 11)
		{
			EXPECT_EQ(info["SignalName"].as<std::string>(), "SIGSEGV");
			EXPECT_EQ(info["Minidump"].as<std::string>(), "0001-42-0000.dmp");
		}
		if (c.Signal == 6)
		{
			EXPECT_EQ(info["Signal"].as<int>(), 6);
		}
	}
}

TEST_F(CrashReportTest, AttachmentsAreCopiedSafelyAndListedInByteOrder)
{
	const fs::path sources = m_Root / "sources";
	WriteFile(sources / "VORNA.log", "log");
	WriteFile(sources / "App.vsettings", "settings");
	WriteFile(sources / "first.png", "first");
	WriteFile(sources / "second.png", "second");
	WriteFile(sources / "private" / "token", "secret");
	fs::create_symlink(sources / "private" / "token", sources / "link.txt");

	auto make = [](std::string name, fs::path source, std::string subfolder, bool remove) {
		Attachment attachment;
		attachment.FileName = std::move(name);
		attachment.SourcePath = source.string();
		attachment.Subfolder = std::move(subfolder);
		attachment.RemoveSourceAfterCopy = remove;
		attachment.Reason = attachment.Subfolder.empty() ? "Screenshot" : attachment.Subfolder;
		return attachment;
	};
	const std::vector<Attachment> attachments = {
		make("capture-crash-1.png", sources / "first.png", "", true),
		make("capture-crash-1.png", sources / "second.png", "", true), // same name: refused, kept
		make("VORNA.log", sources / "VORNA.log", "Logs", false),
		make("nowhere.txt", sources / "nowhere.txt", "", false),
		make("link.txt", sources / "link.txt", "", true),
		make("App.vsettings", sources / "App.vsettings", "Config", false),
		make("empty.txt", "", "", false),
	};
	const CrashReportingConfig config = Config("storage");
	const fs::path report = CreateReport(config, 11, "", attachments, {}, "", Context());
	ASSERT_EQ(report.extension(), ".zip");

	const FileSystem::CommandResult listing = FileSystem::RunCommandCapture({ "unzip", "-l", report.string() });
	EXPECT_NE(listing.Output.find("Crash-PindoEditor-20260115-143005/CrashInfo.yaml"), std::string::npos) << listing.Output;
	EXPECT_NE(listing.Output.find("Crash-PindoEditor-20260115-143005/Logs/VORNA.log"), std::string::npos) << listing.Output;

	const fs::path unpacked = Unzip(report, "unpacked");
	EXPECT_EQ(TestSupport::ReadTextFile(unpacked / "capture-crash-1.png"), "first");
	EXPECT_EQ(TestSupport::ReadTextFile(unpacked / "Logs" / "VORNA.log"), "log");
	EXPECT_EQ(TestSupport::ReadTextFile(unpacked / "Config" / "App.vsettings"), "settings");
	EXPECT_FALSE(fs::exists(unpacked / "nowhere.txt"));
	EXPECT_FALSE(fs::exists(fs::symlink_status(unpacked / "link.txt")));

	EXPECT_FALSE(fs::exists(sources / "first.png"));      // copied, then removed as asked
	EXPECT_TRUE(fs::exists(sources / "second.png"));      // its copy failed: never deleted
	EXPECT_TRUE(fs::is_symlink(sources / "link.txt"));    // refused, so not deleted either
	EXPECT_TRUE(fs::exists(sources / "private" / "token"));

	std::vector<std::string> listed;
	for (const YAML::Node& entry : YAML::LoadFile((unpacked / "CrashInfo.yaml").string())["Attachments"])
		listed.push_back(entry["Path"].as<std::string>());
	// Byte order: upper-case folders first, then the top-level names.
	const std::vector<std::string> expected = { "Config/App.vsettings", "Logs/VORNA.log", "capture-crash-1.png",
		"capture-crash-1.png", "empty.txt", "link.txt", "nowhere.txt" };
	EXPECT_EQ(listed, expected);
}

TEST_F(CrashReportTest, FailedArchiveLeavesThePrivateFolderAsTheReport)
{
	const fs::path shims = m_Root / "bin";
	WriteFile(shims / "zip", "#!/bin/sh\nexit 1\n");
	fs::permissions(shims / "zip", fs::perms::owner_all);
	setenv("PATH", (shims.string() + ":" + getenv("PATH")).c_str(), 1);

	WriteFile(m_Root / "VORNA.log", "log");
	Attachment log;
	log.FileName = "VORNA.log";
	log.SourcePath = (m_Root / "VORNA.log").string();
	log.Subfolder = "Logs";
	const CrashReportingConfig config = Config("storage");
	const fs::path report = CreateReport(config, 11, "", { log }, {}, "", Context());

	EXPECT_EQ(report, config.StorageDirectory / "CrashReports" / "Crash-PindoEditor-20260115-143005");
	EXPECT_TRUE(fs::exists(report / "CrashInfo.yaml"));
	EXPECT_TRUE(fs::exists(report / "Logs" / "VORNA.log"));
	struct stat status {};
	ASSERT_EQ(stat(report.c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 0777, 0700u);

	// A second report in the same second gets a name of its own instead of mixing into this one.
	const fs::path second = CreateReport(config, 11, "", {}, {}, "", Context());
	EXPECT_NE(second, report);
	EXPECT_TRUE(fs::exists(report / "Logs" / "VORNA.log"));
}

TEST_F(CrashReportTest, UnusableStorageFailsWithoutThrowing)
{
	WriteFile(m_Root / "file", "not a folder");
	CrashReportingConfig config;
	config.StorageDirectory = m_Root / "file";
	config.ProductName = "PindoEditor";
	fs::path report;
	EXPECT_NO_THROW(report = CreateReport(config, 11, "", {}, {}, "", Context()));
	EXPECT_NE(report.extension(), ".zip");
	EXPECT_NO_THROW(config.ReportsDir());
}

TEST(CrashReportNames, SignalNamesAreLinuxNumbers)
{
	const std::pair<int32_t, const char*> names[] = {
		{ 4, "SIGILL" }, { 6, "SIGABRT" }, { 7, "SIGBUS" }, { 8, "SIGFPE" }, { 9, "SIGKILL" }, { 11, "SIGSEGV" },
		{ 15, "SIGTERM" }, { 0, "Unknown" }, { 5, "Unknown" }, { 10, "Unknown" }, { 12, "Unknown" }, { 16, "Unknown" },
		{ -11, "Unknown" },
	};
	for (const auto& [signal, name] : names)
		EXPECT_STREQ(SignalName(signal), name) << signal;
}

TEST(CrashReportNames, CaptureAndCommandLineTexts)
{
	const Capture capture = MakeCapture("crash", "Crash", FixedTime());
	EXPECT_EQ(capture.Name, "capture-crash-20260115-143005");
	EXPECT_EQ(capture.Time, "2026-01-15 14:30:05");
	EXPECT_EQ(capture.Reason, "Crash");

	EXPECT_EQ(FormatReportCommandLine({ "bin", "https://host/p?token=abc#frag", "what?", "--x=1" }), "bin https://host/p?<redacted> what? --x=1");
}

// Secret values are cut from every form a settings file or log line writes them in; other values
// (addresses with ports, log stamps, blocks on the next line) stay as they are.
TEST(CrashReportRedaction, SecretValuesBecomeRedactedMarks)
{
	const std::pair<const char*, const char*> cases[] = {
		{ "ApiKey: sk-123\nName: robot\n", "ApiKey: <redacted>\nName: robot\n" },
		{ "  AccessToken:   abc def  \n", "  AccessToken:   <redacted>  \n" },
		{ "{\"client_secret\": \"s3\\\"cr\", \"port\": 80}", "{\"client_secret\": \"<redacted>\", \"port\": 80}" },
		{ "OPENAI_API_KEY=sk-9 DB_PASSWORD='p w'", "OPENAI_API_KEY=<redacted>" },
		{ "[12:00:01] Agent: Token: abc, model gpt", "[12:00:01] Agent: Token: <redacted>, model gpt" },
		{ "Password:\n  - block", "Password:\n  - block" },
		{ "Url: https://example.org:8080/path", "Url: https://example.org:8080/path" },
	};
	for (const auto& [text, expected] : cases)
		EXPECT_EQ(RedactSecrets(text), expected) << text;
}

TEST_F(CrashReportTest, RedactedCopiesLeaveTheSourcesAndBinaryFilesAlone)
{
	const fs::path sources = m_Root / "sources";
	WriteFile(sources / "Settings.yaml", "ApiKey: sk-123\nName: robot\n");
	WriteFile(sources / "EditorConsole.bin", std::string("Token: \0\1raw", 12));
	auto make = [&](const char* name) {
		Attachment attachment;
		attachment.FileName = name;
		attachment.SourcePath = (sources / name).string();
		attachment.Subfolder = "Config";
		attachment.RedactSecrets = true;
		return attachment;
	};
	const fs::path report = CreateReport(Config("storage"), 0, "", { make("Settings.yaml"), make("EditorConsole.bin") }, {}, "", Context());
	const fs::path unpacked = Unzip(report, "unpacked");

	EXPECT_EQ(TestSupport::ReadTextFile(unpacked / "Config" / "Settings.yaml"), "ApiKey: <redacted>\nName: robot\n");
	EXPECT_EQ(TestSupport::ReadTextFile(sources / "Settings.yaml"), "ApiKey: sk-123\nName: robot\n");
	EXPECT_EQ(TestSupport::ReadTextFile(unpacked / "Config" / "EditorConsole.bin"), std::string("Token: \0\1raw", 12));
}

TEST_F(CrashReportTest, CollectNewDumpTakesTheNewestOnlyWhenTheCountGrew)
{
	const fs::path database = m_Root / "Crashpad";
	const CrashpadDatabase handle(database);
	EXPECT_EQ(handle.GetPendingCount(), 0u); // opening creates the database
	EXPECT_TRUE(fs::is_directory(database / "pending"));
	EXPECT_EQ(handle.FindLatestDump(), "");

	WriteFile(database / "pending" / "00000000000000000100-1-0000.dmp", "a");
	WriteFile(database / "new" / "00000000000000000900-1-0000.dmp", "partial"); // not finished: never counted
	uint64_t known = 1;
	EXPECT_FALSE(handle.CollectNewDump("capture-crash.dmp", "Crash Capture", "Crash", known));
	EXPECT_EQ(known, 1u);

	WriteFile(database / "pending" / "00000000000000000300-1-0000.dmp", "newest");
	WriteFile(database / "pending" / "00000000000000000200-1-0000.dmp", "bb");
	const std::optional<Attachment> dump = handle.CollectNewDump("capture-crash.dmp", "Crash Capture", "Crash", known);
	ASSERT_TRUE(dump);
	EXPECT_EQ(known, 3u);
	EXPECT_EQ(dump->SourcePath, (database / "pending" / "00000000000000000300-1-0000.dmp").string());
	EXPECT_EQ(dump->FileName, "capture-crash.dmp");
	EXPECT_EQ(dump->Size, 6u);
	EXPECT_TRUE(dump->Include);
	EXPECT_FALSE(dump->RemoveSourceAfterCopy);
	EXPECT_EQ(handle.FindLatestDump(), dump->SourcePath);
}

} // namespace
} // namespace Vorna
