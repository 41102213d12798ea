#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Support/LocalHttpServer.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

class OutsideProgramTest : public TestSupport::TemporaryFolderTest
{
protected:
	std::string m_SavedPath = Platform::GetEnvironmentVariable("PATH");

	void TearDown() override
	{
		Platform::SetProcessEnvironmentVariable("PATH", m_SavedPath);
		Platform::UnsetProcessEnvironmentVariable("DISPLAY");
		TemporaryFolderTest::TearDown();
	}

	fs::path WriteFile(const fs::path& path, std::string_view contents)
	{
		fs::create_directories(path.parent_path());
		std::ofstream(path, std::ios::binary) << contents;
		return path;
	}

	// A stand-in for a desktop program: records its arguments one per line in <name>.args, prints
	// `answer` and exits with `exitCode`.
	void FakeProgram(const std::string& name, const std::string& answer, int exitCode = 0)
	{
		const fs::path script = WriteFile(m_Root / "bin" / name,
			fmt::format("#!/bin/sh\nprintf '%s\\n' \"$@\" > '{}'\necho 'Gtk-WARNING: noise'\necho '{}'\nexit {}\n", (m_Root / (name + ".args")).string(), answer, exitCode));
		fs::permissions(script, fs::perms::owner_all);
	}
};

} // namespace

TEST_F(OutsideProgramTest, RunCommandCapturePassesEachArgumentWholeWithoutAShell)
{
	const FileSystem::CommandResult printed = FileSystem::RunCommandCapture({ "printf", "%s|", "a b", "\"c\"", "$(touch pwned)", "; echo" });
	EXPECT_EQ(printed.Status, 0);
	EXPECT_EQ(printed.Output, "a b|\"c\"|$(touch pwned)|; echo|");
	EXPECT_FALSE(fs::exists("pwned"));

	const FileSystem::CommandResult failed = FileSystem::RunCommandCapture({ "sh", "-c", "echo out; echo err >&2; exit 2" });
	EXPECT_EQ(failed.Status, 2);
	EXPECT_EQ(failed.Output, "out\nerr\n");

	EXPECT_EQ(FileSystem::RunCommandCapture({ "no-such-program-here" }).Status, -1);
	EXPECT_EQ(FileSystem::RunCommandCapture({}).Status, -1);
}

TEST_F(OutsideProgramTest, ZipArchivesHoldTheFolderUnderItsOwnName)
{
	WriteFile(m_Root / "w" / "Proj" / "Assets" / "scene.vscene", "scene");
	ASSERT_TRUE(FileSystem::CreateZip(m_Root / "w" / "Proj", m_Root / "out" / "p.zip"));
	ASSERT_TRUE(FileSystem::ExtractZip(m_Root / "out" / "p.zip", m_Root / "unpacked"));
	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "unpacked" / "Proj" / "Assets" / "scene.vscene"), "scene");

	// Zipping again replaces the archive rather than adding to it.
	fs::rename(m_Root / "w" / "Proj" / "Assets" / "scene.vscene", m_Root / "w" / "Proj" / "Assets" / "renamed.vscene");
	ASSERT_TRUE(FileSystem::CreateZip(m_Root / "w" / "Proj", "../out/p.zip")) << "a relative archive lies beside the folder";
	fs::remove_all(m_Root / "unpacked");
	ASSERT_TRUE(FileSystem::ExtractZip(m_Root / "out" / "p.zip", m_Root / "unpacked"));
	EXPECT_FALSE(fs::exists(m_Root / "unpacked" / "Proj" / "Assets" / "scene.vscene"));
	EXPECT_TRUE(fs::exists(m_Root / "unpacked" / "Proj" / "Assets" / "renamed.vscene"));
	EXPECT_EQ(std::distance(fs::directory_iterator(m_Root / "out"), {}), 1) << "no temporary file is left behind";

	EXPECT_FALSE(FileSystem::CreateZip(m_Root / "missing", m_Root / "out" / "q.zip"));
	EXPECT_FALSE(FileSystem::CreateZip(m_Root / "out" / "p.zip", m_Root / "out" / "q.zip")) << "the source must be a folder";
	WriteFile(m_Root / "not-a.zip", "plain text");
	EXPECT_FALSE(FileSystem::ExtractZip(m_Root / "not-a.zip", m_Root / "unpacked"));
}

TEST_F(OutsideProgramTest, FileDialogsAskZenityThenKdialog)
{
	FakeProgram("zenity", m_Root / "chosen.vscene");
	Platform::SetProcessEnvironmentVariable("PATH", (m_Root / "bin").string());
	Platform::SetProcessEnvironmentVariable("DISPLAY", ":99");

	// Only the root exists of the asked-for folder, so the dialog opens there.
	const std::string initial = (m_Root / "a" / "b" / "c").string();
	EXPECT_EQ(FileSystem::SaveFileDialog({ { "Vorna Scene", "vscene" }, { "Images", "png,jpg" } }, initial.c_str()), m_Root / "chosen.vscene");
	const std::vector<std::string> expected = { "--file-selection", "--save", "--filename=" + m_Root.string() + "/",
		"--file-filter=Vorna Scene | *.vscene", "--file-filter=Images | *.png *.jpg" };
	EXPECT_EQ(TestSupport::ReadLines(m_Root / "zenity.args"), expected);

	EXPECT_FALSE(FileSystem::OpenFolderDialog(nullptr).empty());
	EXPECT_EQ(TestSupport::ReadLines(m_Root / "zenity.args"), (std::vector<std::string>{ "--file-selection", "--directory" }));

	fs::remove(m_Root / "bin" / "zenity");
	FakeProgram("kdialog", m_Root / "picked.png");
	EXPECT_EQ(FileSystem::OpenFileDialog({ { "Images", "png,jpg" } }), (m_Root / "picked.png").string());
	EXPECT_EQ(TestSupport::ReadLines(m_Root / "kdialog.args"), (std::vector<std::string>{ "--getopenfilename", ".", "*.png *.jpg|Images" }));

	FakeProgram("kdialog", "", 1);
	EXPECT_EQ(FileSystem::OpenFileDialog(), "") << "cancelled";
	fs::remove(m_Root / "bin" / "kdialog");
	EXPECT_EQ(FileSystem::OpenFileDialog(), "") << "no dialog program is a cancel, not a failure";
	Platform::UnsetProcessEnvironmentVariable("DISPLAY");
	FakeProgram("zenity", "/never");
	fs::remove(m_Root / "zenity.args");
	EXPECT_EQ(FileSystem::OpenFileDialog(), "") << "without a display nothing is started";
	EXPECT_FALSE(fs::exists(m_Root / "zenity.args"));
}

