#include "Vorna/ImGui/ImGuiPlatformWindows.h"

#include "Vorna/Core/Events/ApplicationEvent.h"

#include "ImGui/FakePlatformWindow.h"
#include "ImGui/ImGuiContextFixture.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

namespace Vorna {
namespace {

using Testing::FakePlatformWindow;

// One extra viewport at (100, 50) with its window, outside any ImGui frame; the test sets ImGui's
// frame count and mouse buttons itself.
struct ImGuiPlatformWindowsTest : Testing::ImGuiContextFixture
{
	ImGuiPlatformWindowsTest()
	{
		Main = Ref<FakePlatformWindow>::Create();
		SetImGuiMainPlatformWindow(Main);
		Window = Ref<FakePlatformWindow>::Create();
		Viewport.ID = 0x77;
		Viewport.Pos = ImVec2(100.0f, 50.0f);
		Viewport.RendererUserData = new ImGuiViewportWindowData{ .Window = Window, .WindowOwned = true };
		ImGui::GetPlatformIO().Viewports.push_back(&Viewport);
	}
	~ImGuiPlatformWindowsTest() override
	{
		ImGui::GetPlatformIO().Viewports.find_erase(&Viewport);
		ImGuiRenderer_DestroyWindow(&Viewport);
		SetImGuiMainPlatformWindow(nullptr);
	}

	static void SetFrame(int frame) { ImGui::GetCurrentContext()->FrameCount = frame; }
	static void SetLeftButton(bool down) { ImGui::GetIO().MouseDown[0] = down; }
	ImGuiViewportWindowData& Data() { return *GetViewportWindowData(&Viewport); }
	void Send(Event&& event) { OnImGuiViewportWindowEvent(event, &Viewport); }

