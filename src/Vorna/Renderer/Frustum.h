#pragma once

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace Vorna {

// A sphere in world space.
struct BoundingSphere
{
	glm::vec3 Center{ 0.0f };
	float Radius = 0.0f;
};

// The six planes of a view-projection volume (depth 0 to 1), each (normal pointing inward,
// distance) with a unit normal, in the order left, right, bottom, top, near, far.
struct Frustum
{
	std::array<glm::vec4, 6> Planes{};

	// The planes of the view-projection matrix `m`.
	static Frustum FromViewProjection(const glm::mat4& m)
	{
		const auto row = [&m](int k) { return glm::vec4(m[0][k], m[1][k], m[2][k], m[3][k]); };
		Frustum frustum;
		frustum.Planes = { row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(2), row(3) - row(2) };
		for (glm::vec4& plane : frustum.Planes)
		{
			const float length = glm::length(glm::vec3(plane));
			if (length > 0.0f)
				plane /= length;
		}
		return frustum;
	}

	// False as soon as the sphere lies wholly outside one plane.
	bool IsSphereVisible(const BoundingSphere& sphere) const
	{
		for (const glm::vec4& plane : Planes)
			if (glm::dot(glm::vec3(plane), sphere.Center) + plane.w < -sphere.Radius)
				return false;
		return true;
	}
};

} // namespace Vorna