TEST_F(OutsideProgramTest, OpeningHandsExistingPathsToXdgOpen)
{
	FakeProgram("xdg-open", "");
	Platform::SetProcessEnvironmentVariable("PATH", (m_Root / "bin").string() + ":" + m_SavedPath);
	const fs::path file = WriteFile(m_Root / "My Project" / "scene.vscene", "scene");

	EXPECT_TRUE(FileSystem::ShowFileInExplorer(file));
	EXPECT_EQ(TestSupport::ReadLines(m_Root / "xdg-open.args"), (std::vector<std::string>{ (m_Root / "My Project").string() }));
	EXPECT_TRUE(FileSystem::OpenExternally(m_Root / "My Project" / ".." / "My Project" / "scene.vscene"));
	EXPECT_EQ(TestSupport::ReadLines(m_Root / "xdg-open.args"), (std::vector<std::string>{ file.string() }));

	fs::remove(m_Root / "xdg-open.args");
	EXPECT_FALSE(FileSystem::OpenExternally(m_Root / "missing.txt"));
	EXPECT_FALSE(FileSystem::ShowFileInExplorer(m_Root / "missing.txt"));
	EXPECT_FALSE(fs::exists(m_Root / "xdg-open.args"));
}

namespace {

class DownloadTest : public OutsideProgramTest
{
protected:
	TestSupport::LocalHttpServer m_Server{ { { "/model.bin", "abc" } } };
	fs::path Destination() const { return m_Root / "downloads" / "model.bin"; }
	// SHA-256 of "abc" (FIPS 180-2 test vector).
	static constexpr const char* AbcSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
};

} // namespace

TEST_F(DownloadTest, DownloadsFromALocalServerWithProgress)
{
	uint64_t lastDownloaded = 0;
	uint64_t lastTotal = 0;
	const auto progress = [&](uint64_t downloaded, uint64_t total) {
		lastDownloaded = downloaded;
		lastTotal = total;
	};
	ASSERT_TRUE(FileSystem::DownloadToFile(m_Server.Url("/model.bin"), Destination(), progress));
	EXPECT_EQ(TestSupport::ReadTextFile(Destination()), "abc");
	EXPECT_EQ(lastDownloaded, 3u);
	EXPECT_EQ(lastTotal, 3u);

	EXPECT_TRUE(FileSystem::DownloadToFile(m_Server.Url("/model.bin"), Destination(), {}, {}, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
	EXPECT_EQ(std::distance(fs::directory_iterator(Destination().parent_path()), {}), 1) << "no temporary file is left behind";
}

TEST_F(DownloadTest, FailuresLeaveTheOldFileAndKeepQueriesOutOfTheLog)
{
	Log::Init();
	WriteFile(Destination(), "old");

	EXPECT_FALSE(FileSystem::DownloadToFile(m_Server.Url("/missing.bin?token=secret-value"), Destination()));
	EXPECT_EQ(TestSupport::ReadTextFile(Destination()), "old");
	EXPECT_EQ(m_Server.Requests(), (std::vector<std::string>{ "/missing.bin?token=secret-value", "/missing.bin?token=secret-value" }))
		<< "libcurl fails on the 404, then wget is tried";

	const std::string wrongDigest(64, '0');
	EXPECT_FALSE(FileSystem::DownloadToFile(m_Server.Url("/model.bin"), Destination(), {}, {}, wrongDigest));
	EXPECT_EQ(TestSupport::ReadTextFile(Destination()), "old");

	auto cancel = std::make_shared<std::atomic<bool>>(true);
	const size_t requestsBefore = m_Server.Requests().size();
	EXPECT_FALSE(FileSystem::DownloadToFile(m_Server.Url("/model.bin"), Destination(), {}, cancel));
	EXPECT_EQ(TestSupport::ReadTextFile(Destination()), "old");
	EXPECT_LE(m_Server.Requests().size(), requestsBefore + 1) << "no fallback after a cancel";

	for (const char* refused : { "file:///etc/passwd", "ftp://127.0.0.1/x", "-O/tmp/x", "" })
		EXPECT_FALSE(FileSystem::DownloadToFile(refused, Destination())) << refused;
	EXPECT_EQ(TestSupport::ReadTextFile(Destination()), "old");
	Log::Shutdown();

	const std::string log = TestSupport::ReadTextFile(Log::GetLogsDirectory() / "VORNA.log");
	EXPECT_NE(log.find("DownloadToFile curl failed"), std::string::npos) << log;
	EXPECT_NE(log.find("/missing.bin"), std::string::npos);
	EXPECT_NE(log.find("cancelled"), std::string::npos);
	EXPECT_EQ(log.find("secret-value"), std::string::npos) << log;
	EXPECT_EQ(std::distance(fs::directory_iterator(Destination().parent_path()), {}), 1) << "no temporary file is left behind";
}

} // namespace Vorna
