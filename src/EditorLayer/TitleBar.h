#pragma once

#include <glm/vec2.hpp>

#include <vector>

namespace Vorna {

// An axis-aligned rectangle in logical screen units; Min is its top-left corner.
struct TitleBarRect
{
	glm::vec2 Min = { 0.0f, 0.0f };
	glm::vec2 Max = { 0.0f, 0.0f };

	bool IsEmpty() const { return Max.x <= Min.x || Max.y <= Min.y; }
	bool Contains(glm::vec2 point) const { return point.x >= Min.x && point.x < Max.x && point.y >= Min.y && point.y < Max.y; }
};

// The part of the custom title bar the window system asks about: whether a point drags the window.
// Until the title bar draws itself, its drawing is whoever records the rectangles here. Main thread.
class TitleBar
{
public:
	// What the last draw left: the area that drags the window, and the menu items and buttons
	// inside it that do not.
	void SetDragArea(const TitleBarRect& dragArea, std::vector<TitleBarRect> exclusions = {});

	// True when the point (logical screen units) lies in the drag area and in none of the
	// exclusions; false while the cursor is locked or nothing was recorded.
	bool HitTest(float x, float y) const;

private:
	TitleBarRect m_DragArea;
	std::vector<TitleBarRect> m_Exclusions;
};

} // namespace Vorna
