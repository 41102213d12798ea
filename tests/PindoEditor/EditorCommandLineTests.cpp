#include "PindoEditor/EditorCommandLine.h"

#include "Vorna/Core/Log.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

struct CommandLineCase
{
	std::vector<const char*> Arguments; // after the program path
	std::string ProjectPath;
	uint16_t TcpPort = 0;
	uint16_t HttpPort = 0;
	std::string Warning; // the one warning logged; empty: none at all
	std::string DeepLink = {};
	bool Headless = false;
	bool EphemeralPorts = false;
	std::string WorkingDirectory = {};
};

void PrintTo(const CommandLineCase& c, std::ostream* stream)
{
	for (const char* argument : c.Arguments)
		*stream << '"' << argument << "\" ";
}

// Parses with the loggers up, so the warnings can be read back.
class LoggedParseTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }

	static EditorCommandLine Parse(const std::vector<const char*>& arguments)
	{
		std::vector<const char*> argv = { "PindoEditor-bin" };
		argv.insert(argv.end(), arguments.begin(), arguments.end());
		return ParseEditorCommandLine(int(argv.size()), argv.data());
	}
};

class EditorCommandLineTest : public LoggedParseTest, public ::testing::WithParamInterface<CommandLineCase>
{
};

TEST_P(EditorCommandLineTest, ReadsPortsPathsAndLinksAndWarnsAboutWhatItIgnores)
{
	const CommandLineCase& c = GetParam();
	const EditorCommandLine commandLine = Parse(c.Arguments);

	EXPECT_EQ(commandLine.ProjectPath, c.ProjectPath);
	EXPECT_EQ(commandLine.TcpPort, c.TcpPort);
	EXPECT_EQ(commandLine.HttpPort, c.HttpPort);
	EXPECT_EQ(commandLine.PendingDeepLink, c.DeepLink);
	EXPECT_EQ(commandLine.Headless, c.Headless);
	EXPECT_EQ(commandLine.EphemeralPorts, c.EphemeralPorts);
	EXPECT_EQ(commandLine.WorkingDirectory, c.WorkingDirectory);
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	if (c.Warning.empty())
		EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("[warning]")));
	else
		EXPECT_THAT(log, ::testing::HasSubstr("[warning] VORNA: " + c.Warning));
}

INSTANTIATE_TEST_SUITE_P(Arguments, EditorCommandLineTest, ::testing::Values(
	CommandLineCase{ {}, "", 0, 0, "" },
	CommandLineCase{ { "--mcp=19400" }, "", 19400, 19401, "" },
	CommandLineCase{ { "--mcp=19400", "--mcp-http=8080" }, "", 19400, 8080, "" },
	CommandLineCase{ { "--mcp=65535" }, "", 65535, 0, "" },
	CommandLineCase{ { "--mcp-http=8080" }, "", 0, 8080, "" },
	CommandLineCase{ { "--mcp", "19400" }, "", 19400, 19401, "" },
	CommandLineCase{ { "--mcp=+19400x" }, "", 19400, 19401, "" },
	CommandLineCase{ { "--mcp=" }, "", 0, 0, "" },
	CommandLineCase{ { "--mcp=0" }, "", 0, 0, "[PindoEditor] --mcp=0 out of range (1..65535), ignored" },
	CommandLineCase{ { "--mcp=70000" }, "", 0, 0, "[PindoEditor] --mcp=70000 out of range (1..65535), ignored" },
	CommandLineCase{ { "--mcp=abc" }, "", 0, 0, "[PindoEditor] --mcp=abc out of range (1..65535), ignored" },
	CommandLineCase{ { "--mcp=-5" }, "", 0, 0, "[PindoEditor] --mcp=-5 out of range (1..65535), ignored" },
	CommandLineCase{ { "--mcp-http=99999", "--mcp=100" }, "", 100, 101, "[PindoEditor] --mcp-http=99999 out of range (1..65535), ignored" },
	// One dash and "=": the whole text is the option's name, so no port is set.
	CommandLineCase{ { "-mcp=19400" }, "", 0, 0, "" },
	// "headless" never takes a value: the path after it stays the project.
	CommandLineCase{ { "--headless", "Arena.vproj" }, "Arena.vproj", 0, 0, "", "", true },
	CommandLineCase{ { "--headless", "--mcp=0" }, "", 0, 0, "", "", true, true },
	CommandLineCase{ { "--mcp=19400", "Arena.vproj" }, "Arena.vproj", 19400, 19401, "" },
	CommandLineCase{ { "-C", "/work", "Arena.vproj" }, "Arena.vproj", 0, 0, "", "", false, false, "/work" },
	CommandLineCase{ { "Arena.vproj", "Lab.vproj" }, "Arena.vproj", 0, 0, "More than one project path specified, using `Arena.vproj'" },
	CommandLineCase{ { "pindoengine://auth/callback?code=1" }, "", 0, 0, "", "pindoengine://auth/callback?code=1" },
	// The link counts as a positional argument, and a first argument that is a link gives no project.
	CommandLineCase{ { "pindoengine://auth/callback", "Arena.vproj" }, "", 0, 0, "More than one project path specified, using `pindoengine://auth/callback'",
		"pindoengine://auth/callback" },
	CommandLineCase{ { "Arena.vproj", "pindoengine://auth/callback" }, "Arena.vproj", 0, 0, "More than one project path specified, using `Arena.vproj'",
		"pindoengine://auth/callback" },
	CommandLineCase{ { "", "Arena.vproj" }, "", 0, 0, "More than one project path specified, using `'" }));

