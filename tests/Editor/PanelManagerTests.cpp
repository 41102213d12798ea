#include "Vorna/Editor/PanelManager.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Editor/RecordingImGuiCalls.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <fstream>

namespace Vorna {

namespace {

using ::testing::HasSubstr;

// A panel that records what the manager asks of it; it can close itself while drawing.
class RecordingPanel : public EditorPanel
{
public:
	explicit RecordingPanel(bool* destroyed = nullptr) : m_Destroyed(destroyed) {}
	~RecordingPanel() override
	{
		if (m_Destroyed)
			*m_Destroyed = true;
	}

	void OnImGuiRender(bool& isOpen) override
	{
		++Draws;
		if (isOpen && CloseDuringNextDraw)
		{
			isOpen = false;
			CloseDuringNextDraw = false;
		}
	}
	void OnClose() override { ++Closes; }
	void OnProjectChanged(const Ref<Project>&) override { ++ProjectChanges; }
	void SerializeState(YAML::Emitter& out) const override { out << YAML::Key << "Zoom" << YAML::Value << Zoom; }
	void DeserializeState(const YAML::Node& state) override
	{
		ProjectChangesSeenByState = ProjectChanges;
		if (state["Zoom"])
			Zoom = state["Zoom"].as<int>();
	}

	int Draws = 0;
	int Closes = 0;
	int ProjectChanges = 0;
	int ProjectChangesSeenByState = -1;
	int Zoom = 1;
	bool CloseDuringNextDraw = false;

private:
	bool* m_Destroyed;
};

class OtherPanel : public EditorPanel
{
public:
	void OnImGuiRender(bool&) override {}
};

} // namespace

// A manager whose layout file lives in the test's folder, drawn into a recording ImGui stand-in.
class PanelManagerTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_SavedConfigHome = Platform::GetEnvironmentVariable("XDG_CONFIG_HOME");
		Platform::SetProcessEnvironmentVariable("XDG_CONFIG_HOME", (m_Root / "config").string());
		m_SavedSimpleUX = EditorApplicationSettings::Get().SimpleUX;
		EditorApplicationSettings::Get().SimpleUX = false;
		m_Panels.SetLayoutFilePath(LayoutFile());
	}

	void TearDown() override
	{
		EditorApplicationSettings::Get().SimpleUX = m_SavedSimpleUX;
		if (m_SavedConfigHome.empty())
			Platform::UnsetProcessEnvironmentVariable("XDG_CONFIG_HOME");
		else
			Platform::SetProcessEnvironmentVariable("XDG_CONFIG_HOME", m_SavedConfigHome);
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// The layout file of these tests: an override in the test's folder, named as the default one
	// (the storage folder is fixed for the life of a process).
	std::filesystem::path LayoutFile() const { return m_Root / "PindoEditor" / "EditorLayout.yaml"; }

	void WriteLayout(const std::string& text) const
	{
		std::filesystem::create_directories(LayoutFile().parent_path());
		std::ofstream(LayoutFile()) << text;
	}

	void DrawFrame()
	{
		ScopedImGuiCalls scope(&m_ImGui);
		m_Panels.OnImGuiRender();
	}

	PanelManager m_Panels;
	TestSupport::RecordingImGuiCalls m_ImGui;
	std::string m_SavedConfigHome;
	bool m_SavedSimpleUX = false;
};

TEST_F(PanelManagerTest, PanelIDsAreKeyedByTheirSignExtendedFnvHash)
{
	// Values computed by hand from the hash rule (FNV-1a over signed bytes, one extra multiply).
	const struct
	{
		const char* ID;
		uint32_t Hash;
	} cases[] = {
		{ "SceneHierarchyPanel", 1254897244u },
		{ "ContentBrowserPanel", 1102538908u },
		{ "SidebarPanel", 3359182733u },
		{ "", 84696351u },
	};
	for (const auto& c : cases)
	{
		m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, c.ID, c.ID, PanelUXMode::Both, false);
		EXPECT_NE(m_Panels.GetPanelData(c.Hash), nullptr) << '"' << c.ID << '"';
	}
}

