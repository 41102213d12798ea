#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

#include <limits>
#include <vector>

namespace Vorna {

class PhysicsShape;

// One hit of a scene query. World space, metres.
struct SceneQueryHit
{
	UUID HitEntity = 0; // 0 when nothing was hit
	glm::vec3 Position{ std::numeric_limits<float>::max() };
	glm::vec3 Normal{ std::numeric_limits<float>::max() }; // unit, pointing out of the hit surface
	float Distance = std::numeric_limits<float>::max();     // from the query's origin to Position
	Ref<PhysicsShape> HitCollider;                           // the engine shape hit, or null
};

struct RayCastInfo
{
	glm::vec3 Origin{ 0.0f };
	glm::vec3 Direction{ 0.0f, 0.0f, 1.0f }; // any length but zero
	float MaxDistance = 0.0f;                // m
	std::vector<UUID> ExcludedEntities;
};

// The box, sphere or capsule a shape cast sweeps or an overlap places; its centre is the query's origin.
struct QueryShape
{
	ShapeType Type = ShapeType::Sphere; // Box, Sphere or Capsule; others are refused
	glm::vec3 HalfExtent{ 0.5f };       // box, m
	float Radius = 0.5f;                // sphere and capsule, m
	float HalfHeight = 0.5f;            // capsule: half the length of its cylinder along Y, m
};

struct ShapeCastInfo
{
	glm::vec3 Origin{ 0.0f };
	glm::vec3 Direction{ 0.0f, 0.0f, 1.0f }; // any length but zero
	float MaxDistance = 0.0f;                // m
	std::vector<UUID> ExcludedEntities;
	QueryShape Shape;
};

struct ShapeOverlapInfo
{
	glm::vec3 Origin{ 0.0f };
	std::vector<UUID> ExcludedEntities;
	QueryShape Shape;
};

} // namespace Vorna
