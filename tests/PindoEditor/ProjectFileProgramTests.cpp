// The project file tools against the editor program over MCP on TCP, as an outside agent uses them.

#include "PindoEditor/HeadlessEditorProgram.h"
#include "Support/TestFiles.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace Vorna {
namespace {

using testing::HasSubstr;
using testing::StartsWith;


std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

class ProjectFileProgramTest : public TestSupport::HeadlessEditorProgramTest
{
protected:
	// Starts the editor on a copy of the scenario project, with a folder "outside" beside it and a
	// link "Assets/Out" inside it that leads there.
	void StartEditor()
	{
		const fs::path fixture = TestSupport::TestsSourceDirectory() / "AgentBridge" / "Scenarios" / "Project";
		m_Project = m_Root / "Project";
		fs::copy(fixture, m_Project, fs::copy_options::recursive);
		fs::create_directories(m_Root / "outside");
		fs::create_directory_symlink(m_Root / "outside", m_Project / "Assets" / "Out");
		m_Editor = Start({ "--headless", (m_Project / "AgentFixture.vproj").string(), "--mcp=0" });
		const uint16_t port = WaitForTcpPort();
		ASSERT_NE(port, 0);
		m_Client.emplace(port);
		ASSERT_TRUE(m_Client->IsConnected());
	}

	std::string Send(const std::string& tool, const std::string& arguments)
	{
		return m_Client->CallTool(++m_Id, tool, arguments);
	}
	std::string Call(const std::string& tool, const std::string& arguments) { return TestSupport::ToolReplyText(tool, Send(tool, arguments)); }

	fs::path m_Project;
	pid_t m_Editor = 0;
	std::optional<TestSupport::McpTestClient> m_Client;
	int m_Id = 0;
};

TEST_F(ProjectFileProgramTest, FilesAreReadWrittenAndEditedInsideTheProjectOnly)
{
	StartEditor();
	const fs::path project = fs::canonical(m_Project);

	std::string tenLines;
	for (int i = 1; i <= 10; ++i)
		tenLines += "{\\\"n\\\":" + std::to_string(i) + "}\\n"; // {"n":i} and a line feed, escaped for JSON
	EXPECT_THAT(Call("write_file", R"({"filePath":"Assets/Ten.json","content":")" + tenLines + "\"}"), StartsWith("SUCCESS: Written "));
	EXPECT_EQ(Call("read_file", R"({"filePath":"Assets/Ten.json","offset":5,"lineLimit":3})"),
		"Lines 5-7 of 10\n```json\n{\"n\":5}\n{\"n\":6}\n{\"n\":7}\n```");

	const std::string script = "using Vorna;\n\nnamespace Sandbox\n{\n\tpublic class Crate : Entity { int count = 0; int total = 0; }\n}\n";
	EXPECT_EQ(Call("write_file", R"({"filePath":"Assets/Scripts/Crate.cs","content":"using Vorna;\n\nnamespace Sandbox\n{\n\tpublic class Crate : Entity { int count = 0; int total = 0; }\n}\n"})"),
		"SUCCESS: Written " + std::to_string(script.size()) + " bytes to " + (project / "Assets" / "Scripts" / "Crate.cs").string());
	EXPECT_EQ(Call("read_file", R"({"filePath":"Assets/Scripts/Crate.cs"})"), "```cs\n" + script + "```");
	EXPECT_EQ(Call("edit_file", R"({"filePath":"Assets/Scripts/Crate.cs","oldString":"= 0;","newString":"= 1;","replaceAll":true})"),
		"SUCCESS: Replaced 2 occurrences in " + (project / "Assets" / "Scripts" / "Crate.cs").string());
	EXPECT_THAT(TestSupport::ReadTextFile(m_Project / "Assets" / "Scripts" / "Crate.cs"), HasSubstr("int count = 1; int total = 1;"));

