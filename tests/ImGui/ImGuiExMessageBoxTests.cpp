#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/ImGui/ImGuiExMessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

// Entries live for the whole run, so every test queues titles of its own. A box is open when its
// popup window was drawn in the last frame.
bool IsOpen(const char* title)
{
	const ImGuiEx::MessageBoxData* box = ImGuiEx::FindMessageBox(title);
	const ImGuiWindow* window = box ? ImGui::FindWindowByName(box->Title.c_str()) : nullptr;
	return window && window->Active;
}

ImGuiWindow* BoxWindow(const char* title)
{
	return ImGui::FindWindowByName(ImGuiEx::FindMessageBox(title)->Title.c_str());
}

// A box whose content closes it when `close` is set.
std::function<void()> Content(const bool& close)
{
	return [&close] {
		ImGui::TextUnformatted("Content");
		if (close)
			ImGui::CloseCurrentPopup();
	};
}

std::pair<float, float> XY(ImVec2 v)
{
	return { v.x, v.y };
}

// A frame whose body is `panel`, followed by the editor's message-box pass.
void BoxFrame(ImGuiExFrameDriver& driver, const std::function<void()>& panel = [] {})
{
	driver.Frame(panel, ImGuiEx::RenderMessageBoxes);
}

void BoxFrames(ImGuiExFrameDriver& driver, int count)
{
	for (int i = 0; i < count; ++i)
		BoxFrame(driver);
}

} // namespace

TEST(MessageBoxTest, TwoBoxesQueuedInOneFrameOpenOneAfterTheOther)
{
	ImGuiExFrameDriver driver;
	bool closeFirst = false;
	bool closeSecond = false;
	driver.Frame([&] {
		ImGuiEx::ShowMessageBox("Queue A", Content(closeFirst));
		ImGuiEx::ShowMessageBox("Queue B", Content(closeSecond));
	}, ImGuiEx::RenderMessageBoxes);
	BoxFrame(driver);
	const bool aOpen = IsOpen("Queue A");
	const bool bOpen = IsOpen("Queue B");
	EXPECT_NE(aOpen, bOpen) << "exactly one is open";

	const char* first = aOpen ? "Queue A" : "Queue B";
	const char* second = aOpen ? "Queue B" : "Queue A";
	(aOpen ? closeFirst : closeSecond) = true;
	BoxFrames(driver, 3);
	EXPECT_FALSE(IsOpen(first));
	EXPECT_FALSE(ImGuiEx::FindMessageBox(first)->IsOpen);
	EXPECT_TRUE(IsOpen(second));
}

TEST(MessageBoxTest, ABoxQueuedUnderAnOpenPopupWaitsForIt)
{
	ImGuiExFrameDriver driver;
	bool menuOpen = true;
	const bool never = false;
	const auto panel = [&] {
		if (menuOpen && !ImGui::IsPopupOpen("Menu"))
			ImGui::OpenPopup("Menu");
		if (ImGui::BeginPopup("Menu"))
		{
			ImGui::TextUnformatted("Item");
			if (!menuOpen)
				ImGui::CloseCurrentPopup();
			ImGui::EndPopup();
		}
	};
	driver.Frame(panel);
	driver.Frame([&] {
		panel();
		ImGuiEx::ShowMessageBox("Waiting Box", Content(never));
	}, ImGuiEx::RenderMessageBoxes);
	driver.Frame(panel, ImGuiEx::RenderMessageBoxes);
	EXPECT_FALSE(IsOpen("Waiting Box"));
	EXPECT_TRUE(ImGuiEx::FindMessageBox("Waiting Box")->ShouldOpen);

	menuOpen = false;
	driver.Frame(panel, ImGuiEx::RenderMessageBoxes);
	driver.Frame(panel, ImGuiEx::RenderMessageBoxes);
	EXPECT_TRUE(IsOpen("Waiting Box"));
}

