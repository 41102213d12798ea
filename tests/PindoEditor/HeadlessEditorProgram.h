#pragma once

// The editor program run headless as a test harness runs it: started without a display on
// ephemeral MCP ports with its storage and logs in the test's folder, found through its attach
// line, and killed at the end of the test if still running.

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"
#include "AgentBridge/Mcp/McpTestClient.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Vorna::TestSupport {

using namespace std::chrono_literals;

// The tool's own reply text out of a "tools/call" reply line: a harness tool's JSON as it stands,
// a registry tool's "result" (or, when the editor could not run it, its whole reply marked so).
inline std::string ToolReplyText(const std::string& tool, const std::string& line)
{
	SimdjsonBridge::DomParser parser;
	std::string text;
	parser.Parse(line)["result"]["content"].GetArray().ForEach([&text](const SimdjsonBridge::DomElement& item) {
		text = std::string(item["text"].GetString());
		return false;
	});
	if (text.empty())
		return "<no tool text in> " + line;
	if (tool.starts_with("harness/"))
		return text;
	const SimdjsonBridge::DomElement inner = parser.Parse(text);
	// A failed tool's text comes with "ok" false, still as the "result".
	if (inner.HasField("result"))
		return std::string(inner["result"].GetString());
	return "<not run> " + text;
}

class HeadlessEditorProgramTest : public TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		std::filesystem::create_directories(m_Root / "config");
		std::filesystem::create_directories(m_Root / "tmp");
	}

	void TearDown() override
	{
		for (pid_t pid : m_Running)
		{
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
		}
		TemporaryFolderTest::TearDown();
	}

	// Starts the program without a display, with its storage and logs in the test's folder; as the
	// unprivileged user "nobody" when asked (root writes through permission bits).
	pid_t Start(const std::vector<std::string>& arguments, bool unprivileged = false)
	{
		// The started pid is the editor itself unless a test is about the crash supervisor.
		std::vector<std::string> words = { "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME=" + (m_Root / "config").string(),
			"XDG_CACHE_HOME=" + (m_Root / "cache").string(), "TMPDIR=" + (m_Root / "tmp").string(), m_Supervised ? "VORNA_CRASH_DETECTION=1" : "VORNA_CRASH_DETECTION=0", EditorProgramPath().string() };
		if (unprivileged)
		{
			constexpr uid_t nobody = 65534;
			const std::string id = std::to_string(nobody);
			words.insert(words.begin(), { "setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups" });
			m_LogUser = nobody;
		}
		// These tests are about the editor, not rendering: no graphics device to start.
		words.push_back("--no-gpu");
		words.insert(words.end(), arguments.begin(), arguments.end());
		std::vector<char*> argv;
		for (std::string& word : words)
			argv.push_back(word.data());
		argv.push_back(nullptr);

		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
		pid_t pid = 0;
		const int error = posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
		posix_spawn_file_actions_destroy(&actions);
		EXPECT_EQ(error, 0);
		m_Running.push_back(pid);
		return pid;
	}

	// Start runs the program under the crash supervisor, as a user's start does; the started pid is
	// then the supervisor's.
	bool m_Supervised = false;

	// The exit status, or nullopt when the program is still running after `limit`.
	std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds limit)
	{
		const auto deadline = std::chrono::steady_clock::now() + limit;
		while (std::chrono::steady_clock::now() < deadline)
		{
			int status = 0;
			if (waitpid(pid, &status, WNOHANG) == pid)
			{
				std::erase(m_Running, pid);
				return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
			}
			std::this_thread::sleep_for(5ms);
		}
		return std::nullopt;
	}

	// One log file of the program ("VORNA.log", "APP.log"), in the private folder of the user it runs as.
	std::string Log(const char* file = "VORNA.log") const
	{
		return ReadTextFile(m_Root / "tmp" / ("PindoEngine-" + std::to_string(m_LogUser)) / "Logs" / file);
	}
	// The engine's log and the console's (the user-facing lines).
	std::string BothLogs() const { return Log() + Log("APP.log"); }

	// The TCP port of the attach line, once the log has it.
	uint16_t WaitForTcpPort()
	{
		const std::regex attach(R"(MCP server listening on 127\.0\.0\.1: TCP (\d+) \+ HTTP (\d+))");
		for (int i = 0; i < 1200; ++i)
		{
			std::smatch match;
			const std::string log = Log();
			if (std::regex_search(log, match, attach))
				return uint16_t(std::stoi(match[1]));
			std::this_thread::sleep_for(50ms);
		}
		ADD_FAILURE() << "no attach line in\n" << Log();
		return 0;
	}

	// The text of a tool call's result: the JSON string of the reply's content item, unescaped.
	static std::string CallTool(McpTestClient& client, const std::string& name, const std::string& arguments = "{}")
	{
		static int id = 0;
		const std::string line = client.CallTool(++id, name, arguments);
		const std::string prefix = R"("text":")";
		const size_t start = line.find(prefix);
		if (start == std::string::npos)
			return line;
		const std::string escaped = line.substr(start + prefix.size(), line.rfind(R"("}])") - start - prefix.size());
		std::string text;
		for (size_t i = 0; i < escaped.size(); ++i)
		{
			if (escaped[i] == '\\' && i + 1 < escaped.size())
				++i; // the harness replies escape only quotes and backslashes inside strings
			text += escaped[i];
		}
		return text;
	}

	std::vector<pid_t> m_Running;
	uid_t m_LogUser = getuid(); // whose private folder holds the logs
};

} // namespace Vorna::TestSupport
