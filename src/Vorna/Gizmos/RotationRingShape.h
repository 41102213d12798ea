#pragma once

#include "Vorna/Gizmos/DiscShape.h"

namespace Vorna::Gizmos {

// A disc that also shows the rotation of its drag: tick marks and the swept sector.
class RotationRingShape : public DiscShape
{
public:
	void Draw(const glm::mat4& world, const DrawContext& context) const override;

	// The rotation swept so far, reduced to one turn keeping its sign (7 rad sweeps 7 - 2 pi).
	static float SweptAngle(float currentAngle);

	// Tick mark length, pixels.
	float TickLength = 6.0f;
	// The rotation of the drag so far, radians; set by the component.
	float CurrentAngle = 0.0f;
	// Spacing of the tick marks, radians; no ticks unless above 0.
	float TickStep = 0.0f;
};

} // namespace Vorna::Gizmos
