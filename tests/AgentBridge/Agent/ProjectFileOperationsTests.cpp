#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/Tools/ProjectFileAccess.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Project/Project.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"
#include "Support/UnprivilegedUser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace Vorna {
namespace {

using testing::HasSubstr;
using testing::StartsWith;


void Put(const fs::path& path, std::string_view bytes)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << bytes;
}

// An active project "proj" beside a folder "outside" and a sibling "proj2" whose name begins with
// the project's; inside the project, "Out" is a symbolic link to "outside".
class ProjectFileOperationsTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		m_Project = m_Root / "proj";
		fs::create_directories(m_Project);
		fs::create_directories(m_Root / "outside");
		fs::create_directories(m_Root / "proj2");
		fs::create_directory_symlink(m_Root / "outside", m_Project / "Out");
		m_Canonical = fs::canonical(m_Project);

		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Project;
		Project::SetActiveState(project, nullptr);
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		TemporaryFolderTest::TearDown();
	}

	std::string Call(const std::string& tool, const std::string& arguments) { return ToolRegistry::Get().Execute(m_Agent, tool, arguments); }

	fs::path m_Project;
	fs::path m_Canonical;
	VornaAgentInterface m_Agent;
};

std::string Numbered(int lines)
{
	std::string text;
	for (int i = 1; i <= lines; ++i)
		text += "\"line" + std::to_string(i) + "\"\n";
	return text;
}

TEST_F(ProjectFileOperationsTest, ReadFileShowsALineWindowInTheExtensionsFence)
{
	Put(m_Project / "Ten.json", Numbered(10));
	Put(m_Project / "Three.cs", "a\nb\nc\n");
	Put(m_Project / "NoFeed.txt", "a\r\nb");
	Put(m_Project / "Makefile", "a\nb\nc\n");
	Put(m_Project / "Empty.cs", "");
	Put(m_Project / "Empty.md", "");
	Put(m_Project / "Notes.md", "# T\nbody");
	Put(m_Project / "Settings.YAML", "k: v\n");
	Put(m_Project / "Crate.vnprefab", "{}");

	struct Case
	{
		const char* File;
		int Offset;
		int Limit;
		const char* Reply;
	};
	const Case cases[] = {
		{ "Three.cs", 1, 2000, "```cs\na\nb\nc\n```" },
		{ "Ten.json", 5, 3, "Lines 5-7 of 10\n```json\n\"line5\"\n\"line6\"\n\"line7\"\n```" },
		{ "Ten.json", 9, 5, "Lines 9-10 of 10\n```json\n\"line9\"\n\"line10\"\n```" },
		{ "NoFeed.txt", 1, 10, "```text\na\r\nb\n```" },
		{ "NoFeed.txt", 2, 1, "Lines 2-2 of 2\n```text\nb\n```" },
		{ "Three.cs", 0, 1, "Lines 1-1 of 3\n```cs\na\n```" },
		{ "Three.cs", -4, 0, "Lines 1-1 of 3\n```cs\na\n```" },
		{ "Three.cs", 2, -1, "Lines 2-2 of 3\n```cs\nb\n```" },
		{ "Three.cs", 2, 2147483647, "Lines 2-3 of 3\n```cs\nb\nc\n```" },
		{ "Makefile", 4, 10, "Lines 0-0 of 3 (offset past end of file)\n```text\n```" },
		{ "Empty.cs", 1, 2000, "```cs\n```" },
		{ "Empty.cs", 3, 2000, "```cs\n```" },
		{ "Empty.md", 1, 2000, "" },
		{ "Notes.md", 1, 2000, "# T\nbody" },
		{ "Settings.YAML", 1, 2000, "```yaml\nk: v\n```" },
		{ "Crate.vnprefab", 1, 2000, "```json\n{}\n```" },
	};
	for (const Case& test : cases)
		EXPECT_EQ(m_Agent.ReadFile(test.File, test.Offset, test.Limit), test.Reply) << test.File << " " << test.Offset << " " << test.Limit;
}

