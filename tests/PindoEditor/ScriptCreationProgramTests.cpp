// An agent writes C# scripts, builds them and finds the classes loaded, over MCP on TCP against
// the headless editor with the real xbuild: the default body and every shipped agent template
// must compile against the engine's core assembly.

#include "PindoEditor/HeadlessEditorProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace Vorna {

namespace {

namespace fs = std::filesystem;

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr const char* BuildNote = "\nNote: Build the C# project (Tools > Build C# Assembly) to use this script.";
constexpr const char* TemplateSuffix = " (script file was created with the default Entity stub; template substitution failed afterwards).";

// The fixture project "Sandbox" (default namespace "Sandbox") copied into the test's folder.
class ScriptCreationProgramTest : public TestSupport::HeadlessEditorProgramTest
{
protected:
	void SetUp() override
	{
		HeadlessEditorProgramTest::SetUp();
		m_Project = m_Root / "Sandbox";
		fs::copy(TestSupport::TestsSourceDirectory() / "Fixtures" / "Projects" / "Sandbox", m_Project, fs::copy_options::recursive);
	}

	std::unique_ptr<TestSupport::McpTestClient> StartOnFixture()
	{
		Start({ "--headless", (m_Project / "Sandbox.vproj").string(), "--mcp=0" });
		const uint16_t port = WaitForTcpPort();
		if (port == 0)
			return nullptr;
		return std::make_unique<TestSupport::McpTestClient>(port);
	}

	// The tool's reply text; a build may take longer than one read's five seconds.
	std::string Call(TestSupport::McpTestClient& client, const std::string& tool, const std::string& arguments)
	{
		client.Send(R"({"jsonrpc":"2.0","id":)" + std::to_string(++m_Id) + R"(,"method":"tools/call","params":{"name":")" + tool
			+ R"(","arguments":)" + arguments + "}}\n");
		for (int attempt = 0; attempt < 24; ++attempt)
		{
			if (std::optional<std::string> line = client.ReadLine())
				return TestSupport::ToolReplyText(tool, *line);
			if (client.ServerClosed())
				break;
		}
		return "<no reply>";
	}

	std::string CreateScript(TestSupport::McpTestClient& client, const std::string& name, const std::string& classNamespace = "",
		const std::string& templateName = "")
	{
		return Call(client, "create_script",
			R"({"scriptName":")" + name + R"(","namespaceName":")" + classNamespace + R"(","templateName":")" + templateName + R"("})");
	}

	// Whether the program's log holds the text within a few seconds (it is written in the background).
	bool LogEventuallyHas(const std::string& text) const
	{
		for (int i = 0; i < 100; ++i)
		{
			if (Log().find(text) != std::string::npos)
				return true;
			std::this_thread::sleep_for(50ms);
		}
		return false;
	}

	fs::path SourceFolder() const { return m_Project / "Assets" / "Scripts" / "Source"; }

	fs::path m_Project;
	int m_Id = 0;
};

} // namespace

TEST_F(ScriptCreationProgramTest, AnAgentCreatesBuildsAndFindsItsScripts)
{
	const std::unique_ptr<TestSupport::McpTestClient> client = StartOnFixture();
	ASSERT_TRUE(client && client->IsConnected());

	const fs::path mover = SourceFolder() / "Mover.cs";
	EXPECT_EQ(CreateScript(*client, " Mover "), "SUCCESS: Created script 'Sandbox.Mover' at " + mover.string() + BuildNote);
	EXPECT_EQ(Call(*client, "build_script_assembly", "{}"), "SUCCESS: Scripts built and reloaded");
	// Attaching the class by name waits for the script component tool; the class is loaded.
	EXPECT_THAT(Call(*client, "inspect_script_api", R"({"typeName":"Sandbox.Mover"})"), StartsWith("Type: `Sandbox.Mover`"));

	for (const char* templateName : { "PickPlaceArmDriver", "HumanoidWalkDriver", "HumanoidPickPlaceDriver" })
	{
		const std::string className = std::string("My") + templateName;
		const fs::path file = SourceFolder() / (className + ".cs");
		EXPECT_EQ(CreateScript(*client, className, "Sandbox.Robots", templateName),
			"SUCCESS: Created script 'Sandbox.Robots." + className + "' at " + file.string() + "\nApplied template: " + templateName + BuildNote);
		const std::string source = TestSupport::ReadTextFile(file);
		EXPECT_THAT(source, Not(HasSubstr("$"))) << templateName;
		EXPECT_THAT(source, HasSubstr("namespace Sandbox.Robots\n")) << templateName;
		EXPECT_THAT(source, HasSubstr("public class " + className + " : Entity")) << templateName;
	}
	// Every shipped template compiles against the engine's core assembly.
	EXPECT_EQ(Call(*client, "build_script_assembly", "{}"), "SUCCESS: Scripts built and reloaded");

	const std::string templates = (TestSupport::EditorProgramPath().parent_path() / "Data" / "Resources" / "Templates" / "AgentScripts").string();
	struct Refusal
	{
		std::string Name, Namespace, Template, Reply;
	};
	const Refusal refusals[] = {
		{ "Escape", "", "../x", "ERROR: templateName must be a bare stem (no slashes / dots), got '../x'" + std::string(TemplateSuffix) },
		{ "Unknown", "", "Nope",
			"ERROR: Unknown templateName 'Nope' - no file at " + templates + "/Nope.cs. Available templates live under Resources/Templates/AgentScripts/."
				+ TemplateSuffix },
		{ "2Fast", "", "", "ERROR: Script name must start with a letter or underscore" },
		{ "a.cs", "", "", "ERROR: Script name can only contain letters, numbers, and underscores. Invalid character: '.'" },
		{ "Spaced", "A B", "", "ERROR: Namespace must be identifiers separated by dots: 'A B'" },
		{ "Mover", "", "", "ERROR: Script file already exists: " + mover.string() },
	};
	for (const Refusal& refusal : refusals)
		EXPECT_EQ(CreateScript(*client, refusal.Name, refusal.Namespace, refusal.Template), refusal.Reply) << refusal.Name;
	EXPECT_FALSE(fs::exists(SourceFolder() / "Spaced.cs"));
}

TEST_F(ScriptCreationProgramTest, AScriptFolderOutsideTheProjectIsNotUsed)
{
	const std::string outsideLine = "\t\t\"../../Outside/Source/**.cs\",";
	TestSupport::WriteTextFile(m_Project / "premake5.lua", "project \"Sandbox\"\n\tfiles {\n" + outsideLine + "\n\t}\n");
	const std::unique_ptr<TestSupport::McpTestClient> client = StartOnFixture();
	ASSERT_TRUE(client && client->IsConnected());

	const fs::path mover = SourceFolder() / "Mover.cs";
	EXPECT_EQ(CreateScript(*client, "Mover"), "SUCCESS: Created script 'Sandbox.Mover' at " + mover.string() + BuildNote);
	EXPECT_TRUE(fs::is_regular_file(mover));
	EXPECT_FALSE(fs::exists(m_Root.parent_path() / "Outside"));
	EXPECT_TRUE(LogEventuallyHas("premake5.lua line '" + outsideLine + "' names a script folder outside the project")) << Log();
}

} // namespace Vorna
