#include "Vorna/ImGui/ImGuiExCachedHeight.h"
#include "Vorna/ImGui/ImGuiExDockTree.h"
#include "Vorna/ImGui/ImGuiExImages.h"
#include "Vorna/ImGui/ImGuiExPopups.h"
#include "Vorna/ImGui/ImGuiExShadows.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"
#include "Vorna/ImGui/ImGuiExWindowFrame.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/Renderer/Texture.h"

#include "ImGui/FakeRhiObjects.h"
#include "ImGui/ImGuiExFrameDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace Vorna {

using Testing::ImGuiExFrameDriver;

// The utilities read and write these internal fields of ImGui 1.92.7; another ImGui fails here.
static_assert(IMGUI_VERSION_NUM == 19263, "the UI kit's window, dock-node and style helpers are written against ImGui 1.92.7");
static_assert(std::is_same_v<decltype(ImGuiWindow::TitleBarHeight), float> && std::is_same_v<decltype(ImGuiWindow::MenuBarHeight), float>);
static_assert(std::is_same_v<decltype(ImGuiWindow::ResizeBorderHeld), signed char>);
static_assert(std::is_same_v<decltype(ImGuiWindow::OuterRectClipped), ImRect> && std::is_same_v<decltype(ImGuiWindow::ContentSizeIdeal), ImVec2>);
static_assert(std::is_same_v<decltype(ImGuiWindowTempData::MenuBarAppending), bool> && std::is_same_v<decltype(ImGuiWindowTempData::MenuBarOffset), ImVec2>);
static_assert(std::is_same_v<decltype(ImGuiNextWindowData::HasFlags), ImGuiNextWindowDataFlags>);
static_assert(std::is_same_v<decltype(ImGuiContext::WindowsBorderHoverPadding), float> && std::is_same_v<decltype(ImGuiContext::ComboPreviewData), ImGuiComboPreviewData>);
static_assert(std::is_same_v<decltype(ImGuiDockNode::LocalFlagsInWindows), ImGuiDockNodeFlags> && std::is_same_v<decltype(ImGuiStyle::DisplayWindowPadding), ImVec2>);