TEST_F(ProjectFileOperationsTest, ReadFileRefusesWhatIsNotAReadableTextFile)
{
	fs::create_directories(m_Project / "Assets");
	Put(m_Project / "Blob.bin", std::string("PK\0\x03 data", 9));
	Put(m_Project / "Huge.log", "");
	fs::resize_file(m_Project / "Huge.log", 16u * 1024u * 1024u + 1u);
	Put(m_Project / "Max.log", "");
	fs::resize_file(m_Project / "Max.log", 8 * 1024); // NULs past the probe are still text bytes

	EXPECT_EQ(m_Agent.ReadFile("Missing.cs", 1, 10), "NOT_FOUND: " + (m_Project / "Missing.cs").string());
	EXPECT_THAT(m_Agent.ReadFile("Assets", 1, 10), StartsWith("IS_DIRECTORY: " + (m_Project / "Assets").string() + " is a directory, not a file."));
	EXPECT_THAT(m_Agent.ReadFile("Blob.bin", 1, 10), StartsWith("ERROR: Binary file"));
	EXPECT_THAT(m_Agent.ReadFile("Huge.log", 1, 10), StartsWith("ERROR: File too large"));
	EXPECT_THAT(m_Agent.ReadFile("Max.log", 1, 10), StartsWith("ERROR: Binary file"));

	// Through the registry a path outside the project never reaches the operation.
	Put(m_Root / "outside" / "Secret.txt", "secret\n");
	for (const std::string& path : { std::string("../outside/Secret.txt"), (m_Root / "outside" / "Secret.txt").string(), std::string("Out/Secret.txt") })
		EXPECT_EQ(Call("read_file", R"({"filePath":")" + path + R"("})"), "ERROR: Path outside project directory") << path;
	EXPECT_EQ(Call("read_file", "{}"), "ERROR: Path outside project directory");
}

TEST_F(ProjectFileOperationsTest, ResolveProjectPathAcceptsOnlyPlacesInsideTheProject)
{
	fs::path resolved;
	EXPECT_EQ(ResolveProjectPath("New/Deeper/File.cs", resolved), "");
	EXPECT_EQ(resolved, m_Canonical / "New" / "Deeper" / "File.cs");
	EXPECT_EQ(ResolveProjectPath((m_Project / "a" / ".." / "b.txt").string(), resolved), "");
	EXPECT_EQ(resolved, m_Canonical / "b.txt");
	EXPECT_EQ(ResolveProjectPath(".", resolved), "");
	EXPECT_EQ(resolved, m_Canonical);

	const fs::path outside = fs::canonical(m_Root / "outside");
	struct Case
	{
		std::string Given;
		fs::path Resolved;
	};
	const Case refused[] = {
		{ "../outside/file.txt", outside / "file.txt" },
		{ (m_Root / "proj2" / "file.txt").string(), fs::canonical(m_Root / "proj2") / "file.txt" },
		{ "Out/file.txt", outside / "file.txt" },
	};
	for (const Case& test : refused)
		EXPECT_EQ(ResolveProjectPath(test.Given, resolved),
			"ERROR: filePath '" + test.Given + "' resolves outside the active project directory (" + test.Resolved.string() + ").");

	EXPECT_EQ(ResolveProjectPath("", resolved), "ERROR: filePath must not be empty.");
	Project::SetActiveState(nullptr, nullptr);
	EXPECT_EQ(ResolveProjectPath("a.txt", resolved), "ERROR: No active project; cannot resolve filePath.");
	EXPECT_EQ(m_Agent.ReadFile("a.txt", 1, 1), "ERROR: No active project; cannot resolve filePath.");
}

