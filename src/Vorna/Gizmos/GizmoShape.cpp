#include "Vorna/Gizmos/GizmoShape.h"

#include <algorithm>

namespace Vorna::Gizmos {

bool Shape::IsHovered(const Shape* hovered) const
{
	if (!hovered)
		return false;
	if (hovered == this)
		return true;
	return std::any_of(hovered->Linked.begin(), hovered->Linked.end(), [this](const std::shared_ptr<Shape>& linked) { return linked.get() == this; });
}

glm::vec4 Shape::ColorFor(bool hovered, bool active) const
{
	glm::vec4 color = Color;
	if ((hovered || active) && OpaqueWhenHighlighted)
		color.a = 1.0f;
	return color;
}

} // namespace Vorna::Gizmos
