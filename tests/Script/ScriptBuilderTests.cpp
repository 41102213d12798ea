#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserMessage.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Script/GeneratedSourcesDrift.h"
#include "Vorna/Script/ScriptBuilder.h"

#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace Vorna {
namespace {

namespace fs = std::filesystem;
using namespace TestSupport;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

size_t CountOf(const std::string& text, const std::string& what)
{
	size_t count = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
		++count;
	return count;
}

// An active project "<root>/My Project" (a blank in its path on purpose) with logging on, and a
// fake build tool that VORNA_DOTNET_EXECUTABLE names.
class ScriptBuilderTest : public TemporaryFolderTest
{
protected:
	fs::path m_ProjectDir;
	fs::path m_ClientDir;
	fs::path m_GeneratedDir;
	Ref<Project> m_Project;

	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_ProjectDir = m_Root / "My Project";
		m_Project = Ref<Project>::Create();
		m_Project->GetConfig().Name = "Demo";
		m_Project->GetConfig().ScriptAssemblyName = "Demo";
		m_Project->GetConfig().ProjectDirectory = m_ProjectDir;
		m_ClientDir = m_ProjectDir / m_Project->GetConfig().ScriptClientProjectPath;
		m_GeneratedDir = m_ProjectDir / "Assets" / "Scripts" / "Source" / "Generated";
		WriteTextFile(m_ProjectDir / "Assets" / "Scripts" / "Source" / "Player.cs", "class Player {}");
		Project::SetActiveState(m_Project, nullptr);
		ScriptBuilder::SuppressFailureToast = false;
		ScriptBuilder::OpenErrorFileHandler = {};
	}

	void TearDown() override
	{
		ScriptBuilder::OpenErrorFileHandler = {};
		UserMessage::Dismiss(UserMessage::Type::Error);
		UserMessage::Dismiss(UserMessage::Type::Success);
		Project::SetActiveState(nullptr, nullptr);
		unsetenv("VORNA_DOTNET_EXECUTABLE");
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// A tool that writes its arguments, one a line, to "<root>/args", prints `output` and exits
	// with `status`.
	void UseFakeTool(const std::string& output, int status, const std::string& extra = {})
	{
		const fs::path outputFile = m_Root / "tool-output";
		WriteTextFile(outputFile, output);
		const fs::path tool = m_Root / "fake-build";
		WriteTextFile(tool, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + (m_Root / "args").string() + "'\n" + extra + "cat '" + outputFile.string() + "'\nexit " + std::to_string(status) + "\n");
		fs::permissions(tool, fs::perms::owner_all);
		setenv("VORNA_DOTNET_EXECUTABLE", tool.c_str(), 1);
	}

	static std::string AppLog() { return ReadLogFile("APP.log"); }
	static std::string CoreLog() { return ReadLogFile("VORNA.log"); }
};

// --- premake5.lua upgrades ---

constexpr const char* OldRoot = "VornaRootDirectory = os.getenv(\"VORNA_DIR\")";
constexpr const char* OldLink = "\"PindoEditor\", \"Resources\", \"Scripts\"";
constexpr const char* NewLink = "\"Resources\", \"Scripts\"";

TEST_F(ScriptBuilderTest, PremakeUpgradeTable)
{
	struct Case
	{
		const char* Name;
		std::string Text;
		bool Changed;
	};
	const std::string upgradedRoot = std::string("x = _OPTIONS[\"vorna-dir\"]\n") + OldRoot + "\n";
	const Case cases[] = {
		{ "old root line", std::string("-- head\n") + OldRoot + "\nlinks {}\n", true },
		{ "already upgraded, old line kept", upgradedRoot, false },
		{ "neither text", "workspace \"Demo\"\n", false },
		{ "three old link paths", std::string("a(") + OldLink + ")\nb(" + OldLink + ")\nc(" + OldLink + ")\n", true },
	};
	const fs::path script = m_ProjectDir / "premake5.lua";
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		WriteTextFile(script, c.Text);
		const size_t logStart = CoreLog().size();
		ScriptBuilder::RegenerateProjectScriptSolution(m_ProjectDir);
		const std::string after = ReadTextFile(script);
		const std::string log = CoreLog().substr(logStart);
		EXPECT_EQ(after != c.Text, c.Changed);
		EXPECT_EQ(CountOf(log, "Upgraded project premake5.lua"), c.Changed ? 1u : 0u) << log;
	}

