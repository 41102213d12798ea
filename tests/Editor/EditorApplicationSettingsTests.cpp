#include "Vorna/Editor/EditorApplicationSettings.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include <sys/stat.h>

namespace Vorna {

namespace {

using Settings = EditorApplicationSettings;
using Serializer = EditorApplicationSettingsSerializer;

// Every section and key of the file in the order they are written; the chat key is never written.
const std::vector<std::pair<std::string, std::vector<std::string>>> ExpectedLayout = {
	{ "PindoEditor",
		{ "SimpleUX", "AdvancedMode", "HighlightUnsetMeshes", "InstantiatePrefabOnCreation", "UiScale", "TranslationSnapValue", "RotationSnapValue",
			"ScaleSnapValue", "MujocoForceToolEnabled", "MujocoForcePerMeter", "MujocoForceToolDragCoefficient", "MujocoMaxForce",
			"MujocoTorquePerMeter", "MujocoMaxTorque", "MujocoDrawForceDebug", "MujocoRelativeForce", "MujocoImpulseStrength" } },
	{ "SimpleUXBarStates", { "SidebarOpen", "BottomBarOpen", "RightBarOpen", "SidebarWidth", "RightPanelWidth", "BottomPanelHeight" } },
	{ "Scripting", { "ShowHiddenFields", "DebuggerListenPort" } },
	{ "ContentBrowser", { "ShowAssetTypes", "ThumbnailSize" } },
	{ "TextEditor", { "WordWrap", "ShowWhitespace", "ShowMinimap", "TabSize", "FontName" } },
	{ "Agent", { "Backend", "ApiUrl", "Model", "HubUrl", "ClaudeExe", "ClaudeAppendSystem", "ClaudeTimeoutSeconds", "ClaudeShimPort" } },
	{ "Services", { "ContentServerUrl", "DocumentationUrl", "IssueFormUrl", "ProductSiteUrl" } },
};

std::vector<std::pair<std::string, std::vector<std::string>>> ReadLayout(const YAML::Node& document)
{
	std::vector<std::pair<std::string, std::vector<std::string>>> layout;
	for (const auto& section : document["EditorApplicationSettings"])
	{
		std::vector<std::string> keys;
		for (const auto& key : section.second)
			keys.push_back(key.first.Scalar());
		layout.emplace_back(section.first.Scalar(), keys);
	}
	return layout;
}

} // namespace

class EditorApplicationSettingsTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Settings::Get() = {};
		m_File = m_Root / "PindoEditor" / "EditorApplicationSettings.yaml";
		m_KeyFile = m_File.parent_path() / (std::string(Serializer::ChatKeyAccount) + ".secret");
	}

	void TearDown() override
	{
		Settings::Get() = {};
		TemporaryFolderTest::TearDown();
	}

	void WriteFile(const std::string& text) const
	{
		std::filesystem::create_directories(m_File.parent_path());
		std::ofstream(m_File, std::ios::binary) << text;
	}

	YAML::Node ReadFile() const { return YAML::LoadFile(m_File.string()); }

	std::filesystem::path m_File;
	std::filesystem::path m_KeyFile;
};

TEST_F(EditorApplicationSettingsTest, FirstStartWritesEveryKeyInOrderWithTheDefaults)
{
	Serializer::Init(m_File);

	const YAML::Node document = ReadFile();
	EXPECT_EQ(ReadLayout(document), ExpectedLayout);
	const YAML::Node root = document["EditorApplicationSettings"];
	EXPECT_EQ(root["Agent"]["Backend"].Scalar(), "None");
	EXPECT_EQ(root["Agent"]["Model"].Scalar(), "anthropic/claude-sonnet-4");
	EXPECT_EQ(root["PindoEditor"]["MujocoForcePerMeter"].as<float>(), 100.0f);
	EXPECT_EQ(root["PindoEditor"]["SimpleUX"].as<bool>(), true);
	EXPECT_EQ(root["Scripting"]["DebuggerListenPort"].Scalar(), "2550");
	EXPECT_EQ(root["ContentBrowser"]["ThumbnailSize"].Scalar(), "128");
	EXPECT_EQ(root["Agent"]["ClaudeShimPort"].Scalar(), "11440");
	EXPECT_EQ(root["Agent"]["ClaudeTimeoutSeconds"].Scalar(), "300");
	EXPECT_FALSE(std::filesystem::exists(m_KeyFile)) << "an empty key is not stored";
}

