#pragma once

#include "Vorna/Gizmos/GizmoShape.h"

namespace Vorna::Gizmos {

// A small screen-space dot at the origin.
class DotShape : public Shape
{
public:
	std::optional<ShapeHit> Pick(const glm::mat4& world, const PickContext& context) const override;
	void Draw(const glm::mat4& world, const DrawContext& context) const override;

	// Pixels at scale 1.
	float Radius = 7.5f;
	// Pick radius, pixels; 0 or less means Radius + 4.
	float PickRadius = -1.0f;
	// Factor on the radius while dragged; ghost draws use 1.
	float DragScale = 1.0f;
};

} // namespace Vorna::Gizmos
