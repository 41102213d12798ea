#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Editor/UserPreferencesSerializer.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <locale>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

class UserPreferencesTest : public TestSupport::TemporaryFolderTest
{
protected:
	fs::path m_File;

	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		m_File = m_Root / "UserPreferences.yaml";
	}

	void Write(std::string_view text) { std::ofstream(m_File) << text; }

	Ref<UserPreferences> Load(bool* read = nullptr)
	{
		Ref<UserPreferences> preferences = new UserPreferences();
		const bool result = UserPreferencesSerializer(preferences).Deserialize(m_File);
		if (read)
			*read = result;
		return preferences;
	}
};

// Digit grouping of thousands, as some user locales have.
struct GroupingPunctuation : std::numpunct<char>
{
	char do_thousands_sep() const override { return '.'; }
	std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST_F(UserPreferencesTest, DefaultsWriteTheWelcomeFlagAndEmptyLists)
{
	Ref<UserPreferences> preferences = new UserPreferences();
	ASSERT_TRUE(UserPreferencesSerializer(preferences).Serialize(m_File));
	EXPECT_EQ(TestSupport::ReadTextFile(m_File), "UserPrefs:\n  ShowWelcomeScreen: true\n  RecentProjects: []\n  RecentScenes: []\n");
	EXPECT_EQ(preferences->FilePath, m_File.string());
}

TEST_F(UserPreferencesTest, RoundTripKeepsEntriesNewestFirstAndKeyedByPath)
{
	// Numbers must not follow the process locale into the file.
	const std::locale savedLocale = std::locale::global(std::locale(std::locale::classic(), new GroupingPunctuation));
	Ref<UserPreferences> preferences = new UserPreferences();
	preferences->ShowWelcomeScreen = false;
	preferences->StartupProject = "/p/Arena/Arena.vproj";
	preferences->AddRecentProject({ "Old", "2025.1", "/p/Old/Old.vproj", 1700000000 });
	preferences->AddRecentProject({ "Arena", "", "/p/Arena/Arena.vproj", 1700000500 });
	preferences->AddRecentProject({ "Twin", "2026.1", "/p/Twin/Twin.vproj", 1700000500 });
	preferences->AddRecentScene({ "Main", "/p/Arena/Assets/Main.vscene", 1700000600 });
	ASSERT_TRUE(UserPreferencesSerializer(preferences).Serialize(m_File));
	std::locale::global(savedLocale);

	const std::string text = TestSupport::ReadTextFile(m_File);
	EXPECT_NE(text.find("LastOpened: 1700000500\n"), std::string::npos) << text;
	EXPECT_EQ(text.find("StartupProject: /p/Arena/Arena.vproj"), text.find("StartupProject")) << text;

	bool read = false;
	const Ref<UserPreferences> loaded = Load(&read);
	ASSERT_TRUE(read);
	EXPECT_FALSE(loaded->ShowWelcomeScreen);
	EXPECT_EQ(loaded->StartupProject, "/p/Arena/Arena.vproj");
	ASSERT_EQ(loaded->RecentProjects.size(), 3u) << "two projects opened in the same second are both kept";
	EXPECT_EQ(loaded->RecentProjects[0].Name, "Twin");
	EXPECT_EQ(loaded->RecentProjects[1].Name, "Arena");
	EXPECT_EQ(loaded->RecentProjects[1].Version, "");
	EXPECT_EQ(loaded->RecentProjects[2].LastOpened, 1700000000);
	ASSERT_EQ(loaded->RecentScenes.size(), 1u);
	EXPECT_EQ(loaded->RecentScenes[0].FilePath, "/p/Arena/Assets/Main.vscene");
}

TEST_F(UserPreferencesTest, ReadingSortsNewestFirstAndStampsMissingTimes)
{
	Write("UserPrefs:\n  ShowWelcomeScreen: true\n  RecentProjects:\n"
		  "    - {Name: A, ProjectPath: /a.vproj, LastOpened: 10}\n"
		  "    - {Name: B, ProjectPath: /b.vproj, LastOpened: 30}\n"
		  "    - {Name: C, ProjectPath: /c.vproj}\n"
		  "    - {Name: D, ProjectPath: /d.vproj}\n"
		  "    - {Name: A2, ProjectPath: /a.vproj, LastOpened: 20}\n");
	const int64_t before = int64_t(std::time(nullptr));
	const Ref<UserPreferences> loaded = Load();
	std::vector<std::string> names;
	for (const RecentProject& project : loaded->RecentProjects)
		names.push_back(project.Name);
	EXPECT_EQ(names, (std::vector<std::string>{ "C", "D", "B", "A2" }));
	EXPECT_GE(loaded->RecentProjects[0].LastOpened, before);
	EXPECT_TRUE(loaded->StartupProject.empty());
}

TEST_F(UserPreferencesTest, UnusableFilesGiveDefaults)
{
	const std::string cases[] = {
		"",
		"Other: 1\n",
		"UserPrefs: [unclosed\n",
		"UserPrefs:\n  ShowWelcomeScreen: maybe\n",
		"UserPrefs:\n  RecentProjects: []\n",
		"UserPrefs:\n  ShowWelcomeScreen: false\n  RecentProjects:\n    - {Name: A, ProjectPath: /a, LastOpened: 1.700.000.000}\n",
		"UserPrefs:\n  ShowWelcomeScreen: false\n  RecentProjects:\n    - {Name: A}\n",
		"\x01\x02 binary",
	};
	for (const std::string& text : cases)
	{
		Write(text);
		bool read = true;
		const Ref<UserPreferences> loaded = Load(&read);
		EXPECT_FALSE(read) << text;
		EXPECT_TRUE(loaded->ShowWelcomeScreen) << text;
		EXPECT_TRUE(loaded->RecentProjects.empty()) << text;
	}
	fs::remove(m_File);
	EXPECT_TRUE(Load()->FilePath.empty());
}

TEST_F(UserPreferencesTest, RecentListsPutTheLatestFirstAndStayWithinTheirLimit)
{
	UserPreferences preferences;
	for (int i = 0; i < 12; i++)
		preferences.AddRecentScene({ fmt::format("s{}", i), fmt::format("/s{}.vscene", i), i });
	preferences.AddRecentScene({ "s5", "/s5.vscene", 100 });
	ASSERT_EQ(preferences.RecentScenes.size(), UserPreferences::MaxRecentScenes);
	EXPECT_EQ(preferences.RecentScenes[0].FilePath, "/s5.vscene");
	EXPECT_EQ(preferences.RecentScenes[1].FilePath, "/s11.vscene");
	EXPECT_EQ(preferences.RecentScenes.back().FilePath, "/s2.vscene");
}

TEST_F(UserPreferencesTest, FileAlwaysParsesAfterAKillDuringSaves)
{
	Ref<UserPreferences> preferences = new UserPreferences();
	for (int i = 0; i < 10; i++)
		preferences->AddRecentProject({ fmt::format("Project {}", i), "2026.1", fmt::format("/projects/{}/P.vproj", i), 1700000000 + i });
	ASSERT_TRUE(UserPreferencesSerializer(preferences).Serialize(m_File));

	// Kill the saving process at many different moments of its loop of 1,000 saves.
	for (int round = 0; round < 25; round++)
	{
		const auto delay = std::chrono::microseconds(300 + 400 * round);
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0)
		{
			UserPreferencesSerializer serializer(preferences);
			for (int i = 0; i < 1000; i++)
			{
				preferences->ShowWelcomeScreen = i % 2 == 0;
				serializer.Serialize(m_File);
			}
			_exit(0);
		}
		std::this_thread::sleep_for(delay);
		kill(child, SIGKILL);
		int status = 0;
		waitpid(child, &status, 0);

		bool read = false;
		const Ref<UserPreferences> loaded = Load(&read);
		ASSERT_TRUE(read) << "killed after " << delay.count() << " microseconds";
		ASSERT_EQ(loaded->RecentProjects.size(), 10u);
	}
}

} // namespace Vorna
