// The built editor program, run as a user runs it: without a display, with its own storage and
// temporary folders, and judged by its exit status, its log and the files it leaves.

#include "Vorna/Platform/ProcessHelper.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace Vorna {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

class PindoEditorProgramTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		std::filesystem::create_directories(m_Root / "config");
		std::filesystem::create_directories(m_Root / "tmp");
	}

	// Runs the program with `arguments` and no display, with `environment` ("NAME=value") added;
	// `launcher` (such as a timeout command) goes in front of it.
	ProcessResult Run(const std::vector<std::string>& arguments, const std::vector<std::string>& launcher = {}, const std::vector<std::string>& environment = {})
	{
		ProcessInfo info;
		info.FilePath = launcher.empty() ? "env" : launcher.front();
		info.Arguments.insert(info.Arguments.end(), launcher.begin() + (launcher.empty() ? 0 : 1), launcher.end());
		if (!launcher.empty())
			info.Arguments.push_back("env");
		for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY", "OVERRIDE_SOLUTION_DIR" })
			info.Arguments.insert(info.Arguments.end(), { "-u", variable });
		info.Arguments.push_back("XDG_CONFIG_HOME=" + (m_Root / "config").string());
		info.Arguments.push_back("XDG_CACHE_HOME=" + (m_Root / "cache").string());
		info.Arguments.push_back("TMPDIR=" + (m_Root / "tmp").string());
		// The editor itself, not its crash supervisor, unless `environment` turns supervision on.
		info.Arguments.push_back("VORNA_CRASH_DETECTION=0");
		info.Arguments.insert(info.Arguments.end(), environment.begin(), environment.end());
		info.Arguments.push_back(TestSupport::EditorProgramPath().string());
		// These tests are about the editor, not rendering: no graphics device to start.
		info.Arguments.push_back("--no-gpu");
		info.Arguments.insert(info.Arguments.end(), arguments.begin(), arguments.end());
		info.RedirectOutput = true;
		return ProcessHelper::WaitProcess(ProcessHelper::StartProcess(info));
	}

	std::string EditorLog() const
	{
		return TestSupport::ReadTextFile(m_Root / "tmp" / ("PindoEngine-" + std::to_string(getuid())) / "Logs" / "VORNA.log");
	}

	// The console's lines, meant for the user.
	std::string ConsoleLog() const
	{
		return TestSupport::ReadTextFile(m_Root / "tmp" / ("PindoEngine-" + std::to_string(getuid())) / "Logs" / "APP.log");
	}

	std::filesystem::path StorageFolder() const { return m_Root / "config" / "PindoEngine" / "PindoEditor"; }
};

TEST_F(PindoEditorProgramTest, FirstHeadlessRunStartsServesAndEndsAfterItsFrames)
{
	const ProcessResult result = Run({ "--headless", "--frames=5" });

	ASSERT_EQ(result.ExitCode, 0) << result.Output;
	const std::string log = EditorLog();
	const std::filesystem::path engineRoot = std::filesystem::canonical(TestSupport::EditorProgramPath()).parent_path() / "Data";
	EXPECT_THAT(log, HasSubstr("[PindoEditor] Running headless (no window)"));
	EXPECT_THAT(log, HasSubstr("[PindoEditor] Resolved engine root: " + engineRoot.string() + "\n"));
	EXPECT_THAT(log, HasSubstr("[PindoEditor] auto-starting MCP on TCP 19330 / HTTP 19331 (loopback default)"));
	// A first start opens a writable copy of the sample project, made in the storage folder.
	const std::filesystem::path sampleCopy = StorageFolder() / "DemoArena" / "DemoArena.vproj";
	EXPECT_THAT(log, HasSubstr("[ProjectPaths] Copying bundled project 'DemoArena' to writable '" + sampleCopy.parent_path().string() + "'"));
	EXPECT_THAT(log, HasSubstr("[Window] Window title: DemoArena (DemoArena) - Pindo Engine 2026.1"));
	EXPECT_THAT(log, HasSubstr("[PindoEditor] Ran 5 frames; closing"));
	// Another run may hold the default ports; the editor then runs on without its bridge.
	EXPECT_THAT(log, ContainsRegex("MCP server listening on 127.0.0.1: TCP 19330 \\+ HTTP 19331|failed to start MCP server \\(TCP 19330 / HTTP 19331\\)"));
	// The preferences record the copy, never the install tree's project.
	const std::string preferences = TestSupport::ReadTextFile(StorageFolder() / "UserPreferences.yaml");
	EXPECT_THAT(preferences, HasSubstr("RecentProjects:\n    - Name: DemoArena\n"));
	EXPECT_THAT(preferences, HasSubstr("ProjectPath: " + sampleCopy.string() + "\n"));
}

