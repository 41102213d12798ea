#pragma once

#include "Vorna/Physics/PhysicsBody.h"

#include <memory>

class btMotionState;
class btRigidBody;
class btVector3;

namespace Vorna {

class BulletScene;

// A PhysicsBody over one Bullet rigid body. Motion types map onto Bullet as: static = mass 0;
// kinematic = a kinematic object posed through its motion state; dynamic = the component's Mass.
// Axis locks are linear and angular factors, triggers bodies without contact response, sleep
// Bullet's activation states, continuous detection a CCD threshold and swept radius. Its
// position is its entity's origin, which is also its centre of mass. Main thread.
class BulletBody : public PhysicsBody
{
public:
	// Makes the Bullet body for the entity's RigidBodyComponent and colliders; it is not in the
	// world yet. HasBody() is false (with the reason logged) when it could not be made.
	BulletBody(BulletScene& scene, Entity entity);
	~BulletBody() override;

	bool HasBody() const { return m_RigidBody != nullptr; }
	btRigidBody* GetRigidBody() const { return m_RigidBody.get(); }
	uint32_t GetLayerID() const { return m_LayerID; }
	UUID GetEntityID() const { return m_EntityID; }

	// Adds the body to its world, awake unless `activate` is false.
	void AddToWorld(bool activate);
	bool IsInWorld() const;
	// Takes the body out of its world and frees it; the object stays, without a body.
	void Release();

	// Whether the component allowed motion-type changes while running (EnableDynamicTypeChange).
	bool AllowsTypeChange() const { return m_AllowTypeChange; }
	// Turns the body into the given motion type in place.
	void SetMotionType(EBodyType type);
	// Puts the body at the pose at once, awake.
	void Teleport(const glm::vec3& position, const glm::quat& rotation);
	// Scales velocities above the body's limits down to them; the world calls it after each update.
	void ClampVelocities();

	void SetCollisionLayer(uint32_t layerID) override;
	bool IsStatic() const override;
	bool IsDynamic() const override;
	bool IsKinematic() const override;
	void MoveKinematic(const glm::vec3& targetPosition, const glm::quat& targetRotation, float seconds) override;
	void Rotate(const glm::vec3& rotationVector) override;
	bool GetGravityEnabled() const override;
	void SetGravityEnabled(bool enabled) override;
	void AddForce(const glm::vec3& force, EForceMode mode, bool wake) override;
	void AddForce(const glm::vec3& force, const glm::vec3& position, EForceMode mode, bool wake) override;
	void AddTorque(const glm::vec3& torque, bool wake) override;
	void AddRadialImpulse(const glm::vec3& origin, float radius, float strength, EFalloffMode falloff, bool velocityChange) override;
	void ChangeTriggerState(bool isTrigger) override;
	bool IsTrigger() const override;
	float GetMass() const override;
	void SetMass(float mass) override;
	void SetLinearDrag(float drag) override;
	void SetAngularDrag(float drag) override;
	glm::vec3 GetLinearVelocity() const override;
	void SetLinearVelocity(const glm::vec3& velocity) override;
	glm::vec3 GetAngularVelocity() const override;
	void SetAngularVelocity(const glm::vec3& velocity) override;
	float GetMaxLinearVelocity() const override;
	void SetMaxLinearVelocity(float maxVelocity) override;
	float GetMaxAngularVelocity() const override;
	void SetMaxAngularVelocity(float maxVelocity) override;
	bool IsSleeping() const override;
	void SetSleepState(bool sleep) override;
	void SetCollisionDetectionMode(ECollisionDetectionType type) override;
	glm::vec3 GetTranslation() const override;
	glm::quat GetRotation() const override;
	void SetTranslation(const glm::vec3& translation) override;
	void SetRotation(const glm::quat& rotation) override;

protected:
	void OnAxisLockUpdated(bool wake) override;

private:
	void Create(Entity entity, bool isStatic);
	btRigidBody& Body() const;
	// Adds `delta` to the linear velocity with locked axes zeroed and the limit applied.
	void ChangeLinearVelocity(const btVector3& delta);
	void WakeIfAsleep();
	void ApplyMassProperties();
	void Refilter();

	BulletScene& m_Scene;
	std::unique_ptr<btMotionState> m_MotionState; // kinematic bodies only: Bullet reads their pose from it
	std::unique_ptr<btRigidBody> m_RigidBody;
	uint32_t m_LayerID = 0;
	float m_Mass = 1.0f;                // kg, the component's; Bullet keeps 0 for non-dynamic bodies
	float m_MaxLinearVelocity = 500.0f; // m/s
	float m_MaxAngularVelocity = 47.12389f; // rad/s
	UUID m_EntityID = 0;
	bool m_AllowTypeChange = false;
};

} // namespace Vorna
