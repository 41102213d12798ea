#include "Vorna/Core/ApplicationSettings.h"

#include "Support/LogFiles.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Vorna {

class ApplicationSettingsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		m_Folder = std::filesystem::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
		std::filesystem::remove_all(m_Folder);
		std::filesystem::create_directories(m_Folder);
		m_Path = m_Folder / "App.vsettings";
	}
	void TearDown() override { Log::Shutdown(); }

	void WriteFile(const std::string& text)
	{
		std::ofstream(m_Path, std::ios::binary) << text;
	}

	std::filesystem::path m_Folder;
	std::filesystem::path m_Path;
};

// One stored text and what each typed read makes of it.
struct TypedReadCase
{
	const char* Yaml;    // the value as written in the file
	const char* Text;    // Get
	float Float;         // GetFloat with default -1
	int Int;             // GetInt with default -1
};

void PrintTo(const TypedReadCase& c, std::ostream* stream)
{
	*stream << "Value: " << c.Yaml;
}

class TypedReadTest : public ApplicationSettingsTest, public ::testing::WithParamInterface<TypedReadCase>
{
};

TEST_P(TypedReadTest, ConvertsTheStoredTextOrGivesTheDefault)
{
	const TypedReadCase& c = GetParam();
	WriteFile(std::string("Vorna Application Settings:\n  Value: ") + c.Yaml + "\n");

	const ApplicationSettings settings(m_Path);
	EXPECT_EQ(settings.Get("Value", "none"), c.Text);
	EXPECT_FLOAT_EQ(settings.GetFloat("Value", -1.0f), c.Float);
	EXPECT_EQ(settings.GetInt("Value", -1), c.Int);
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedReadTest,
	::testing::Values(
		TypedReadCase{ "0.5", "0.5", 0.5f, 0 },
		TypedReadCase{ "12", "12", 12.0f, 12 },
		TypedReadCase{ "3.7", "3.7", 3.7f, 3 },
		TypedReadCase{ "-4", "-4", -4.0f, -4 },
		TypedReadCase{ "'  42 apples'", "  42 apples", 42.0f, 42 },
		TypedReadCase{ "\"+7\"", "+7", 7.0f, 7 },
		TypedReadCase{ "loud", "loud", -1.0f, -1 },
		TypedReadCase{ "''", "", -1.0f, -1 },
		TypedReadCase{ "1e39", "1e39", -1.0f, 1 },
		TypedReadCase{ "99999999999", "99999999999", 99999999999.0f, -1 }));

TEST_F(ApplicationSettingsTest, KeysAreCaseSensitiveAndMissingKeysGiveTheDefault)
{
	WriteFile("Vorna Application Settings:\n  Volume: 0.5\n  Count: 12\n");
	const ApplicationSettings settings(m_Path);

	EXPECT_TRUE(settings.HasKey("Volume"));
	EXPECT_FALSE(settings.HasKey("volume"));
	EXPECT_EQ(settings.GetFloat("Missing", 2.5f), 2.5f);
	EXPECT_EQ(settings.Get("Missing", "fallback"), "fallback");
}

TEST_F(ApplicationSettingsTest, SecondReadMergesIntoWhatIsStored)
{
	WriteFile("Vorna Application Settings:\n  Volume: 0.5\n  Count: 12\n");
	ApplicationSettings settings(m_Path);
	settings.SetFloat("Volume", 0.25f);
	settings.Set("Extra", "kept");
	EXPECT_EQ(settings.Get("Volume"), "0.250000");

	WriteFile("Vorna Application Settings:\n  Volume: 0.75\n");
	EXPECT_TRUE(settings.Deserialize());
	EXPECT_EQ(settings.Get("Volume"), "0.75");
	EXPECT_EQ(settings.Get("Count"), "12");
	EXPECT_EQ(settings.Get("Extra"), "kept");
}

// Files that are read as "nothing there", with or without a log line, and never throw.
struct UnreadableFileCase
{
	const char* Name;
	const char* Text;     // nullptr: no file at all
	bool Logged;
};

void PrintTo(const UnreadableFileCase& c, std::ostream* stream)
{
	*stream << c.Name;
}

class UnreadableFileTest : public ApplicationSettingsTest, public ::testing::WithParamInterface<UnreadableFileCase>
{
};

TEST_P(UnreadableFileTest, LeavesTheStoreAsItWas)
{
	const UnreadableFileCase& c = GetParam();
	WriteFile("Vorna Application Settings:\n  Volume: 0.5\n");
	ApplicationSettings settings(m_Path);

	std::filesystem::remove(m_Path);
	if (c.Text)
		WriteFile(c.Text);
	EXPECT_FALSE(settings.Deserialize());
	EXPECT_EQ(settings.Get("Volume"), "0.5");
	EXPECT_FALSE(settings.HasKey("Count"));

	const bool logged = TestSupport::ReadLogFile("VORNA.log").find("Ignored application settings file") != std::string::npos;
	EXPECT_EQ(logged, c.Logged);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileTest,
	::testing::Values(
		UnreadableFileCase{ "Missing", nullptr, false },
		UnreadableFileCase{ "Empty", "", false },
		UnreadableFileCase{ "OtherRoot", "Settings:\n  Count: 3\n", false },
		UnreadableFileCase{ "NotYaml", "Vorna Application Settings: [Count: 3\n", true },
		UnreadableFileCase{ "RootHoldsList", "Vorna Application Settings:\n  - Count\n", true },
		UnreadableFileCase{ "NestedValue", "Vorna Application Settings:\n  Count: 3\n  Audio:\n    Volume: 1\n", true }));

TEST_F(ApplicationSettingsTest, WrittenFileReadsBackIntoANewStore)
{
	const std::filesystem::path path = m_Folder / "nested" / "deeper" / "App.vsettings";
	ApplicationSettings settings(path);
	settings.SetInt("Count", 12);
	settings.Set("Name", "Robot: \"Arm\"");
	settings.SetFloat("Volume", 0.5f);
	ASSERT_TRUE(settings.Serialize());

	const ApplicationSettings reread(path);
	EXPECT_EQ(reread.GetInt("Count"), 12);
	EXPECT_EQ(reread.Get("Name"), "Robot: \"Arm\"");
	EXPECT_EQ(reread.Get("Volume"), "0.500000");
	EXPECT_THAT(TestSupport::ReadLines(path), ::testing::ElementsAre("Vorna Application Settings:", ::testing::StartsWith("  Count:"), ::testing::StartsWith("  Name:"), ::testing::StartsWith("  Volume:")));
}

} // namespace Vorna
