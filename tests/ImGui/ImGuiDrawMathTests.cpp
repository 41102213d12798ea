#include "Vorna/ImGui/ImGuiDrawMath.h"

#include <gtest/gtest.h>

namespace Vorna {
namespace {

TEST(ImGuiDrawMath, PushConstantsMapTheDisplayRectangleOntoClipSpace)
{
	// Display (100, 50) to (900, 650): its corners must land on -1 and +1.
	const ImGuiPushConstants constants = MakeImGuiPushConstants({ 100.0f, 50.0f }, { 800.0f, 600.0f }, false, true);
	EXPECT_FLOAT_EQ(constants.Scale[0], 2.0f / 800.0f);
	EXPECT_FLOAT_EQ(constants.Scale[1], 2.0f / 600.0f);
	EXPECT_FLOAT_EQ(constants.Translate[0], -1.25f);
	EXPECT_FLOAT_EQ(constants.Translate[1], -1.0f - 50.0f / 300.0f);
	EXPECT_FLOAT_EQ(100.0f * constants.Scale[0] + constants.Translate[0], -1.0f);
	EXPECT_FLOAT_EQ(650.0f * constants.Scale[1] + constants.Translate[1], 1.0f);
	EXPECT_EQ(constants.Flags, 2u);
	EXPECT_EQ(MakeImGuiPushConstants({}, { 1.0f, 1.0f }, true, true).Flags, 3u);
}

TEST(ImGuiDrawMath, ClipScaleIsPixelsPerDisplayUnitOrOne)
{
	const glm::vec2 framebuffer(1600.0f, 1200.0f);
	EXPECT_EQ(ImGuiClipScale({ 800.0f, 600.0f }, framebuffer), glm::vec2(2.0f, 2.0f));
	EXPECT_EQ(ImGuiClipScale({ 0.0f, 600.0f }, framebuffer), glm::vec2(1.0f, 2.0f));
	EXPECT_EQ(ImGuiClipScale({ 800.0f, -5.0f }, framebuffer), glm::vec2(2.0f, 1.0f));
}

TEST(ImGuiDrawMath, ScissorsAreClippedScaledAndTruncated)
{
	// Display at (100, 50), 800 x 600, on a 1600 x 1200 framebuffer: 2 pixels per unit.
	const glm::vec2 displayPos(100.0f, 50.0f);
	const glm::vec2 scale(2.0f, 2.0f);
	const glm::vec2 framebuffer(1600.0f, 1200.0f);
	struct Case
	{
		const char* Name;
		glm::vec4 ClipRect;
		std::optional<ImGuiScissor> Expected;
	};
	const Case cases[] = {
		{ "inside", { 150.0f, 100.0f, 500.0f, 400.0f }, ImGuiScissor{ 100, 100, 800, 700 } },
		{ "whole display", { 100.0f, 50.0f, 900.0f, 650.0f }, ImGuiScissor{ 0, 0, 1600, 1200 } },
		{ "past every edge", { 0.0f, 0.0f, 2000.0f, 2000.0f }, ImGuiScissor{ 0, 0, 1600, 1200 } },
		{ "fractions truncate", { 100.3f, 50.7f, 100.9f, 60.2f }, ImGuiScissor{ 0, 1, 1, 20 } },
		{ "right of the framebuffer", { 950.0f, 100.0f, 1000.0f, 200.0f }, std::nullopt },
		{ "above the display", { 150.0f, 0.0f, 200.0f, 40.0f }, std::nullopt },
		{ "zero width", { 200.0f, 100.0f, 200.0f, 300.0f }, std::nullopt },
		{ "inverted", { 300.0f, 100.0f, 200.0f, 300.0f }, std::nullopt },
		{ "not a number", { std::nanf(""), 100.0f, 200.0f, 300.0f }, std::nullopt },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ImGuiClipToScissor(c.ClipRect, displayPos, scale, framebuffer), c.Expected) << c.Name;
}

} // namespace
} // namespace Vorna
