#include "Vorna/Platform/Platform.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include <sys/stat.h>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

// A private folder per test with helpers to lay out files.
class FileSystemTest : public TestSupport::TemporaryFolderTest
{
protected:
	fs::path Touch(const fs::path& relative, std::string_view contents = "x")
	{
		const fs::path path = m_Root / relative;
		fs::create_directories(path.parent_path());
		std::ofstream(path, std::ios::binary) << contents;
		return path;
	}
};

// Runs `check` in a fresh copy of the test program, so the once-computed folders are computed
// anew under the environment the check sets up. The check returns an empty text on success.
void ExpectInFreshProcess(const std::function<std::string()>& check)
{
	EXPECT_EXIT(
		{
			const std::string failure = check();
			std::cerr << failure;
			std::exit(failure.empty() ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "");
}

std::string ExpectPath(const fs::path& actual, const fs::path& expected)
{
	return actual == expected ? std::string() : "got " + actual.string() + ", expected " + expected.string();
}

} // namespace

TEST_F(FileSystemTest, UniqueNamesCountUpFromOne)
{
	EXPECT_EQ(FileSystem::GetUniqueFileName(m_Root / "Scene.vscene"), m_Root / "Scene.vscene");

	Touch("Scene.vscene");
	EXPECT_EQ(FileSystem::GetUniqueFileName(m_Root / "Scene.vscene"), m_Root / "Scene (01).vscene");
	Touch("Scene (01).vscene");
	EXPECT_EQ(FileSystem::GetUniqueFileName(m_Root / "Scene.vscene"), m_Root / "Scene (02).vscene");
	for (int n = 2; n <= 9; n++)
		Touch(fmt::format("Scene ({:02}).vscene", n));
	EXPECT_EQ(FileSystem::GetUniqueFileName(m_Root / "Scene.vscene"), m_Root / "Scene (10).vscene");

	Touch("archive.tar.gz");
	EXPECT_EQ(FileSystem::GetUniqueFileName(m_Root / "archive.tar.gz"), m_Root / "archive.tar (01).gz");
	fs::create_directories(m_Root / "Folder");
	EXPECT_EQ(FileSystem::GetUniqueFileName(m_Root / "Folder"), m_Root / "Folder (01)");
}

TEST_F(FileSystemTest, SafeDirectoryPathsStepAroundFiles)
{
	EXPECT_EQ(FileSystem::GetSafeApproximateDirectoryPath(m_Root, ""), m_Root);
	EXPECT_EQ(FileSystem::GetSafeApproximateDirectoryPath(m_Root, "Models/Robots"), m_Root / "Models" / "Robots");
	Touch("Models");
	EXPECT_EQ(FileSystem::GetSafeApproximateDirectoryPath(m_Root, "Models/Robots"), m_Root / "Models_0" / "Robots");
	fs::create_directories(m_Root / "Models_0");
	EXPECT_EQ(FileSystem::GetSafeApproximateDirectoryPath(m_Root, "Models/Robots"), m_Root / "Models_0" / "Robots");
	fs::remove(m_Root / "Models_0");
	Touch("Models_0");
	EXPECT_EQ(FileSystem::GetSafeApproximateDirectoryPath(m_Root, "Models/Robots"), m_Root / "Models_1" / "Robots");
	EXPECT_FALSE(fs::exists(m_Root / "Models_1")) << "nothing is created";
}

TEST_F(FileSystemTest, CopyDirectoryLeavesOutFilteredPathsAndNeverFollowsLinksOutOfTheTree)
{
	Touch("src/a.txt", "a");
	Touch("src/Sub/b.txt", "b");
	Touch("src/Cache/big.bin");
	Touch("src/Cache/Deep/more.bin");
	const fs::path secret = Touch("outside/secret.txt", "secret");
	Touch("outside/Folder/inner.txt");
	fs::create_symlink(secret, m_Root / "src" / "link-to-secret");
	fs::create_symlink(m_Root / "outside" / "Folder", m_Root / "src" / "link-to-folder");
	fs::create_symlink("a.txt", m_Root / "src" / "relative-link");

	std::string error;
	const fs::path destination = m_Root / "dst";
	ASSERT_TRUE(FileSystem::CopyDirectory(m_Root / "src", destination, [](const fs::path& relative) { return relative == "Cache"; }, &error)) << error;

	EXPECT_EQ(TestSupport::ReadTextFile(destination / "a.txt"), "a");
	EXPECT_EQ(TestSupport::ReadTextFile(destination / "Sub" / "b.txt"), "b");
	EXPECT_FALSE(fs::exists(destination / "Cache"));
	// Links arrive as links: the copy holds no bytes of what lies outside the tree.
	EXPECT_TRUE(fs::is_symlink(destination / "link-to-secret"));
	EXPECT_EQ(fs::read_symlink(destination / "link-to-secret"), secret);
	EXPECT_TRUE(fs::is_symlink(destination / "link-to-folder"));
	EXPECT_EQ(TestSupport::ReadTextFile(destination / "relative-link"), "a") << "a link inside the tree still works in the copy";

	// Copying again overwrites files and replaces links.
	EXPECT_TRUE(FileSystem::CopyDirectory(m_Root / "src", destination, nullptr, &error)) << error;
	EXPECT_TRUE(fs::exists(destination / "Cache" / "Deep" / "more.bin"));

	EXPECT_FALSE(FileSystem::CopyDirectory(m_Root / "src" / "a.txt", m_Root / "x", nullptr, &error));
	EXPECT_EQ(error, "Source directory does not exist: " + (m_Root / "src" / "a.txt").string());
	EXPECT_FALSE(FileSystem::CopyDirectory(m_Root / "missing", m_Root / "x", nullptr, nullptr));
}

TEST_F(FileSystemTest, CopyDirectoryReportsAFailureHalfway)
{
	Touch("src/a.txt");
	Touch("src/b.txt");
	// A folder where a file must go makes that one copy fail.
	fs::create_directories(m_Root / "dst" / "b.txt" / "in-the-way");
	std::string error;
	EXPECT_FALSE(FileSystem::CopyDirectory(m_Root / "src", m_Root / "dst", nullptr, &error));
	EXPECT_TRUE(error.starts_with("Failed to copy '")) << error;
}

TEST_F(FileSystemTest, MoveCopyAndDeleteNeverOverwriteAndReportFailure)
{
	const fs::path a = Touch("a.txt", "a");
	const fs::path b = Touch("b.txt", "b");
	EXPECT_FALSE(FileSystem::Move(a, b));
	EXPECT_EQ(TestSupport::ReadTextFile(a), "a");
	EXPECT_EQ(TestSupport::ReadTextFile(b), "b");
	EXPECT_FALSE(FileSystem::Copy(a, b));

	EXPECT_TRUE(FileSystem::RenameFilename(a, "renamed"));
	EXPECT_TRUE(fs::exists(m_Root / "renamed.txt"));

	// A folder is copied with everything below it, not only its direct files.
	Touch("tree/one/two/three.txt", "3");
	fs::create_symlink("one", m_Root / "tree" / "link");
	ASSERT_TRUE(FileSystem::Copy(m_Root / "tree", m_Root / "tree-copy"));
	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "tree-copy" / "one" / "two" / "three.txt"), "3");
	EXPECT_TRUE(fs::is_symlink(m_Root / "tree-copy" / "link"));

	EXPECT_TRUE(FileSystem::MoveFile(b, m_Root / "tree"));
	EXPECT_TRUE(fs::exists(m_Root / "tree" / "b.txt"));

	EXPECT_FALSE(FileSystem::DeleteFile(m_Root / "missing"));
	EXPECT_TRUE(FileSystem::DeleteFile(m_Root / "tree"));
	EXPECT_FALSE(fs::exists(m_Root / "tree"));
}