TEST(MessageBoxTest, TheSameTitleTwiceKeepsOneEntryWithTheNewContent)
{
	ImGuiExFrameDriver driver;
	std::string drawn;
	driver.Frame([&] {
		ImGuiEx::ShowMessageBox("Twice", [&] { drawn = "first"; });
		ImGuiEx::ShowMessageBox("Twice", [&] { drawn = "second"; });
	}, ImGuiEx::RenderMessageBoxes);
	BoxFrames(driver, 2);
	EXPECT_EQ(drawn, "second");
	const ImGuiEx::MessageBoxData* box = ImGuiEx::FindMessageBox("Twice");
	EXPECT_EQ(box->Title.rfind("Twice##MessageBox", 0), 0u);
}

TEST(MessageBoxTest, AFixedSizeBoxIsCentredConstrainedAndCannotBeMoved)
{
	ImGuiExFrameDriver driver;
	const bool never = false;
	BoxFrame(driver, [&] {
		ImGuiEx::ShowMessageBox("Import", Content(never), 1200, 900, 400, 400, UINT32_MAX, UINT32_MAX, ImGuiEx::MessageBoxOptions_None);
	});
	BoxFrames(driver, 3);
	ImGuiWindow* window = BoxWindow("Import");
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(XY(window->Size), XY(ImVec2(1200, 900)));
	EXPECT_EQ(XY(window->Pos), XY(ImVec2(40, 0))) << "centred on the 1280 x 900 display";

	// Drag its title bar 100 pixels to the right.
	driver.MoveMouse(ImVec2(300, 8));
	BoxFrame(driver);
	driver.Press();
	BoxFrame(driver);
	for (int step = 1; step <= 10; ++step)
	{
		driver.MoveMouse(ImVec2(300.0f + 10.0f * static_cast<float>(step), 8));
		BoxFrame(driver);
	}
	driver.Release();
	BoxFrames(driver, 2);
	EXPECT_EQ(XY(BoxWindow("Import")->Pos), XY(ImVec2(40, 0)));

	// Drag the resize grip at its lower right corner far up and left: it stops at 400 x 400.
	driver.MoveMouse(ImVec2(1237, 897));
	BoxFrame(driver);
	driver.Press();
	BoxFrame(driver);
	for (int step = 1; step <= 10; ++step)
	{
		driver.MoveMouse(ImVec2(1237.0f - 100.0f * static_cast<float>(step), 897.0f - 80.0f * static_cast<float>(step)));
		BoxFrame(driver);
	}
	driver.Release();
	BoxFrames(driver, 2);
	EXPECT_EQ(XY(BoxWindow("Import")->Size), XY(ImVec2(400, 400)));
}

TEST(MessageBoxTest, CentreOnParentWindowUsesTheWindowItWasQueuedFrom)
{
	ImGuiExFrameDriver driver;
	const bool never = false;
	ImVec2 childCentre;
	BoxFrame(driver, [&] {
		ImGui::SetCursorPos(ImVec2(20, 300));
		ImGui::BeginChild("Parent", ImVec2(200, 160));
		const ImGuiWindow* child = ImGui::GetCurrentWindow();
		childCentre = ImVec2(child->Pos.x + child->Size.x * 0.5f, child->Pos.y + child->Size.y * 0.5f);
		ImGuiEx::ShowMessageBox("Centred", Content(never), 300, 100, 0, 0, UINT32_MAX, UINT32_MAX,
			ImGuiEx::MessageBoxOptions_CenterOnParentWindow | ImGuiEx::MessageBoxOptions_NoCloseButton);
		ImGui::EndChild();
	});
	for (int i = 0; i < 3; ++i)
	{
		BoxFrame(driver, [] {
			ImGui::SetCursorPos(ImVec2(20, 300));
			ImGui::BeginChild("Parent", ImVec2(200, 160));
			ImGui::EndChild();
		});
	}
	const ImGuiWindow* window = BoxWindow("Centred");
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(XY(ImVec2(window->Pos.x + window->Size.x * 0.5f, window->Pos.y + window->Size.y * 0.5f)), XY(childCentre));
	EXPECT_NE(XY(childCentre), XY(ImGui::GetMainViewport()->GetCenter()));
}

} // namespace Vorna
