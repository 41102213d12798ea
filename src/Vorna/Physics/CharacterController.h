#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Vorna {

// Bits of the last step's contacts, as seen from the character: the contact normal points from
// the touched surface towards it.
enum class CollisionFlags : uint8_t
{
	None = 0,
	Sides = 1, // a normal with an X or Z part
	Below = 2, // a normal pointing up: standing on something
	Above = 4  // a normal pointing down: bumping into something overhead
};

// A character controller of a physics scene, made for one entity while the scene runs: it walks,
// slides along obstacles, climbs steps, jumps and reports the bodies it touches. Vectors and
// rotations are world space, times seconds. The base simulates nothing and answers neutral
// values; the physics back end's controller does the work. Main thread.
class CharacterController : public RefCounted
{
public:
	~CharacterController() override = default;

	virtual void SetGravityEnabled(bool) {}
	virtual bool IsGravityEnabled() const { return false; }
	// The steepest slope (degrees) the character stands and walks on; 0 means no limit.
	virtual void SetSlopeLimit(float) {}
	// The highest step (m) the character climbs while walking.
	virtual void SetStepOffset(float) {}
	// Moves or turns the character at once.
	virtual void SetTranslation(const glm::vec3&) {}
	virtual void SetRotation(const glm::quat&) {}
	virtual glm::vec3 GetTranslation() const { return glm::vec3(0.0f); }
	virtual glm::quat GetRotation() const { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
	// Standing on ground, walkable or steep.
	virtual bool IsGrounded() const { return false; }
	virtual void SetControlMovementInAir(bool) {}
	virtual bool CanControlMovementInAir() const { return false; }
	virtual void SetControlRotationInAir(bool) {}
	virtual bool CanControlRotationInAir() const { return false; }
	// CollisionFlags bits of the last step's contacts; none after a step without contact.
	virtual uint8_t GetCollisionFlags() const { return 0; }

	// Adds to the displacement (m) applied at the next simulation; ignored while airborne unless
	// movement in the air is allowed.
	virtual void Move(const glm::vec3& displacement) = 0;
	// Composes into the rotation applied at the next simulation; ignored when the rotation's w is
	// within 1e-6 of 1, and while airborne unless rotation in the air is allowed.
	virtual void Rotate(const glm::quat& rotation) = 0;
	// Jumps with this upward speed (m/s) at the first step that finds the character on walkable ground.
	virtual void Jump(float) {}
	virtual glm::vec3 GetLinearVelocity() const { return glm::vec3(0.0f); }  // m/s
	// The velocity the character keeps asking for until set again.
	virtual void SetLinearVelocity(const glm::vec3&) {}
	virtual glm::vec3 GetAngularVelocity() const { return glm::vec3(0.0f); } // rad/s, measured over the last step
	virtual void SetAngularVelocity(const glm::vec3&) {}

	// The three parts of a step: velocities before the world's update, the move, and the
	// contact bookkeeping after it.
	virtual void PreSimulate(float) {}
	virtual void Simulate(float) {}
	virtual void PostSimulate() {}
};

} // namespace Vorna