TEST_F(FileSystemTest, LastWriteTimeIsInSecondsAndZeroWithoutAFile)
{
	const fs::path file = Touch("stamp.txt");
	struct stat status{};
	ASSERT_EQ(stat(file.c_str(), &status), 0);
	EXPECT_EQ(FileSystem::GetLastWriteTime(file), uint64_t(status.st_mtim.tv_sec));
	EXPECT_EQ(FileSystem::GetLastWriteTime(m_Root / "missing"), 0u);
	EXPECT_EQ(FileSystem::GetLastWriteTime(m_Root.string() + "/"), 0u);
}

TEST_F(FileSystemTest, NearestExistingFolderWalksUp)
{
	fs::create_directories(m_Root / "a");
	EXPECT_EQ(FileSystem::GetNearestExistingFolder(m_Root / "a" / "b" / "c"), m_Root / "a");
	EXPECT_EQ(FileSystem::GetNearestExistingFolder(m_Root / "a"), m_Root / "a");
	EXPECT_EQ(FileSystem::GetNearestExistingFolder("relative/never/there"), fs::path());
}

TEST_F(FileSystemTest, WriteBytesReplacesWholeFilesAndReadBytesReadsThemBack)
{
	const fs::path file = m_Root / "data.bin";
	EXPECT_TRUE(FileSystem::WriteBytes(file, "first", 5));
	fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
	EXPECT_TRUE(FileSystem::WriteBytes(file, "second", 6));
	EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << "a replaced file keeps its mode";

	Buffer read = FileSystem::ReadBytes(file);
	ASSERT_EQ(read.Size, 6u);
	EXPECT_EQ(std::string(reinterpret_cast<char*>(read.Data), read.Size), "second");
	read.Release();

	EXPECT_FALSE(FileSystem::WriteBytes(m_Root / "missing" / "data.bin", "x", 1));
	EXPECT_EQ(FileSystem::ReadBytes(m_Root / "missing.bin").Data, nullptr);

	// A linked file is replaced where the link points, and the link stays.
	fs::create_symlink(file, m_Root / "link.bin");
	EXPECT_TRUE(FileSystem::WriteBytes(m_Root / "link.bin", "third", 5));
	EXPECT_TRUE(fs::is_symlink(m_Root / "link.bin"));
	EXPECT_EQ(TestSupport::ReadTextFile(file), "third");
	EXPECT_EQ(std::distance(fs::directory_iterator(m_Root), {}), 2) << "no temporary file is left behind";
}

