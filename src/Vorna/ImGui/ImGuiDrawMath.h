#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>

namespace Vorna {

// The push-constant block of the "ImGui" shader: ImGui's display coordinates to clip space.
struct ImGuiPushConstants
{
	float Scale[2] = { 1.0f, 1.0f };     // clip units per display unit
	float Translate[2] = { 0.0f, 0.0f }; // clip units
	uint32_t Flags = 0;                  // bit 0: display flag 0, bit 1: display flag 1
};
static_assert(sizeof(ImGuiPushConstants) == 20, "the shader's push-constant block is 20 bytes");

// A scissor rectangle in framebuffer pixels, min inclusive, max exclusive.
struct ImGuiScissor
{
	int32_t MinX = 0;
	int32_t MinY = 0;
	int32_t MaxX = 0;
	int32_t MaxY = 0;

	bool operator==(const ImGuiScissor&) const = default;
};

// Maps the display rectangle (position and size in display units) onto clip space -1..1.
ImGuiPushConstants MakeImGuiPushConstants(glm::vec2 displayPos, glm::vec2 displaySize, bool displayFlag0, bool displayFlag1);

// Framebuffer pixels per display unit on each axis; 1 on an axis whose display size is not
// positive (a minimised window), so clip rectangles stay finite.
glm::vec2 ImGuiClipScale(glm::vec2 displaySize, glm::vec2 framebufferSize);

// The scissor of a draw command: its clip rectangle (min x, min y, max x, max y in display units)
// moved to the display origin, scaled to pixels, clamped to the framebuffer and truncated. Nothing
// when the rectangle is empty there.
std::optional<ImGuiScissor> ImGuiClipToScissor(glm::vec4 clipRect, glm::vec2 displayPos, glm::vec2 clipScale, glm::vec2 framebufferSize);

} // namespace Vorna
