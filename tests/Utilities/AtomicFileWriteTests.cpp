#include "Vorna/Utilities/AtomicFileWrite.h"

#include "Vorna/Project/ProjectSerializer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"
#include "Support/TestFiles.h"
#include "Support/UnprivilegedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace Vorna {

namespace fs = std::filesystem;
using TestSupport::ReadTextFile;

namespace {

mode_t ModeOf(const fs::path& path)
{
	struct stat status{};
	return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Names of leftover temporary files in a folder.
std::vector<std::string> TemporaryFilesIn(const fs::path& folder)
{
	std::vector<std::string> names;
	for (const fs::directory_entry& entry : fs::directory_iterator(folder))
	{
		if (entry.path().filename().string().find(".tmp-") != std::string::npos)
			names.push_back(entry.path().filename().string());
	}
	return names;
}

// Sets the process's umask for one scope.
class ScopedUmask
{
public:
	explicit ScopedUmask(mode_t mask) : m_Saved(umask(mask)) {}
	~ScopedUmask() { umask(m_Saved); }
	ScopedUmask(const ScopedUmask&) = delete;
	ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
	mode_t m_Saved;
};

} // namespace

class AtomicFileWriteTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_Folder = fs::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
		fs::remove_all(m_Folder);
		fs::create_directories(m_Folder);
	}

	size_t EntriesInFolder() const
	{
		return size_t(std::distance(fs::directory_iterator(m_Folder), fs::directory_iterator()));
	}

	fs::path m_Folder;
};

TEST_F(AtomicFileWriteTest, ReplacesTheFileKeepingItsPermissions)
{
	const fs::path path = m_Folder / "settings.yaml";
	std::ofstream(path) << "old content that is longer than the new";
	ASSERT_EQ(chmod(path.c_str(), 0600), 0);

	EXPECT_FALSE(WriteFileAtomically(path, "new"));
	EXPECT_EQ(ReadTextFile(path), "new");
	EXPECT_EQ(ModeOf(path), 0600u);
	EXPECT_EQ(EntriesInFolder(), 1u) << "no temporary file left";
}

TEST_F(AtomicFileWriteTest, CreatesMissingFoldersOnlyWhenAsked)
{
	const fs::path path = m_Folder / "a" / "b" / "new.txt";
	EXPECT_EQ(WriteFileAtomically(path, "text", MissingFolders::Fail), std::errc::no_such_file_or_directory);
	EXPECT_FALSE(fs::exists(m_Folder / "a"));

	EXPECT_FALSE(WriteFileAtomically(path, "text"));
	EXPECT_EQ(ReadTextFile(path), "text");
}

TEST_F(AtomicFileWriteTest, FailureLeavesTheTargetUntouched)
{
	// A folder where the file should go cannot be replaced by a file.
	const fs::path path = m_Folder / "occupied";
	fs::create_directories(path / "inside");

	EXPECT_TRUE(WriteFileAtomically(path, "text"));
	EXPECT_TRUE(fs::is_directory(path / "inside"));
	EXPECT_EQ(EntriesInFolder(), 1u) << "no temporary file left";
}

// A new file gets what any program creating a file gives it: 0666 less the umask.
TEST_F(AtomicFileWriteTest, NewFilesFollowTheUmask)
{
	const struct
	{
		mode_t Umask;
		mode_t Mode;
	} cases[] = { { 022, 0644 }, { 077, 0600 }, { 002, 0664 } };

	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.Umask);
		const fs::path path = m_Folder / ("new-" + std::to_string(c.Umask) + ".txt");
		{
			ScopedUmask mask(c.Umask);
			ASSERT_FALSE(WriteFileAtomically(path, "text"));
		}
		EXPECT_EQ(ModeOf(path), c.Mode);
	}
}

// Whatever shape the links take, the file they lead to is replaced and every link stays a link.
TEST_F(AtomicFileWriteTest, LinksAreFollowedAndKept)
{
	struct Case
	{
		const char* Name;
		fs::path Real;                                    // where the text must land
		bool RealExists;                                  // false: the last link dangles
		std::vector<std::pair<fs::path, fs::path>> Links; // link, what it holds; the first is written
	};
	const fs::path shared = m_Folder / "shared";
	const fs::path work = m_Folder / "work";
	fs::create_directories(shared);
	fs::create_directories(work);
	const Case cases[] = {
		{ "relative", shared / "a.txt", true, { { work / "a.txt", "../shared/a.txt" } } },
		{ "absolute", shared / "b.txt", true, { { work / "b.txt", shared / "b.txt" } } },
		{ "chain", shared / "c.txt", true, { { work / "c.txt", "c-hop.txt" }, { work / "c-hop.txt", "../shared/c.txt" } } },
		{ "dangling", shared / "new.txt", false, { { work / "d.txt", shared / "new.txt" } } },
	};

	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		if (c.RealExists)
		{
			std::ofstream(c.Real) << "old";
			ASSERT_EQ(chmod(c.Real.c_str(), 0640), 0);
		}
		for (const auto& [link, content] : c.Links)
			fs::create_symlink(content, link);

		EXPECT_FALSE(WriteFileAtomically(c.Links.front().first, "saved"));
		EXPECT_EQ(ReadTextFile(c.Real), "saved");
		for (const auto& [link, content] : c.Links)
		{
			EXPECT_TRUE(fs::is_symlink(link)) << link;
			EXPECT_EQ(fs::read_symlink(link), content);
		}
		if (c.RealExists)
		{
			EXPECT_EQ(ModeOf(c.Real), 0640u) << "the linked file keeps its mode";
		}
	}
	EXPECT_TRUE(TemporaryFilesIn(shared).empty());
	EXPECT_TRUE(TemporaryFilesIn(work).empty());

	// A loop of links leads nowhere: refused, and nothing is created.
	fs::create_symlink("loop-b", work / "loop-a");
	fs::create_symlink("loop-a", work / "loop-b");
	EXPECT_EQ(WriteFileAtomically(work / "loop-a", "saved"), std::errc::too_many_symbolic_link_levels);
	EXPECT_TRUE(fs::is_symlink(work / "loop-a"));
	EXPECT_TRUE(TemporaryFilesIn(work).empty());
}