	// The last case: every occurrence replaced, none of the old left.
	EXPECT_EQ(CountOf(ReadTextFile(script), NewLink), 3u);
	EXPECT_EQ(CountOf(ReadTextFile(script), OldLink), 0u);

	// The first case: the root line became the option block, once.
	WriteTextFile(script, std::string(OldRoot) + "\n" + OldRoot + "\n");
	ScriptBuilder::RegenerateProjectScriptSolution(m_ProjectDir);
	const std::string upgraded = ReadTextFile(script);
	EXPECT_EQ(CountOf(upgraded, "trigger     = \"vorna-dir\","), 1u);
	EXPECT_THAT(upgraded, HasSubstr("VornaRootDirectory = _OPTIONS[\"vorna-dir\"] or os.getenv(\"VORNA_DIR\") or VORNA_DIR or \".\"\n"));
}

TEST_F(ScriptBuilderTest, PremakeUpgradeReplacesTheFileInsteadOfTruncatingIt)
{
	// A hard link made before keeps the old text only when the upgrade renamed a new file over the
	// old one; a write in place would have changed both names.
	const fs::path script = m_ProjectDir / "premake5.lua";
	const std::string old = std::string("links { path.join(") + OldLink + ") }\n";
	WriteTextFile(script, old);
	fs::create_hard_link(script, m_Root / "before.lua");
	ScriptBuilder::RegenerateProjectScriptSolution(m_ProjectDir);
	EXPECT_EQ(ReadTextFile(m_Root / "before.lua"), old);
	EXPECT_THAT(ReadTextFile(script), HasSubstr(NewLink));
}

// --- solution and project files ---

TEST_F(ScriptBuilderTest, RegenerationReplacesOldSolutionFilesWithOneSolutionAndOneProject)
{
	WriteTextFile(m_ProjectDir / "Stale.sln", "old");
	WriteTextFile(m_ClientDir / "Stale.csproj", "old");
	WriteTextFile(m_ClientDir / "obj" / "Debug" / "junk", "old");
	WriteTextFile(m_ProjectDir / "Assets" / "Scripts" / "Source" / "Player.cs", "class Player {}");
	WriteTextFile(m_GeneratedDir / "PolicyIds.cs", "class PolicyIds {}");
	WriteTextFile(m_ProjectDir / "Assets" / "Scripts" / "Source" / "Notes.txt", "not a script");

	ScriptBuilder::RegenerateProjectScriptSolution(m_ProjectDir);

	EXPECT_FALSE(fs::exists(m_ProjectDir / "Stale.sln"));
	EXPECT_FALSE(fs::exists(m_ClientDir / "Stale.csproj"));
	EXPECT_FALSE(fs::exists(m_ClientDir / "obj"));
	EXPECT_THAT(ReadTextFile(m_ProjectDir / "Demo.sln"), HasSubstr("\"Demo\", \"Assets\\Scripts\\Client\\Demo.csproj\""));
	const std::string csproj = ReadTextFile(m_ClientDir / "Demo.csproj");
	EXPECT_THAT(csproj, HasSubstr("<Compile Include=\"../Source/Player.cs\" />"));
	EXPECT_THAT(csproj, HasSubstr("<Compile Include=\"../Source/Generated/PolicyIds.cs\" />"));
	EXPECT_THAT(csproj, Not(HasSubstr("Notes.txt")));
	EXPECT_THAT(csproj, HasSubstr("<OutputPath>../Binaries/</OutputPath>"));
	EXPECT_THAT(csproj, HasSubstr("<AssemblyName>Demo</AssemblyName>"));
	EXPECT_THAT(csproj, HasSubstr("Vorna-ScriptCore.dll</HintPath>"));
	EXPECT_TRUE(IsClientProjectInSync(m_ClientDir, m_GeneratedDir));
}

