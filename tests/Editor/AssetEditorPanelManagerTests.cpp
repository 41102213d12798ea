#include "Vorna/Editor/AssetEditorPanelManager.h"

#include "Vorna/Asset/Asset.h"
#include "Vorna/Editor/AssetEditorPanelInterface.h"

#include "Editor/RecordingImGuiCalls.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorna {

namespace {

class FakeAsset : public Asset
{
public:
	FakeAsset(AssetHandle handle, AssetType type) : m_Type(type) { Handle = handle; }
	AssetType GetAssetType() const override { return m_Type; }

private:
	AssetType m_Type;
};

// What every fake editor did, by asset handle; editors are destroyed by the manager, so the record
// outlives them.
struct EditorJournal
{
	std::map<uint64_t, int> Opens, Closes, Renders, Destroyed;
	std::function<void(AssetEditor&)> OnRender; // runs inside Render
	bool RefuseToOpen = false;
};

EditorJournal* s_Journal = nullptr;

class FakeEditor : public AssetEditor
{
public:
	explicit FakeEditor(UUID handle) : AssetEditor("Fake Editor", handle) {}
	~FakeEditor() override
	{
		if (s_Journal)
			++s_Journal->Destroyed[GetAssetHandle()];
	}

	void SetAsset(const Ref<Asset>&) override {}

protected:
	void OnOpen() override
	{
		++s_Journal->Opens[GetAssetHandle()];
		if (s_Journal->RefuseToOpen)
			SetOpen(false);
	}
	void OnClose() override { ++s_Journal->Closes[GetAssetHandle()]; }
	void Render() override
	{
		++s_Journal->Renders[GetAssetHandle()];
		if (s_Journal->OnRender)
			s_Journal->OnRender(*this);
	}
};

} // namespace

class AssetEditorPanelManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		s_Journal = &m_Journal;
		m_Manager.RegisterEditor<FakeEditor>(AssetType::Texture);
		m_Manager.RegisterEditor<FakeEditor>(AssetType::Prefab);
	}

	void TearDown() override
	{
		AssetEditorPanelInterface::SetManager(nullptr);
		AssetEditorPanelInterface::SetOpenMaterialCallback({});
		s_Journal = nullptr;
	}

	static Ref<Asset> MakeAsset(uint64_t handle, AssetType type = AssetType::Texture) { return Ref<FakeAsset>::Create(handle, type); }

	void DrawPass() { m_Manager.OnImGuiRender(); }

	std::vector<uint64_t> DrawingOrder() const
	{
		std::vector<uint64_t> handles;
		for (const auto& editor : m_Manager.GetEditors())
			handles.push_back(editor->GetAssetHandle());
		return handles;
	}

	std::vector<uint64_t> EditorsOfType(AssetType type) const
	{
		std::vector<uint64_t> handles;
		for (const AssetEditor* editor : m_Manager.GetEditorsOfType(type))
			handles.push_back(editor->GetAssetHandle());
		return handles;
	}

	EditorJournal m_Journal;
	TestSupport::RecordingImGuiCalls m_ImGui;
	ScopedImGuiCalls m_Scope{ &m_ImGui };
	AssetEditorPanelManager m_Manager;
};

TEST_F(AssetEditorPanelManagerTest, OneEditorPerAssetAndARepeatedOpenFocusesIt)
{
	m_Manager.OpenEditor(MakeAsset(7));
	m_Manager.OpenEditor(MakeAsset(7));
	EXPECT_TRUE(m_Manager.GetEditors().empty()) << "opening waits for the drawing pass";

	DrawPass();
	ASSERT_EQ(m_Manager.GetEditors().size(), 1u);
	EXPECT_EQ(m_Journal.Opens[7], 1);
	DrawPass();
	EXPECT_FALSE(m_Manager.GetEditors().front()->IsFocusRequested());

	m_Manager.OpenEditor(MakeAsset(7));
	m_Manager.OnFrameWithoutDrawing();
	EXPECT_EQ(m_Manager.GetEditors().size(), 1u);
	EXPECT_TRUE(m_Manager.GetEditors().front()->IsFocusRequested());
}

