#include "Vorna/Script/ScriptGlue/RigidBodyComponentCalls.h"

#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace Vorna::InternalCalls {

namespace {

using namespace InternalCallsHelpers;

// The entity's live body, or null: a stale entity is reported, a missing body is not.
Ref<PhysicsBody> LiveBody(std::string_view call, uint64_t entityID)
{
	if (!ResolveEntity(call, entityID))
		return nullptr;
	return GetRigidBody(entityID);
}

// Applies `apply` to the live body, then stores into the component. Both must exist.
template<typename Apply, typename Store>
void SetOnBodyAndComponent(std::string_view call, uint64_t entityID, Apply&& apply, Store&& store)
{
	RigidBodyComponent* component = ResolveComponent<RigidBodyComponent>(call, entityID);
	if (!component)
		return;
	Ref<PhysicsBody> body = GetRigidBody(entityID);
	if (!body)
		return;
	apply(*body);
	// The body may refuse for its motion type; the component still takes the value.
	store(*component);
}

} // namespace

void RigidBodyComponent_AddForce(uint64_t entityID, const glm::vec3* force, int32_t forceMode)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_AddForce", entityID);
	if (body && force)
		body->AddForce(*force, EForceMode(forceMode), true);
}

void RigidBodyComponent_AddForceAtLocation(uint64_t entityID, const glm::vec3* force, const glm::vec3* location, int32_t forceMode)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_AddForceAtLocation", entityID);
	if (body && force && location)
		body->AddForce(*force, *location, EForceMode(forceMode), true);
}

void RigidBodyComponent_AddTorque(uint64_t entityID, const glm::vec3* torque, int32_t)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_AddTorque", entityID);
	if (body && torque)
		body->AddTorque(*torque, true);
}

void RigidBodyComponent_GetLinearVelocity(uint64_t entityID, glm::vec3* outResult)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_GetLinearVelocity", entityID);
	if (body && outResult)
		*outResult = body->GetLinearVelocity();
}

void RigidBodyComponent_SetLinearVelocity(uint64_t entityID, const glm::vec3* value)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_SetLinearVelocity", entityID);
	if (body && value)
		body->SetLinearVelocity(*value);
}

void RigidBodyComponent_GetAngularVelocity(uint64_t entityID, glm::vec3* outResult)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_GetAngularVelocity", entityID);
	if (body && outResult)
		*outResult = body->GetAngularVelocity();
}

void RigidBodyComponent_SetAngularVelocity(uint64_t entityID, const glm::vec3* value)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_SetAngularVelocity", entityID);
	if (body && value)
		body->SetAngularVelocity(*value);
}

float RigidBodyComponent_GetMaxLinearVelocity(uint64_t entityID)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_GetMaxLinearVelocity", entityID);
	return body ? body->GetMaxLinearVelocity() : 0.0f;
}

void RigidBodyComponent_SetMaxLinearVelocity(uint64_t entityID, float value)
{
	SetOnBodyAndComponent(
		"RigidBodyComponent_SetMaxLinearVelocity", entityID, [value](PhysicsBody& body) { body.SetMaxLinearVelocity(value); },
		[value](RigidBodyComponent& component) { component.MaxLinearVelocity = value; });
}

float RigidBodyComponent_GetMaxAngularVelocity(uint64_t entityID)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_GetMaxAngularVelocity", entityID);
	return body ? body->GetMaxAngularVelocity() : 0.0f;
}

void RigidBodyComponent_SetMaxAngularVelocity(uint64_t entityID, float value)
{
	SetOnBodyAndComponent(
		"RigidBodyComponent_SetMaxAngularVelocity", entityID, [value](PhysicsBody& body) { body.SetMaxAngularVelocity(value); },
		[value](RigidBodyComponent& component) { component.MaxAngularVelocity = value; });
}

float RigidBodyComponent_GetLinearDrag(uint64_t entityID)
{
	const RigidBodyComponent* component = ResolveComponent<RigidBodyComponent>("RigidBodyComponent_GetLinearDrag", entityID);
	return component ? component->LinearDrag : 0.0f;
}

void RigidBodyComponent_SetLinearDrag(uint64_t entityID, float value)
{
	SetOnBodyAndComponent(
		"RigidBodyComponent_SetLinearDrag", entityID, [value](PhysicsBody& body) { body.SetLinearDrag(value); },
		[value](RigidBodyComponent& component) { component.LinearDrag = value; });
}

float RigidBodyComponent_GetAngularDrag(uint64_t entityID)
{
	const RigidBodyComponent* component = ResolveComponent<RigidBodyComponent>("RigidBodyComponent_GetAngularDrag", entityID);
	return component ? component->AngularDrag : 0.0f;
}

void RigidBodyComponent_SetAngularDrag(uint64_t entityID, float value)
{
	SetOnBodyAndComponent(
		"RigidBodyComponent_SetAngularDrag", entityID, [value](PhysicsBody& body) { body.SetAngularDrag(value); },
		[value](RigidBodyComponent& component) { component.AngularDrag = value; });
}

void RigidBodyComponent_Rotate(uint64_t entityID, const glm::vec3* rotation)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_Rotate", entityID);
	if (body && rotation)
		body->Rotate(*rotation);
}

uint32_t RigidBodyComponent_GetLayer(uint64_t entityID)
{
	const RigidBodyComponent* component = ResolveComponent<RigidBodyComponent>("RigidBodyComponent_GetLayer", entityID);
	return component ? component->LayerID : 0;
}

