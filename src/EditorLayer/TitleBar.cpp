#include "EditorLayer/TitleBar.h"

#include "Vorna/Core/Window.h"
#include "Vorna/Platform/Input.h"

#include <algorithm>
#include <utility>

namespace Vorna {

void TitleBar::SetDragArea(const TitleBarRect& dragArea, std::vector<TitleBarRect> exclusions)
{
	m_DragArea = dragArea;
	m_Exclusions = std::move(exclusions);
}

bool TitleBar::HitTest(float x, float y) const
{
	// A locked cursor belongs to the running game: a click must never start a window drag.
	if (Input::GetCursorMode() == CursorMode::Locked)
		return false;
	const glm::vec2 point = { x, y };
	if (m_DragArea.IsEmpty() || !m_DragArea.Contains(point))
		return false;
	return std::ranges::none_of(m_Exclusions, [&](const TitleBarRect& rect) { return rect.Contains(point); });
}

} // namespace Vorna