// The default fonts' atlases are built on the first start and read back on the next one.
TEST_F(PindoEditorProgramTest, AFirstStartCachesTheDefaultFontAtlasesAndTheNextReusesThem)
{
	ASSERT_EQ(Run({ "--headless", "--frames=2" }).ExitCode, 0);
	const std::filesystem::path cache = m_Root / "cache" / "PindoEngine" / "FontAtlases";
	std::vector<std::filesystem::file_time_type> writeTimes;
	for (const char* name : { "OpenSans-Regular-40.vfa", "SourceCodePro-Medium-40.vfa" })
	{
		const std::string bytes = TestSupport::ReadTextFile(cache / name);
		ASSERT_GE(bytes.size(), 12u) << name;
		uint32_t header[3] = {};
		std::memcpy(header, bytes.data(), sizeof(header));
		EXPECT_EQ(header[0], 0u) << name;
		EXPECT_EQ(header[1], header[2]) << name;
		EXPECT_EQ(header[1] % 4, 0u) << name;
		EXPECT_EQ(bytes.size(), 12 + uint64_t(header[1]) * header[2] * 16) << name;
		writeTimes.push_back(std::filesystem::last_write_time(cache / name));
	}
	EXPECT_THAT(EditorLog(), Not(HasSubstr("cannot be read")));

	ASSERT_EQ(Run({ "--headless", "--frames=2" }).ExitCode, 0);
	EXPECT_EQ(std::filesystem::last_write_time(cache / "OpenSans-Regular-40.vfa"), writeTimes[0]);
	EXPECT_EQ(std::filesystem::last_write_time(cache / "SourceCodePro-Medium-40.vfa"), writeTimes[1]);
	EXPECT_THAT(EditorLog(), Not(HasSubstr("is unusable")));
}

struct PortCase
{
	std::vector<std::string> Arguments;
	std::string Attached; // the ports the agent bridge was attached with
	bool AutoStarted;     // the default ports were announced
};

void PrintTo(const PortCase& c, std::ostream* stream)
{
	for (const std::string& argument : c.Arguments)
		*stream << argument << ' ';
}

class PindoEditorPortTest : public PindoEditorProgramTest, public ::testing::WithParamInterface<PortCase>
{
};

TEST_P(PindoEditorPortTest, BridgeGetsTheCommandLinePortsOrTheDefaults)
{
	std::vector<std::string> arguments = { "--headless", "--frames=2" };
	arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());

	ASSERT_EQ(Run(arguments).ExitCode, 0);
	const std::string log = EditorLog();
	EXPECT_THAT(log, ContainsRegex("(listening on 127.0.0.1: |failed to start MCP server \\()" + GetParam().Attached));
	EXPECT_EQ(log.find("auto-starting MCP") != std::string::npos, GetParam().AutoStarted);
}

INSTANTIATE_TEST_SUITE_P(Ports, PindoEditorPortTest, ::testing::Values(
	PortCase{ {}, "TCP 19330 [+/] HTTP 19331", true },
	PortCase{ { "--mcp=19400" }, "TCP 19400 [+/] HTTP 19401", false },
	PortCase{ { "--mcp=70000" }, "TCP 19330 [+/] HTTP 19331", true },
	// An HTTP port alone is not enough: both ports fall back to the defaults.
	PortCase{ { "--mcp-http=8080" }, "TCP 19330 [+/] HTTP 19331", true }));