struct LoadCase
{
	const char* Name;
	const char* File;
	std::function<void(Settings&)> Before; // the record's values before the load
	std::function<void(const Settings&)> Check;
};

TEST_F(EditorApplicationSettingsTest, LoadFallsBackKeyByKey)
{
	const LoadCase cases[] = {
		{ "empty editor section", "EditorApplicationSettings:\n  PindoEditor: {}\n", {},
			[](const Settings& s) {
				EXPECT_EQ(s.MujocoForcePerMeter, 150.0f) << "the load's fallback differs from a new record's value";
				EXPECT_TRUE(s.SimpleUX);
				EXPECT_EQ(s.UiScale, 1.0f);
				EXPECT_EQ(s.RotationSnapValue, 15.0f);
				EXPECT_EQ(s.MujocoMaxForce, 1500.0f);
				EXPECT_EQ(s.DebuggerListenPort, 2550);
				EXPECT_EQ(s.ThumbnailSize, 128);
			} },
		{ "small thumbnail", "EditorApplicationSettings:\n  ContentBrowser:\n    ThumbnailSize: 50\n", {},
			[](const Settings& s) { EXPECT_EQ(s.ThumbnailSize, 96); } },
		{ "huge thumbnail", "EditorApplicationSettings:\n  ContentBrowser:\n    ThumbnailSize: 4096\n", {},
			[](const Settings& s) { EXPECT_EQ(s.ThumbnailSize, 512); } },
		{ "text thumbnail", "EditorApplicationSettings:\n  ContentBrowser:\n    ThumbnailSize: abc\n    ShowAssetTypes: false\n", {},
			[](const Settings& s) {
				EXPECT_EQ(s.ThumbnailSize, 128);
				EXPECT_FALSE(s.ShowAssetTypes);
			} },
		{ "not a boolean", "EditorApplicationSettings:\n  PindoEditor:\n    SimpleUX: maybe\n    AdvancedMode: maybe\n", {},
			[](const Settings& s) {
				EXPECT_TRUE(s.SimpleUX);
				EXPECT_FALSE(s.AdvancedMode);
			} },
		{ "guarded sections missing", "EditorApplicationSettings:\n  Scripting:\n    ShowHiddenFields: true\n",
			[](Settings& s) {
				s.WordWrap = true;
				s.TabSize = 8;
				s.SidebarWidth = 240.0f;
				s.Model = "kept";
			},
			[](const Settings& s) {
				EXPECT_TRUE(s.ShowHiddenFields);
				EXPECT_TRUE(s.WordWrap);
				EXPECT_EQ(s.TabSize, 8);
				EXPECT_EQ(s.SidebarWidth, 240.0f);
				EXPECT_EQ(s.Model, "kept");
			} },
		{ "port cut to 16 bits", "EditorApplicationSettings:\n  Agent:\n    ClaudeShimPort: 65536\n    ClaudeTimeoutSeconds: 12\n", {},
			[](const Settings& s) {
				EXPECT_EQ(s.ClaudeShimPort, 0);
				EXPECT_EQ(s.ClaudeTimeoutSeconds, 12u);
			} },
		{ "unknown back end", "EditorApplicationSettings:\n  Agent:\n    Backend: Other\n    ApiKey: sk-1\n", {},
			[](const Settings& s) { EXPECT_EQ(s.Backend, AgentBackend::None); } },
		{ "named back end", "EditorApplicationSettings:\n  Agent:\n    Backend: LocalClaude\n", {},
			[](const Settings& s) { EXPECT_EQ(s.Backend, AgentBackend::LocalClaude); } },
		{ "demo key", "EditorApplicationSettings:\n  Agent:\n    ApiKey: demo\n", {},
			[](const Settings& s) {
				EXPECT_EQ(s.Backend, AgentBackend::DevDemo);
				EXPECT_TRUE(s.ApiKey.empty());
			} },
		{ "real key", "EditorApplicationSettings:\n  Agent:\n    ApiKey: sk-1\n", {},
			[](const Settings& s) {
				EXPECT_EQ(s.Backend, AgentBackend::DirectApi);
				EXPECT_EQ(s.ApiKey, "sk-1");
			} },
		{ "no key", "EditorApplicationSettings:\n  Agent:\n    Model: m\n", {},
			[](const Settings& s) {
				EXPECT_EQ(s.Backend, AgentBackend::None);
				EXPECT_EQ(s.Model, "m");
			} },
		{ "no root key", "Other: 1\n", [](Settings& s) { s.ThumbnailSize = 300; },
			[](const Settings& s) { EXPECT_EQ(s.ThumbnailSize, 300); } },
		{ "empty file", "", [](Settings& s) { s.ThumbnailSize = 300; },
			[](const Settings& s) { EXPECT_EQ(s.ThumbnailSize, 300); } },
	};
	for (const LoadCase& row : cases)
	{
		SCOPED_TRACE(row.Name);
		std::filesystem::remove(m_KeyFile);
		Settings::Get() = {};
		if (row.Before)
			row.Before(Settings::Get());
		WriteFile(row.File);
		Serializer::Init(m_File);
		row.Check(Settings::Get());
	}
}