TEST_F(AssetEditorPanelManagerTest, RequestsWithoutAnEditorClassOrAssetAreDropped)
{
	m_Manager.OpenEditor(nullptr);
	m_Manager.OpenEditor(MakeAsset(3, AssetType::Mesh));
	DrawPass();
	EXPECT_TRUE(m_Manager.GetEditors().empty());
	EXPECT_TRUE(m_Manager.GetEditorsOfType(AssetType::Mesh).empty());
}

TEST_F(AssetEditorPanelManagerTest, ARequestMadeWhileDrawingIsServedNextPass)
{
	m_Journal.OnRender = [](AssetEditor&) {
		AssetEditorPanelInterface::OpenEditor(MakeAsset(2));
		s_Journal->OnRender = nullptr;
	};
	AssetEditorPanelInterface::SetManager(&m_Manager);
	AssetEditorPanelInterface::OpenEditor(MakeAsset(1));

	DrawPass();
	EXPECT_EQ(DrawingOrder(), (std::vector<uint64_t>{ 1 }));
	DrawPass();
	EXPECT_EQ(DrawingOrder(), (std::vector<uint64_t>{ 1, 2 }));
	EXPECT_EQ(m_Journal.Renders[2], 1) << "a new editor is drawn in the pass that creates it";
}

TEST_F(AssetEditorPanelManagerTest, NewWindowsDockBesideADockedSiblingElseTheTypeDefaultElseTheFallback)
{
	m_Manager.SetFallbackDockNode(30);
	m_Manager.SetDefaultDockNode(AssetType::Prefab, 20);
	m_Manager.OpenEditor(MakeAsset(1));
	m_Manager.OpenEditor(MakeAsset(2));
	m_Manager.OpenEditor(MakeAsset(3, AssetType::Prefab));
	m_ImGui.DockId = 0;
	m_Manager.OnFrameWithoutDrawing(); // created, not yet drawn: no sibling has a dock node

	const auto pending = [this](size_t index) { return m_Manager.GetEditors()[index]->GetPendingDockNodeId(); };
	EXPECT_EQ(pending(0), 30u);
	EXPECT_EQ(pending(1), 30u) << "the first of its type has not been drawn yet";
	EXPECT_EQ(pending(2), 20u);

	m_ImGui.DockId = 9;
	DrawPass();
	EXPECT_EQ(pending(0), 0u) << "the docking request is used once";
	EXPECT_EQ(std::count(m_ImGui.Calls.begin(), m_ImGui.Calls.end(), "SetNextWindowDockIdOnce 30"), 2);

	m_Manager.OpenEditor(MakeAsset(4));
	m_ImGui.Calls.clear();
	DrawPass();
	EXPECT_EQ(std::count(m_ImGui.Calls.begin(), m_ImGui.Calls.end(), "SetNextWindowDockIdOnce 9"), 1) << "joins its docked sibling";
	EXPECT_EQ(std::count_if(m_ImGui.Calls.begin(), m_ImGui.Calls.end(), [](const std::string& call) { return call.starts_with("SetNextWindowDockIdOnce"); }), 1);
}

TEST_F(AssetEditorPanelManagerTest, AClosedEditorIsSwapRemovedAtTheEndOfThePass)
{
	for (uint64_t handle : { 1, 2, 3, 4 })
		m_Manager.OpenEditor(MakeAsset(handle, handle == 3 ? AssetType::Prefab : AssetType::Texture));
	DrawPass();

	m_Manager.CloseEditor(2);
	EXPECT_EQ(m_Journal.Closes[2], 1);
	EXPECT_EQ(m_Journal.Destroyed[2], 0) << "it stays until the end of the pass";
	DrawPass();
	EXPECT_EQ(m_Journal.Destroyed[2], 1);
	EXPECT_EQ(m_Journal.Renders[2], 1) << "not drawn in the pass that removes it";
	EXPECT_EQ(DrawingOrder(), (std::vector<uint64_t>{ 1, 4, 3 }));
	EXPECT_EQ(EditorsOfType(AssetType::Texture), (std::vector<uint64_t>{ 1, 4 }));

	m_Manager.CloseEditor(3);
	DrawPass();
	EXPECT_TRUE(m_Manager.GetEditorsOfType(AssetType::Prefab).empty());

	m_Manager.OpenEditor(MakeAsset(2));
	DrawPass();
	EXPECT_EQ(m_Journal.Opens[2], 2) << "reopening makes a fresh editor";
}