// No display and no option: the run is headless, and SIGTERM closes it normally.
TEST_F(PindoEditorProgramTest, WithoutADisplayRunsHeadlessUntilTerminated)
{
	// The signal goes only once the program says it runs headless (its handlers are in place by
	// then), so a slow start on a loaded machine cannot turn the test into a race.
	const std::string waitThenTerminate =
		"\"$@\" & pid=$!; i=0; "
		"while [ $i -lt 600 ] && ! grep -qs 'Running headless' \"$LOG\"; do sleep 0.1; i=$((i+1)); done; "
		"kill -TERM $pid; wait $pid";
	const std::string logPath = (m_Root / "tmp" / ("PindoEngine-" + std::to_string(getuid())) / "Logs" / "VORNA.log").string();
	// A port of its own, so a run beside it holding the default ports cannot fail its bridge.
	const ProcessResult result = Run({ "--mcp=19402" }, { "env", "LOG=" + logPath, "sh", "-c", waitThenTerminate, "sh" });

	EXPECT_EQ(result.ExitCode, 0) << result.Output;
	const std::string log = EditorLog();
	EXPECT_THAT(log, HasSubstr("[PindoEditor] Running headless (no window)"));
	EXPECT_THAT(log, HasSubstr("[PindoEditor] Termination signal received; closing"));
	EXPECT_THAT(log, HasSubstr("[PindoEditor-Agent] MCP bridge detached"));
	EXPECT_THAT(log, Not(HasSubstr("[error]")));
}

// --- Opening a project given on the command line ---------------------------------------------------

class PindoEditorProjectRunTest : public PindoEditorProgramTest
{
protected:
	void SetUp() override
	{
		PindoEditorProgramTest::SetUp();
		std::filesystem::copy(TestSupport::TestsSourceDirectory() / "Fixtures" / "Projects" / "Small", m_Root / "Small", std::filesystem::copy_options::recursive);
	}

	std::filesystem::path SmallProject() const { return m_Root / "Small" / "Small.vproj"; }
	std::filesystem::path StartScene() const { return m_Root / "Small" / "Assets" / "Scenes" / "Start.vscene"; }
	std::string Preferences() const { return TestSupport::ReadTextFile(StorageFolder() / "UserPreferences.yaml"); }
};

TEST_F(PindoEditorProjectRunTest, HeadlessRunOpensTheProjectAndItsStartScene)
{
	const ProcessResult result = Run({ SmallProject().string(), "--headless", "--frames=5", "--mcp=0" });

	ASSERT_EQ(result.ExitCode, 0) << result.Output;
	EXPECT_THAT(EditorLog(), HasSubstr("[Window] Window title: Start (Small) - Pindo Engine 2026.1"));
	const std::string preferences = Preferences();
	EXPECT_THAT(preferences, HasSubstr("RecentProjects:\n    - Name: Small\n"));
	EXPECT_THAT(preferences, HasSubstr("ProjectPath: " + SmallProject().string() + "\n"));
	EXPECT_THAT(preferences, HasSubstr("RecentScenes:\n    - Name: Start\n"));
}

TEST_F(PindoEditorProjectRunTest, StartSceneWithAYamlErrorOpensUntitledAndStaysAsItWas)
{
	{
		std::ofstream scene(StartScene(), std::ios::trunc);
		scene << "Scene: Start\nEntities:\n  - Entity: [1\n";
	}
	const std::string broken = TestSupport::ReadTextFile(StartScene());

	const ProcessResult result = Run({ SmallProject().string(), "--headless", "--frames=5", "--mcp=0" });

	ASSERT_EQ(result.ExitCode, 0) << result.Output;
	EXPECT_THAT(ConsoleLog(), HasSubstr("Failed to load scene: "));
	EXPECT_THAT(EditorLog(), HasSubstr("[Window] Window title: UntitledScene (Small) - Pindo Engine 2026.1"));
	EXPECT_EQ(TestSupport::ReadTextFile(StartScene()), broken);
}

TEST_F(PindoEditorProjectRunTest, MissingProjectEndsAHeadlessRunWithStatus3)
{
	const std::filesystem::path missing = m_Root / "Gone" / "Gone.vproj";

	const ProcessResult result = Run({ missing.string(), "--headless", "--frames=5", "--mcp=0" });

	EXPECT_EQ(result.ExitCode, 3) << result.Output;
	const std::string log = EditorLog();
	EXPECT_THAT(log, HasSubstr("Tried to open a project that doesn't exist. Project path: " + missing.string()));
	EXPECT_THAT(ConsoleLog(), HasSubstr("Project file no longer exists: " + missing.string()));
}

