#pragma once

#include "Vorna/Gizmos/GizmoCamera.h"

#include <glm/glm.hpp>

#include <optional>

namespace Vorna::Gizmos {

// Ray tests return the distance along the ray to the first hit at or ahead of its origin, or
// nothing (parallel, behind, degenerate shape or invalid ray).

struct Plane
{
	glm::vec3 Point { 0.0f };
	glm::vec3 Normal { 0.0f, 0.0f, 1.0f };

	std::optional<float> DistTo(const Ray& ray) const;
	// The plane through the same point containing the line along Normal, turned to face the ray
	// as squarely as possible; unchanged when the ray runs along the normal.
	Plane Perpendicular(const Ray& ray) const;
};

struct Sphere
{
	glm::vec3 Center { 0.0f };
	float Radius = 0.0f;

	std::optional<float> DistTo(const Ray& ray) const;
};

// A finite cylinder around the segment Start..End, without caps.
struct Cylinder
{
	glm::vec3 Start { 0.0f };
	glm::vec3 End { 0.0f };
	float Radius = 0.0f;

	std::optional<float> DistTo(const Ray& ray) const;
};

// An oriented box: unit local axes and half sizes along them.
struct Box
{
	glm::vec3 Center { 0.0f };
	glm::vec3 AxisX { 1.0f, 0.0f, 0.0f };
	glm::vec3 AxisY { 0.0f, 1.0f, 0.0f };
	glm::vec3 AxisZ { 0.0f, 0.0f, 1.0f };
	glm::vec3 HalfExtents { 0.0f };

	std::optional<float> DistTo(const Ray& ray) const;
};

} // namespace Vorna::Gizmos
