#pragma once

#include "Vorna/Gizmos/GizmoShape.h"

namespace Vorna::Gizmos {

// A camera-facing circle outline around the origin.
class RingShape : public Shape
{
public:
	std::optional<ShapeHit> Pick(const glm::mat4& world, const PickContext& context) const override;
	void Draw(const glm::mat4& world, const DrawContext& context) const override;

	// Pixels at scale 1.
	float Radius = 14.0f;
	// Line width, pixels.
	float Thickness = 3.0f;
	// Pick band, pixels from the centre; 0 or less means Radius - 8 / Radius + 8.
	float PickInner = -1.0f;
	float PickOuter = -1.0f;
	// Factor on the radius while dragged; ghost draws use 1.
	float DragScale = 1.0f;
};

} // namespace Vorna::Gizmos