void RigidBodyComponent_SetLayer(uint64_t entityID, uint32_t layerID)
{
	// An unknown layer changes nothing, silently: scripts probe layers by id.
	if (!PhysicsLayerManager::IsLayerValid(layerID))
	{
		ResolveEntity("RigidBodyComponent_SetLayer", entityID);
		return;
	}
	SetOnBodyAndComponent(
		"RigidBodyComponent_SetLayer", entityID, [layerID](PhysicsBody& body) { body.SetCollisionLayer(layerID); },
		[layerID](RigidBodyComponent& component) { component.LayerID = layerID; });
}

Tessel::String RigidBodyComponent_GetLayerName(uint64_t entityID)
{
	const RigidBodyComponent* component = ResolveComponent<RigidBodyComponent>("RigidBodyComponent_GetLayerName", entityID);
	if (!component || !PhysicsLayerManager::IsLayerValid(component->LayerID))
		return {};
	return Tessel::String::New(PhysicsLayerManager::GetLayer(component->LayerID).Name);
}

void RigidBodyComponent_SetLayerByName(uint64_t entityID, Tessel::String layerName)
{
	const std::string name = layerName;
	if (layerName.IsEmpty() || !PhysicsLayerManager::IsLayerValid(name))
	{
		ResolveEntity("RigidBodyComponent_SetLayerByName", entityID);
		return;
	}
	const uint32_t layerID = PhysicsLayerManager::GetLayer(name).LayerID;
	SetOnBodyAndComponent(
		"RigidBodyComponent_SetLayerByName", entityID, [layerID](PhysicsBody& body) { body.SetCollisionLayer(layerID); },
		[layerID](RigidBodyComponent& component) { component.LayerID = layerID; });
}

float RigidBodyComponent_GetMass(uint64_t entityID)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_GetMass", entityID);
	return body ? body->GetMass() : 0.0f;
}

void RigidBodyComponent_SetMass(uint64_t entityID, float value)
{
	if (Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_SetMass", entityID))
		body->SetMass(value);
}

int32_t RigidBodyComponent_GetBodyType(uint64_t entityID)
{
	const RigidBodyComponent* component = ResolveComponent<RigidBodyComponent>("RigidBodyComponent_GetBodyType", entityID);
	return component ? int32_t(component->BodyType) : 0;
}

void RigidBodyComponent_SetBodyType(uint64_t entityID, int32_t bodyType)
{
	RigidBodyComponent* component = ResolveComponent<RigidBodyComponent>("RigidBodyComponent_SetBodyType", entityID);
	const EBodyType type = EBodyType(bodyType);
	if (!component || component->BodyType == type || !component->EnableDynamicTypeChange)
		return;
	component->BodyType = type;

	// A scene that does not run has no world: the component alone carries the new type.
	Entity entity = GetEntity(entityID);
	Ref<Scene> scene = Scene::GetScene(entity.GetSceneUUID());
	if (Ref<PhysicsScene> world = scene ? scene->GetPhysicsScene() : nullptr)
		world->SetBodyType(entity, type);
}

bool RigidBodyComponent_IsTrigger(uint64_t entityID)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_IsTrigger", entityID);
	return body && body->IsTrigger();
}

void RigidBodyComponent_SetTrigger(uint64_t entityID, uint32_t isTrigger)
{
	if (Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_SetTrigger", entityID))
		body->ChangeTriggerState(isTrigger != 0);
}

void RigidBodyComponent_MoveKinematic(uint64_t entityID, const glm::vec3* targetPosition, const glm::vec3* targetRotation, float deltaSeconds)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_MoveKinematic", entityID);
	if (body && targetPosition && targetRotation)
		body->MoveKinematic(*targetPosition, glm::quat(*targetRotation), deltaSeconds); // Euler angles, half-angle rule
}

void RigidBodyComponent_SetAxisLock(uint64_t entityID, int32_t axis, uint32_t value, uint32_t forceWake)
{
	if (Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_SetAxisLock", entityID))
		body->SetAxisLock(EActorAxis(axis), value != 0, forceWake != 0);
}

bool RigidBodyComponent_IsAxisLocked(uint64_t entityID, int32_t axis)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_IsAxisLocked", entityID);
	return body && body->IsAxisLocked(EActorAxis(axis));
}

uint32_t RigidBodyComponent_GetLockedAxes(uint64_t entityID)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_GetLockedAxes", entityID);
	return body ? body->GetLockedAxes() : 0;
}

bool RigidBodyComponent_IsSleeping(uint64_t entityID)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_IsSleeping", entityID);
	return body && body->IsSleeping();
}

void RigidBodyComponent_SetIsSleeping(uint64_t entityID, uint32_t isSleeping)
{
	if (Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_SetIsSleeping", entityID))
		body->SetSleepState(isSleeping != 0);
}

bool RigidBodyComponent_IsGravityEnabled(uint64_t entityID)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_IsGravityEnabled", entityID);
	return body && body->GetGravityEnabled();
}

void RigidBodyComponent_SetIsGravityEnabled(uint64_t entityID, uint32_t isEnabled)
{
	if (Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_SetIsGravityEnabled", entityID))
		body->SetGravityEnabled(isEnabled != 0);
}

void RigidBodyComponent_AddRadialImpulse(uint64_t entityID, const glm::vec3* origin, float radius, float strength, int32_t falloff, uint32_t velocityChange)
{
	Ref<PhysicsBody> body = LiveBody("RigidBodyComponent_AddRadialImpulse", entityID);
	if (body && origin)
		body->AddRadialImpulse(*origin, radius, strength, EFalloffMode(falloff), velocityChange != 0);
}

} // namespace Vorna::InternalCalls
