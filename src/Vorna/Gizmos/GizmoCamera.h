#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace Vorna::Gizmos {

// A half-line in world space. A ray that could not be built (zero-size viewport, singular
// matrices) has a zero direction and hits nothing.
struct Ray
{
	glm::vec3 Origin { 0.0f };
	// Unit length, or zero for an invalid ray.
	glm::vec3 Direction { 0.0f };

	// Whether the ray can hit anything: finite origin and a unit direction.
	bool IsValid() const;
};

// The camera a gizmo is seen through, copied every frame. Screen coordinates are ImGui's: pixels,
// y pointing down.
struct Camera
{
	// World to view.
	glm::mat4 View { 1.0f };
	// View to clip.
	glm::mat4 Projection { 1.0f };
	// Camera position in world space.
	glm::vec3 Position { 0.0f };
	// Screen position of the viewport image's top-left corner, pixels.
	glm::vec2 ViewportPos { 0.0f };
	// Viewport image size, pixels.
	glm::vec2 ViewportSize { 0.0f };
	bool Orthographic = false;

	// The ray through a screen point; an invalid ray when the viewport is empty or the matrices
	// cannot be inverted.
	Ray ScreenPointToRay(glm::vec2 screen) const;
	// Screen position of a world point, or nothing when it is not in front of the camera or the
	// viewport is empty.
	std::optional<glm::vec2> ProjectToScreen(glm::vec3 world) const;
	// World units one screen pixel spans at the point, along the camera's right axis; 1 when that
	// cannot be measured (point behind the camera, degenerate projection).
	float WorldPerPixel(glm::vec3 world) const;
};

} // namespace Vorna::Gizmos