// --- drift check ---

TEST_F(ScriptBuilderTest, DriftTable)
{
	struct Case
	{
		const char* Name;
		const char* Project; // null: no client project
		std::vector<const char*> Generated;
		bool InSync;
	};
	const char* listsA = R"(<Compile Include="..\Source\Generated\A.cs" />)";
	const Case cases[] = {
		{ "in sync", listsA, { "A.cs" }, true },
		{ "file added", listsA, { "A.cs", "B.cs" }, false },
		{ "file removed", listsA, {}, false },
		{ "no project, no generated files", nullptr, {}, true },
		{ "no project, generated files", nullptr, { "A.cs" }, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		fs::remove_all(m_ClientDir);
		fs::remove_all(m_GeneratedDir);
		if (c.Project)
			WriteTextFile(m_ClientDir / "Demo.csproj", c.Project);
		for (const char* name : c.Generated)
			WriteTextFile(m_GeneratedDir / name, "class X {}");
		EXPECT_EQ(IsClientProjectInSync(m_ClientDir, m_GeneratedDir), c.InSync);
	}
}

TEST_F(ScriptBuilderTest, AddingAGeneratedFileRegeneratesTheSolutionBeforeTheBuild)
{
	UseFakeTool("ok\n", 0);
	WriteTextFile(m_GeneratedDir / "A.cs", "class A {}");
	ScriptBuilder::RegenerateProjectScriptSolution(m_ProjectDir);
	ScriptBuilder::ClearRecordedCalls();

	ScriptBuilder::BuildScriptAssembly(m_Project, BuildNotify::No, BuildRestore::Restore);
	EXPECT_THAT(CoreLog(), Not(HasSubstr("drifted")));
	EXPECT_THAT(ScriptBuilder::GetRecordedCalls(), ElementsAre("BuildScriptAssembly Demo"));

	WriteTextFile(m_GeneratedDir / "B.cs", "class B {}");
	EXPECT_TRUE(ScriptBuilder::BuildScriptAssembly(m_Project, BuildNotify::No, BuildRestore::Restore).Succeeded);
	EXPECT_THAT(CoreLog(), HasSubstr("Generated sources drifted from client csproj; regenerating solution before build."));
	EXPECT_THAT(ReadTextFile(m_ClientDir / "Demo.csproj"), HasSubstr("Generated/B.cs"));
	EXPECT_THAT(ScriptBuilder::GetRecordedCalls(), ElementsAre("BuildScriptAssembly Demo", "BuildScriptAssembly Demo", "RegenerateProjectScriptSolution " + m_ProjectDir.string()));
}

TEST_F(ScriptBuilderTest, ProjectWithoutASolutionGetsOneBeforeTheBuild)
{
	UseFakeTool("", 0);
	EXPECT_TRUE(ScriptBuilder::BuildScriptAssembly(m_Project, BuildNotify::No, BuildRestore::Restore).Succeeded);
	EXPECT_TRUE(fs::exists(m_ClientDir / "Demo.csproj"));
	EXPECT_EQ(ReadLines(m_Root / "args").back(), (m_ClientDir / "Demo.csproj").string());
}

// --- building and its messages ---

TEST_F(ScriptBuilderTest, ToolGetsTheProjectPathAsOneArgument)
{
	UseFakeTool("", 0);
	ScriptBuilder::RegenerateProjectScriptSolution(m_ProjectDir);
	const ScriptBuildResult result = ScriptBuilder::BuildScriptAssembly(m_Project, BuildNotify::No, BuildRestore::BuildOnly);
	EXPECT_TRUE(result.Succeeded);
	EXPECT_THAT(ReadLines(m_Root / "args"), ElementsAre("/nologo", "/t:Build", "/p:Configuration=Debug", (m_ClientDir / "Demo.csproj").string()));
	EXPECT_THAT(CoreLog(), HasSubstr("Running: \"" + (m_Root / "fake-build").string() + "\""));
	// Nothing written: no success log line.
	EXPECT_THAT(AppLog(), Not(HasSubstr("Build succeeded:")));
}

TEST_F(ScriptBuilderTest, FailureMessageTable)
{
	struct Case
	{
		const char* Name;
		std::string Output;
		std::string Message;
		float Seconds;
		std::string OpenedFile;
	};
	const Case cases[] = {
		{ "compiler error", "Build started.\n/p/Assets/Player.cs(1,91): error CS0029: Cannot implicitly convert type `string' to `int'\n",
			"Build Failed: Player.cs (click to open)", 8.0f, "/p/Assets/Player.cs" },
		{ "warning before the error", "  A.cs(3,4): warning CS0168: unused\n  B.cs(5): error CS1002: ; expected\n", "Build Failed: B.cs (click to open)", 8.0f, "B.cs" },
		{ "backslash path, blank before colon", "C:\\x\\Enemy.cs(2,3) : error CS0103: no name\n", "Build Failed: Enemy.cs (click to open)", 8.0f, "C:\\x\\Enemy.cs" },
		{ "no compiler error line", "MSBUILD: error MSBUILD0004: Project file not found\n", "Build Failed.", 5.0f, "" },
		{ "error word inside a message only", "Player.cs(1,2): warning CS0618: error handling is obsolete\n", "Build Failed.", 5.0f, "" },
	};
	std::vector<std::string> opened;
	ScriptBuilder::OpenErrorFileHandler = [&opened](const std::string& path) { opened.push_back(path); };
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		UseFakeTool(c.Output, 1);
		const ScriptBuildResult result = ScriptBuilder::BuildCSProject(m_ClientDir, BuildNotify::Yes, BuildRestore::Restore);
		EXPECT_FALSE(result.Succeeded);
		EXPECT_EQ(result.Output, c.Output);
		const std::vector<UserMessage::ShownMessage> shown = UserMessage::GetShownMessages();
		ASSERT_EQ(shown.size(), 1u);
		EXPECT_EQ(shown[0].Kind, UserMessage::Type::Error);
		EXPECT_EQ(shown[0].Text, c.Message);
		EXPECT_EQ(shown[0].Seconds, c.Seconds);
		EXPECT_EQ(shown[0].Clickable, !c.OpenedFile.empty());
		if (!c.OpenedFile.empty())
		{
			opened.clear();
			ASSERT_TRUE(UserMessage::Click(c.Message));
			EXPECT_THAT(opened, ElementsAre(c.OpenedFile));
			ScriptBuilder::SuppressFailureToast = false;
		}
	}
	EXPECT_THAT(AppLog(), HasSubstr("Build failed (exit code 1):\nC:\\x\\Enemy.cs(2,3) : error CS0103: no name\n"));
}