TEST_F(FileSystemTest, DocumentsFolderFollowsUserDirs)
{
	const std::string savedHome = Platform::GetEnvironmentVariable("HOME");
	const std::string savedConfig = Platform::GetEnvironmentVariable("XDG_CONFIG_HOME");
	const fs::path home = m_Root / "home";
	Platform::SetProcessEnvironmentVariable("HOME", home.string());
	Platform::UnsetProcessEnvironmentVariable("XDG_CONFIG_HOME");

	const std::pair<std::string, fs::path> cases[] = {
		{ "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", home / "Docs" },
		{ "XDG_DOCUMENTS_DIR=$HOME/Docs\n", home / "Docs" },
		{ "XDG_DOCUMENTS_DIR=\"/data/docs\"\n", "/data/docs" },
		{ "XDG_DOCUMENTS_DIR=docs\n", home / "Documents" },
		{ "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", home / "Documents" },
		{ "XDG_DOCUMENTS_DIR=\"$HOME\"\n", home },
	};
	for (const auto& [contents, expected] : cases)
	{
		Touch("home/.config/user-dirs.dirs", contents);
		EXPECT_EQ(FileSystem::GetUserDocumentsDirectory(), expected) << contents;
	}
	EXPECT_EQ(FileSystem::GetDefaultProjectsDirectory(), home / "PindoEngine" / "Projects");

	Platform::UnsetProcessEnvironmentVariable("HOME");
	EXPECT_EQ(FileSystem::GetUserDocumentsDirectory(), fs::path());
	Platform::SetProcessEnvironmentVariable("HOME", savedHome);
	if (!savedConfig.empty())
		Platform::SetProcessEnvironmentVariable("XDG_CONFIG_HOME", savedConfig);
}

TEST_F(FileSystemTest, StorageFoldersFollowXdgAndHome)
{
	const fs::path root = m_Root;
	ExpectInFreshProcess([root] {
		Platform::SetProcessEnvironmentVariable("XDG_CONFIG_HOME", (root / "config").string());
		Platform::SetProcessEnvironmentVariable("XDG_CACHE_HOME", (root / "cache").string());
		std::string failure = ExpectPath(FileSystem::GetPersistentStoragePath(), root / "config" / "PindoEngine");
		failure += ExpectPath(FileSystem::GetCachePath(), root / "cache" / "PindoEngine");
		return failure + (fs::is_directory(root / "config" / "PindoEngine") ? "" : " not created");
	});
	ExpectInFreshProcess([root] {
		Platform::UnsetProcessEnvironmentVariable("XDG_CONFIG_HOME");
		Platform::SetProcessEnvironmentVariable("XDG_CACHE_HOME", "");
		Platform::SetProcessEnvironmentVariable("HOME", (root / "user").string());
		std::string failure = ExpectPath(FileSystem::GetPersistentStoragePath(), root / "user" / ".config" / "PindoEngine");
		failure += ExpectPath(FileSystem::GetCachePath(), root / "user" / ".cache" / "PindoEngine");
		return failure + (fs::is_directory(root / "user" / ".cache" / "PindoEngine") ? "" : " not created");
	});
	// Without a home the folders fall back to the private temporary storage, never a shared /tmp folder.
	ExpectInFreshProcess([] {
		Platform::UnsetProcessEnvironmentVariable("XDG_CONFIG_HOME");
		Platform::UnsetProcessEnvironmentVariable("XDG_CACHE_HOME");
		Platform::UnsetProcessEnvironmentVariable("HOME");
		return ExpectPath(FileSystem::GetPersistentStoragePath(), FileSystem::GetTempStoragePath())
			+ ExpectPath(FileSystem::GetCachePath(), FileSystem::GetTempStoragePath());
	});
}

TEST_F(FileSystemTest, EngineRootHonoursTheOverride)
{
	ExpectInFreshProcess([] {
		Platform::SetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR", "/src");
		return ExpectPath(FileSystem::GetEngineRoot(), "/src/PindoEditor");
	});
}

} // namespace Vorna
