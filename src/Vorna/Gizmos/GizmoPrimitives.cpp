#include "Vorna/Gizmos/GizmoPrimitives.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Vorna::Gizmos {

std::optional<float> Plane::DistTo(const Ray& ray) const
{
	if (!ray.IsValid())
		return std::nullopt;
	const float den = glm::dot(Normal, ray.Direction);
	if (!(std::abs(den) >= 1e-6f))
		return std::nullopt;
	const float t = glm::dot(Normal, Point - ray.Origin) / den;
	if (!(t >= 0.0f) || !std::isfinite(t))
		return std::nullopt;
	return t;
}

Plane Plane::Perpendicular(const Ray& ray) const
{
	const glm::vec3 m = glm::cross(glm::cross(Normal, ray.Direction), Normal);
	const float length = glm::length(m);
	if (!(length >= 1e-5f) || !std::isfinite(length))
		return *this;
	return { Point, m / length };
}

std::optional<float> Sphere::DistTo(const Ray& ray) const
{
	if (!ray.IsValid())
		return std::nullopt;
	const glm::vec3 v = ray.Origin - Center;
	const float b = glm::dot(v, ray.Direction);
	const float c = glm::dot(v, v) - Radius * Radius;
	const float discriminant = b * b - c;
	if (!(discriminant >= 0.0f))
		return std::nullopt;
	const float root = std::sqrt(discriminant);
	if (-b - root >= 0.0f)
		return -b - root;
	if (root - b >= 0.0f)
		return root - b;
	return std::nullopt;
}

std::optional<float> Cylinder::DistTo(const Ray& ray) const
{
	if (!ray.IsValid())
		return std::nullopt;
	glm::vec3 axis = End - Start;
	const float lengthSquared = glm::dot(axis, axis);
	if (!(lengthSquared >= 1e-12f))
		return std::nullopt;
	const float height = std::sqrt(lengthSquared);
	axis /= height;
	const glm::vec3 v = ray.Origin - Start;
	const glm::vec3 dp = ray.Direction - glm::dot(ray.Direction, axis) * axis;
	const glm::vec3 vp = v - glm::dot(v, axis) * axis;
	const float a = glm::dot(dp, dp);
	if (!(a >= 1e-12f))
		return std::nullopt;
	const float b = 2.0f * glm::dot(vp, dp);
	const float c = glm::dot(vp, vp) - Radius * Radius;
	const float discriminant = b * b - 4.0f * a * c;
	if (!(discriminant >= 0.0f))
		return std::nullopt;
	const float root = std::sqrt(discriminant);
	float t = (-b - root) / (2.0f * a);
	if (t < 0.0f)
		t = (root - b) / (2.0f * a);
	if (!(t >= 0.0f))
		return std::nullopt;
	// Only the chosen root counts: a near hit past an end is a miss even if the far one is inside.
	const float along = glm::dot(ray.Origin + t * ray.Direction - Start, axis);
	if (!(along >= 0.0f && along <= height))
		return std::nullopt;
	return t;
}

std::optional<float> Box::DistTo(const Ray& ray) const
{
	if (!ray.IsValid())
		return std::nullopt;
	const glm::vec3 v = ray.Origin - Center;
	const glm::vec3 axes[3] = { AxisX, AxisY, AxisZ };
	float tMin = -std::numeric_limits<float>::infinity();
	float tMax = std::numeric_limits<float>::infinity();
	for (int i = 0; i < 3; ++i)
	{
		const float half = HalfExtents[i];
		const float e = glm::dot(axes[i], v);
		const float f = glm::dot(axes[i], ray.Direction);
		if (std::abs(f) < 1e-6f)
		{
			if (e < -half || e > half)
				return std::nullopt;
			continue;
		}
		float enter = (-half - e) / f;
		float exit = (half - e) / f;
		if (enter > exit)
			std::swap(enter, exit);
		tMin = std::max(tMin, enter);
		tMax = std::min(tMax, exit);
		if (tMin > tMax)
			return std::nullopt;
	}
	if (tMin >= 0.0f && std::isfinite(tMin))
		return tMin;
	if (tMax >= 0.0f && std::isfinite(tMax))
		return tMax;
	return std::nullopt;
}

} // namespace Vorna::Gizmos
