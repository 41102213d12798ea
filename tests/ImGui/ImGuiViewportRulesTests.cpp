#include "Vorna/ImGui/ImGuiViewportRules.h"

#include "Vorna/ImGui/ImGuiConfiguration.h"
#include "Vorna/ImGui/ImGuiPlatformWindows.h"

#include "ImGui/FakePlatformWindow.h"
#include "ImGui/ImGuiContextFixture.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace Vorna {
namespace {

using Testing::FakePlatformWindow;

// ImGui with multi-viewports over fake windows: an 800x600 main window on one 1920x1080 monitor,
// configured as the editor configures it, with every extra window the platform makes recorded.
struct ImGuiViewportsTest : Testing::ImGuiContextFixture
{
	ImGuiViewportsTest()
	{
		ConfigureImGuiForEditor(true);
		ImGuiIO& io = ImGui::GetIO();
		io.BackendFlags |= ImGuiBackendFlags_PlatformHasViewports | ImGuiBackendFlags_RendererHasViewports;

		Main = Ref<FakePlatformWindow>::Create();
		Main->Size = { 800.0f, 600.0f };
		SetImGuiMainPlatformWindow(Main);
		SetImGuiViewportWindowFactory([this](const WindowSpecification& specification, ImGuiPlatformWindow*) {
			Ref<FakePlatformWindow> window = Ref<FakePlatformWindow>::Create(specification, &m_Destroyed.emplace_back(false));
			Made.push_back(window.Raw());
			return window;
		});
		InstallImGuiPlatformCallbacks();
		// ImGui's platform back end owns these; for fake windows there is nothing to destroy.
		ImGui::GetPlatformIO().Platform_DestroyWindow = [](ImGuiViewport* viewport) { viewport->PlatformHandle = nullptr; };
		ImGui::GetMainViewport()->PlatformHandle = Main->GetPlatformHandle();
		const ImGuiMonitorSource monitor{ .MainSize = { 1920, 1080 }, .WorkSize = { 1920, 1080 } };
		RefreshImGuiMonitors({ &monitor, 1 }, 1.0f, false);
	}
	~ImGuiViewportsTest() override
	{
		ImGui::DestroyPlatformWindows();
		ImGui::GetMainViewport()->PlatformHandle = nullptr;
		SetImGuiViewportWindowFactory(nullptr);
		SetImGuiMainPlatformWindow(nullptr);
	}

	template<typename Content>
	void Frame(Content&& content)
	{
		ImGui::NewFrame();
		content();
		ImGui::Render();
		ImGui::UpdatePlatformWindows();
	}

