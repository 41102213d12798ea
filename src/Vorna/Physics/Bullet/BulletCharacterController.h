#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/CharacterController.h"
#include "Vorna/Physics/PhysicsShape.h"
#include "Vorna/Scene/Entity.h"

#include <memory>
#include <vector>

class btCollisionObject;
class btConvexShape;
class btVector3;

namespace Vorna {

class BulletScene;

// A character on Bullet: a collision object in the world (rays and bodies meet it; it carries its
// entity's UUID) moved by our own sweep-and-slide loop over convexSweepTest: sliding along what it
// hits, climbing steps up to StepOffset, keeping to the floor when walking down, standing only
// on slopes within the slope limit. Contacts are read after each move from the shapes touching
// it: sensors and bodies, each announced once per step. Main thread.
class BulletCharacterController : public CharacterController
{
public:
	enum class GroundState
	{
		OnGround,
		OnSteepGround,
		InAir
	};

	// Made from the entity's CharacterControllerComponent and its first box, capsule or sphere
	// collider (callers check there is one); enters `scene`'s world at once.
	BulletCharacterController(BulletScene& scene, Entity entity);
	~BulletCharacterController() override;

	UUID GetEntityID() const { return m_EntityID; }
	// The engine shape the character is made of.
	const Ref<PhysicsShape>& GetShape() const { return m_Shape; }
	GroundState GetGroundState() const { return m_GroundState; }
	// Leaves the world; the controller does nothing afterwards.
	void Release();

	void SetGravityEnabled(bool enabled) override { m_HasGravity = enabled; }
	bool IsGravityEnabled() const override { return m_HasGravity; }
	void SetSlopeLimit(float degrees) override;
	void SetStepOffset(float offset) override { m_StepOffset = offset; }
	void SetTranslation(const glm::vec3& translation) override;
	void SetRotation(const glm::quat& rotation) override;
	glm::vec3 GetTranslation() const override { return m_Position; }
	glm::quat GetRotation() const override { return m_Rotation; }
	bool IsGrounded() const override { return m_GroundState != GroundState::InAir; }
	void SetControlMovementInAir(bool enabled) override { m_ControlMovementInAir = enabled; }
	bool CanControlMovementInAir() const override { return m_ControlMovementInAir; }
	void SetControlRotationInAir(bool enabled) override { m_ControlRotationInAir = enabled; }
	bool CanControlRotationInAir() const override { return m_ControlRotationInAir; }
	uint8_t GetCollisionFlags() const override { return m_CollisionFlags; }

	void Move(const glm::vec3& displacement) override;
	void Rotate(const glm::quat& rotation) override;
	void Jump(float speed) override { m_JumpPower = speed; }
	glm::vec3 GetLinearVelocity() const override { return m_Velocity; }
	void SetLinearVelocity(const glm::vec3& velocity) override { m_RequestedLinearVelocity = velocity; }
	glm::vec3 GetAngularVelocity() const override { return m_AngularVelocity; }
	void SetAngularVelocity(const glm::vec3& velocity) override { m_RequestedAngularVelocity = velocity; }

	void PreSimulate(float seconds) override;
	void Simulate(float seconds) override;
	void PostSimulate() override;

private:
	struct Sweep;
	// Sweeps the shape from the current position by `motion`; the first hit facing the motion, if any.
	Sweep Cast(const glm::vec3& motion) const;
	Sweep CastFrom(const glm::vec3& position, const glm::vec3& motion) const;
	// Moves by `motion`, sliding along what it meets; the velocity loses the parts into those surfaces.
	void SlideMove(const glm::vec3& motion, bool updateVelocity, int iterations = 4);
	// Tries to climb onto a step ahead of a horizontal move that was blocked.
	bool StepUp(const glm::vec3& horizontal);
	// Whether ground it can stand on lies within `depth` below a point one inner radius further along
	// `direction` (stopping short of anything in the way).
	bool IsWalkableAhead(const glm::vec3& direction, float depth) const;
	void StickToFloor();
	void UpdateGroundAndContacts();
	bool IsTooSteep(const glm::vec3& normal) const;
	void PlaceObject();

	BulletScene& m_Scene;
	Entity m_Entity;
	UUID m_EntityID;
	Ref<PhysicsShape> m_Shape;
	std::unique_ptr<btConvexShape> m_SweepShape; // the shape as Bullet sweeps it, centred on the object
	std::unique_ptr<btCollisionObject> m_Object;
	glm::vec3 m_ShapeOffset{ 0.0f }; // the shape's centre from the entity's origin, character frame
	float m_InnerRadius = 0.0f;       // m, the largest sphere inside the shape: how far ahead a step's top is looked for
	uint32_t m_CollisionLayer = 0;

	glm::vec3 m_Position{ 0.0f };
	glm::quat m_Rotation{ 1.0f, 0.0f, 0.0f, 0.0f };
	glm::vec3 m_Velocity{ 0.0f };
	float m_CosSlopeLimit = 1.0f;
	float m_StepOffset = 0.0f;
	float m_JumpPower = 0.0f;
	float m_LastDeltaTime = 0.0f;
	uint8_t m_CollisionFlags = 0;
	bool m_HasGravity = true;
	bool m_ControlMovementInAir = false;
	bool m_ControlRotationInAir = false;
	bool m_Jumped = false; // this step: no sticking to the floor
	GroundState m_GroundState = GroundState::InAir;
	glm::vec3 m_GroundNormal{ 0.0f, 1.0f, 0.0f };
	glm::quat m_PendingRotation{ 1.0f, 0.0f, 0.0f, 0.0f };
	glm::vec3 m_Displacement{ 0.0f };
	glm::vec3 m_RequestedLinearVelocity{ 0.0f };
	glm::vec3 m_RequestedAngularVelocity{ 0.0f };
	glm::vec3 m_AngularVelocity{ 0.0f };
	glm::quat m_PreviousRotation{ 1.0f, 0.0f, 0.0f, 0.0f };
	std::vector<UUID> m_PreviousTriggers, m_CurrentTriggers;
	std::vector<UUID> m_PreviousCollisions, m_CurrentCollisions;
};

} // namespace Vorna
