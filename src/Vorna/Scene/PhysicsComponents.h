#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/PhysicsTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

// Components that put an entity into the scene's physics worlds: the 3D bodies, controllers and
// colliders of the Jolt-based physics scene and the 2D bodies and shapes of the Box2D world.
// Lengths in metres, masses in kilograms, velocities in metres (radians) per second. Runtime
// objects exist only in a running copy of the scene and are never copied or stored.
namespace Vorna {

struct RigidBodyComponent
{
	EBodyType BodyType = EBodyType::Static;
	uint32_t LayerID = 0;                 // the project's collision layer; unknown ids are kept
	bool EnableDynamicTypeChange = false; // a static body may become dynamic while the scene runs
	float Mass = 1.0f;                    // kg
	float LinearDrag = 0.01f;
	float AngularDrag = 0.05f;
	bool DisableGravity = false;
	bool IsTrigger = false; // overlaps are reported without a collision response
	ECollisionDetectionType CollisionDetection = ECollisionDetectionType::Discrete;
	glm::vec3 InitialLinearVelocity = { 0.0f, 0.0f, 0.0f };  // m/s, world space
	glm::vec3 InitialAngularVelocity = { 0.0f, 0.0f, 0.0f }; // rad/s, world space
	float MaxLinearVelocity = 500.0f;                        // m/s
	float MaxAngularVelocity = 50.0f;                        // rad/s
	uint32_t LockedAxes = 0;                                 // EActorAxis bits
};

struct CharacterControllerComponent
{
	float SlopeLimitDeg = 0.0f; // degrees: the steepest slope the character walks up
	float StepOffset = 0.0f;    // m: the highest step it climbs
	uint32_t Layer = 0;         // collision layer
	bool DisableGravity = false;
	bool ControlMovementInAir = false;
	bool ControlRotationInAir = false;
};

struct CompoundColliderComponent
{
	bool IncludeStaticChildColliders = true;
	bool IsImmutable = true; // the compound cannot change while running, which allows a cheaper shape
	std::vector<UUID> CompoundedColliderEntities;
};

struct BoxColliderComponent
{
	glm::vec3 HalfSize = { 0.5f, 0.5f, 0.5f }; // m
	glm::vec3 Offset = { 0.0f, 0.0f, 0.0f };   // m, relative to the entity
	float Friction = 0.5f;
	float Restitution = 0.15f;
};

struct SphereColliderComponent
{
	float Radius = 0.5f;                     // m
	glm::vec3 Offset = { 0.0f, 0.0f, 0.0f }; // m, relative to the entity
	float Friction = 0.5f;
	float Restitution = 0.15f;
};

struct CapsuleColliderComponent
{
	float Radius = 0.5f;                     // m
	float HalfHeight = 0.5f;                 // m: half the length of the cylinder part
	glm::vec3 Offset = { 0.0f, 0.0f, 0.0f }; // m, relative to the entity
	float Friction = 0.5f;
	float Restitution = 0.15f;
};

struct MeshColliderComponent
{
	UUID ColliderHandle = 0;     // the mesh collider asset
	uint32_t SubmeshIndex = 0;   // submesh of the collider's mesh the shape is built from; not stored
	bool UseSharedShape = false; // the cooked shape may be shared with other users of the asset
	float Friction = 0.5f;
	float Restitution = 0.15f;
	ECollisionComplexity CollisionComplexity = ECollisionComplexity::Default;
};

struct RigidBody2DComponent
{
	enum class Type : int32_t
	{
		Static = 0,
		Dynamic = 1,
		Kinematic = 2
	};

	Type BodyType = Type::Static;
	bool FixedRotation = false;
	float Mass = 1.0f; // kg
	float LinearDrag = 0.01f;
	float AngularDrag = 0.05f;
	float GravityScale = 1.0f;
	bool IsBullet = false;
	b2Body* RuntimeBody = nullptr; // the Box2D body while the scene runs
};

struct BoxCollider2DComponent
{
	glm::vec2 Offset = { 0.0f, 0.0f }; // m, body space
	glm::vec2 Size = { 0.5f, 0.5f };   // m, half extents before the entity's scale
	float Density = 1.0f;              // kg/m²
	float Friction = 1.0f;
	b2Fixture* RuntimeFixture = nullptr; // the Box2D fixture while the scene runs
};

struct CircleCollider2DComponent
{
	glm::vec2 Offset = { 0.0f, 0.0f }; // m, body space
	float Radius = 1.0f;               // m, before the entity's x scale
	float Density = 1.0f;              // kg/m²
	float Friction = 1.0f;
	b2Fixture* RuntimeFixture = nullptr; // the Box2D fixture while the scene runs
};

} // namespace Vorna