TEST_F(PanelManagerTest, AnIDIsRegisteredOncePerCategory)
{
	bool secondDestroyed = false;
	const Ref<RecordingPanel> first = m_Panels.AddPanel<RecordingPanel>(PanelCategory::Edit, "SettingsPanel", "Settings", PanelUXMode::Both, false);
	const Ref<RecordingPanel> second =
		m_Panels.AddPanel<RecordingPanel>(PanelCategory::Edit, "SettingsPanel", "Settings 2", PanelUXMode::Both, true, &secondDestroyed);

	ASSERT_TRUE(first);
	EXPECT_EQ(second, nullptr);
	EXPECT_TRUE(secondDestroyed) << "the refused panel is released at once";
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), HasSubstr("A panel with the id 'SettingsPanel' has already been added."));
	EXPECT_STREQ(m_Panels.GetPanelData("SettingsPanel")->Name, "Settings");

	const Ref<RecordingPanel> inView = m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "SettingsPanel", "Settings", PanelUXMode::Both, false);
	EXPECT_TRUE(inView) << "another category may hold the same id";
	EXPECT_EQ(m_Panels.GetPanel<RecordingPanel>("SettingsPanel"), first) << "Edit is searched first";
}

TEST_F(PanelManagerTest, GetPanelChecksTheTypeAndReportsUnknownIDs)
{
	m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "LogPanel", "Log", PanelUXMode::Both, false);

	EXPECT_TRUE(m_Panels.GetPanel<RecordingPanel>("LogPanel"));
	EXPECT_EQ(m_Panels.GetPanel<OtherPanel>("LogPanel"), nullptr);
	EXPECT_EQ(m_Panels.GetPanel("Missing"), nullptr);
	EXPECT_EQ(m_Panels.GetPanelData("Missing"), nullptr);
	m_Panels.RemovePanel("Missing");

	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, HasSubstr("Panel 'LogPanel' is not a OtherPanel"));
	EXPECT_THAT(log, HasSubstr("Couldn't find panel with id 'Missing'"));
	EXPECT_TRUE(m_Panels.GetPanelData("LogPanel"));
}

TEST_F(PanelManagerTest, SortedViewsOrderNamesIgnoringLetterCase)
{
	for (const char* name : { "Log", "MuJoCo Force Tool", "gRPC Server", "Material Editor", "File Tree", "Log Extra" })
		m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, name, name, PanelUXMode::Both, false);
	m_Panels.SortPanels();

	std::vector<std::string> names;
	for (const PanelData* data : m_Panels.GetSortedPanels(PanelCategory::View))
		names.emplace_back(data->Name);
	EXPECT_EQ(names, (std::vector<std::string>{ "File Tree", "gRPC Server", "Log", "Log Extra", "Material Editor", "MuJoCo Force Tool" }));
}

TEST_F(PanelManagerTest, OnlyPanelsOfTheCurrentModeAreDrawnAndHiddenOnesKeepTheirFlag)
{
	const Ref<RecordingPanel> simpleOnly = m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "SidebarPanel", "Sidebar", PanelUXMode::Simple, true);
	const Ref<RecordingPanel> both = m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "LogPanel", "Log", PanelUXMode::Both, false);
	m_Panels.SortPanels();

	DrawFrame();
	EXPECT_EQ(simpleOnly->Draws, 0);
	EXPECT_TRUE(m_Panels.GetPanelData("SidebarPanel")->IsOpen);
	EXPECT_EQ(both->Draws, 1) << "closed panels are still asked to draw";

	EditorApplicationSettings::Get().SimpleUX = true;
	DrawFrame();
	EXPECT_EQ(simpleOnly->Draws, 1);
	EXPECT_EQ(both->Draws, 2);
}

TEST_F(PanelManagerTest, EachDrawnWindowGetsItsClass)
{
	m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "A", "A", PanelUXMode::Both, false);
	m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "B", "B", PanelUXMode::Both, false);
	PanelData& docked = *m_Panels.GetPanelData("B");
	docked.WindowClassId = 77;
	docked.DockNodeFlags = 5;
	m_Panels.SortPanels();

	DrawFrame();
	EXPECT_EQ(m_ImGui.Calls, (std::vector<std::string>{ "SetNextWindowClass 0 0 true", "SetNextWindowClass 77 5 false" }));
}

