#pragma once

#include "Vorna/Gizmos/GizmoShape.h"

namespace Vorna::Gizmos {

// A circle around a normal, seen as a ring. Radii are pixels at scale 1.
class DiscShape : public Shape
{
public:
	std::optional<ShapeHit> Pick(const glm::mat4& world, const PickContext& context) const override;
	void Draw(const glm::mat4& world, const DrawContext& context) const override;
	// Camera-facing discs turn their normal to the camera, except while dragged.
	void OnGizmoFrame(glm::vec3 localViewDirection, bool dragged) override;

	// Whether a point of the circle lies on the shown part: with HideBackHalf, the half towards the
	// camera, widening to the whole circle as the disc turns face-on. Point and camera are in the
	// space of Center and Normal.
	bool IsPointVisible(glm::vec3 point, glm::vec3 camera) const;

	// Centre in the local frame.
	glm::vec3 Center { 0.0f };
	// Normal in the local frame.
	glm::vec3 Normal { 0.0f, 1.0f, 0.0f };
	float InnerRadius = 75.0f;
	// The drawn circle.
	float OuterRadius = 80.0f;
	// Pick radii; 0 or less means InnerRadius / OuterRadius.
	float PickInner = -1.0f;
	float PickOuter = -1.0f;
	// 1: only the half of the circle facing the camera is drawn and picked.
	int HideBackHalf = 1;
	bool FaceCamera = false;

protected:
	// IsPointVisible for a circle with this centre and unit normal, in any one space.
	bool IsVisibleOn(glm::vec3 center, glm::vec3 normal, glm::vec3 point, glm::vec3 camera) const;
	// 0 seen side-on, rising to 1 face-on (|cos| of normal and view line from 0.93 to 0.99).
	static float FaceOnBlend(glm::vec3 normal, glm::vec3 toCamera);
};

} // namespace Vorna::Gizmos