namespace {

// "(x, y)" for failure messages.
std::string Text(ImVec2 v)
{
	return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

bool ItemsDisabled()
{
	return (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
}

// A texture whose image has a GPU texture that exists only as a description.
Ref<Texture2D> FakeTexture2D()
{
	TextureSpecification specification;
	specification.Width = 8;
	specification.Height = 64;
	specification.GenerateMips = false;
	Ref<Texture2D> texture = Ref<Texture2D>::Create(specification, Buffer());
	texture->GetImage()->GetImageInfo().GpuTexture = Testing::FakeTexture::Make();
	return texture;
}

// The vertices `draw` adds to the current window's draw list.
std::vector<ImDrawVert> VerticesOf(const std::function<void()>& draw)
{
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	const int before = drawList->VtxBuffer.Size;
	draw();
	return std::vector<ImDrawVert>(drawList->VtxBuffer.Data + before, drawList->VtxBuffer.Data + drawList->VtxBuffer.Size);
}

class UtilitiesTest : public ::testing::Test
{
protected:
	~UtilitiesTest() override { ImGuiRenderer::StaticShutdown(); }
	ImGuiExFrameDriver m_Driver;
};

} // namespace

TEST_F(UtilitiesTest, ScopedDisableNestsAndAFalseGuardLeavesTheRegionDisabled)
{
	m_Driver.Frame([] {
		{
			ImGuiEx::ScopedDisable outer(true);
			EXPECT_TRUE(ItemsDisabled());
			{
				ImGuiEx::ScopedDisable inner(false);
				EXPECT_TRUE(ItemsDisabled());
			}
			EXPECT_TRUE(ItemsDisabled()) << "a false guard ended its enclosing region";
			{
				ImGuiEx::ScopedDisable inner(true);
				EXPECT_EQ(GImGui->DisabledStackSize, 2);
			}
			EXPECT_EQ(GImGui->DisabledStackSize, 1);
		}
		EXPECT_FALSE(ItemsDisabled());
		EXPECT_EQ(GImGui->DisabledStackSize, 0);
		{
			ImGuiEx::ScopedDisable alone(false);
			EXPECT_FALSE(ItemsDisabled());
		}
	});
}

// Frame by frame: the block's height as read before it is drawn, then its content's height.
TEST_F(UtilitiesTest, CachedHeightIsTheDefaultUntilMeasuredThenTheLastMeasure)
{
	const float spacing = ImGui::GetStyle().ItemSpacing.y;
	struct Row
	{
		float ContentHeight;
		float ReadBefore;
	};
	const Row rows[] = {
		{ 100.0f, 42.0f },           // nothing measured yet
		{ 50.0f, 100.0f + spacing }, // last frame's block
		{ 50.0f, 50.0f + spacing },
	};
	for (const Row& row : rows)
	{
		m_Driver.Frame([&] {
			EXPECT_FLOAT_EQ(ImGuiEx::GetCachedHeight("block", 42.0f), row.ReadBefore);
			ImGuiEx::BeginCachedHeight("block");
			ImGui::Dummy(ImVec2(10.0f, row.ContentHeight));
			ImGuiEx::EndCachedHeight();
			EXPECT_FLOAT_EQ(ImGuiEx::GetCachedHeight("other", 7.0f), 7.0f);
		});
	}
}

TEST_F(UtilitiesTest, PopupPushesItsStyleOnlyWhileOpen)
{
	const auto stackSizes = [] { return std::pair{ GImGui->StyleVarStack.Size, GImGui->ColorStack.Size }; };
	bool open = false;
	bool requestOpen = false;
	bool requestClose = false;
	const auto body = [&] {
		if (requestOpen)
			ImGui::OpenPopup("menu");
		const auto before = stackSizes();
		open = ImGuiEx::BeginPopup("menu");
		if (!open)
		{
			EXPECT_EQ(stackSizes(), before) << "a closed popup pushed style";
			return;
		}
		EXPECT_EQ(ImGui::GetColorU32(ImGuiCol_HeaderHovered), IM_COL32(0, 0, 0, 80));
		EXPECT_EQ(GImGui->Style.WindowPadding.x, 1.0f);
		ImGui::TextUnformatted("item");
		if (requestClose)
			ImGui::CloseCurrentPopup();
		ImGuiEx::EndPopup();
		EXPECT_EQ(stackSizes(), before);
	};
	m_Driver.Frame(body);
	EXPECT_FALSE(open);
	requestOpen = true;
	m_Driver.Frame(body);
	requestOpen = false;
	EXPECT_TRUE(open);
	m_Driver.Frame(body);
	EXPECT_TRUE(open);
	requestClose = true;
	m_Driver.Frame(body);
	requestClose = false;
	m_Driver.Frame(body);
	EXPECT_FALSE(open);
}

TEST_F(UtilitiesTest, ContextMenuHeaderOpensOnAClickAndRulesItsRow)
{
	bool open = true;
	ImVec2 header;
	size_t lineVertices = 0;
	const auto body = [&] {
		const std::vector<ImDrawVert> drawn = VerticesOf([&] { open = ImGuiEx::ContextMenuHeader("Physics"); });
		header = ImVec2(GImGui->LastItemData.Rect.GetCenter());
		lineVertices = 0;
		for (const ImDrawVert& vertex : drawn)
			lineVertices += vertex.col == ImGui::GetColorU32(ImGuiCol_Separator);
	};
	m_Driver.Frame(body);
	EXPECT_FALSE(open) << "a header is closed by default";
	m_Driver.Click(ImVec2(30.0f, 12.0f), body);
	m_Driver.Frame(body);
	EXPECT_TRUE(open);
	EXPECT_GE(lineVertices, 4u) << "no rule drawn beside the open header's label";
	m_Driver.Frame([&] { EXPECT_TRUE(ImGuiEx::ContextMenuHeader("Defaults", ImGuiTreeNodeFlags_DefaultOpen)); });
}

// The bar in a window without the menu-bar flag, its rectangle starting at the window's left edge
// or (clamped) left of it: items line up from the rectangle, a click opens a menu, and the window's
// layout is vertical again afterwards.
TEST_F(UtilitiesTest, MenuBarInAWindowRectangleWithoutTheMenuBarFlag)
{
	const ImVec2 windowPos(100.0f, 50.0f);
	for (const float barLeft : { 0.0f, -30.0f })
	{
		ImGuiExFrameDriver driver;
		bool fileOpen = false;
		ImRect fileItem;
		ImRect clip;
		const auto outside = [&] {
			ImGui::SetNextWindowPos(windowPos);
			ImGui::SetNextWindowSize(ImVec2(400.0f, 200.0f));
			ImGui::Begin("Frame", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
			ImGuiWindow* window = ImGui::GetCurrentWindow();
			ASSERT_FALSE(window->Flags & ImGuiWindowFlags_MenuBar);
			const ImRect bar(barLeft, 0.0f, ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x, 30.0f);
			ASSERT_TRUE(ImGuiEx::BeginMenuBar(bar));
			clip = ImRect(window->DrawList->_ClipRectStack.back());
			fileOpen = ImGui::BeginMenu("File");
			fileItem = GImGui->LastItemData.Rect;
			if (fileOpen)
			{
				ImGui::MenuItem("Quit");
				ImGui::EndMenu();
			}
			ImGui::BeginMenu("Edit");
			ImGuiEx::EndMenuBar();
			EXPECT_EQ(window->DC.LayoutType, ImGuiLayoutType_Vertical);
			EXPECT_EQ(window->DC.NavLayerCurrent, ImGuiNavLayer_Main);
			EXPECT_FALSE(window->DC.MenuBarAppending);
			ImGui::End();
		};
		driver.Frame([] {}, outside);
		EXPECT_GE(clip.Min.x, windowPos.x) << "bar at " << barLeft;
		EXPECT_NEAR(fileItem.Min.x, windowPos.x + barLeft, ImGui::GetStyle().ItemSpacing.x) << "bar at " << barLeft;
		EXPECT_NEAR(fileItem.Min.y, windowPos.y, 1.0f);
		EXPECT_FALSE(fileOpen);
		const ImVec2 file = fileItem.GetCenter();
		driver.MoveMouse(ImVec2(std::max(file.x, windowPos.x + 5.0f), file.y));
		driver.Frame([] {}, outside);
		driver.Press();
		driver.Frame([] {}, outside);
		driver.Release();
		driver.Frame([] {}, outside);
		driver.Frame([] {}, outside);
		EXPECT_TRUE(fileOpen) << "bar at " << barLeft;
	}
}

// The outline follows the window's background; the line under the title bar follows the frame
// border size, background or not.
TEST_F(UtilitiesTest, OuterBordersOutlineOnlyWithABackgroundAndTheTitleLineWithAFrameBorder)
{
	struct Row
	{
		ImGuiWindowFlags Flags;
		float FrameBorderSize;
		bool Outline;
		bool TitleLine;
	};
	const Row rows[] = {
		{ ImGuiWindowFlags_None, 1.0f, true, true },
		{ ImGuiWindowFlags_NoBackground, 1.0f, false, true },
		{ ImGuiWindowFlags_None, 0.0f, true, false },
	};
	for (const Row& row : rows)
	{
		ImGuiExFrameDriver driver;
		ImGui::GetStyle().FrameBorderSize = row.FrameBorderSize;
		bool outline = false;
		bool titleLine = false;
		driver.Frame([] {}, [&] {
			ImGui::SetNextWindowPos(ImVec2(100, 100));
			ImGui::SetNextWindowSize(ImVec2(300, 200));
			ImGui::Begin("Bordered", nullptr, row.Flags | ImGuiWindowFlags_NoSavedSettings);
			ImGuiWindow* window = ImGui::GetCurrentWindow();
			const float lineY = window->Pos.y + window->TitleBarHeight - 1.0f;
			for (const ImDrawVert& vertex : VerticesOf([&] { ImGuiEx::RenderWindowOuterBorders(window); }))
			{
				if (vertex.col != ImGui::GetColorU32(ImGuiCol_Border))
					continue;
				titleLine |= std::abs(vertex.pos.y - lineY) <= 1.0f; // the outline has no corner there
				outline |= vertex.pos.y > 290.0f;
			}
			ImGui::End();
		});
		EXPECT_EQ(outline, row.Outline) << "flags " << row.Flags << ", frame border " << row.FrameBorderSize;
		EXPECT_EQ(titleLine, row.TitleLine) << "flags " << row.Flags << ", frame border " << row.FrameBorderSize;
	}
}

// Frame-scripted drags of the resize grips of a window with the NoResize flag.
TEST_F(UtilitiesTest, ManualResizeFromTheLowerRightGripOnlyUnlessEdgesResize)
{
	struct Row
	{
		const char* Name;
		bool ResizeFromEdges;
		ImVec2 Grab; // from the window's position
		ImVec2 Drag;
		ImVec2 ExpectedPos;
		ImVec2 ExpectedSize;
	};
	const Row rows[] = {
		{ "lower right", false, ImVec2(298, 198), ImVec2(50, 30), ImVec2(100, 100), ImVec2(350, 230) },
		{ "lower left, edges off", false, ImVec2(2, 198), ImVec2(-20, 10), ImVec2(100, 100), ImVec2(300, 200) },
		{ "lower left, edges on", true, ImVec2(2, 198), ImVec2(-20, 10), ImVec2(80, 100), ImVec2(320, 210) },
	};
	for (const Row& row : rows)
	{
		ImGuiExFrameDriver driver;
		ImGui::GetIO().ConfigWindowsResizeFromEdges = row.ResizeFromEdges;
		ImVec2 size;
		ImVec2 pos;
		const auto outside = [&] {
			ImGui::SetNextWindowPos(ImVec2(100, 100), ImGuiCond_Once);
			ImGui::SetNextWindowSize(ImVec2(300, 200), ImGuiCond_Once);
			ImGui::Begin("Frameless", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
			ImGuiEx::UpdateWindowManualResize(ImGui::GetCurrentWindow(), size, pos);
			ImGui::End();
		};
		const ImVec2 grab(100 + row.Grab.x, 100 + row.Grab.y);
		driver.MoveMouse(grab);
		driver.Frame([] {}, outside);
		driver.Frame([] {}, outside);
		driver.Press();
		driver.Frame([] {}, outside);
		driver.MoveMouse(ImVec2(grab.x + row.Drag.x, grab.y + row.Drag.y));
		driver.Frame([] {}, outside);
		driver.Release();
		driver.Frame([] {}, outside);
		const ImGuiWindow* window = ImGui::FindWindowByName("Frameless");
		EXPECT_EQ(Text(window->Pos), Text(row.ExpectedPos)) << row.Name;
		EXPECT_EQ(Text(window->Size), Text(row.ExpectedSize)) << row.Name;
		EXPECT_EQ(Text(size), Text(row.ExpectedSize)) << row.Name;
	}
}

TEST_F(UtilitiesTest, ManualResizeLeavesACollapsedWindowAndTheReferencesAlone)
{
	bool changed = true;
	ImVec2 size(-1, -1);
	ImVec2 pos(-1, -1);
	const auto outside = [&] {
		ImGui::SetNextWindowPos(ImVec2(100, 100), ImGuiCond_Once);
		ImGui::SetNextWindowSize(ImVec2(300, 200), ImGuiCond_Once);
		ImGui::SetNextWindowCollapsed(true);
		ImGui::Begin("Collapsed", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
		changed = ImGuiEx::UpdateWindowManualResize(ImGui::GetCurrentWindow(), size, pos);
		ImGui::End();
	};
	m_Driver.Frame([] {}, outside);
	m_Driver.Frame([] {}, outside);
	EXPECT_FALSE(changed);
	EXPECT_EQ(Text(size), Text(ImVec2(-1, -1)));
	EXPECT_EQ(Text(pos), Text(ImVec2(-1, -1)));
}

// The alpha of each band's vertices, in drawing order (top, bottom, left, right), and v = 0 along
// the shadowed edge in every band.
TEST_F(UtilitiesTest, ShadowBandsAlphaAndGradientDirection)
{
	const Ref<Texture2D> shadow = FakeTexture2D();
	const ImVec2 m(100, 100);
	const ImVec2 M(200, 160);
	struct Row
	{
		bool Inner;
		float Alpha;
		int BandAlpha[4];
	};
	const Row rows[] = {
		{ false, 1.0f, { 64, 153, 77, 77 } },
		{ false, 5.0f, { 255, 255, 255, 255 } }, // each band capped at 1
		{ true, 0.5f, { 128, 128, 128, 128 } },
		{ true, 5.0f, { 255, 255, 255, 255 } }, // passed on, saturated by ImGui
	};
	for (const Row& row : rows)
	{
		m_Driver.Frame([&] {
			const std::vector<ImDrawVert> vertices = VerticesOf([&] {
				if (row.Inner)
					ImGuiEx::DrawShadowInner(shadow, 10, m, M, row.Alpha, 0.0f);
				else
					ImGuiEx::DrawShadow(shadow, 10, m, M, row.Alpha, 0.0f);
			});
			ASSERT_EQ(vertices.size(), 16u);
			const float edges[4] = { m.y, M.y, m.x, M.x };
			for (int band = 0; band < 4; ++band)
			{
				for (int corner = 0; corner < 4; ++corner)
				{
					const ImDrawVert& vertex = vertices[size_t(band * 4 + corner)];
					EXPECT_EQ(int(vertex.col >> IM_COL32_A_SHIFT), row.BandAlpha[band]) << "band " << band << (row.Inner ? " inner" : "");
					EXPECT_EQ(vertex.col & 0x00FFFFFFu, 0u);
					const float depth = band < 2 ? vertex.pos.y : vertex.pos.x;
					EXPECT_EQ(vertex.uv.y, depth == edges[band] ? 0.0f : 1.0f) << "band " << band << (row.Inner ? " inner" : "");
				}
			}
		});
	}
	m_Driver.Frame([&] {
		EXPECT_TRUE(VerticesOf([&] { ImGuiEx::DrawShadow(shadow, 10, m, M, 1.0f, 0.0f, true, false, false, true); }).size() == 8u);
		EXPECT_TRUE(VerticesOf([] { ImGuiEx::DrawShadow(Ref<Texture2D>(), 10, ImVec2(0, 0), ImVec2(10, 10)); }).empty());
	});
}

// The last item's state picks the image and its tint: normal, hovered, then pressed while held.
TEST_F(UtilitiesTest, ButtonImageFollowsTheLastItemsState)
{
	const Ref<Texture2D> normal = FakeTexture2D();
	const Ref<Texture2D> hovered = FakeTexture2D();
	const Ref<Texture2D> pressed = FakeTexture2D();
	constexpr ImU32 NormalTint = IM_COL32(10, 20, 30, 255);
	constexpr ImU32 HoveredTint = IM_COL32(40, 50, 60, 255);
	constexpr ImU32 PressedTint = IM_COL32(70, 80, 90, 255);
	ImU32 tint = 0;
	ImTextureID drawnWith = {};
	ImTextureID expected[3] = {};
	ImRect button;
	const auto body = [&] {
		ImGui::InvisibleButton("##icon", ImVec2(40, 40));
		button = GImGui->LastItemData.Rect;
		const std::vector<ImDrawVert> vertices = VerticesOf(
			[&] { ImGuiEx::DrawButtonImage(normal, hovered, pressed, NormalTint, HoveredTint, PressedTint, button.Min, button.Max); });
		tint = vertices.empty() ? 0 : vertices.front().col;
		expected[0] = ImGuiEx::GetTextureID(normal);
		expected[1] = ImGuiEx::GetTextureID(hovered);
		expected[2] = ImGuiEx::GetTextureID(pressed);
		drawnWith = {};
		for (const ImDrawCmd& command : ImGui::GetWindowDrawList()->CmdBuffer)
			for (const ImTextureID id : expected)
				if (command.ElemCount > 0 && command.TexRef.GetTexID() == id)
					drawnWith = id;
	};
	m_Driver.MoveMouse(ImVec2(390.0f, 800.0f));
	m_Driver.Frame(body);
	EXPECT_EQ(tint, NormalTint);
	EXPECT_EQ(drawnWith, expected[0]);
	m_Driver.MoveMouse(button.GetCenter());
	m_Driver.Frame(body);
	EXPECT_EQ(tint, HoveredTint);
	EXPECT_EQ(drawnWith, expected[1]);
	m_Driver.Press();
	m_Driver.Frame(body);
	EXPECT_EQ(tint, PressedTint);
	EXPECT_EQ(drawnWith, expected[2]);
	m_Driver.Release();
	m_Driver.Frame(body);
}

// The closed combo face: with an arrow, the preview in the frame colour and an arrow button with
// its triangle; without, the frame colour across the whole width and no arrow. A click reports a
// press and opens nothing.
TEST_F(UtilitiesTest, FakeComboBoxButtonWithAndWithoutArrow)
{
	for (const ImGuiComboFlags flags : { ImGuiComboFlags_None, ImGuiComboFlags_NoArrowButton })
	{
		const bool arrow = !(flags & ImGuiComboFlags_NoArrowButton);
		m_Driver.MoveMouse(ImVec2(390.0f, 800.0f)); // the hovered frame colour is the button colour
		int presses = 0;
		ImRect frame;
		std::vector<ImDrawVert> drawn;
		const auto body = [&] {
			ImGui::SetNextItemWidth(200.0f);
			drawn = VerticesOf([&] { presses += ImGuiEx::FakeComboBoxButton("##pick", nullptr, flags); });
			frame = GImGui->LastItemData.Rect;
		};
		m_Driver.Frame(body);
		float frameFillRight = 0.0f;
		int buttonVertices = 0;
		int arrowVertices = 0;
		for (const ImDrawVert& vertex : drawn)
		{
			if (vertex.col == ImGui::GetColorU32(ImGuiCol_FrameBg))
				frameFillRight = std::max(frameFillRight, vertex.pos.x);
			buttonVertices += vertex.col == ImGui::GetColorU32(ImGuiCol_Button);
			arrowVertices += vertex.col == ImGui::GetColorU32(ImGuiCol_Text);
		}
		EXPECT_FLOAT_EQ(frame.GetWidth(), 200.0f);
		if (arrow)
		{
			EXPECT_NEAR(frameFillRight, frame.Max.x - ImGui::GetFrameHeight(), 1.0f);
			EXPECT_GT(buttonVertices, 0);
			EXPECT_GT(arrowVertices, 0);
		}
		else
		{
			EXPECT_NEAR(frameFillRight, frame.Max.x, 1.0f);
			EXPECT_EQ(buttonVertices, 0);
			EXPECT_EQ(arrowVertices, 0);
		}
		m_Driver.Click(frame.GetCenter(), body);
		m_Driver.Frame(body);
		EXPECT_EQ(presses, 1) << (arrow ? "with arrow" : "without arrow");
		EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup));
	}
}

// A dock space split into an empty left leaf and a right side split into a leaf holding a window
// and an empty leaf: the named empty leaf stays, the other goes, the window stays docked.
TEST_F(UtilitiesTest, DockTreeCleanUpKeepsTheNamedEmptyLeaf)
{
	ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_DockingEnable;
	const ImGuiID dockSpace = ImHashStr("Layout");
	ImGuiID left = 0;
	ImGuiID right = 0;
	ImGuiID top = 0;
	ImGuiID bottom = 0;
	bool built = false;
	const auto outside = [&] {
		if (!built)
		{
			ImGui::DockBuilderAddNode(dockSpace, ImGuiDockNodeFlags_DockSpace);
			ImGui::DockBuilderSetNodeSize(dockSpace, ImVec2(800, 600));
			ImGui::DockBuilderSplitNode(dockSpace, ImGuiDir_Left, 0.3f, &left, &right);
			ImGui::DockBuilderSplitNode(right, ImGuiDir_Up, 0.5f, &top, &bottom);
			ImGui::DockBuilderDockWindow("Tools", top);
			ImGui::DockBuilderFinish(dockSpace);
			built = true;
		}
		ImGui::SetNextWindowPos(ImVec2(420, 0));
		ImGui::SetNextWindowSize(ImVec2(800, 600));
		ImGui::Begin("Host", nullptr, ImGuiWindowFlags_NoSavedSettings);
		ImGui::DockSpace(dockSpace);
		ImGui::End();
		ImGui::Begin("Tools"); // docked through its settings
		ImGui::End();
	};
	m_Driver.Frames(1, [] {});
	for (int frame = 0; frame < 3; ++frame)
		m_Driver.Frame([] {}, outside);
	ASSERT_NE(ImGui::DockBuilderGetNode(top), nullptr);
	ASSERT_EQ(ImGui::DockBuilderGetNode(top)->Windows.Size, 1);

	ImGui::DockBuilderGetNode(top)->LocalFlags |= ImGuiDockNodeFlags_NoTabBar;
	ImGui::DockBuilderGetNode(bottom)->LocalFlags |= ImGuiDockNodeFlags_NoTabBar | ImGuiDockNodeFlags_HiddenTabBar;
	ImGuiEx::ClearDockNodeFlagsInSubtree(ImGui::DockBuilderGetNode(dockSpace), ImGuiDockNodeFlags_NoTabBar);
	EXPECT_FALSE(ImGui::DockBuilderGetNode(top)->MergedFlags & ImGuiDockNodeFlags_NoTabBar);
	EXPECT_FALSE(ImGui::DockBuilderGetNode(bottom)->LocalFlags & ImGuiDockNodeFlags_NoTabBar);
	EXPECT_TRUE(ImGui::DockBuilderGetNode(bottom)->MergedFlags & ImGuiDockNodeFlags_HiddenTabBar);

	m_Driver.Frame([&] { ImGuiEx::CollapseEmptyLeavesInSubtree(ImGui::DockBuilderGetNode(dockSpace), left); }, outside);
	const ImGuiDockNode* kept = ImGui::DockBuilderGetNode(left);
	ASSERT_NE(kept, nullptr) << "the named empty leaf was removed";
	EXPECT_TRUE(kept->IsLeafNode());
	EXPECT_EQ(ImGui::DockBuilderGetNode(bottom), nullptr);
	m_Driver.Frame([] {}, outside);
	EXPECT_NE(ImGui::FindWindowByName("Tools")->DockNode, nullptr);

	m_Driver.Frame([&] { ImGuiEx::CollapseEmptyLeavesInSubtree(ImGui::DockBuilderGetNode(dockSpace), 0); }, outside);
	EXPECT_EQ(ImGui::DockBuilderGetNode(left), nullptr) << "an empty leaf not named stays";
	m_Driver.Frame([] {}, outside);
	EXPECT_NE(ImGui::FindWindowByName("Tools")->DockNode, nullptr);
}

} // namespace Vorna