TEST_F(PanelManagerTest, AUserCloseNotifiesThePanelOnceAndSavesTheLayout)
{
	const Ref<RecordingPanel> closing = m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "LogPanel", "Log", PanelUXMode::Both, true);
	const Ref<RecordingPanel> closedBefore = m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "DataPanel", "Observer", PanelUXMode::Both, false);
	m_Panels.SortPanels();
	closing->CloseDuringNextDraw = true;

	DrawFrame();
	EXPECT_EQ(closing->Closes, 1);
	EXPECT_EQ(closedBefore->Closes, 0);
	ASSERT_TRUE(std::filesystem::exists(LayoutFile()));
	EXPECT_THAT(TestSupport::ReadTextFile(LayoutFile()), HasSubstr("IsOpen: false"));

	DrawFrame();
	EXPECT_EQ(closing->Closes, 1) << "a closed panel is not closed again";
}

TEST_F(PanelManagerTest, ARemovedPanelIsReleasedAndNeverDrawnAgain)
{
	bool destroyed = false;
	m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "LogPanel", "Log", PanelUXMode::Both, true, &destroyed);
	const Ref<RecordingPanel> kept = m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "DataPanel", "Observer", PanelUXMode::Both, true);
	m_Panels.SortPanels();

	m_Panels.RemovePanel("LogPanel");
	EXPECT_TRUE(destroyed);
	DrawFrame(); // would read the freed entry under ASan if the sorted view kept it
	EXPECT_EQ(kept->Draws, 1);
	EXPECT_EQ(m_Panels.GetSortedPanels(PanelCategory::View).size(), 1u);
}

TEST_F(PanelManagerTest, TheLayoutFileRoundTripsOpenFlagsAndPanelState)
{
	const Ref<RecordingPanel> hierarchy = m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "SceneHierarchyPanel", "Scene Hierarchy", PanelUXMode::Advanced, false);
	m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "ContentBrowserPanel", "Content Browser", PanelUXMode::Both, true);
	m_Panels.GetPanelData("SceneHierarchyPanel")->IsOpen = true;
	hierarchy->Zoom = 3;
	m_Panels.Serialize();

	const YAML::Node written = YAML::LoadFile(LayoutFile().string());
	ASSERT_TRUE(written["Panels"].IsSequence());
	ASSERT_EQ(written["Panels"].size(), 2u);
	for (const YAML::Node& element : written["Panels"])
	{
		if (element["ID"].as<uint32_t>() == 1254897244u)
		{
			EXPECT_EQ(element["Name"].as<std::string>(), "Scene Hierarchy");
			EXPECT_TRUE(element["IsOpen"].as<bool>());
			EXPECT_EQ(element["State"]["Zoom"].as<int>(), 3);
		}
	}

	m_Panels.GetPanelData("SceneHierarchyPanel")->IsOpen = false;
	m_Panels.GetPanelData("ContentBrowserPanel")->IsOpen = false;
	hierarchy->Zoom = 1;
	m_Panels.OnProjectChanged(nullptr);
	EXPECT_TRUE(m_Panels.GetPanelData("SceneHierarchyPanel")->IsOpen);
	EXPECT_TRUE(m_Panels.GetPanelData("ContentBrowserPanel")->IsOpen);
	EXPECT_EQ(hierarchy->Zoom, 3);
	EXPECT_EQ(hierarchy->ProjectChangesSeenByState, 1) << "panels hear of the project before their state is read";
}