struct FrameCountCase
{
	std::vector<const char*> Arguments;
	uint64_t FrameLimit;
	bool Warned;
};

class EditorFrameCountTest : public LoggedParseTest, public ::testing::WithParamInterface<FrameCountCase>
{
};

TEST_P(EditorFrameCountTest, AcceptsOnlyAWholeNumberAboveZero)
{
	const FrameCountCase& c = GetParam();
	const EditorCommandLine commandLine = Parse(c.Arguments);

	EXPECT_EQ(commandLine.FrameLimit, c.FrameLimit);
	EXPECT_EQ(TestSupport::ReadLogFile("VORNA.log").find("is not a whole number of frames above 0, ignored") != std::string::npos, c.Warned);
}

INSTANTIATE_TEST_SUITE_P(Frames, EditorFrameCountTest, ::testing::Values(
	FrameCountCase{ { "--frames=5" }, 5, false },
	FrameCountCase{ { "--frames", "300" }, 300, false },
	FrameCountCase{ { "--frames=0" }, 0, true },
	FrameCountCase{ { "--frames=5x" }, 0, true },
	FrameCountCase{ { "--frames" }, 0, true }));

TEST_F(LoggedParseTest, FrameRateIsAWholeNumberFromOneTo1000)
{
	const std::pair<const char*, uint32_t> cases[] = { { "--fps=30", 30 }, { "--fps=1000", 1000 }, { "--fps=0", 0 }, { "--fps=1001", 0 }, { "--fps=29.97", 0 } };
	for (const auto& [argument, rate] : cases)
		EXPECT_EQ(Parse({ "--headless", argument }).FrameRate, rate) << argument;
	EXPECT_EQ(Parse({}).FrameRate, 0u);
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("--fps=29.97 is not a whole number from 1 to 1000, ignored"));
}

TEST_F(LoggedParseTest, TokenFileOptionKeepsItsPathAndAProjectPathAfterIt)
{
	const EditorCommandLine commandLine = Parse({ "--mcp-token-file=/run/user/token", "--headless", "Arena.vproj" });
	EXPECT_EQ(commandLine.McpTokenFile, "/run/user/token");
	EXPECT_EQ(commandLine.ProjectPath, "Arena.vproj");
}

TEST_F(LoggedParseTest, NoGpuIsASwitchThatLeavesTheProjectPathAfterIt)
{
	const EditorCommandLine commandLine = Parse({ "--headless", "--no-gpu", "Arena.vproj" });
	EXPECT_TRUE(commandLine.NoGpu);
	EXPECT_TRUE(commandLine.Headless);
	EXPECT_EQ(commandLine.ProjectPath, "Arena.vproj");
	EXPECT_FALSE(Parse({ "--headless" }).NoGpu);
}

} // namespace Vorna