	std::ofstream(m_Root / "outside" / "x", std::ios::binary) << "outside\n";
	for (const std::string& path : { std::string("../x"), std::string("../../outside/x"), (m_Root / "outside" / "x").string(), std::string("Assets/Out/x") })
		for (const char* tool : { "read_file", "write_file", "edit_file" })
			EXPECT_EQ(Call(tool, R"({"filePath":)" + Quoted(path) + R"(,"content":"y","oldString":"outside","newString":"in"})"),
				"ERROR: Path outside project directory") << tool << " " << path;
	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "outside" / "x"), "outside\n");
	EXPECT_FALSE(fs::exists(m_Root / "x"));

	// Bytes that are not UTF-8 come back as replacement characters in a reply that stays JSON.
	std::ofstream(m_Project / "Assets" / "Latin1.txt", std::ios::binary) << "caf\xe9 cr\xe8me\n";
	const std::string reply = Send("read_file", R"({"filePath":"Assets/Latin1.txt"})");
	SimdjsonBridge::DomParser parser;
	ASSERT_TRUE(parser.Parse(reply).IsValid()) << reply;
	EXPECT_EQ(TestSupport::ToolReplyText("read_file", reply), "```text\ncaf\xEF\xBF\xBD cr\xEF\xBF\xBDme\n```");
}

// The descriptors an MCP client sees, with their descriptions as the model reads them.
TEST_F(ProjectFileProgramTest, TheToolsArePublishedWithTheirDescriptors)
{
	StartEditor();
	m_Client->Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})" "\n");
	const std::string line = m_Client->ReadLine().value_or("");
	SimdjsonBridge::DomParser parser;
	std::map<std::string, std::string> descriptions;
	std::map<std::string, std::string> required;
	parser.Parse(line)["result"]["tools"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& tool) {
		const std::string name(tool["name"].GetString());
		descriptions[name] = std::string(tool["description"].GetString());
		tool["inputSchema"]["required"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& key) {
			required[name] += std::string(key.GetString()) + " ";
			return true;
		});
		return true;
	});
	EXPECT_EQ(descriptions["edit_file"], "Performs exact string replacement in a file. 'oldString' must match exactly once unless replaceAll=true.");
	EXPECT_THAT(descriptions["read_file"], StartsWith("Read the contents of a file in the project directory. Accepts project-relative paths (e.g. \"Assets/"));
	EXPECT_THAT(descriptions["write_file"], HasSubstr("(the JSON parser converts it to a real newline; don't double-escape with \\\\n). Example: \"using Vorna;\\n\\nnamespace"));
	EXPECT_EQ(required["read_file"], "filePath ");
	EXPECT_EQ(required["write_file"], "filePath content ");
	EXPECT_EQ(required["edit_file"], "filePath oldString newString ");
	EXPECT_EQ(required["capture_scene"], "x y z lookAtX lookAtY lookAtZ ");
	EXPECT_EQ(descriptions["read_doc"], "Read an agent knowledge-base topic. Pass an empty topic to get the index. Use search_docs to discover topic names.");

	// Headless there is no viewport: the capture answers a text and the editor runs on.
	EXPECT_THAT(Call("capture_viewport_screenshot", "{}"), StartsWith("ERROR: "));
	EXPECT_THAT(Call("read_file", R"({"filePath":"AgentFixture.vproj","lineLimit":1})"), StartsWith("Lines 1-1 of "));
}

// A write is a rename of a complete temporary file: killing the program at any moment leaves the
// old content or the new one.
TEST_F(ProjectFileProgramTest, KillingTheEditorDuringWritesNeverLeavesATruncatedFile)
{
	StartEditor();
	const std::string longer(200000, 'a');
	const std::string shorter(100, 'b');
	ASSERT_THAT(Call("write_file", R"({"filePath":"Assets/Data.txt","content":")" + shorter + "\"}"), StartsWith("SUCCESS: "));
	// Sent without waiting for replies, so the editor is mid-write when it dies.
	for (int i = 0; i < 40; ++i)
		m_Client->Send(R"({"jsonrpc":"2.0","id":)" + std::to_string(100 + i) + R"(,"method":"tools/call","params":{"name":"write_file","arguments":{"filePath":"Assets/Data.txt","content":")"
			+ (i % 2 ? shorter : longer) + "\"}}}\n");
	m_Client->ReadLine();
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	kill(m_Editor, SIGKILL);
	WaitForExit(m_Editor, std::chrono::seconds(10));

	const std::string content = TestSupport::ReadTextFile(m_Project / "Assets" / "Data.txt");
	EXPECT_TRUE(content == longer || content == shorter) << content.size() << " bytes";
}

} // namespace
} // namespace Vorna