TEST_F(ScriptBuilderTest, ClickSuppressesTheNextFailureMessageUntilASuccess)
{
	const std::string error = "/p/Player.cs(1,91): error CS0029: Cannot convert\n";
	int clicks = 0;
	ScriptBuilder::OpenErrorFileHandler = [&clicks](const std::string& path) {
		++clicks;
		// The message list is unlocked while the handler runs.
		UserMessage::Show(UserMessage::Type::Info, "Opening " + path, 1.0f);
	};
	UseFakeTool(error, 1);
	ScriptBuilder::BuildCSProject(m_ClientDir, BuildNotify::Yes, BuildRestore::Restore);
	ASSERT_TRUE(UserMessage::Click("Build Failed: Player.cs (click to open)"));
	EXPECT_EQ(clicks, 1);
	EXPECT_TRUE(ScriptBuilder::SuppressFailureToast);
	UserMessage::Dismiss(UserMessage::Type::Info);

	// Suppressed: logged, not shown; a build without notification never shows anything.
	ScriptBuilder::BuildCSProject(m_ClientDir, BuildNotify::Yes, BuildRestore::Restore);
	EXPECT_THAT(UserMessage::GetShownMessages(), IsEmpty());
	EXPECT_EQ(CountOf(AppLog(), "Build failed (exit code 1):"), 2u);

	UseFakeTool("Build succeeded.\n", 0);
	EXPECT_TRUE(ScriptBuilder::BuildCSProject(m_ClientDir, BuildNotify::Yes, BuildRestore::Restore).Succeeded);
	EXPECT_FALSE(ScriptBuilder::SuppressFailureToast);
	EXPECT_THAT(AppLog(), HasSubstr("Build succeeded:\nBuild succeeded.\n"));
	ASSERT_EQ(UserMessage::GetShownMessages().size(), 1u);
	EXPECT_EQ(UserMessage::GetShownMessages()[0].Text, "Build Succeeded.");
	EXPECT_EQ(UserMessage::GetShownMessages()[0].Seconds, 3.0f);

	// The failure after the success is shown again, and the old success message is dismissed.
	UseFakeTool(error, 1);
	ScriptBuilder::BuildCSProject(m_ClientDir, BuildNotify::Yes, BuildRestore::Restore);
	ASSERT_EQ(UserMessage::GetShownMessages().size(), 1u);
	EXPECT_EQ(UserMessage::GetShownMessages()[0].Text, "Build Failed: Player.cs (click to open)");

	// Without notification nothing is shown or dismissed.
	ScriptBuilder::BuildCSProject(m_ClientDir, BuildNotify::No, BuildRestore::Restore);
	EXPECT_EQ(UserMessage::GetShownMessages().size(), 1u);
}