TEST_F(EditorApplicationSettingsTest, UnknownBackEndIsWrittenBackAsNone)
{
	WriteFile("EditorApplicationSettings:\n  Agent:\n    Backend: Other\n");
	Serializer::Init(m_File);
	ASSERT_TRUE(Serializer::SaveSettings());
	EXPECT_EQ(ReadFile()["EditorApplicationSettings"]["Agent"]["Backend"].Scalar(), "None");
}

TEST_F(EditorApplicationSettingsTest, DamagedFileKeepsDefaultsAndIsSetAsideOnceBeforeTheSave)
{
	const char* damaged[] = {
		"EditorApplicationSettings: {PindoEditor: [\n",                                    // not YAML
		"- a list\n",                                                                      // root not a map
		"EditorApplicationSettings: 5\n",                                                  // settings not a map
		"EditorApplicationSettings:\n  PindoEditor:\n    SimpleUX: false\n  Agent: [1]\n", // a section not a map
	};
	const std::filesystem::path badCopy = m_File.string() + ".bad";
	for (const char* text : damaged)
	{
		SCOPED_TRACE(text);
		std::filesystem::remove(badCopy);
		Settings::Get() = {};
		WriteFile(text);

		Serializer::Init(m_File);
		EXPECT_FALSE(Serializer::LoadSettings());
		EXPECT_TRUE(Settings::Get().SimpleUX);
		EXPECT_FALSE(std::filesystem::exists(badCopy)) << "nothing is set aside before a save";

		ASSERT_TRUE(Serializer::SaveSettings());
		EXPECT_EQ(TestSupport::ReadTextFile(badCopy), text);
		EXPECT_EQ(ReadLayout(ReadFile()), ExpectedLayout);

		std::filesystem::remove(badCopy);
		ASSERT_TRUE(Serializer::SaveSettings());
		EXPECT_FALSE(std::filesystem::exists(badCopy)) << "the damaged file is set aside once";
	}
}

TEST_F(EditorApplicationSettingsTest, ChatKeyMovesFromTheFileToAPrivateKeyStore)
{
	WriteFile("EditorApplicationSettings:\n  Agent:\n    ApiKey: sk-secret\n");
	Serializer::Init(m_File);
	ASSERT_TRUE(Serializer::SaveSettings());

	EXPECT_THAT(TestSupport::ReadTextFile(m_File), ::testing::Not(::testing::HasSubstr("sk-secret")));
	EXPECT_FALSE(ReadFile()["EditorApplicationSettings"]["Agent"]["ApiKey"].IsDefined());
	EXPECT_EQ(ReadFile()["EditorApplicationSettings"]["Agent"]["Backend"].Scalar(), "DirectApi");
	EXPECT_EQ(TestSupport::ReadTextFile(m_KeyFile), "sk-secret");
	struct stat status{};
	ASSERT_EQ(stat(m_KeyFile.c_str(), &status), 0);
	EXPECT_EQ(status.st_mode & 0777, 0600u);

	// The next start reads the key back from the store.
	Settings::Get() = {};
	Serializer::Init(m_File);
	EXPECT_EQ(Settings::Get().ApiKey, "sk-secret");
	EXPECT_EQ(Settings::Get().Backend, AgentBackend::DirectApi);

	// Clearing the key removes it from the store.
	Settings::Get().ApiKey.clear();
	ASSERT_TRUE(Serializer::SaveSettings());
	EXPECT_FALSE(std::filesystem::exists(m_KeyFile));
}

