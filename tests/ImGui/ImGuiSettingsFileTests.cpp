#include "Vorna/ImGui/ImGuiSettingsFile.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Vorna {
namespace {

struct ImGuiSettingsFileTest : TestSupport::TemporaryFolderTest
{
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		m_Storage = m_Root / "storage";
		m_EngineRoot = m_Root / "engine";
		std::filesystem::create_directories(m_EngineRoot);
		std::ofstream(m_EngineRoot / "imgui.ini") << "[Window][Default layout]\nPos=60,60\n";
	}

	std::filesystem::path m_Storage;
	std::filesystem::path m_EngineRoot;
};

TEST_F(ImGuiSettingsFileTest, FirstUseCopiesTheDefaultLayoutAndLaterUsesKeepTheUsersFile)
{
	const std::filesystem::path settings = PrepareImGuiSettingsFile(m_Storage, m_EngineRoot);
	EXPECT_EQ(settings, m_Storage / "PindoEditor" / "imgui.ini");
	EXPECT_EQ(TestSupport::ReadTextFile(settings), "[Window][Default layout]\nPos=60,60\n");

	std::ofstream(settings) << "[Window][Users layout]\n";
	EXPECT_EQ(PrepareImGuiSettingsFile(m_Storage, m_EngineRoot), settings);
	EXPECT_EQ(TestSupport::ReadTextFile(settings), "[Window][Users layout]\n");
}

TEST_F(ImGuiSettingsFileTest, WithoutADefaultLayoutImGuiStartsFromNothing)
{
	std::filesystem::remove(m_EngineRoot / "imgui.ini");
	const std::filesystem::path settings = PrepareImGuiSettingsFile(m_Storage, m_EngineRoot);
	EXPECT_EQ(settings, m_Storage / "PindoEditor" / "imgui.ini");
	EXPECT_TRUE(std::filesystem::is_directory(settings.parent_path()));
	EXPECT_FALSE(std::filesystem::exists(settings));
}

TEST_F(ImGuiSettingsFileTest, AStorageFolderThatCannotBeMadeGivesNoSettingsFile)
{
	std::ofstream(m_Root / "blocked") << "a file where the folder should go";
	EXPECT_TRUE(PrepareImGuiSettingsFile(m_Root / "blocked", m_EngineRoot).empty());
}

TEST(ImGuiSettingsPath, KeptFromTheFirstCallForTheWholeProcess)
{
	const char* first = KeepImGuiSettingsPath("/first/imgui.ini");
	EXPECT_STREQ(first, "/first/imgui.ini");
	EXPECT_EQ(KeepImGuiSettingsPath("/second/imgui.ini"), first) << "ImGui holds the pointer";
}

} // namespace
} // namespace Vorna
