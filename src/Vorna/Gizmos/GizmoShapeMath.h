#pragma once

#include "Vorna/Gizmos/GizmoCamera.h"
#include "Vorna/Gizmos/GizmoTypes.h"

#include <glm/glm.hpp>

#include <cfloat>
#include <optional>
#include <utility>

// Helpers the shape kinds share: pixel sizes, local rays, screen distances, circle bases.
namespace Vorna::Gizmos::ShapeMath {

constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 2.0f * Pi;

// World units of one pixel (times the gizmo's size multiplier) at the origin of `world`.
inline float PixelToWorld(const Camera& camera, const glm::mat4& world, float scale)
{
	return camera.WorldPerPixel(glm::vec3(world[3])) * scale;
}

// The pick ray in the frame of `world` (direction renormalised).
inline Ray LocalRay(const glm::mat4& world, const Ray& ray)
{
	const glm::mat4 inverse = glm::inverse(world);
	const glm::vec3 direction = glm::vec3(inverse * glm::vec4(ray.Direction, 0.0f));
	const float length = glm::length(direction);
	Ray local { glm::vec3(inverse * glm::vec4(ray.Origin, 1.0f)), length > 0.0f ? direction / length : glm::vec3(0.0f) };
	return local.IsValid() ? local : Ray {};
}

// A hit at distance t along the local ray, reported in world space along the pick ray.
inline ShapeHit HitAlong(const PickContext& context, float t)
{
	const glm::vec3 point = context.Ray.Origin + t * context.Ray.Direction;
	const std::optional<glm::vec2> screen = context.Camera->ProjectToScreen(point);
	return { t, point, screen ? glm::length(*screen - context.MousePos) : FLT_MAX };
}

// u and w perpendicular to the unit vector n, with w = n x u.
inline std::pair<glm::vec3, glm::vec3> FacingBasis(glm::vec3 n)
{
	const glm::vec3 a = std::abs(n.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
	const glm::vec3 u = glm::normalize(glm::cross(n, a));
	return { u, glm::cross(n, u) };
}

// Segments for an arc of r pixels spanning phi radians: one per 5 pixels of arc, at least 4.
inline int SegmentCount(float radiusPixels, float phi)
{
	const float segments = std::ceil(radiusPixels * phi / 5.0f);
	return std::isfinite(segments) ? std::max(4, static_cast<int>(std::min(segments, 4096.0f))) : 4;
}

// Smooth step of x already clamped to [0, 1].
inline float Smooth(float x)
{
	x = glm::clamp(x, 0.0f, 1.0f);
	return x * x * (3.0f - 2.0f * x);
}

inline glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback)
{
	const float length = glm::length(v);
	return length > 1e-12f && std::isfinite(length) ? v / length : fallback;
}

// ImGui's packed colour of an RGBA vector.
unsigned int PackColor(glm::vec4 color);

// The pick ray's hit on a ball of `radiusPixels` (times the size multiplier) around the origin of `world`.
std::optional<ShapeHit> PickBall(const glm::mat4& world, const PickContext& context, float radiusPixels);

} // namespace Vorna::Gizmos::ShapeMath
