#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Physics/PhysicsShape.h"
#include "Vorna/Physics/PhysicsTypes.h"
#include "Vorna/Scene/Entity.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_set>
#include <vector>

namespace Vorna {

// The rigid body of one entity while its scene plays or simulates. The physics back end makes it
// from the entity's RigidBodyComponent and colliders. Operations a body's motion type does not
// allow are refused with a logged error and change nothing. Vectors and rotations are world
// space, angles radians, times seconds. Main thread.
class PhysicsBody : public RefCounted
{
public:
	using ShapeMap = std::map<ShapeType, std::vector<Ref<PhysicsShape>>>; // lowest ShapeType first

	~PhysicsBody() override = default;

	virtual void SetCollisionLayer(uint32_t layerID) = 0;
	virtual bool IsStatic() const = 0;
	virtual bool IsDynamic() const = 0;
	virtual bool IsKinematic() const = 0;

	// Kinematic only: the body reaches the pose by the end of the next step.
	virtual void MoveKinematic(const glm::vec3& targetPosition, const glm::quat& targetRotation, float seconds) = 0;
	// Kinematic only: turns the body by axis × angle at once; vectors of 1e-6 rad or less do nothing.
	virtual void Rotate(const glm::vec3& rotationVector) = 0;

	virtual bool GetGravityEnabled() const = 0;
	virtual void SetGravityEnabled(bool enabled) = 0;
	// Dynamic only. Wakes the body (a velocity change that leaves it at rest does not).
	virtual void AddForce(const glm::vec3& force, EForceMode mode, bool wake = true) = 0;
	// The same acting at a world position, which adds a torque (ignored for VelocityChange).
	virtual void AddForce(const glm::vec3& force, const glm::vec3& position, EForceMode mode, bool wake = true) = 0;
	virtual void AddTorque(const glm::vec3& torque, bool wake = true) = 0;
	// Dynamic only: pushes the body away from `origin` when its centre of mass lies within `radius` (m).
	virtual void AddRadialImpulse(const glm::vec3& origin, float radius, float strength, EFalloffMode falloff, bool velocityChange) = 0;

	virtual void ChangeTriggerState(bool isTrigger) = 0;
	virtual bool IsTrigger() const = 0;
	virtual float GetMass() const = 0; // kg; 0 for a static body
	virtual void SetMass(float mass) = 0;
	virtual void SetLinearDrag(float drag) = 0;
	virtual void SetAngularDrag(float drag) = 0;
	virtual glm::vec3 GetLinearVelocity() const = 0;  // m/s
	virtual void SetLinearVelocity(const glm::vec3& velocity) = 0;
	virtual glm::vec3 GetAngularVelocity() const = 0; // rad/s
	virtual void SetAngularVelocity(const glm::vec3& velocity) = 0;
	virtual float GetMaxLinearVelocity() const = 0;
	virtual void SetMaxLinearVelocity(float maxVelocity) = 0;
	virtual float GetMaxAngularVelocity() const = 0;
	virtual void SetMaxAngularVelocity(float maxVelocity) = 0;
	virtual bool IsSleeping() const = 0;
	virtual void SetSleepState(bool sleep) = 0;
	virtual void SetCollisionDetectionMode(ECollisionDetectionType type) = 0;
	virtual glm::vec3 GetTranslation() const = 0; // the body origin (the entity's position)
	virtual glm::quat GetRotation() const = 0;
	// Static only: moves the body; its entity follows before the next step.
	virtual void SetTranslation(const glm::vec3& translation) = 0;
	virtual void SetRotation(const glm::quat& rotation) = 0;

	// Sets or clears the axes' bits, then tells the back end (every time, changed or not).
	void SetAxisLock(EActorAxis axis, bool locked, bool wake);
	// True when any of the given bits is locked.
	bool IsAxisLocked(EActorAxis axis) const;
	uint32_t GetLockedAxes() const { return m_LockedAxes; }

	Entity GetEntity() const { return m_Entity; }
	const ShapeMap& GetShapes() const { return m_Shapes; }
	// The index-th shape of that kind, or null.
	Ref<PhysicsShape> GetShape(ShapeType type, uint32_t index) const;

	// Fills the shapes from the entity's colliders: a compound collider gathers the colliders of
	// its members (a member already being gathered is skipped, so member cycles end); otherwise
	// each collider kind the entity has adds its shape, weighted with the body's own Mass.
	void CreateCollisionShapesForEntity(Entity entity, bool ignoreCompound);

protected:
	PhysicsBody(Entity entity, uint32_t lockedAxes) : m_Entity(entity), m_LockedAxes(lockedAxes) {}

	// Rebuilds the back end's axis lock after LockedAxes changed.
	virtual void OnAxisLockUpdated(bool wake) = 0;

	ShapeMap m_Shapes;

private:
	// Each appends to `made` the shapes it made at its own level (a compound, not its children).
	void GatherShapes(Entity entity, bool ignoreCompound, std::unordered_set<uint64_t>& expanding, std::vector<Ref<PhysicsShape>>& made);
	void GatherCompound(Entity entity, std::unordered_set<uint64_t>& expanding, std::vector<Ref<PhysicsShape>>& made);
	void GatherSimpleShapes(Entity entity, std::vector<Ref<PhysicsShape>>& made);
	// The mesh collider's convex and triangle shapes, cooking the collider first when it has no cached data.
	void GatherMeshShapes(Entity entity, float mass, const std::function<void(Ref<PhysicsShape>)>& add);

	Entity m_Entity;
	uint32_t m_LockedAxes = 0; // EActorAxis bits
};

} // namespace Vorna
