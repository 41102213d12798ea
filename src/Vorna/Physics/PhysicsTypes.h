#pragma once

#include <cstdint>

// Enumerations shared by the physics components and the physics scene.
namespace Vorna {

// Motion type of a 3D body.
enum class EBodyType : int32_t
{
	Static = 0,
	Dynamic = 1,
	Kinematic = 2
};

enum class ECollisionDetectionType : uint32_t
{
	Discrete = 0,
	Continuous = 1,
	ContinuousSpeculative = 2
};

// Which of a mesh collider's simple and complex shapes stands for the other.
enum class ECollisionComplexity : uint8_t
{
	Default = 0,
	UseComplexAsSimple = 1,
	UseSimpleAsComplex = 2
};

// Bits of RigidBodyComponent::LockedAxes.
enum class EActorAxis : uint32_t
{
	None = 0,
	TranslationX = 1u << 0,
	TranslationY = 1u << 1,
	TranslationZ = 1u << 2,
	RotationX = 1u << 3,
	RotationY = 1u << 4,
	RotationZ = 1u << 5
};

// How a force vector acts on a dynamic body.
enum class EForceMode : uint32_t
{
	Force = 0,          // added to the force accumulated for the next step (N)
	Impulse = 1,        // velocity += vector × inverse mass (N·s)
	VelocityChange = 2, // velocity += vector, mass ignored (m/s)
	Acceleration = 3    // accumulated force += vector × mass (m/s²)
};

// How a radial impulse weakens with the distance from its origin.
enum class EFalloffMode : uint32_t
{
	Constant = 0, // full strength inside the radius
	Linear = 1    // strength × (1 − distance / radius)
};

// The kind of a collision shape; a body keeps its shapes grouped by it, lowest first.
enum class ShapeType : uint32_t
{
	Box = 0,
	Sphere = 1,
	Capsule = 2,
	ConvexMesh = 3,
	TriangleMesh = 4,
	ImmutableCompound = 5,
	MutableCompound = 6
};

// How a body created during play enters the physics world.
enum class BodyAddType : uint32_t
{
	Activate = 0,     // added at once, awake
	DontActivate = 1, // added at once
	Bulk = 2          // queued; the world adds queued bodies together when play has started
};

} // namespace Vorna
