#include "Vorna/Gizmos/GizmoPrimitives.h"
#include "Vorna/Gizmos/GizmoTypes.h"

namespace Vorna::Gizmos {

void DragState::UpdateHitOnPlane(const InputFrame& in, const Camera& camera, glm::vec3 normal)
{
	const Ray ray = camera.ScreenPointToRay(in.MousePos);
	const Plane plane { glm::vec3(StartTransform[3]), normal };
	if (const std::optional<float> t = plane.DistTo(ray))
		CurrentHit = ray.Origin + *t * ray.Direction;
}

void DragState::UpdateHitOnPerpPlane(const InputFrame& in, const Camera& camera, glm::vec3 axis)
{
	const Ray ray = camera.ScreenPointToRay(in.MousePos);
	const Plane plane = Plane { glm::vec3(StartTransform[3]), axis }.Perpendicular(ray);
	if (const std::optional<float> t = plane.DistTo(ray))
		CurrentHit = ray.Origin + *t * ray.Direction;
}

} // namespace Vorna::Gizmos
