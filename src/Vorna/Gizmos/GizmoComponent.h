#pragma once

#include "Vorna/Gizmos/GizmoShape.h"
#include "Vorna/Gizmos/GizmoTypes.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Vorna::Gizmos {

class Gizmo;

// One handle of a gizmo (an axis arrow, a plane square, a ring...): owns the shapes drawn and picked
// for it and turns mouse motion during a drag into a transform delta.
class Component
{
public:
	virtual ~Component() = default;

	// Once per frame after the gizmo's camera and transform were refreshed; updates the shapes.
	virtual void OnFrame(const Gizmo& /*gizmo*/) {}
	// With `first` true in the frame the drag starts, then in every later frame of it (release
	// included) before ComputeDelta; typically moves the drag's CurrentHit.
	virtual void OnDragStep(DragState& /*drag*/, const InputFrame& /*in*/, const Camera& /*camera*/, bool /*first*/) {}
	// The transform delta of the drag so far.
	virtual glm::mat4 ComputeDelta(const DragState& drag, const Ray& ray, const Constraints& constraints) const = 0;
	// The label shown under the gizmo while dragging; empty for none.
	virtual std::string PreviewText(const DragState& /*drag*/) const { return {}; }

	// `value` moved from `base` at a tenth of the rate with Precision, then snapped to the
	// increment (a tenth of it with FineSnap) counted from `base`, halves away from zero. A
	// component whose SnapIncrement is 0 or less never snaps.
	float ApplySnap(float value, float base, const Constraints& constraints) const;
	// The same rule per coordinate, each with its own base.
	glm::vec3 ApplySnap(glm::vec3 value, glm::vec3 base, const Constraints& constraints) const;
	// The gizmo's drag when this component is the one dragged, else null.
	const DragState* MyActiveDrag(const Gizmo& gizmo) const;

	// A new default-constructed shape owned by this component, appended to Shapes.
	template<typename T>
	std::shared_ptr<T> AddShape()
	{
		std::shared_ptr<T> shape = std::make_shared<T>();
		shape->Owner = this;
		Shapes.push_back(shape);
		return shape;
	}

	// In pick and collection order.
	std::vector<std::shared_ptr<Shape>> Shapes;
	// Snapping increment in the component's own unit; 0 or less means never snap.
	float SnapIncrement = 0.0f;
};

} // namespace Vorna::Gizmos