TEST(ProjectFileAccessTest, ValidateSourceContentRefusesPlainlyWrongSourceText)
{
	struct Case
	{
		const char* Extension;
		std::string Content;
		const char* Reply; // start of the error, empty when the content passes
	};
	const Case cases[] = {
		{ ".cs", "{\"a\":1}", "ERROR: write_file content starts with '{', which is not valid for a .cs source file. Looks like you serialized" },
		{ ".py", "\n  [1, 2]", "ERROR: write_file content starts with '[', which is not valid for a .py source file." },
		{ ".json", "{\"a\":1}", "" },
		{ ".py", " \n\t\r\n", "ERROR: write_file content is empty after trimming whitespace." },
		{ ".hpp", "", "ERROR: write_file content is empty after trimming whitespace." },
		{ ".txt", " \n", "" },
		{ ".ts", "a\\nb\\tc\\nd", "ERROR: write_file content contains literal \"\\n\" characters but no real newlines." },
		{ ".ts", "a\\nb\\nc", "" },
		{ ".ts", "a\\nb\\nc\\nd\n", "" },
		{ ".md", "a\\nb\\nc\\nd", "" },
	};
	for (const Case& test : cases)
	{
		const std::string reply = ValidateSourceContent(test.Extension, test.Content);
		if (*test.Reply == '\0')
			EXPECT_EQ(reply, "") << test.Extension << " " << test.Content;
		else
			EXPECT_THAT(reply, StartsWith(test.Reply)) << test.Extension << " " << test.Content;
	}
}

TEST(ProjectFileAccessTest, CountOccurrencesCountsMatchesThatDoNotOverlap)
{
	EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2u);
	EXPECT_EQ(CountOccurrences("aaa", "aa"), 1u);
	EXPECT_EQ(CountOccurrences("abcabc", "bc"), 2u);
	EXPECT_EQ(CountOccurrences("abc", "abcd"), 0u);
	EXPECT_EQ(CountOccurrences("abc", ""), 0u);
}

TEST_F(ProjectFileOperationsTest, WriteFileReplacesWholeFilesInsideTheProjectOnly)
{
	const fs::path nested = m_Canonical / "A" / "B" / "Twelve.txt";
	EXPECT_EQ(m_Agent.WriteFile("A/B/Twelve.txt", "twelve bytes"), "SUCCESS: Written 12 bytes to " + nested.string());
	EXPECT_EQ(TestSupport::ReadTextFile(nested), "twelve bytes");

	// An existing file keeps its permission bits and leaves no temporary file beside it.
	ASSERT_EQ(chmod(nested.c_str(), 0640), 0);
	EXPECT_THAT(m_Agent.WriteFile(nested.string(), "new"), StartsWith("SUCCESS: Written 3 bytes"));
	EXPECT_EQ(TestSupport::ReadTextFile(nested), "new");
	EXPECT_EQ(fs::status(nested).permissions(), fs::perms(0640));
	EXPECT_EQ(std::distance(fs::directory_iterator(nested.parent_path()), fs::directory_iterator()), 1);

	// Refused content writes nothing, not even the folders.
	EXPECT_THAT(m_Agent.WriteFile("Scripts/Player.cs", R"({"class":"Player"})"), HasSubstr("not valid for a .cs source file"));
	EXPECT_FALSE(fs::exists(m_Project / "Scripts"));
	EXPECT_THAT(m_Agent.WriteFile("Data.json", R"({"class":"Player"})"), StartsWith("SUCCESS: "));

	// A folder where the file should be is an error and stays a folder.
	fs::create_directories(m_Project / "Folder.cs" / "Inner");
	EXPECT_EQ(m_Agent.WriteFile("Folder.cs", "class A {}"), "ERROR: Could not write to file: " + (m_Canonical / "Folder.cs").string());
	EXPECT_TRUE(fs::is_directory(m_Project / "Folder.cs" / "Inner"));

	// Neither a link out nor a climb out writes anything, and no folder is made outside.
	EXPECT_THAT(m_Agent.WriteFile("Out/New/x.txt", "x"), StartsWith("ERROR: filePath 'Out/New/x.txt' resolves outside"));
	EXPECT_THAT(m_Agent.WriteFile("../outside/y.txt", "y"), StartsWith("ERROR: filePath '../outside/y.txt' resolves outside"));
	EXPECT_TRUE(fs::is_empty(m_Root / "outside"));
	EXPECT_EQ(Call("write_file", R"({"filePath":"Out/z.txt","content":"z"})"), "ERROR: Path outside project directory");
	EXPECT_TRUE(fs::is_empty(m_Root / "outside"));
}

