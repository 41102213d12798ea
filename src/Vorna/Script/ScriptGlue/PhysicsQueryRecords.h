#pragma once

#include "Tessel/Array.h"
#include "Tessel/TypeCache.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>

// The records physics queries exchange with managed code, laid out field by field as the core
// assembly's structs of the same names. World space, metres.
namespace Vorna::InternalCalls {

// A managed object held through a GC handle: the handle, then the host's cached type (may be
// null). An empty one has a null handle. Who frees the handle is said where the record is used.
struct ManagedObjectRecord
{
	void* Handle = nullptr;
	void* Type = nullptr;
};

// The ray of Physics_CastRay.
struct RaycastData
{
	glm::vec3 Origin;
	glm::vec3 Direction; // any nonzero length
	float MaxDistance;   // length of the ray
	Tessel::Array<Tessel::ReflectionType> RequiredComponentTypes;
	Tessel::Array<uint64_t> ExcludedEntities;
};

// The shape of Physics_CastShape and Physics_OverlapShape. `Shape` is a Vorna.Shape the caller
// keeps: the call reads it and leaves its handle alone.
struct ShapeQueryData
{
	glm::vec3 Origin;    // start of the sweep, or centre of the overlap
	glm::vec3 Direction; // sweep only
	float MaxDistance;   // sweep only
	ManagedObjectRecord Shape;
	Tessel::Array<Tessel::ReflectionType> RequiredComponentTypes;
	Tessel::Array<uint64_t> ExcludedEntities;
};

// One hit. `HitCollider` is a new Vorna.Collider whose handle the managed caller frees, or empty.
struct SceneQueryHitInterop
{
	uint64_t HitEntity; // 0 when nothing was hit
	glm::vec3 Position;
	glm::vec3 Normal;
	float Distance;
	ManagedObjectRecord HitCollider;
};

// The segment of Physics_Raycast2D: from Origin to Origin + Direction × MaxDistance.
struct RaycastData2D
{
	glm::vec2 Origin;
	glm::vec2 Direction; // not normalised
	float MaxDistance;
};

struct Raycast2DHitInterop
{
	uint64_t EntityID;
	glm::vec2 Point;
	glm::vec2 Normal;
	float Distance; // from the segment's start along it
};

static_assert(sizeof(ManagedObjectRecord) == 16);
static_assert(sizeof(RaycastData) == 80 && offsetof(RaycastData, RequiredComponentTypes) == 32 && offsetof(RaycastData, ExcludedEntities) == 56);
static_assert(sizeof(ShapeQueryData) == 96 && offsetof(ShapeQueryData, Shape) == 32 && offsetof(ShapeQueryData, RequiredComponentTypes) == 48 && offsetof(ShapeQueryData, ExcludedEntities) == 72);
static_assert(sizeof(SceneQueryHitInterop) == 56 && offsetof(SceneQueryHitInterop, Distance) == 32 && offsetof(SceneQueryHitInterop, HitCollider) == 40);
static_assert(sizeof(RaycastData2D) == 20);
static_assert(sizeof(Raycast2DHitInterop) == 32 && offsetof(Raycast2DHitInterop, Distance) == 24);

} // namespace Vorna::InternalCalls
