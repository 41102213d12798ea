#include "Vorna/Editor/AssetEditor.h"

#include "Editor/RecordingImGuiCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Vorna {

namespace {

// An editor window that records its virtual calls into the same list as the ImGui calls, so the
// order of both is visible.
class RecordingEditor : public AssetEditor
{
public:
	RecordingEditor(UUID handle, std::vector<std::string>& calls) : AssetEditor("Edit Texture", handle), m_Calls(calls) {}

	void SetAsset(const Ref<Asset>&) override {}
	int32_t GetWindowFlags() override
	{
		m_Calls.push_back("GetWindowFlags");
		return 8;
	}
	void OnWindowStylePush() override { m_Calls.push_back("OnWindowStylePush"); }
	void OnWindowStylePop() override { m_Calls.push_back("OnWindowStylePop"); }

protected:
	void OnOpen() override { m_Calls.push_back("OnOpen"); }
	void OnClose() override { m_Calls.push_back("OnClose"); }
	void Render() override { m_Calls.push_back("Render"); }

private:
	std::vector<std::string>& m_Calls;
};

} // namespace

class AssetEditorTest : public ::testing::Test
{
protected:
	TestSupport::RecordingImGuiCalls m_ImGui;
	ScopedImGuiCalls m_Scope{ &m_ImGui };
	RecordingEditor m_Editor{ UUID(42), m_ImGui.Calls };
};

TEST_F(AssetEditorTest, TheWindowKeepsItsIdentityWhenRetitled)
{
	EXPECT_EQ(m_Editor.GetTitle(), "Edit Texture");
	EXPECT_EQ(m_Editor.GetWindowName(), "Edit Texture###Edit Texture_42");
	m_Editor.SetTitle("Brick.png");
	EXPECT_EQ(m_Editor.GetWindowName(), "Brick.png###Edit Texture_42");
}

TEST_F(AssetEditorTest, SizeLimitsFallBackToDefaultsAndKeepTheMaximumAboveTheMinimum)
{
	const struct
	{
		uint32_t MinW, MinH, MaxW, MaxH;
		WindowSize ExpectedMin, ExpectedMax;
	} cases[] = {
		{ 0, 0, 0, 0, { 200, 400 }, { 2000, 2000 } },
		{ 300, 900, 250, 0, { 300, 900 }, { 600, 2000 } },
		{ 500, 500, 500, 500, { 500, 500 }, { 1000, 1000 } },
		{ 0, 3000, 700, 0, { 200, 3000 }, { 700, 6000 } },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.MinW << "x" << c.MinH << " / " << c.MaxW << "x" << c.MaxH);
		m_Editor.SetMinSize(c.MinW, c.MinH);
		m_Editor.SetMaxSize(c.MaxW, c.MaxH);
		EXPECT_EQ(m_Editor.GetMinSize(), c.ExpectedMin);
		EXPECT_EQ(m_Editor.GetMaxSize(), c.ExpectedMax);
	}
}

TEST_F(AssetEditorTest, AClosedEditorCallsNothing)
{
	m_Editor.OnImGuiRender();
	EXPECT_TRUE(m_ImGui.Calls.empty());
}

TEST_F(AssetEditorTest, AFrameRunsItsStepsInOrderAndFocusOutlastsTheFirstFrame)
{
	m_Editor.SetOpen(true);
	m_ImGui.Calls.clear();
	m_ImGui.AppearingAnswers = { true, false };
	m_ImGui.DockId = 9;

	m_Editor.OnImGuiRender();
	EXPECT_EQ(m_ImGui.Calls, (std::vector<std::string>{ "SetNextWindowFocus", "SetNextWindowClass 0 0 true", "OnWindowStylePush",
								 "SetNextWindowSizeConstraints 200 400 2000 2000", "GetWindowFlags", "Begin Edit Texture###Edit Texture_42 8",
								 "OnWindowStylePop", "GetWindowDockId", "SetWindowFocus", "IsWindowAppearing", "Render", "End" }));
	EXPECT_EQ(m_Editor.GetCurrentDockNodeId(), 9u);
	EXPECT_TRUE(m_Editor.IsFocusRequested()) << "an appearing window is focused again next frame";

	m_Editor.OnImGuiRender();
	EXPECT_FALSE(m_Editor.IsFocusRequested());
	m_ImGui.Calls.clear();
	m_Editor.OnImGuiRender();
	EXPECT_EQ(m_ImGui.Calls.front(), "SetNextWindowClass 0 0 true") << "no focus calls once the request ended";
}

TEST_F(AssetEditorTest, AHiddenWindowSkipsRenderButStillEndsAndRecordsItsDockNode)
{
	m_Editor.SetOpen(true);
	m_ImGui.Calls.clear();
	m_ImGui.BeginResults = { false };
	m_ImGui.DockId = 5;

	m_Editor.OnImGuiRender();
	EXPECT_EQ(std::count(m_ImGui.Calls.begin(), m_ImGui.Calls.end(), "Render"), 0);
	EXPECT_EQ(m_ImGui.Calls.back(), "End");
	EXPECT_EQ(m_Editor.GetCurrentDockNodeId(), 5u);
}

TEST_F(AssetEditorTest, TheCloseButtonGivesOneOnCloseAfterEnd)
{
	m_Editor.SetOpen(true);
	m_ImGui.Calls.clear();
	m_ImGui.PressCloseButtonAtNextBegin = true;

	m_Editor.OnImGuiRender();
	ASSERT_GE(m_ImGui.Calls.size(), 2u);
	EXPECT_EQ(m_ImGui.Calls[m_ImGui.Calls.size() - 2], "End");
	EXPECT_EQ(m_ImGui.Calls.back(), "OnClose");
	EXPECT_EQ(std::count(m_ImGui.Calls.begin(), m_ImGui.Calls.end(), "Render"), 0);
	EXPECT_FALSE(m_Editor.IsOpen());

	m_ImGui.Calls.clear();
	m_Editor.OnImGuiRender();
	m_Editor.SetOpen(false);
	EXPECT_TRUE(m_ImGui.Calls.empty()) << "closed once, never again";
}

TEST_F(AssetEditorTest, OpeningTwiceCallsOnOpenOnce)
{
	m_Editor.SetOpen(true);
	m_Editor.SetOpen(true);
	EXPECT_EQ(m_ImGui.Calls, (std::vector<std::string>{ "OnOpen" }));
	EXPECT_TRUE(m_Editor.IsFocusRequested());
}

} // namespace Vorna