TEST_F(ProjectFileOperationsTest, WriteFileIntoAReadOnlyFolderKeepsTheOriginal)
{
	const fs::path locked = m_Project / "Locked";
	Put(locked / "Keep.cs", "class Keep {}\n");
	ASSERT_EQ(chmod(m_Root.c_str(), 0755), 0);
	ASSERT_EQ(chmod(m_Project.c_str(), 0777), 0);
	ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
	ASSERT_EQ(chmod((locked / "Keep.cs").c_str(), 0666), 0);
	if (const std::string why = TestSupport::WhyUnprivilegedUserCannotReach(locked); !why.empty())
		GTEST_SKIP() << why;

	TestSupport::ExpectAsUnprivilegedUser([&]() -> std::string {
		const std::string reply = m_Agent.WriteFile("Locked/Keep.cs", "class Changed {}\n");
		if (reply != "ERROR: Could not write to file: " + (m_Canonical / "Locked" / "Keep.cs").string())
			return "reply: " + reply;
		if (TestSupport::ReadTextFile(locked / "Keep.cs") != "class Keep {}\n")
			return "the original changed";
		return std::string(m_Agent.EditFile("Locked/Keep.cs", "Keep", "Other", false).starts_with("ERROR: Could not write") ? "" : "edit wrote");
	});
}

TEST_F(ProjectFileOperationsTest, EditFileReplacesExactTextWithoutRecursing)
{
	struct Case
	{
		const char* Before;
		const char* Old;
		const char* New;
		bool All;
		const char* Reply; // followed by " in <path>" and, for the errors, their advice
		const char* After;
	};
	const Case cases[] = {
		{ "aaaa", "aa", "b", false, "ERROR: edit_file oldString matched 2 times", "aaaa" },
		{ "aaaa", "aa", "b", true, "SUCCESS: Replaced 2 occurrences", "bb" },
		{ "a a", "a", "aa", true, "SUCCESS: Replaced 2 occurrences", "aa aa" },
		{ "x = 1;", "1", "2", false, "SUCCESS: Replaced 1 occurrence", "x = 2;" },
		{ "x = 1;", "3", "2", false, "ERROR: edit_file oldString not found", "x = 1;" },
		{ "x = 1;", "x = 1;", "", false, "SUCCESS: Replaced 1 occurrence", "" },
	};
	const fs::path file = m_Canonical / "Edit.txt";
	for (const Case& test : cases)
	{
		Put(file, test.Before);
		const std::string reply = m_Agent.EditFile("Edit.txt", test.Old, test.New, test.All);
		EXPECT_THAT(reply, StartsWith(std::string(test.Reply) + (reply.starts_with("SUCCESS") ? "" : " ")));
		if (reply.starts_with("SUCCESS"))
		{
			EXPECT_EQ(reply, std::string(test.Reply) + " in " + file.string());
		}
		EXPECT_EQ(TestSupport::ReadTextFile(file), test.After) << test.Before << " / " << test.Old;
	}

	EXPECT_EQ(m_Agent.EditFile("Edit.txt", "", "x", false), "ERROR: edit_file oldString must not be empty.");
	EXPECT_EQ(m_Agent.EditFile("Edit.txt", "x", "x", false), "ERROR: edit_file oldString and newString must differ.");
	EXPECT_EQ(m_Agent.EditFile("None.txt", "x", "y", false), "NOT_FOUND: " + (m_Canonical / "None.txt").string());
	EXPECT_EQ(m_Agent.EditFile("Out", "x", "y", false), std::string("ERROR: filePath 'Out' resolves outside the active project directory (") +
		fs::canonical(m_Root / "outside").string() + ").");

	// A replacement that turns a C# file into JSON is refused; the file and its folder stay as they were.
	Put(m_Project / "Scripts" / "Player.cs", "class Player {}\n");
	EXPECT_THAT(m_Agent.EditFile("Scripts/Player.cs", "class Player {}", "[1, 2]", false),
		StartsWith("ERROR: write_file content starts with '[', which is not valid for a .cs source file."));
	EXPECT_EQ(TestSupport::ReadTextFile(m_Project / "Scripts" / "Player.cs"), "class Player {}\n");
	EXPECT_EQ(std::distance(fs::directory_iterator(m_Project / "Scripts"), fs::directory_iterator()), 1);
}

} // namespace
} // namespace Vorna