	Ref<FakePlatformWindow> Main;
	std::vector<FakePlatformWindow*> Made;
	std::deque<bool> m_Destroyed;
};

TEST_F(ImGuiViewportsTest, TopLevelWindowPlacedOutsideReturnsToTheMainViewportAndAPopupKeepsItsOwn)
{
	for (int frame = 0; frame < 3; ++frame)
	{
		Frame([] {
			ImGui::SetNextWindowPos(ImVec2(700.0f, 100.0f), ImGuiCond_Always);
			ImGui::SetNextWindowSize(ImVec2(300.0f, 200.0f), ImGuiCond_Always);
			ImGui::Begin("Panel");
			ImGui::Text("reaches past the main window");
			if (ImGui::GetFrameCount() == 1)
				ImGui::OpenPopup("Menu");
			ImGui::SetNextWindowPos(ImVec2(1200.0f, 300.0f), ImGuiCond_Always);
			if (ImGui::BeginPopup("Menu"))
			{
				ImGui::Text("outside");
				ImGui::EndPopup();
			}
			ImGui::End();
		});
	}

	ImGuiWindow* panel = ImGui::FindWindowByName("Panel");
	ASSERT_NE(panel, nullptr);
	EXPECT_EQ(panel->Viewport, ImGui::GetMainViewport());
	EXPECT_LE(panel->Pos.x + panel->Size.x, 800.0f) << "kept inside the main window";

	ASSERT_EQ(Made.size(), 1u) << "only the popup has a platform window";
	EXPECT_EQ(Made[0]->Specification.Title, "ImGui Viewport");
	EXPECT_TRUE(Made[0]->Specification.NoFocusOnCreate);
	EXPECT_TRUE(Made[0]->Shown);
	EXPECT_EQ(Made[0]->Pos, glm::vec2(1200.0f, 300.0f)) << "the deferred position, applied on show";

	// The popup closes: ImGui destroys its viewport, which releases the window.
	Frame([] {
		ImGui::Begin("Panel");
		ImGui::End();
	});
	Frame([] {});
	Frame([] {});
	EXPECT_TRUE(m_Destroyed.front());
}

TEST_F(ImGuiViewportsTest, AWindowWhoseClassRefusesMergingGetsAPlatformWindowOfItsOwn)
{
	// As the start-up splash asks: inside the main window's rectangle, yet a window of its own.
	for (int frame = 0; frame < 3; ++frame)
	{
		Frame([] {
			ImGuiWindowClass windowClass;
			windowClass.ViewportFlagsOverrideSet = ImGuiViewportFlags_NoAutoMerge | ImGuiViewportFlags_NoDecoration;
			ImGui::SetNextWindowClass(&windowClass);
			ImGui::SetNextWindowPos(ImVec2(100.0f, 100.0f), ImGuiCond_Always);
			ImGui::SetNextWindowSize(ImVec2(300.0f, 150.0f), ImGuiCond_Always);
			ImGui::Begin("Splash", nullptr, ImGuiWindowFlags_NoDecoration);
			ImGui::End();
		});
	}

	ImGuiWindow* splash = ImGui::FindWindowByName("Splash");
	ASSERT_NE(splash, nullptr);
	EXPECT_NE(splash->Viewport, ImGui::GetMainViewport());
	ASSERT_EQ(Made.size(), 1u);
	EXPECT_TRUE(Made[0]->Shown);
	EXPECT_EQ(Made[0]->Size, glm::vec2(300.0f, 150.0f));
}

// A floating window over the main window must stay clickable: were each floating window given a
// viewport of its own (ImGui's no-auto-merge option), the rule above would pull it back every
// frame and the clicks would land in a viewport that is never hovered.
TEST_F(ImGuiViewportsTest, AFloatingWindowInTheMainWindowTakesClicks)
{
	bool clicked = false;
	auto floating = [&clicked] {
		ImGui::SetNextWindowPos(ImVec2(100.0f, 100.0f), ImGuiCond_Always);
		ImGui::SetNextWindowSize(ImVec2(200.0f, 150.0f), ImGuiCond_Always);
		ImGui::Begin("Floating");
		ImGui::SetCursorScreenPos(ImVec2(150.0f, 150.0f));
		clicked |= ImGui::Button("Press", ImVec2(80.0f, 40.0f));
		ImGui::End();
	};
	ImGuiIO& io = ImGui::GetIO();
	Frame(floating);
	Frame(floating);
	io.AddMousePosEvent(190.0f, 170.0f);
	Frame(floating);
	io.AddMouseButtonEvent(0, true);
	Frame(floating);
	io.AddMouseButtonEvent(0, false);
	Frame(floating);

	EXPECT_TRUE(clicked);
	EXPECT_EQ(ImGui::FindWindowByName("Floating")->Viewport, ImGui::GetMainViewport());
	EXPECT_TRUE(Made.empty());
}

TEST_F(ImGuiViewportsTest, MinimisedMainWindowLeavesWindowPositionsAlone)
{
	ImGui::GetIO().DisplaySize = ImVec2(0.0f, 0.0f);
	Frame([] {
		ImGui::SetNextWindowPos(ImVec2(700.0f, 100.0f), ImGuiCond_Always);
		ImGui::SetNextWindowSize(ImVec2(300.0f, 200.0f), ImGuiCond_Always);
		ImGui::Begin("Panel");
		ImGui::End();
	});

	ImGuiWindow* panel = ImGui::FindWindowByName("Panel");
	EXPECT_EQ(panel->Viewport, ImGui::GetMainViewport());
	EXPECT_EQ(panel->Pos.x, 700.0f);
	EXPECT_EQ(panel->Pos.y, 100.0f);
	EXPECT_TRUE(Made.empty());
}

// A window that cannot be made (its surface refused by the device, say) leaves the popup without a
// platform window; the main window must not stand in for it.
TEST_F(ImGuiViewportsTest, PopupWhoseWindowCannotBeMadeNeverMovesTheMainWindow)
{
	SetImGuiViewportWindowFactory([](const WindowSpecification&, ImGuiPlatformWindow*) { return Ref<ImGuiPlatformWindow>(); });
	for (int frame = 0; frame < 3; ++frame)
	{
		Frame([] {
			ImGui::Begin("Panel");
			if (ImGui::GetFrameCount() == 1)
				ImGui::OpenPopup("Menu");
			ImGui::SetNextWindowPos(ImVec2(1200.0f, 300.0f), ImGuiCond_Always);
			if (ImGui::BeginPopup("Menu"))
			{
				ImGui::Text("outside");
				ImGui::EndPopup();
			}
			ImGui::End();
		});
	}

	EXPECT_TRUE(Main->Moves.empty());
	EXPECT_FALSE(Main->Shown);
	EXPECT_EQ(Main->Drags, 0);
	EXPECT_EQ(Main->Size, glm::vec2(800.0f, 600.0f));
}

// A popup opened from a popup that has a window of its own belongs to that window; a popup whose
// ancestors all live in the main window belongs to none.
TEST_F(ImGuiViewportsTest, PopupOfAPopupInAnExtraWindowGetsThatWindowAsItsParent)
{
	for (int frame = 0; frame < 3; ++frame)
	{
		Frame([] {
			ImGui::Begin("Panel");
			if (ImGui::GetFrameCount() == 1)
				ImGui::OpenPopup("Menu");
			ImGui::SetNextWindowPos(ImVec2(1000.0f, 100.0f), ImGuiCond_Always);
			if (ImGui::BeginPopup("Menu"))
			{
				if (ImGui::GetFrameCount() == 2)
					ImGui::OpenPopup("Submenu");
				ImGui::SetNextWindowPos(ImVec2(1300.0f, 100.0f), ImGuiCond_Always);
				if (ImGui::BeginPopup("Submenu"))
				{
					ImGui::Text("deeper");
					ImGui::EndPopup();
				}
				ImGui::EndPopup();
			}
			ImGui::End();
		});
	}

	ASSERT_EQ(Made.size(), 2u);
	EXPECT_EQ(Made[0]->PopupParent, nullptr) << "opened from a window of the main viewport";
	EXPECT_EQ(Made[1]->PopupParent, Made[0]);
	EXPECT_FALSE(Made[1]->Specification.Decorated);
}

} // namespace
} // namespace Vorna
