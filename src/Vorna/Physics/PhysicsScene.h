#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/CharacterController.h"
#include "Vorna/Physics/PhysicsBody.h"
#include "Vorna/Physics/PhysicsTypes.h"
#include "Vorna/Scene/Entity.h"

#include <unordered_map>

namespace Vorna {

struct StepContext;

// The 3D physics world of one running scene. The scene creates it at play or simulation start
// and steps it through five phases. This base is the world without a physics back end: it holds
// no bodies, makes none and steps nothing. The Jolt scene derives from it. Main thread.
class PhysicsScene : public RefCounted
{
public:
	~PhysicsScene() override = default;

	// Tears the world down; bodies and controllers go with it.
	virtual void Destroy() {}

	// A body for the entity's rigid body; null when the world cannot make one.
	virtual Ref<PhysicsBody> CreateBody(Entity, BodyAddType) { return nullptr; }
	virtual void DestroyBody(Entity) {}
	// A controller for the entity's character controller; null when the world cannot make one.
	virtual Ref<CharacterController> CreateCharacterController(Entity) { return nullptr; }
	virtual void DestroyCharacterController(Entity) {}
	// Play has started: bodies queued for the bulk add enter the world.
	virtual void OnScenePostStart() {}

	// The five step phases.
	virtual void UpdateAcquisition(const StepContext&) {}
	virtual void UpdateControl(const StepContext&) {}
	virtual void UpdatePhysics(const StepContext&) {}
	virtual void UpdateValidation(const StepContext&) {}
	virtual void UpdateExport(const StepContext&) {}

	// The controller made for the entity with this UUID, or null.
	Ref<CharacterController> GetCharacterControllerByEntityID(UUID entityID) const;

protected:
	std::unordered_map<UUID, Ref<CharacterController>> m_CharacterControllers; // by entity UUID
};

} // namespace Vorna
