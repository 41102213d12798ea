#pragma once

#include "Vorna/Gizmos/GizmoShape.h"

namespace Vorna::Gizmos {

// A small square between two axes. Lengths are pixels at scale 1.
class PlaneShape : public Shape
{
public:
	std::optional<ShapeHit> Pick(const glm::mat4& world, const PickContext& context) const override;
	void Draw(const glm::mat4& world, const DrawContext& context) const override;

	// How strongly a square facing the viewer by |cos| is drawn: 0 below 0.2, rising smoothly to 1 at 0.45.
	static float ViewFade(float facing);

	glm::vec3 AxisU { 1.0f, 0.0f, 0.0f };
	glm::vec3 AxisV { 0.0f, 1.0f, 0.0f };
	// Side length, pixels.
	float Size = 16.0f;
	// Distance of the square's centre from the origin along each axis, pixels.
	float Offset = 40.0f;
	// Factors on the centre's offset along each axis while dragged; ghost draws use 1.
	float DragScaleU = 1.0f;
	float DragScaleV = 1.0f;

private:
	// |N . v| of the square's world normal and the view line to its world centre; nothing when degenerate.
	std::optional<float> Facing(const glm::mat4& world, const Camera& camera, glm::vec3 localCenter) const;
};

} // namespace Vorna::Gizmos
