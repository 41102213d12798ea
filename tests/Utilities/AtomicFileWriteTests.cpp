#include "Vorna/Utilities/AtomicFileWrite.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace Vorna {

class AtomicFileWriteTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_Folder = std::filesystem::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
		std::filesystem::remove_all(m_Folder);
		std::filesystem::create_directories(m_Folder);
	}

	size_t EntriesInFolder() const
	{
		return size_t(std::distance(std::filesystem::directory_iterator(m_Folder), std::filesystem::directory_iterator()));
	}

	std::filesystem::path m_Folder;
};

TEST_F(AtomicFileWriteTest, ReplacesTheFileKeepingItsPermissions)
{
	const std::filesystem::path path = m_Folder / "settings.yaml";
	std::ofstream(path) << "old content that is longer than the new";
	ASSERT_EQ(chmod(path.c_str(), 0600), 0);

	EXPECT_FALSE(WriteFileAtomically(path, "new"));
	EXPECT_EQ(TestSupport::ReadTextFile(path), "new");
	struct stat status{};
	ASSERT_EQ(stat(path.c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 0777, 0600u);
	EXPECT_EQ(EntriesInFolder(), 1u) << "no temporary file left";
}

TEST_F(AtomicFileWriteTest, CreatesMissingFolders)
{
	const std::filesystem::path path = m_Folder / "a" / "b" / "new.txt";
	EXPECT_FALSE(WriteFileAtomically(path, "text"));
	EXPECT_EQ(TestSupport::ReadTextFile(path), "text");
}

TEST_F(AtomicFileWriteTest, FailureLeavesTheTargetUntouched)
{
	// A folder where the file should go cannot be replaced by a file.
	const std::filesystem::path path = m_Folder / "occupied";
	std::filesystem::create_directories(path / "inside");

	EXPECT_TRUE(WriteFileAtomically(path, "text"));
	EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
	EXPECT_EQ(EntriesInFolder(), 1u) << "no temporary file left";
}

} // namespace Vorna