TEST_F(EditorApplicationSettingsTest, SaveKeepsWhatTheRecordDoesNotModel)
{
	WriteFile("Header: kept\nEditorApplicationSettings:\n  PindoEditor:\n    FutureOption: 7\n    UiScale: 2\n  Plugins:\n    Enabled: true\n");
	Serializer::Init(m_File);
	EXPECT_EQ(Settings::Get().UiScale, 2.0f);
	Settings::Get().UiScale = 1.5f;
	ASSERT_TRUE(Serializer::SaveSettings());

	const YAML::Node document = ReadFile();
	EXPECT_EQ(document["Header"].Scalar(), "kept");
	EXPECT_EQ(document["EditorApplicationSettings"]["PindoEditor"]["FutureOption"].Scalar(), "7");
	EXPECT_EQ(document["EditorApplicationSettings"]["PindoEditor"]["UiScale"].as<float>(), 1.5f);
	EXPECT_TRUE(document["EditorApplicationSettings"]["Plugins"]["Enabled"].as<bool>());
}

TEST_F(EditorApplicationSettingsTest, UnwritableFolderFailsTheSave)
{
	std::ofstream(m_Root / "PindoEditor") << "a file where the folder belongs";
	Serializer::Init(m_File);
	EXPECT_FALSE(Serializer::SaveSettings());
	EXPECT_TRUE(Settings::Get().SimpleUX);
}

// The editor's start: Init finds the file under the user's configuration folder by itself. It runs
// in a child process, which computes the configuration folder afresh from the environment; the
// child also writes the file it starts from, as the fixture empties the folder in each process.
class EditorSettingsStartTest : public EditorApplicationSettingsTest
{
protected:
	std::filesystem::path ConfigHome() const { return m_Root / "config"; }
	std::filesystem::path StartFile() const { return ConfigHome() / "PindoEngine" / "PindoEditor" / "EditorApplicationSettings.yaml"; }

	void StartAndSave(const std::string& initialFile) const
	{
		setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
		if (!initialFile.empty())
		{
			std::filesystem::create_directories(StartFile().parent_path());
			std::ofstream(StartFile()) << initialFile;
		}
		Serializer::ForceFileKeyStore(true);
		Serializer::Init();
		std::exit(Serializer::SaveSettings() && Serializer::GetFilePath() == StartFile() ? 0 : 1);
	}
};

TEST_F(EditorSettingsStartTest, FirstStartWritesTheDefaultsUnderTheConfigurationFolder)
{
	EXPECT_EXIT(StartAndSave(""), ::testing::ExitedWithCode(0), "");
	ASSERT_TRUE(std::filesystem::exists(StartFile()));
	const YAML::Node document = YAML::LoadFile(StartFile().string());
	EXPECT_EQ(ReadLayout(document), ExpectedLayout);
	EXPECT_EQ(document["EditorApplicationSettings"]["Agent"]["Backend"].Scalar(), "None");
}

TEST_F(EditorSettingsStartTest, DemoKeySelectsTheDemoBackEndAndStoresNoKey)
{
	EXPECT_EXIT(StartAndSave("EditorApplicationSettings:\n  Agent:\n    ApiKey: demo\n"), ::testing::ExitedWithCode(0), "");
	const YAML::Node agent = YAML::LoadFile(StartFile().string())["EditorApplicationSettings"]["Agent"];
	EXPECT_EQ(agent["Backend"].Scalar(), "DevDemo");
	EXPECT_FALSE(agent["ApiKey"].IsDefined());
	EXPECT_FALSE(std::filesystem::exists(StartFile().parent_path() / (std::string(Serializer::ChatKeyAccount) + ".secret")));
}

} // namespace Vorna
