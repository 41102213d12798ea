#include "Vorna/Gizmos/GizmoComponent.h"

#include "Vorna/Gizmos/Gizmo.h"

#include <cmath>

namespace Vorna::Gizmos {

float Component::ApplySnap(float value, float base, const Constraints& constraints) const
{
	if (constraints.Precision)
		value = base + (value - base) * 0.1f;
	if (constraints.Snap == 1 && SnapIncrement > 0.0f)
	{
		const float increment = constraints.SnapIncrementOr(SnapIncrement);
		// std::round takes halves away from zero.
		value = base + std::round((value - base) / increment) * increment;
	}
	return value;
}

glm::vec3 Component::ApplySnap(glm::vec3 value, glm::vec3 base, const Constraints& constraints) const
{
	return { ApplySnap(value.x, base.x, constraints), ApplySnap(value.y, base.y, constraints), ApplySnap(value.z, base.z, constraints) };
}

const DragState* Component::MyActiveDrag(const Gizmo& gizmo) const
{
	if (gizmo.ActiveDrag && gizmo.ActiveDrag->Component == this)
		return &*gizmo.ActiveDrag;
	return nullptr;
}

} // namespace Vorna::Gizmos
