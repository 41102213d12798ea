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

// How a body created during play enters the physics world.
enum class BodyAddType : uint32_t
{
	Activate = 0,     // added at once, awake
	DontActivate = 1, // added at once
	Bulk = 2          // queued; the world adds queued bodies together when play has started
};

} // namespace Vorna
