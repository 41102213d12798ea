#pragma once

#include "Vorna/Gizmos/GizmoShape.h"

namespace Vorna::Gizmos {

// A camera-facing filled circle around the origin.
class SphereShape : public Shape
{
public:
	std::optional<ShapeHit> Pick(const glm::mat4& world, const PickContext& context) const override;
	void Draw(const glm::mat4& world, const DrawContext& context) const override;

	// Pixels at scale 1.
	float Radius = 80.0f;
};

} // namespace Vorna::Gizmos
