#pragma once

#include <imgui.h>

#include <glm/vec3.hpp>

#include <string_view>

struct ImRect;

// The editor UI kit's small helpers that the property rows draw with: the activity outline, the
// drag widget with mixed values, a disabled-block guard, underlines, tooltips and the vector
// editor. Main thread, inside an ImGui window.
namespace Vorna::ImGuiEx {

// The editor's accent colour (236, 158, 36): the outline of the active item.
inline constexpr ImU32 AccentColour = IM_COL32(236, 158, 36, 255);

// Bits of DrawItemActivityOutline's flags.
enum OutlineFlags : int
{
	OutlineFlags_WhenHovered = 2,
	OutlineFlags_WhenActive = 4,
	OutlineFlags_WhenInactive = 8,
	OutlineFlags_HighlightActive = 16,
	OutlineFlags_All = 30,
};

// An outline one pixel outside the last item: accent-coloured (with HighlightActive) while it is
// active, grey while hovered or idle, nothing for a disabled item.
void DrawItemActivityOutline(int flags = OutlineFlags_All, ImU32 colour = AccentColour, float rounding = -1.0f);

// ImGui's drag of one scalar of `dataType`; shows "---" while the item flags mark a mixed value and
// draws the activity outline itself. True in each frame the value changed.
bool DragScalar(const char* label, ImGuiDataType dataType, void* value, float speed = 1.0f, const void* min = nullptr,
	const void* max = nullptr, const char* format = nullptr, ImGuiSliderFlags flags = 0);

// Begins a disabled block when constructed with true and ends exactly that block.
class ScopedDisable
{
public:
	explicit ScopedDisable(bool disabled = true);
	~ScopedDisable();
	ScopedDisable(const ScopedDisable&) = delete;
	ScopedDisable& operator=(const ScopedDisable&) = delete;

private:
	bool m_Disabled;
};

// Shows `text` in a tooltip once the last item has been hovered longer than `delay` seconds.
void SetTooltip(std::string_view text, float delay = 0.5f, bool allowWhenDisabled = true, ImVec2 padding = ImVec2(5, 5));

// The question-circle icon drawn into `rect`, tinted by the last item's state (pressed, hovered,
// normal). Drawn with primitives until the editor's icon textures exist.
void DrawQuestionCircleIcon(const ImRect& rect, ImU32 tintNormal, ImU32 tintHovered, ImU32 tintPressed);

namespace Draw {

// A line from the cursor (moved by the offsets) to the right end of the content region.
void Underline(bool fullWidth = false, float offsetX = 0.0f, float offsetY = -1.0f, float thickness = 1.0f);

} // namespace Draw

// Axes whose values differ between several edited objects; their fields show "---".
enum class VectorAxis : int
{
	None = 0,
	X = 1 << 0,
	Y = 1 << 1,
	Z = 1 << 2,
};

constexpr VectorAxis operator|(VectorAxis a, VectorAxis b)
{
	return VectorAxis(int(a) | int(b));
}

namespace Widgets {

using ImGuiEx::VectorAxis;

// The X/Y/Z editor: per axis a coloured button that resets that component to `resetValue` and a
// drag field within [min, max] of that axis (no bounds where min is not below max), laid out across
// size.x. True when a component changed this frame or while `manuallyEdited` is set: a value typed
// into a field sets it, and only the caller clears it.
bool EditVec3(std::string_view label, ImVec2 size, float resetValue, bool& manuallyEdited, glm::vec3& value,
	VectorAxis mixedAxes = VectorAxis::None, float speed = 0.1f, glm::vec3 min = glm::vec3(0.0f), glm::vec3 max = glm::vec3(0.0f),
	const char* format = "%.2f", ImGuiSliderFlags flags = 0);

} // namespace Widgets

} // namespace Vorna::ImGuiEx