// A window needs the engine's shader pack, which this build does not ship: a windowed start stops
// on the fatal path, naming the file (the headless runs above never look for it). Under the crash
// supervisor, as a user starts it, that is a crash: one dump, one crash dialog (answered here by a
// script), and the supervisor's exit status 1.
TEST_F(PindoEditorProgramTest, WindowedStartWithoutTheShaderPackIsFatal)
{
	const std::filesystem::path answers = m_Root / "answers";
	std::ofstream(answers) << "answer dismiss\n";
	struct Case
	{
		const char* Name;
		std::vector<std::string> Environment;
		int ExitCode;
	};
	// The build writes the pack beside the program, so the start is pointed at an engine root
	// without one.
	const std::filesystem::path solution = m_Root / "NoShaderPack";
	std::filesystem::create_directories(solution / "PindoEditor" / "Resources");
	const std::string engineRoot = "OVERRIDE_SOLUTION_DIR=" + solution.string();
	const Case cases[] = {
		{ "unsupervised", { "DISPLAY=:9999", engineRoot }, -SIGABRT },
		{ "supervised", { "DISPLAY=:9999", engineRoot, "VORNA_CRASH_DETECTION=1", "VORNA_CRASH_DIALOG_SCRIPT=" + answers.string() }, 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		std::filesystem::remove_all(StorageFolder() / "Crashpad");
		const ProcessResult result = Run({ "--frames=1" }, {}, c.Environment);

		EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
		const std::filesystem::path shaderPack = solution / "PindoEditor" / "Resources" / "ShaderPack.vsp";
		EXPECT_THAT(EditorLog(), HasSubstr("ShaderPack not found at " + shaderPack.string() + "!"));
		size_t dumps = 0;
		for ([[maybe_unused]] const auto& dump : std::filesystem::directory_iterator(StorageFolder() / "Crashpad" / "pending"))
			dumps++;
		EXPECT_EQ(dumps, 1u);
		if (c.ExitCode == 1)
		{
			EXPECT_THAT(result.Output, HasSubstr("[crash-reporter] child signalled crash, showing dialog immediately"));
			EXPECT_THAT(result.Output, HasSubstr("[crash-reporter] report dialog (script): Crash, signal 6,"));
		}
	}
}

} // namespace Vorna

namespace Vorna {

// The panel layout a headless run leaves: every registered panel with its open flag, a hand-made
// change kept, and a damaged file reported and replaced by the registration defaults.
TEST_F(PindoEditorProgramTest, HeadlessRunWritesThePanelLayoutAndRecoversFromADamagedOne)
{
	const std::filesystem::path layout = StorageFolder() / "EditorLayout.yaml";
	ASSERT_EQ(Run({ "--headless", "--frames=3" }).ExitCode, 0);
	const std::string first = TestSupport::ReadTextFile(layout);
	size_t entries = 0;
	for (size_t at = first.find("- ID: "); at != std::string::npos; at = first.find("- ID: ", at + 1))
		++entries;
	EXPECT_EQ(entries, 26u);
	for (const char* entry : { "ID: 1254897244\n    Name: Scene Hierarchy\n    IsOpen: false", "ID: 3359182733\n    Name: Sidebar\n    IsOpen: true",
			 "ID: 1102538908\n    Name: Content Browser\n    IsOpen: true", "Name: Log\n    IsOpen: true" })
		EXPECT_THAT(first, HasSubstr(entry));

	std::string edited = first;
	const std::string closed = "ID: 1254897244\n    Name: Scene Hierarchy\n    IsOpen: false";
	edited.replace(edited.find(closed), closed.size(), "ID: 1254897244\n    Name: Scene Hierarchy\n    IsOpen: true");
	std::ofstream(layout) << edited;
	ASSERT_EQ(Run({ "--headless", "--frames=3" }).ExitCode, 0);
	EXPECT_THAT(TestSupport::ReadTextFile(layout), HasSubstr("ID: 1254897244\n    Name: Scene Hierarchy\n    IsOpen: true"));

	for (const char* damaged : { "Panels: [ {ID: 1254897244, IsOpen: true\n", "Layout: []\n" })
	{
		SCOPED_TRACE(damaged);
		std::ofstream(layout) << damaged;
		ASSERT_EQ(Run({ "--headless", "--frames=3" }).ExitCode, 0);
		const std::filesystem::path appLog = m_Root / "tmp" / ("PindoEngine-" + std::to_string(getuid())) / "Logs" / "APP.log";
		EXPECT_THAT(TestSupport::ReadTextFile(appLog), HasSubstr("Failed to load EditorLayout.yaml because the file appears to be corrupted!"));
		EXPECT_EQ(TestSupport::ReadTextFile(layout), first) << "rewritten with the registration defaults";
	}
}

} // namespace Vorna
