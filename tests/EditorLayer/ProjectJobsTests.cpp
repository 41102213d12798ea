// The project jobs on their own: the import's refusal of archives whose entries would land outside
// the destination (hand-made archives, since zip itself never writes such entries), and the
// copy made by save-as.

#include "EditorLayer/ProjectJobs.h"

#include "Vorna/Core/Hash.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace Vorna {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

struct ArchiveEntry
{
	std::string Name;
	std::string Content;
	bool IsLink = false; // a Unix symbolic link whose target is the content
};

void Put16(std::string& out, uint16_t value)
{
	out += char(value & 0xff);
	out += char(value >> 8);
}

void Put32(std::string& out, uint32_t value)
{
	Put16(out, uint16_t(value & 0xffff));
	Put16(out, uint16_t(value >> 16));
}

// A zip archive of stored entries, written byte by byte.
void WriteArchive(const fs::path& path, const std::vector<ArchiveEntry>& entries)
{
	std::string local;
	std::string central;
	for (const ArchiveEntry& entry : entries)
	{
		const uint32_t offset = uint32_t(local.size());
		const uint32_t crc = Hash::CRC32(entry.Content);
		auto common = [&](std::string& out) {
			Put16(out, 10); // version needed
			Put16(out, 0);  // flags
			Put16(out, 0);  // stored
			Put32(out, 0);  // time and date
			Put32(out, crc);
			Put32(out, uint32_t(entry.Content.size()));
			Put32(out, uint32_t(entry.Content.size()));
			Put16(out, uint16_t(entry.Name.size()));
			Put16(out, 0); // extra field
		};
		Put32(local, 0x04034b50);
		common(local);
		local += entry.Name + entry.Content;

		Put32(central, 0x02014b50);
		Put16(central, (3 << 8) | 30); // made by Unix, so the mode below counts
		common(central);
		Put16(central, 0); // comment
		Put16(central, 0); // disk
		Put16(central, 0); // internal attributes
		Put32(central, uint32_t(entry.IsLink ? 0120777 : 0100644) << 16);
		Put32(central, offset);
		central += entry.Name;
	}
	std::string end;
	Put32(end, 0x06054b50);
	Put32(end, 0);
	Put16(end, uint16_t(entries.size()));
	Put16(end, uint16_t(entries.size()));
	Put32(end, uint32_t(central.size()));
	Put32(end, uint32_t(local.size()));
	Put16(end, 0);
	std::ofstream(path, std::ios::binary) << local << central << end;
}

ProjectJobResult RunToEnd(std::unique_ptr<ProjectJob> job)
{
	job->Wait();
	EXPECT_TRUE(job->IsFinished());
	return job->TakeResult();
}

constexpr const char* ProjectFile = "Project:\n  Name: Packed\n  AssetDirectory: Assets\n";

} // namespace

class ProjectJobsTest : public TestSupport::TemporaryFolderTest
{
protected:
	fs::path Archive() const { return m_Root / "in.zip"; }
	fs::path Folder() const { return m_Root / "Projects"; }
};

TEST_F(ProjectJobsTest, ImportUnpacksTheProjectUnderItsNewName)
{
	WriteArchive(Archive(), { { "Packed/Packed.vproj", ProjectFile }, { "Packed/Assets/a.txt", "asset" } });

	const ProjectJobResult result = RunToEnd(StartImportProjectJob(Archive(), "Imported", Folder()));

	ASSERT_TRUE(result.Success) << result.Message;
	EXPECT_EQ(result.Path, Folder() / "Imported" / "Imported.vproj");
	EXPECT_EQ(result.Name, "Imported");
	EXPECT_THAT(TestSupport::ReadTextFile(result.Path), HasSubstr("  Name: Imported\n  AssetDirectory: Assets\n"));
	EXPECT_EQ(TestSupport::ReadTextFile(Folder() / "Imported" / "Assets" / "a.txt"), "asset");
	EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), {}), 1) << "no staging folder is left";
}

