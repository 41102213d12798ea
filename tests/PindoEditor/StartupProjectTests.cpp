#include "PindoEditor/StartupProject.h"

#include "Vorna/Editor/UserPreferences.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace Vorna {

// Which of the places that may name a project exist: the answer names the place chosen.
struct StartupCase
{
	const char* Name;
	bool CommandLineGiven;
	std::vector<bool> RecentExists; // newest first
	bool SampleExists;
	std::string Expected; // "command line", "recent 0", "recent 1", "sample" or "" (none)
};

void PrintTo(const StartupCase& c, std::ostream* stream)
{
	*stream << c.Name;
}

class StartupProjectTest : public TestSupport::TemporaryFolderTest, public ::testing::WithParamInterface<StartupCase>
{
protected:
	std::filesystem::path MakeFile(const std::filesystem::path& path)
	{
		std::filesystem::create_directories(path.parent_path());
		std::ofstream(path) << "Project:\n  Name: x\n";
		return path;
	}
};

TEST_P(StartupProjectTest, ChoosesTheCommandLineThenTheNewestRecentProjectThenTheSample)
{
	const StartupCase& c = GetParam();
	const std::filesystem::path engineRoot = m_Root / "Data";
	std::filesystem::create_directories(engineRoot);
	if (c.SampleExists)
		MakeFile(engineRoot / "DemoArena" / "DemoArena.vproj");

	UserPreferences preferences;
	for (size_t i = 0; i < c.RecentExists.size(); ++i)
	{
		const std::filesystem::path path = m_Root / ("Recent" + std::to_string(i)) / "Robot.vproj";
		if (c.RecentExists[i])
			MakeFile(path);
		preferences.RecentProjects.push_back({ "Robot", "1", path.string(), int64_t(1000 - i) });
	}
	// The command line's project wins even when nothing is there.
	const std::string commandLinePath = c.CommandLineGiven ? (m_Root / "Missing" / "Lab.vproj").string() : std::string();

	const std::string chosen = ChooseStartupProject(commandLinePath, preferences, engineRoot);

	std::string expected;
	if (c.Expected == "command line")
		expected = commandLinePath;
	else if (c.Expected == "recent 0")
		expected = preferences.RecentProjects[0].FilePath;
	else if (c.Expected == "sample")
		expected = (engineRoot / "DemoArena" / "DemoArena.vproj").string();
	EXPECT_EQ(chosen, expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, StartupProjectTest, ::testing::Values(
	StartupCase{ "command line over an existing recent project", true, { true }, true, "command line" },
	StartupCase{ "newest recent project", false, { true, true }, true, "recent 0" },
	StartupCase{ "newest recent missing: the sample, not an older one", false, { false, true }, true, "sample" },
	StartupCase{ "no recent projects: the sample", false, {}, true, "sample" },
	StartupCase{ "nothing anywhere", false, { false }, false, "" }));

} // namespace Vorna
