// The editor layer's panels: the registrations made at attach, the layout they leave behind, the
// call-backs wired to them, and the asset editors served by a run without a window.

#include "EditorLayer/EditorLayer.h"

#include "AgentBridge/Agent/AgentChatPanel.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/AssetEditorPanelInterface.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <fstream>
#include <set>

namespace Vorna {

namespace {

using ::testing::HasSubstr;

class FakeAsset : public Asset
{
public:
	explicit FakeAsset(AssetHandle handle) { Handle = handle; }
	AssetType GetAssetType() const override { return AssetType::Texture; }
};

class FakeTextureViewer : public AssetEditor
{
public:
	explicit FakeTextureViewer(UUID handle) : AssetEditor("Edit Texture", handle) {}
	void SetAsset(const Ref<Asset>&) override {}

protected:
	void OnOpen() override {}
	void OnClose() override {}
	void Render() override {}
};

} // namespace

class EditorLayerPanelsTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		setenv("XDG_CONFIG_HOME", (m_Root / "config").c_str(), 1);
		MainThreadDispatcher::RecordMainThread();
		StartApplication();
	}

	void TearDown() override
	{
		m_Application.reset();
		unsetenv("XDG_CONFIG_HOME");
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	void StartApplication()
	{
		m_Application = std::make_unique<Application>(TestSupport::HeadlessApplicationSpecification());
		m_Layer = new EditorLayer(Ref<UserPreferences>::Create(), { .Headless = true });
		m_Application->PushLayer(m_Layer);
	}

	static std::filesystem::path LayoutFile() { return FileSystem::GetPersistentStoragePath() / "PindoEditor" / "EditorLayout.yaml"; }

	std::unique_ptr<Application> m_Application;
	EditorLayer* m_Layer = nullptr; // owned by the application
};

TEST_F(EditorLayerPanelsTest, AttachingRegistersTheEditorsPanelsInTheirMenusAndModes)
{
	const struct
	{
		const char* ID;
		const char* Name;
		PanelCategory Category;
		PanelUXMode Mode;
	} expected[] = {
		{ "SceneHierarchyPanel", "Scene Hierarchy", PanelCategory::View, PanelUXMode::Advanced },
		{ "SettingsPanel", "Settings", PanelCategory::Edit, PanelUXMode::Both },
		{ "AudioEventsEditor", "Audio Events", PanelCategory::Edit, PanelUXMode::Both },
		{ "EditorConsolePanel", "Log", PanelCategory::View, PanelUXMode::Both },
		{ "ScriptsPanel", "File Tree", PanelCategory::View, PanelUXMode::Advanced },
		{ "AgentPanel", "Agent", PanelCategory::View, PanelUXMode::Both },
		{ "ShortcutsPanel", "Shortcuts", PanelCategory::Help, PanelUXMode::Both },
		{ "LicensesPanel", "Licenses", PanelCategory::Help, PanelUXMode::Both },
		{ "SidebarPanel", "Sidebar", PanelCategory::View, PanelUXMode::Simple },
		{ "SceneRendererPanel", "Scene Renderer", PanelCategory::View, PanelUXMode::Both },
	};
	PanelManager& panels = *m_Layer->GetPanelManager();
	for (const auto& row : expected)
	{
		SCOPED_TRACE(row.ID);
		const auto& map = panels.GetPanels(row.Category);
		const auto it = map.find(Identifier::Hash(row.ID));
		ASSERT_NE(it, map.end());
		EXPECT_STREQ(it->second.Name, row.Name);
		EXPECT_EQ(it->second.UXMode, row.Mode);
	}

	EXPECT_EQ(panels.GetPanels(PanelCategory::Edit).size(), 2u);
	EXPECT_EQ(panels.GetPanels(PanelCategory::View).size(), 22u);
	EXPECT_EQ(panels.GetPanels(PanelCategory::Help).size(), 2u);
	ASSERT_EQ(panels.GetSortedPanels(PanelCategory::View).size(), 22u) << "sorted once after the last registration";
	EXPECT_STREQ(panels.GetSortedPanels(PanelCategory::View).front()->Name, "Agent");
	EXPECT_STREQ(panels.GetSortedPanels(PanelCategory::Help).front()->Name, "Licenses");

	std::set<std::string> open;
	for (const PanelCategory category : { PanelCategory::Edit, PanelCategory::View, PanelCategory::Help })
	{
		for (const auto& [id, data] : panels.GetPanels(category))
		{
			if (data.IsOpen)
				open.insert(data.Name);
		}
	}
	EXPECT_EQ(open, (std::set<std::string>{ "Content Browser", "Log", "Sidebar" }));
	EXPECT_TRUE(panels.GetPanel<AgentChatPanel>("AgentPanel")) << "the chat panel holds its id, no second registration";
}

TEST_F(EditorLayerPanelsTest, DetachingSavesTheLayoutAndTheNextRunReadsItBack)
{
	m_Application.reset();
	const YAML::Node saved = YAML::LoadFile(LayoutFile().string());
	ASSERT_EQ(saved["Panels"].size(), 26u);

	// Open the scene hierarchy by hand, as a user editing the file would.
	std::string text = TestSupport::ReadTextFile(LayoutFile());
	const size_t entry = text.find("ID: 1254897244");
	ASSERT_NE(entry, std::string::npos);
	const size_t flag = text.find("IsOpen: false", entry);
	ASSERT_NE(flag, std::string::npos);
	text.replace(flag, 13, "IsOpen: true");
	std::ofstream(LayoutFile()) << text;

	StartApplication();
	EXPECT_TRUE(m_Layer->GetPanelManager()->GetPanelData(1254897244u)->IsOpen);
	m_Application.reset();
	for (const YAML::Node& element : YAML::LoadFile(LayoutFile().string())["Panels"])
	{
		if (element["ID"].as<uint32_t>() == 1254897244u)
		{
			EXPECT_TRUE(element["IsOpen"].as<bool>()) << "kept open in the rewritten file";
		}
	}
}

TEST_F(EditorLayerPanelsTest, OpeningAMaterialShowsTheMaterialEditor)
{
	AssetEditorPanelInterface::GetOpenMaterialCallback()(UUID(5));
	EXPECT_TRUE(m_Layer->GetPanelManager()->GetPanelData("MaterialsPanel")->IsOpen);
}

TEST_F(EditorLayerPanelsTest, WithoutAWindowAssetEditorRequestsAreStillServedEachFrame)
{
	AssetEditorPanelManager& editors = m_Layer->GetAssetEditorPanelManager();
	EXPECT_EQ(AssetEditorPanelInterface::GetManager(), &editors);
	editors.RegisterEditor<FakeTextureViewer>(AssetType::Texture);

	AssetEditorPanelInterface::OpenEditor(Ref<FakeAsset>::Create(8));
	m_Layer->OnUpdate(0.016f);
	ASSERT_EQ(editors.GetEditors().size(), 1u);

	editors.CloseEditor(8);
	m_Layer->OnUpdate(0.016f);
	EXPECT_TRUE(editors.GetEditors().empty());

	m_Application.reset();
	EXPECT_EQ(AssetEditorPanelInterface::GetManager(), nullptr) << "detaching clears the manager";
}

} // namespace Vorna