	Ref<FakePlatformWindow> Main;
	Ref<FakePlatformWindow> Window;
	ImGuiViewportP Viewport;
};

TEST_F(ImGuiPlatformWindowsTest, ResizeEchoesWithinAFrameOfImGuisOwnResizeAreIgnored)
{
	SetFrame(10);
	ImGuiPlatform_SetWindowSize(&Viewport, { 300.0f, 200.0f });
	EXPECT_EQ(Window->Size, glm::vec2(300.0f, 200.0f));

	const std::pair<int, bool> frames[] = { { 10, false }, { 11, false }, { 12, true } };
	for (const auto& [frame, requested] : frames)
	{
		SetFrame(frame);
		Viewport.PlatformRequestResize = false;
		Send(WindowResizeEvent(310.0f, 200.0f));
		EXPECT_EQ(Viewport.PlatformRequestResize, requested) << "frame " << frame;
	}
}

TEST_F(ImGuiPlatformWindowsTest, MovesBelowOneUnitAreIgnoredAndOthersRounded)
{
	SetFrame(10);

	Send(WindowMovedEvent(100.4f, 50.0f));
	EXPECT_FALSE(Viewport.PlatformRequestMove);
	EXPECT_EQ(Viewport.Pos.x, 100.0f);

	Send(WindowMovedEvent(101.6f, 50.0f));
	EXPECT_TRUE(Viewport.PlatformRequestMove);
	EXPECT_EQ(Viewport.Pos.x, 102.0f);
	EXPECT_EQ(Viewport.Pos.y, 50.0f);
}

TEST_F(ImGuiPlatformWindowsTest, MoveEchoDuringAnImGuiDragIsIgnored)
{
	SetFrame(10);
	ImGuiPlatform_SetWindowPos(&Viewport, { 150.0f, 50.0f });
	SetLeftButton(true);

	Send(WindowMovedEvent(150.0f, 50.0f));
	EXPECT_FALSE(Viewport.PlatformRequestMove) << "the echo of ImGui's own move";

	SetFrame(12);
	Send(WindowMovedEvent(150.0f, 50.0f));
	EXPECT_TRUE(Viewport.PlatformRequestMove) << "two frames later it is the window system's";
}

TEST_F(ImGuiPlatformWindowsTest, RequestedPositionIsAnsweredAtOnceAndAppliedLaterOnTheMainThread)
{
	SetFrame(3);
	ImGuiPlatform_SetWindowPos(&Viewport, { 200.0f, 100.0f });
	EXPECT_EQ(ImGuiPlatform_GetWindowPos(&Viewport), glm::vec2(200.0f, 100.0f));
	EXPECT_TRUE(Window->Moves.empty()) << "not moved from ImGui's thread";
	EXPECT_EQ(Window->Drags, 0) << "no button down, no drag";

	ApplyImGuiDeferredWindowPositions();
	EXPECT_EQ(Window->Moves, std::vector<glm::vec2>{ glm::vec2(200.0f, 100.0f) });
	ApplyImGuiDeferredWindowPositions();
	EXPECT_EQ(Window->Moves.size(), 1u) << "applied once";

	// The main viewport has no record: its window moves at once.
	ImGuiPlatform_SetWindowPos(ImGui::GetMainViewport(), { 5.0f, 6.0f });
	EXPECT_EQ(Main->Moves, std::vector<glm::vec2>{ glm::vec2(5.0f, 6.0f) });
}

TEST_F(ImGuiPlatformWindowsTest, ShowingAppliesThePendingPositionAndHandsAHeldDragToTheSystem)
{
	ImGuiPlatform_SetWindowPos(&Viewport, { 40.0f, 30.0f });
	SetLeftButton(true);
	ImGuiPlatform_ShowWindow(&Viewport);
	EXPECT_TRUE(Window->Shown);
	EXPECT_EQ(Window->Pos, glm::vec2(40.0f, 30.0f));
	EXPECT_FALSE(Data().HasPendingPos);
	EXPECT_EQ(Window->Drags, 1);

	// A popup (NoFocusOnClick) never starts a drag when it shows.
	Viewport.Flags |= ImGuiViewportFlags_NoFocusOnClick;
	ImGuiPlatform_ShowWindow(&Viewport);
	EXPECT_EQ(Window->Drags, 1);
}

TEST_F(ImGuiPlatformWindowsTest, CloseAndFramebufferEventsBecomeRequestsAndSwapChainSizes)
{
	Send(WindowCloseEvent());
	EXPECT_TRUE(Viewport.PlatformRequestClose);

	Send(FramebufferResizeEvent(640, 480));
	Window->FramebufferSize = { 800, 600 };
	ImGuiRenderer_SetWindowSize(&Viewport);
	EXPECT_EQ(Window->SwapChainSizes, (std::vector<std::pair<uint32_t, uint32_t>>{ { 640, 480 }, { 800, 600 } }));

	Window->Size = { 400.0f, 0.0f };
	EXPECT_EQ(ImGuiPlatform_GetWindowFramebufferScale(&Viewport), glm::vec2(2.0f, 1.0f)) << "a zero side scales by 1";
}

TEST_F(ImGuiPlatformWindowsTest, ViewportWithoutARecordIsServedByTheMainWindow)
{
	ImGuiViewportP bare;
	EXPECT_EQ(GetWindowForViewport(&bare), Ref<ImGuiPlatformWindow>(Main));
	ImGuiRenderer_DestroyWindow(&bare);
	EXPECT_EQ(bare.RendererUserData, nullptr);
}

// ImGui names a popup's window after its hidden "##" name, which reaches the platform as "".
TEST_F(ImGuiPlatformWindowsTest, AnEmptyTitleLeavesTheWindowsTitleAlone)
{
	InstallImGuiPlatformCallbacks();
	Window->Title = "ImGui Viewport";
	ImGui::GetPlatformIO().Platform_SetWindowTitle(&Viewport, "");
	EXPECT_EQ(Window->Title, "ImGui Viewport");
	ImGui::GetPlatformIO().Platform_SetWindowTitle(&Viewport, "Inspector");
	EXPECT_EQ(Window->Title, "Inspector");
}

TEST(ImGuiMonitors, LogicalRectanglesFromTheWindowSystemsMonitors)
{
	ImGuiContext* context = ImGui::CreateContext();
	const ImGuiMonitorSource two[] = {
		{ .MainPos = { 0, 0 }, .MainSize = { 2560, 1440 }, .WorkPos = { 0, 30 }, .WorkSize = { 2560, 1410 }, .DpiScale = 2.0f },
		{ .MainPos = { 2560, 0 }, .MainSize = { 1920, 1080 }, .WorkPos = { 2560, 0 }, .WorkSize = { 1920, 1080 }, .DpiScale = 1.0f },
	};
	RefreshImGuiMonitors(two, 1.0f, false);
	const ImVector<ImGuiPlatformMonitor>& monitors = ImGui::GetPlatformIO().Monitors;
	ASSERT_EQ(monitors.Size, 2);
	EXPECT_EQ(monitors[0].MainSize.x, 2560.0f);
	EXPECT_EQ(monitors[0].WorkPos.y, 30.0f);
	EXPECT_EQ(monitors[0].DpiScale, 2.0f);
	EXPECT_EQ(monitors[1].MainPos.x, 2560.0f);
	EXPECT_EQ(monitors[1].DpiScale, 1.0f);

	// Physical positions are divided by each monitor's scale times the factor; a work area
	// reaching past the monitor is cut back; a monitor with no scale is left out.
	const ImGuiMonitorSource physical[] = {
		{ .MainPos = { 0, 0 }, .MainSize = { 2000, 1000 }, .WorkPos = { -10, 100 }, .WorkSize = { 2100, 1000 }, .DpiScale = 2.0f },
		{ .MainPos = { 2000, 0 }, .MainSize = { 800, 600 }, .DpiScale = 0.0f },
	};
	RefreshImGuiMonitors(physical, 0.5f, true);
	ASSERT_EQ(monitors.Size, 1);
	EXPECT_EQ(monitors[0].MainSize.x, 2000.0f);
	EXPECT_EQ(monitors[0].WorkPos.x, 0.0f);
	EXPECT_EQ(monitors[0].WorkPos.y, 100.0f);
	EXPECT_EQ(monitors[0].WorkSize.x, 2000.0f);
	EXPECT_EQ(monitors[0].WorkSize.y, 900.0f);

	RefreshImGuiMonitors({}, 1.0f, false);
	EXPECT_EQ(monitors.Size, 1) << "no monitor reported: the previous list stays";
	ImGui::DestroyContext(context);
}

} // namespace
} // namespace Vorna
