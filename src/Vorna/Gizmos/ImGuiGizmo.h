#pragma once

#include <glm/glm.hpp>

namespace Vorna::Gizmos {

class Gizmo;

// Runs a gizmo for one ImGui frame in the current window: camera, transform and input from the
// frame and ImGui's IO, drawing into the window's draw list, and a label under the gizmo while a
// drag has one. Main thread, between ImGui::Begin and ImGui::End.
class ImGuiGizmo
{
public:
	struct Frame
	{
		glm::mat4 View { 1.0f };
		glm::mat4 Projection { 1.0f };
		// World space.
		glm::vec3 CameraPosition { 0.0f };
		// x, y, width, height of the viewport image on screen, pixels.
		glm::vec4 Viewport { 0.0f };
		// The edited object's world transform; it may carry scale, which the gizmo drops.
		glm::mat4 Transform { 1.0f };
		// Snapping requested (the viewport holds Left Ctrl); Shift makes it fine.
		bool Snap = false;
	};

	// Pick tolerance around the shapes, pixels.
	static constexpr float PickRadiusPixels = 8.0f;

	// One frame of the gizmo; callers read its DragBegan and LastResult afterwards. A frame
	// transform that does not decompose (m[3][3] near zero) suspends the gizmo instead.
	void Run(Gizmo& gizmo, const Frame& frame) const;

	// The gizmo transform for an object transform: unit axis columns (a column of length 1e-6 or
	// less becomes the matching unit axis), origin unchanged.
	static glm::mat4 GizmoTransform(const glm::mat4& transform);

	// Size multiplier of every shape's pixel sizes.
	float Scale = 1.0f;
};

} // namespace Vorna::Gizmos
