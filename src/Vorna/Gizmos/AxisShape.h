#pragma once

#include "Vorna/Gizmos/GizmoShape.h"

namespace Vorna::Gizmos {

enum class AxisHeadKind : int
{
	Cone = 0,
	Cube = 1,
	None = 2,
};

// An arrow or stick along an axis with an optional head. Lengths are pixels at scale 1.
class AxisShape : public Shape
{
public:
	std::optional<ShapeHit> Pick(const glm::mat4& world, const PickContext& context) const override;
	void Draw(const glm::mat4& world, const DrawContext& context) const override;
	// One world unit along the axis from the origin.
	glm::vec3 DepthSortPoint(const glm::mat4& world) const override;

	// How strongly an axis seen at this angle is drawn: 0 pointing at the viewer, rising smoothly
	// from 1 - |cos| = 0.02 to 0.10, where it is 1.
	static float ViewFade(float oneMinusAbsCos);

	// The axis in the shape's local frame.
	glm::vec3 Direction { 1.0f, 0.0f, 0.0f };
	// Origin to tip, pixels.
	float Length = 80.0f;
	// Head size, pixels.
	float HeadSize = 14.0f;
	AxisHeadKind HeadKind = AxisHeadKind::Cone;
	// The shaft line is drawn and picked.
	bool Shaft = true;
	// Distance from the origin where the shaft starts, pixels.
	float StartOffset = 0.0f;
	// Shaft start while drawn active; below 0 means StartOffset.
	float ActiveStartOffset = -1.0f;
	// Factor on the tip distance while dragged; ghost draws use 1.
	float DragScale = 1.0f;

private:
	// 1 - |cos| between the world axis and the view line to the origin; nothing when the tip is at the origin.
	std::optional<float> AxisOffView(const glm::mat4& world, const Camera& camera, float tipDistance) const;
	float ShaftEnd(float tipDistance, float head) const;
};

} // namespace Vorna::Gizmos