TEST_F(ScriptBuilderTest, ProjectWithoutScriptsSucceedsWithoutRunningTheTool)
{
	UseFakeTool("", 1);
	fs::remove(m_ProjectDir / "Assets" / "Scripts" / "Source" / "Player.cs");
	EXPECT_TRUE(ScriptBuilder::BuildScriptAssembly(m_Project, BuildNotify::Yes, BuildRestore::Restore).Succeeded);
	EXPECT_FALSE(fs::exists(m_Root / "args"));
	EXPECT_THAT(UserMessage::GetShownMessages(), IsEmpty());
}

TEST_F(ScriptBuilderTest, MissingToolFailsTheBuild)
{
	setenv("VORNA_DOTNET_EXECUTABLE", (m_Root / "no-such-tool").c_str(), 1);
	EXPECT_FALSE(ScriptBuilder::BuildCSProject(m_ClientDir, BuildNotify::No, BuildRestore::Restore).Succeeded);
}

TEST_F(ScriptBuilderTest, BuildsOfOneProjectRunOneAtATime)
{
	// Each run appends "start" and "end" around a pause; overlapping runs would interleave them.
	const fs::path trace = m_Root / "trace";
	UseFakeTool("", 0, "echo start >> '" + trace.string() + "'\nsleep 0.3\necho end >> '" + trace.string() + "'\n");
	ScriptBuilder::RegenerateProjectScriptSolution(m_ProjectDir);
	std::thread other([this] { ScriptBuilder::BuildScriptAssembly(m_Project, BuildNotify::No, BuildRestore::Restore); });
	ScriptBuilder::BuildCSProject(m_ClientDir / "Demo.csproj", BuildNotify::No, BuildRestore::Restore);
	other.join();
	EXPECT_THAT(ReadLines(trace), ElementsAre("start", "end", "start", "end"));
}

} // namespace
} // namespace Vorna