// An unprivileged user never replaces what they may not write, and may replace what they may.
TEST_F(AtomicFileWriteTest, ProtectionIsRespected)
{
	const fs::path open = m_Folder / "open";       // anyone may add files here
	const fs::path closed = m_Folder / "closed";   // nobody but root may
	fs::create_directories(open);
	fs::create_directories(closed);
	ASSERT_EQ(chmod(m_Folder.c_str(), 0755), 0);
	ASSERT_EQ(chmod(open.c_str(), 0777), 0);
	ASSERT_EQ(chmod(closed.c_str(), 0755), 0);
	const auto makeFile = [](const fs::path& path, mode_t mode) {
		std::ofstream(path) << "original";
		chmod(path.c_str(), mode);
	};
	makeFile(open / "readonly.vscene", 0444);
	makeFile(open / "shared.vscene", 0666);
	fs::create_symlink("readonly.vscene", open / "link.vscene");

	if (const std::string why = TestSupport::WhyUnprivilegedUserCannotReach(open); !why.empty())
		GTEST_SKIP() << why;
	TestSupport::ExpectAsUnprivilegedUser([&] {
		const struct
		{
			fs::path Target;
			bool Allowed;
		} cases[] = {
			{ open / "readonly.vscene", false },  // read-only file in a writable folder
			{ open / "link.vscene", false },      // reached through a link
			{ closed / "new.vscene", false },     // new file where the user may not create one
			{ open / "shared.vscene", true },     // a file the user may write
			{ open / "new.vscene", true },        // a new file where the user may create one
		};
		std::string failures;
		for (const auto& c : cases)
		{
			const std::error_code error = WriteFileAtomically(c.Target, "replaced");
			const std::string expected = c.Allowed ? "replaced" : fs::exists(c.Target) ? "original" : "";
			if (c.Allowed == bool(error) || (!c.Allowed && error != std::errc::permission_denied))
				failures += c.Target.string() + ": " + (error ? error.message() : "written") + "\n";
			if (ReadTextFile(c.Target) != expected)
				failures += c.Target.string() + " holds '" + ReadTextFile(c.Target) + "'\n";
		}
		if (ModeOf(open / "shared.vscene") != 0666)
			failures += "the replaced file lost its mode\n";
		if (!TemporaryFilesIn(open).empty())
			failures += "a temporary file was left\n";
		return failures;
	});
}

// Every writer of a file a user may share through a link (scenes, the asset registry, the project
// file) saves into the linked file and leaves the link in place.
class SavedFileLinkTest : public TestSupport::EditorAssetProjectTest
{
};

TEST_F(SavedFileLinkTest, EveryWriterSavesIntoTheLinkedFile)
{
	const fs::path shared = m_Root / "Shared";
	fs::create_directories(shared);
	fs::create_directories(m_ProjectDirectory / "Scenes");
	WriteAsset("Scripts/main.cs", "main");
	std::ofstream(shared / "AssetRegistry.vnr") << "Assets:\n  - Handle: 7\n    FilePath: Scripts/main.cs\n    Type: ScriptFile\n";
	std::ofstream(shared / "Robot.vproj") << "an older project file";
	std::ofstream(shared / "Arena.vscene") << "an older scene";
	fs::create_symlink("../../Shared/AssetRegistry.vnr", RegistryPath());
	fs::create_symlink(shared / "Robot.vproj", m_ProjectDirectory / "Robot.vproj");
	fs::create_symlink("../../Shared/Arena.vscene", m_ProjectDirectory / "Scenes" / "Arena.vscene");
	OpenProject();

	struct Case
	{
		const char* Name;
		fs::path Link;
		fs::path Real;
		std::function<bool(const fs::path&)> Save;
		const char* Expected; // a line the saved file holds
	};
	Ref<Scene> scene = Ref<Scene>::Create("Arena");
	const Case cases[] = {
		{ "scene", m_ProjectDirectory / "Scenes" / "Arena.vscene", shared / "Arena.vscene",
			[&](const fs::path& path) { return SceneSerializer(scene).Serialize(path); }, "Scene: Arena" },
		{ "registry", RegistryPath(), shared / "AssetRegistry.vnr",
			[&](const fs::path&) {
				m_Manager->WriteRegistryToFile();
				return true;
			},
			"FilePath: Scripts/main.cs" },
		{ "project", m_ProjectDirectory / "Robot.vproj", shared / "Robot.vproj",
			[&](const fs::path& path) { return ProjectSerializer(m_Project).Serialize(path); }, "AssetDirectory: Assets" },
	};

	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		ASSERT_TRUE(c.Save(c.Link));
		EXPECT_TRUE(fs::is_symlink(c.Link));
		EXPECT_NE(ReadTextFile(c.Real).find(c.Expected), std::string::npos) << ReadTextFile(c.Real);
		EXPECT_TRUE(TemporaryFilesIn(c.Real.parent_path()).empty());
		EXPECT_TRUE(TemporaryFilesIn(c.Link.parent_path()).empty());
	}
}

} // namespace Vorna
