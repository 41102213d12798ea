#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/ImGui/ImGuiExTreeNodeWithIcon.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;

// One node "Robot" in the panel, after a drag source button; its open state and rectangle kept.
struct TreePanel
{
	bool Open = false;
	ImVec2 Node;
	ImVec2 Source;

	std::function<void()> Body()
	{
		return [this] {
			ImGui::Button("source");
			Source = Testing::LastItemCentre();
			if (ImGui::BeginDragDropSource())
			{
				const uint64_t id = 7;
				ImGui::SetDragDropPayload("scene_entity_hierarchy", &id, sizeof(id));
				ImGui::EndDragDropSource();
			}
			Open = ImGui::TreeNodeWithIcon(nullptr, "Robot", 0);
			Node = Testing::LastItemCentre();
			if (Open)
			{
				ImGui::TextUnformatted("child");
				ImGui::TreePop();
			}
		};
	}
};

} // namespace

TEST(TreeNodeWithIconTest, AClickTogglesAndArrowKeysFollowTheOpenState)
{
	ImGuiExFrameDriver driver;
	ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
	TreePanel panel;
	driver.Frame(panel.Body());
	ASSERT_FALSE(panel.Open);
	driver.Click(panel.Node, panel.Body());
	EXPECT_TRUE(panel.Open);
	driver.Tap(ImGuiKey_LeftArrow, panel.Body());
	driver.Frame(panel.Body());
	EXPECT_FALSE(panel.Open) << "left closes an open focused node";
	driver.Tap(ImGuiKey_RightArrow, panel.Body());
	driver.Frame(panel.Body());
	EXPECT_TRUE(panel.Open) << "right opens a closed one";
	driver.Tap(ImGuiKey_RightArrow, panel.Body());
	driver.Frame(panel.Body());
	EXPECT_TRUE(panel.Open);
}

// Holding a dragged payload over a closed node opens it; holding it over an open one never closes it.
TEST(TreeNodeWithIconTest, ADragHoldOpensButNeverCloses)
{
	for (bool startOpen : { false, true })
	{
		ImGuiExFrameDriver driver;
		TreePanel panel;
		driver.Frame([&] {
			ImGui::SetNextItemOpen(startOpen);
			panel.Body()();
		});
		driver.MoveMouse(panel.Source);
		driver.Frame(panel.Body());
		driver.Press();
		driver.Frame(panel.Body());
		driver.MoveMouse(ImVec2(panel.Source.x + 20.0f, panel.Source.y + 5.0f));
		driver.Frame(panel.Body());
		driver.MoveMouse(panel.Node);
		// ImGui reports a hold once the payload has rested over the node for its hold time.
		for (int i = 0; i < 90; ++i)
			driver.Frame(panel.Body());
		EXPECT_TRUE(panel.Open) << startOpen;
		driver.Release();
		driver.Frame(panel.Body());
	}
}

TEST(TreeNodeWithIconTest, AClippedOpenNodeStillPushesItsID)
{
	ImGuiExFrameDriver driver;
	bool open = false;
	int depthInside = 0;
	int depthAfter = 0;
	driver.Frame([&] {
		const int depth = ImGui::GetCurrentWindow()->IDStack.Size;
		ImGui::SetCursorPosY(5000.0f); // far below the panel
		ImGui::SetNextItemOpen(true);
		open = ImGui::TreeNodeWithIcon(nullptr, "Hidden", ImGuiTreeNodeFlags_Framed);
		depthInside = ImGui::GetCurrentWindow()->IDStack.Size - depth;
		if (open)
			ImGui::TreePop();
		depthAfter = ImGui::GetCurrentWindow()->IDStack.Size - depth;
	});
	EXPECT_TRUE(open);
	EXPECT_EQ(depthInside, 1);
	EXPECT_EQ(depthAfter, 0);
}

} // namespace Vorna
