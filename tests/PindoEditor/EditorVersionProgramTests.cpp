// The editor's release check in a headless run, against a loopback content server named in the
// editor application settings.

#include "PindoEditor/HeadlessEditorProgram.h"
#include "Support/LocalHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <csignal>
#include <unistd.h>

namespace Vorna {

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using TestSupport::LocalHttpServer;

constexpr const char* ManifestPath = "/editor-versions.json";

class EditorVersionProgramTest : public TestSupport::HeadlessEditorProgramTest
{
protected:
	// Names the content server in the settings file the editor reads at start.
	void UseContentServer(const std::string& base)
	{
		const std::filesystem::path file = m_Root / "config" / "PindoEngine" / "PindoEditor" / "EditorApplicationSettings.yaml";
		std::filesystem::create_directories(file.parent_path());
		std::ofstream(file) << "EditorApplicationSettings:\n  Services:\n    ContentServerUrl: " << base << "\n";
	}

	std::filesystem::path LocalCopy() const
	{
		return m_Root / "tmp" / ("PindoEngine-" + std::to_string(getuid())) / "EditorVersion" / "editor-versions.json";
	}
};

} // namespace

TEST_F(EditorVersionProgramTest, AHeadlessRunKeepsTheServedManifestAndWarnsNothing)
{
	const std::string manifest = R"({"latest":{"major":2026,"minor":1,"build":1}})";
	LocalHttpServer server(std::map<std::string, std::string>{ { ManifestPath, manifest } });
	UseContentServer(server.Url(""));
	const pid_t editor = Start({ "--headless", "--mcp=0" });
	ASSERT_NE(WaitForTcpPort(), 0);
	for (int i = 0; i < 400 && !std::filesystem::exists(LocalCopy()); ++i)
		std::this_thread::sleep_for(25ms);
	kill(editor, SIGTERM);
	EXPECT_EQ(WaitForExit(editor, 10s), 0);
	EXPECT_EQ(TestSupport::ReadTextFile(LocalCopy()), manifest);
	EXPECT_EQ(server.Requests(), std::vector<std::string>{ ManifestPath });
	EXPECT_THAT(Log(), Not(HasSubstr("[EditorVersion]")));
}

// A server that takes the request and never answers must not hold the editor open: the stop
// request cancels the transfer.
TEST_F(EditorVersionProgramTest, SigtermDuringAStalledCheckEndsTheEditorPromptly)
{
	LocalHttpServer server(std::map<std::string, std::string>{});
	server.StallOn(ManifestPath);
	UseContentServer(server.Url(""));
	const pid_t editor = Start({ "--headless", "--mcp=0" });
	ASSERT_NE(WaitForTcpPort(), 0);
	for (int i = 0; i < 400 && server.Requests().empty(); ++i)
		std::this_thread::sleep_for(25ms);
	ASSERT_EQ(server.Requests().size(), 1u);
	const auto signalled = std::chrono::steady_clock::now();
	kill(editor, SIGTERM);
	// The bound is loose so that a loaded machine does not fail it; without the cancellation the
	// editor would wait for the peer (here until the server gives up after 30 seconds).
	EXPECT_EQ(WaitForExit(editor, 10s), 0);
	const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
	RecordProperty("SecondsToExit", std::to_string(seconds));
	EXPECT_LT(seconds, 10.0);
}

} // namespace Vorna
