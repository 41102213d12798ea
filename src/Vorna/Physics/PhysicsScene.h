#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/CharacterController.h"
#include "Vorna/Physics/ContactEvent.h"
#include "Vorna/Physics/PhysicsBody.h"
#include "Vorna/Physics/PhysicsTypes.h"
#include "Vorna/Physics/SceneQueries.h"
#include "Vorna/Scene/Entity.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <unordered_map>
#include <vector>

namespace Vorna {

class Scene;
struct StepContext;

// The 3D physics world of one running scene. The scene creates it at play or simulation start
// and steps it through five phases. This base holds what every back end shares: the bodies and
// controllers by entity UUID, the choice of the entities that get bodies, kinematic bodies
// following their entities, radial impulses and the contact events handed to scripts. Without a
// back end (the base alone) it makes no bodies and steps nothing. Main thread.
class PhysicsScene : public RefCounted
{
public:
	// A world that simulates nothing.
	PhysicsScene();
	explicit PhysicsScene(const Ref<Scene>& scene);
	~PhysicsScene() override;

	// Tears the world down; bodies and controllers go with it.
	virtual void Destroy() {}
	// One update of `seconds`, with the poses of moving bodies written back to their entities.
	virtual void Simulate(float) {}
	virtual glm::vec3 GetGravity() const { return {}; }
	// The running world's gravity (m/s², Y up); the project setting is unchanged.
	virtual void SetGravity(const glm::vec3&) {}

	// A body for the entity's rigid body; null when the world cannot make one.
	virtual Ref<PhysicsBody> CreateBody(Entity, BodyAddType) { return nullptr; }
	virtual void DestroyBody(Entity) {}
	// Changes the motion type of the entity's body; refused with an error when the body may not change.
	virtual void SetBodyType(Entity, EBodyType) {}
	// A controller for the entity's character controller; null when the world cannot make one.
	virtual Ref<CharacterController> CreateCharacterController(Entity) { return nullptr; }
	virtual void DestroyCharacterController(Entity) {}
	// Play has started: bodies queued for the bulk add enter the world.
	virtual void OnScenePostStart() {}
	// Moves the entity's body to the pose at once and wakes it; nothing without a body.
	virtual void Teleport(Entity, const glm::vec3&, const glm::quat&, bool) {}

	// The five step phases.
	virtual void UpdateAcquisition(const StepContext&) {}
	virtual void UpdateControl(const StepContext&) {}
	virtual void UpdatePhysics(const StepContext&) {}
	virtual void UpdateValidation(const StepContext&) {}
	virtual void UpdateExport(const StepContext&) {}

	// Overwrites the body's entity transform with the body's pose (scale kept).
	virtual void SynchronizeBodyTransform(WeakRef<PhysicsBody>) {}

	// The body or controller made for the entity with this UUID, or null.
	Ref<PhysicsBody> GetBodyByEntityID(UUID entityID) const;
	Ref<CharacterController> GetCharacterControllerByEntityID(UUID entityID) const;
	size_t GetBodyCount() const { return m_RigidBodies.size(); }

	// Queues the body's entity to take the body's pose before the next update.
	void MarkForSynchronization(const Ref<PhysicsBody>& body);
	// Stores a contact for the scripts; the store grows when full (one warning per world).
	void OnContactEvent(ContactType type, UUID entityA, UUID entityB);
	size_t GetPendingContactEventCount() const { return m_ContactEvents.size(); }

	// The closest body or character along the ray, sensors and excluded entities left out; a ray
	// starting inside a convex body hits it at distance 0. False, with `hit` reset, when none.
	virtual bool CastRay(const RayCastInfo& info, SceneQueryHit& hit);
	// The first body or character the swept shape touches; `Position` is where the shape's centre
	// is then. False with `hit` untouched when none, or with an error for a shape that is not a
	// box, sphere or capsule.
	virtual bool CastShape(const ShapeCastInfo& info, SceneQueryHit& hit);
	// Every body (one hit each, characters and sensors left out) the placed shape touches; `hits`
	// receives the list, valid until the next overlap on this world. 0 with an error for a shape
	// that is not a box, sphere or capsule.
	virtual uint32_t OverlapShape(const ShapeOverlapInfo& info, SceneQueryHit** hits);

	// Pushes every dynamic body touched by the sphere of `radius` (m) around `origin` whose centre
	// of mass lies within the radius away from it, once per body.
	void AddRadialImpulse(const glm::vec3& origin, float radius, float strength, EFalloffMode falloff, bool velocityChange);

	// Bodies queued for synchronisation take their bodies' poses now.
	void SynchronizePendingBodyTransforms();

protected:
	// Gives implicit compounds and static bodies to collider entities, then makes every body.
	void CreateRigidBodies();
	void CreateCharacterControllers();
	// The control phase: controllers' pre-step, queued synchronisations, kinematic bodies that
	// follow their moved entities.
	void PreSimulate(float seconds);
	// The export phase: controllers' post-step and the contact events handed to scripts.
	void PostSimulate();

	Ref<Scene> m_EntityScene;
	std::unordered_map<UUID, Ref<PhysicsBody>> m_RigidBodies; // by entity UUID
	std::unordered_map<UUID, Ref<CharacterController>> m_CharacterControllers; // by entity UUID
	std::vector<WeakRef<PhysicsBody>> m_BodiesScheduledForSync; // duplicates allowed
	std::vector<SceneQueryHit> m_OverlapHits; // the last overlap's, kept for the caller

private:
	void MoveKinematicBodies(float seconds);
	void DispatchContactEvents();

	std::vector<ContactEvent> m_ContactEvents; // appended during the update, drained after it
	bool m_WarnedContactStoreFull = false;
};

} // namespace Vorna