TEST_F(ProjectJobsTest, ImportRefusesEntriesThatLeaveTheDestinationAndLeavesNothing)
{
	struct Case
	{
		const char* What;
		std::vector<ArchiveEntry> Entries;
	};
	const Case cases[] = {
		{ "a parent step", { { "Packed/Packed.vproj", ProjectFile }, { "../evil", "x" } } },
		{ "a parent step inside a path", { { "Packed/Packed.vproj", ProjectFile }, { "Packed/../../evil", "x" } } },
		{ "an absolute name", { { "Packed/Packed.vproj", ProjectFile }, { (m_Root / "evil").string(), "x" } } },
		{ "a backslash parent step", { { "Packed/Packed.vproj", ProjectFile }, { "..\\evil", "x" } } },
		{ "a link out, then a file through it", { { "Packed/Packed.vproj", ProjectFile }, { "Packed/out", m_Root.string(), true }, { "Packed/out/evil", "x" } } },
	};
	for (const Case& test : cases)
	{
		WriteArchive(Archive(), test.Entries);
		const ProjectJobResult result = RunToEnd(StartImportProjectJob(Archive(), "Imported", Folder()));
		EXPECT_FALSE(result.Success) << test.What;
		EXPECT_THAT(result.Message, HasSubstr("would land outside the destination")) << test.What;
		EXPECT_FALSE(fs::exists(m_Root / "evil")) << test.What;
		EXPECT_FALSE(fs::exists(Folder() / "evil")) << test.What;
		EXPECT_FALSE(fs::exists(Folder() / "Imported")) << test.What;
		EXPECT_TRUE(!fs::exists(Folder()) || fs::is_empty(Folder())) << test.What;
	}
}

TEST_F(ProjectJobsTest, ImportFailuresNameTheirCause)
{
	WriteArchive(Archive(), { { "Loose/readme.txt", "no project here" } });
	EXPECT_EQ(RunToEnd(StartImportProjectJob(Archive(), "Imported", Folder())).Message, "The archive holds no project file.");
	EXPECT_TRUE(fs::is_empty(Folder()));

	fs::create_directories(Folder() / "Taken");
	EXPECT_THAT(RunToEnd(StartImportProjectJob(Archive(), "Taken", Folder())).Message, HasSubstr("Destination already exists"));
	TestSupport::WriteTextFile(m_Root / "broken.zip", "not an archive");
	EXPECT_FALSE(RunToEnd(StartImportProjectJob(m_Root / "broken.zip", "Imported", Folder())).Success);
	EXPECT_THAT(RunToEnd(StartImportProjectJob(m_Root / "missing.zip", "Imported", Folder())).Message, HasSubstr("Archive does not exist"));
	WriteArchive(Archive(), { { "Packed/Packed.vproj", ProjectFile } });
	EXPECT_EQ(RunToEnd(StartImportProjectJob(Archive(), "../Escaped", Folder())).Message, "Invalid project name: '../Escaped'");
	EXPECT_FALSE(fs::exists(m_Root / "Escaped"));
}

TEST_F(ProjectJobsTest, SaveAsCopiesTheFolderAndRenamesTheProject)
{
	TestSupport::WriteTextFile(m_Root / "Packed" / "Packed.vproj", ProjectFile);
	TestSupport::WriteTextFile(m_Root / "Packed" / "Assets" / "a.txt", "asset");

	const ProjectJobResult result = RunToEnd(StartSaveProjectAsJob(m_Root / "Packed", "Packed.vproj", m_Root / "Out" / "Copy #1", "Copy #1"));

	ASSERT_TRUE(result.Success) << result.Message;
	EXPECT_EQ(result.Path, m_Root / "Out" / "Copy #1" / "Copy #1.vproj");
	EXPECT_FALSE(fs::exists(m_Root / "Out" / "Copy #1" / "Packed.vproj"));
	// A name YAML would read as a comment is quoted.
	EXPECT_THAT(TestSupport::ReadTextFile(result.Path), HasSubstr("  Name: \"Copy #1\"\n"));
	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "Out" / "Copy #1" / "Assets" / "a.txt"), "asset");
	EXPECT_THAT(TestSupport::ReadTextFile(m_Root / "Packed" / "Packed.vproj"), HasSubstr("Name: Packed\n")) << "the source stays";

	EXPECT_THAT(RunToEnd(StartSaveProjectAsJob(m_Root / "Packed", "Packed.vproj", m_Root / "Out" / "Copy #1", "Copy #1")).Message,
		HasSubstr("Destination already exists"));
	EXPECT_THAT(RunToEnd(StartSaveProjectAsJob(m_Root / "Gone", "Gone.vproj", m_Root / "Out" / "X", "X")).Message,
		HasSubstr("Source project directory does not exist"));
}

} // namespace Vorna