TEST_F(PanelManagerTest, ADamagedLayoutFileChangesNothingItCannotRead)
{
	struct Case
	{
		const char* What;
		const char* Text;
		bool Corrupted;         // the corrupted-file message, no flag changed
		bool HierarchyOpenAfter; // registered closed
		bool BrowserOpenAfter;   // registered open
	};
	const Case cases[] = {
		{ "no Panels key", "Other: []\n", true, false, true },
		{ "broken YAML", "Panels: [ {ID: 1254897244, IsOpen: true\n", true, false, true },
		{ "root not a map", "- 1\n- 2\n", true, false, true },
		{ "Panels not a sequence", "Panels: 12\n", true, false, true },
		{ "element not a map", "Panels:\n  - {ID: 1254897244, IsOpen: true}\n  - 7\n", true, false, true },
		{ "missing IsOpen", "Panels:\n  - {ID: 1102538908}\n", false, false, true },
		{ "non-bool IsOpen", "Panels:\n  - {ID: 1102538908, IsOpen: maybe}\n  - {ID: 1254897244, IsOpen: true}\n", false, true, true },
		{ "unknown ID", "Panels:\n  - {ID: 42, IsOpen: true}\n  - {ID: 1102538908, IsOpen: false}\n", false, false, false },
		{ "ID not a number", "Panels:\n  - {ID: [1], IsOpen: false}\n  - {ID: -3, IsOpen: false}\n", false, false, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.What);
		PanelManager panels;
		panels.SetLayoutFilePath(LayoutFile());
		panels.AddPanel<RecordingPanel>(PanelCategory::View, "SceneHierarchyPanel", "Scene Hierarchy", PanelUXMode::Advanced, false);
		panels.AddPanel<RecordingPanel>(PanelCategory::View, "ContentBrowserPanel", "Content Browser", PanelUXMode::Both, true);
		WriteLayout(c.Text);
		const size_t appLogBefore = TestSupport::ReadLogFile("APP.log").size();

		panels.Deserialize();

		const bool reported = TestSupport::ReadLogFile("APP.log").substr(appLogBefore).find(
								  "Failed to load EditorLayout.yaml because the file appears to be corrupted!") != std::string::npos;
		EXPECT_EQ(reported, c.Corrupted);
		EXPECT_EQ(panels.GetPanelData("SceneHierarchyPanel")->IsOpen, c.HierarchyOpenAfter);
		EXPECT_EQ(panels.GetPanelData("ContentBrowserPanel")->IsOpen, c.BrowserOpenAfter);
	}
}

TEST_F(PanelManagerTest, NoLayoutFileChangesNothingSilently)
{
	m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "ContentBrowserPanel", "Content Browser", PanelUXMode::Both, true);
	m_Panels.Deserialize();
	EXPECT_TRUE(m_Panels.GetPanelData("ContentBrowserPanel")->IsOpen);
	EXPECT_THAT(TestSupport::ReadLogFile("APP.log"), ::testing::Not(HasSubstr("corrupted")));
}

TEST_F(PanelManagerTest, TheSimpleModeOverrideIsWrittenInsteadOfTheDefault)
{
	m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "SidebarPanel", "Sidebar", PanelUXMode::Simple, true);
	WriteLayout("Panels: []\n");
	const std::filesystem::path simpleFile = LayoutFile().parent_path() / "EditorLayout_simpleux.yaml";

	m_Panels.SetLayoutFilePath(simpleFile);
	m_Panels.Serialize();
	EXPECT_THAT(TestSupport::ReadTextFile(simpleFile), HasSubstr("3359182733"));
	EXPECT_EQ(TestSupport::ReadTextFile(LayoutFile()), "Panels: []\n");

	m_Panels.SetLayoutFilePath(LayoutFile());
	m_Panels.Serialize();
	EXPECT_THAT(TestSupport::ReadTextFile(LayoutFile()), HasSubstr("3359182733"));
}

TEST_F(PanelManagerTest, TheDefaultLayoutFileIsInTheEditorsStorageFolder)
{
	const std::filesystem::path expected = FileSystem::GetPersistentStoragePath() / "PindoEditor" / "EditorLayout.yaml";
	EXPECT_EQ(m_Panels.GetDefaultLayoutFile(), expected);
	m_Panels.SetLayoutFilePath({});
	EXPECT_EQ(m_Panels.GetLayoutFile(), expected);
}

TEST_F(PanelManagerTest, AFailedWriteIsReportedAndLeavesNoPartialFile)
{
	m_Panels.AddPanel<RecordingPanel>(PanelCategory::View, "SidebarPanel", "Sidebar", PanelUXMode::Simple, true);
	// A regular file where the layout's folder should be: the write cannot succeed, even as root.
	std::ofstream(m_Root / "blocked") << "x";
	const std::filesystem::path target = m_Root / "blocked" / "EditorLayout.yaml";
	m_Panels.SetLayoutFilePath(target);

	m_Panels.Serialize();
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), HasSubstr("Couldn't write the panel layout '" + target.string() + "'"));
	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "blocked"), "x");
}

} // namespace Vorna