TEST_F(AssetEditorPanelManagerTest, AnEditorThatRefusesToOpenGoesWithoutBeingDrawn)
{
	m_Journal.RefuseToOpen = true;
	m_Manager.OpenEditor(MakeAsset(5));
	DrawPass();
	EXPECT_EQ(m_Journal.Closes[5], 1);
	EXPECT_EQ(m_Journal.Destroyed[5], 1);
	EXPECT_EQ(m_Journal.Renders[5], 0);
	EXPECT_TRUE(m_ImGui.Calls.empty());
}

TEST_F(AssetEditorPanelManagerTest, CloseAllEditorsClosesOpenOnesDestroysAllAndKeepsQueuedRequests)
{
	m_Manager.OpenEditor(MakeAsset(1));
	m_Manager.OpenEditor(MakeAsset(2));
	DrawPass();
	m_Manager.CloseEditor(2);
	m_Manager.OpenEditor(MakeAsset(3));

	m_Manager.CloseAllEditors();
	EXPECT_EQ(m_Journal.Closes[1], 1);
	EXPECT_EQ(m_Journal.Closes[2], 1) << "an editor already closed is not closed again";
	EXPECT_EQ(m_Journal.Destroyed[1], 1);
	EXPECT_EQ(m_Journal.Destroyed[2], 1);
	EXPECT_TRUE(m_Manager.GetEditorsOfType(AssetType::Texture).empty());

	DrawPass();
	EXPECT_EQ(DrawingOrder(), (std::vector<uint64_t>{ 3 }));
}

TEST_F(AssetEditorPanelManagerTest, TheDockClassReachesLiveAndLaterEditors)
{
	m_Manager.OpenEditor(MakeAsset(1));
	DrawPass();
	m_Manager.SetDockClassForAll(55);
	m_Manager.OpenEditor(MakeAsset(2));
	DrawPass();
	for (const auto& editor : m_Manager.GetEditors())
		EXPECT_EQ(editor->GetWindowClassId(), 55u);

	m_Manager.ClearDockClassForAll();
	m_Manager.OpenEditor(MakeAsset(3));
	DrawPass();
	for (const auto& editor : m_Manager.GetEditors())
		EXPECT_EQ(editor->GetWindowClassId(), 0u);
}

TEST_F(AssetEditorPanelManagerTest, MaterialsGoToTheMaterialCallbackNeverToTheManager)
{
	m_Manager.RegisterEditor<FakeEditor>(AssetType::Material);
	AssetEditorPanelInterface::SetManager(&m_Manager);
	std::vector<uint64_t> opened;
	AssetEditorPanelInterface::SetOpenMaterialCallback([&](UUID handle) { opened.push_back(handle); });

	AssetEditorPanelInterface::OpenEditor(MakeAsset(11, AssetType::Material));
	DrawPass();
	EXPECT_EQ(opened, (std::vector<uint64_t>{ 11 }));
	EXPECT_TRUE(m_Manager.GetEditors().empty());

	AssetEditorPanelInterface::SetManager(nullptr);
	AssetEditorPanelInterface::OpenEditor(MakeAsset(12, AssetType::Material));
	AssetEditorPanelInterface::OpenEditor(MakeAsset(13));
	DrawPass();
	EXPECT_EQ(opened, (std::vector<uint64_t>{ 11, 12 })) << "a material reaches the call-back even without a manager";
	EXPECT_TRUE(m_Manager.GetEditors().empty());
}

} // namespace Vorna
