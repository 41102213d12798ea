#include "Vorna/ImGui/ImGuiFrameSteps.h"

#include "Vorna/Core/NullWindow.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorStack.h"

#include "ImGui/ImGuiContextFixture.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Vorna {
namespace {

// A window without a system behind it that remembers the last cursor shape it was given.
class CursorWindow : public NullWindow
{
public:
	explicit CursorWindow(CursorMode mode) : NullWindow(WindowSpecification{}) { SetCursorMode(mode); }
	void SetCursorShape(CursorShape shape) override { Shape = shape; }

	std::optional<CursorShape> Shape;
};

TEST(ImGuiCursorMapping, EveryImGuiCursorHasItsShapeAndUnknownOnesAreArrows)
{
	const std::pair<int, uint8_t> table[] = {
		{ ImGuiMouseCursor_None, 12 }, { ImGuiMouseCursor_Arrow, 0 }, { ImGuiMouseCursor_TextInput, 1 },
		{ ImGuiMouseCursor_ResizeAll, 3 }, { ImGuiMouseCursor_ResizeNS, 4 }, { ImGuiMouseCursor_ResizeEW, 5 },
		{ ImGuiMouseCursor_ResizeNESW, 6 }, { ImGuiMouseCursor_ResizeNWSE, 7 }, { ImGuiMouseCursor_Hand, 8 },
		{ ImGuiMouseCursor_Wait, 9 }, { ImGuiMouseCursor_Progress, 10 }, { ImGuiMouseCursor_NotAllowed, 11 },
		{ ImGuiMouseCursor_COUNT, 0 }, { 99, 0 },
	};
	for (const auto& [cursor, shape] : table)
		EXPECT_EQ(uint8_t(CursorShapeForImGuiCursor(cursor)), shape) << "ImGui cursor " << cursor;
}

using ImGuiFrameStepsTest = Testing::ImGuiContextFixture;

TEST_F(ImGuiFrameStepsTest, CursorIsShownOnEveryWindowExceptALockedOne)
{
	ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
	Ref<CursorWindow> lockedMain = Ref<CursorWindow>::Create(CursorMode::Locked);
	Ref<CursorWindow> popup = Ref<CursorWindow>::Create(CursorMode::Normal);
	Ref<CursorWindow> hidden = Ref<CursorWindow>::Create(CursorMode::Hidden);
	Window* windows[] = { lockedMain.Raw(), nullptr, popup.Raw(), hidden.Raw() };

	ApplyImGuiCursor(windows);

	EXPECT_FALSE(lockedMain->Shape.has_value());
	EXPECT_EQ(popup->Shape, CursorShape::Hand);
	EXPECT_EQ(hidden->Shape, CursorShape::Hand);
}

TEST_F(ImGuiFrameStepsTest, FrameTimeAndDisplaySize)
{
	EXPECT_FLOAT_EQ(ImGuiDeltaTime(0.0f), 0.00001f);
	EXPECT_FLOAT_EQ(ImGuiDeltaTime(0.02f), 0.02f);

	UpdateImGuiDisplay({ 800.0f, 400.0f }, { 1600, 1200 });
	EXPECT_EQ(ImGui::GetIO().DisplayFramebufferScale.x, 2.0f);
	EXPECT_EQ(ImGui::GetIO().DisplayFramebufferScale.y, 3.0f);

	// A minimised window (zero side) keeps the last scale.
	UpdateImGuiDisplay({ 0.0f, 400.0f }, { 0, 0 });
	EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 0.0f);
	EXPECT_EQ(ImGui::GetIO().DisplayFramebufferScale.x, 2.0f);
}


TEST_F(ImGuiFrameStepsTest, UndoFrameStartLetsTheNextActivationRecordAgain)
{
	EditorStack stack;
	int value = 1;
	const ImGuiID slider = 0x51;

	// The slider is active: its first change records, later changes of the same drag do not.
	ImGui::GetCurrentContext()->ActiveId = slider;
	BeginImGuiUndoFrame(stack);
	EXPECT_EQ(stack.GetFrameActiveItemID(), slider);
	EXPECT_TRUE(stack.PushPropertyChange(slider, 0, value, 0));
	BeginImGuiUndoFrame(stack);
	EXPECT_FALSE(stack.PushPropertyChange(slider, 0, value, 1));

	// Released for a frame, then grabbed again: a new entry.
	ImGui::GetCurrentContext()->ActiveId = 0;
	BeginImGuiUndoFrame(stack);
	EXPECT_EQ(stack.GetRecordedItemID(), 0u);
	ImGui::GetCurrentContext()->ActiveId = slider;
	BeginImGuiUndoFrame(stack);
	EXPECT_TRUE(stack.PushPropertyChange(slider, 0, value, 2));
	EXPECT_EQ(stack.GetOperationCount(), 2u);
}

} // namespace
} // namespace Vorna
