#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The RigidBodyComponent internal calls of managed scripts: they drive the live body the playing
// scene's physics world holds for the entity. Without a live body (not playing, or no body for the
// entity) a body call does nothing and answers 0 or false, silently: a script written for play
// keeps working in the editor. A stale entity, or a missing component where a call reads or writes
// it, is reported once per call and entity. Null input vectors do nothing, null outputs are not
// written. Main thread.
namespace Vorna::InternalCalls {

void RigidBodyComponent_AddForce(uint64_t entityID, const glm::vec3* force, int32_t forceMode);
void RigidBodyComponent_AddForceAtLocation(uint64_t entityID, const glm::vec3* force, const glm::vec3* location, int32_t forceMode);
void RigidBodyComponent_AddTorque(uint64_t entityID, const glm::vec3* torque, int32_t forceMode);
void RigidBodyComponent_GetLinearVelocity(uint64_t entityID, glm::vec3* outResult);
void RigidBodyComponent_SetLinearVelocity(uint64_t entityID, const glm::vec3* value);
void RigidBodyComponent_GetAngularVelocity(uint64_t entityID, glm::vec3* outResult);
void RigidBodyComponent_SetAngularVelocity(uint64_t entityID, const glm::vec3* value);
float RigidBodyComponent_GetMaxLinearVelocity(uint64_t entityID);
void RigidBodyComponent_SetMaxLinearVelocity(uint64_t entityID, float value);
float RigidBodyComponent_GetMaxAngularVelocity(uint64_t entityID);
void RigidBodyComponent_SetMaxAngularVelocity(uint64_t entityID, float value);
float RigidBodyComponent_GetLinearDrag(uint64_t entityID);
void RigidBodyComponent_SetLinearDrag(uint64_t entityID, float value);
float RigidBodyComponent_GetAngularDrag(uint64_t entityID);
void RigidBodyComponent_SetAngularDrag(uint64_t entityID, float value);
void RigidBodyComponent_Rotate(uint64_t entityID, const glm::vec3* rotation);
uint32_t RigidBodyComponent_GetLayer(uint64_t entityID);
void RigidBodyComponent_SetLayer(uint64_t entityID, uint32_t layerID);
Tessel::String RigidBodyComponent_GetLayerName(uint64_t entityID);
void RigidBodyComponent_SetLayerByName(uint64_t entityID, Tessel::String layerName);
float RigidBodyComponent_GetMass(uint64_t entityID);
void RigidBodyComponent_SetMass(uint64_t entityID, float value);
int32_t RigidBodyComponent_GetBodyType(uint64_t entityID);
void RigidBodyComponent_SetBodyType(uint64_t entityID, int32_t bodyType);
bool RigidBodyComponent_IsTrigger(uint64_t entityID);
void RigidBodyComponent_SetTrigger(uint64_t entityID, uint32_t isTrigger);
void RigidBodyComponent_MoveKinematic(uint64_t entityID, const glm::vec3* targetPosition, const glm::vec3* targetRotation, float deltaSeconds);
void RigidBodyComponent_SetAxisLock(uint64_t entityID, int32_t axis, uint32_t value, uint32_t forceWake);
bool RigidBodyComponent_IsAxisLocked(uint64_t entityID, int32_t axis);
uint32_t RigidBodyComponent_GetLockedAxes(uint64_t entityID);
bool RigidBodyComponent_IsSleeping(uint64_t entityID);
void RigidBodyComponent_SetIsSleeping(uint64_t entityID, uint32_t isSleeping);
bool RigidBodyComponent_IsGravityEnabled(uint64_t entityID);
void RigidBodyComponent_SetIsGravityEnabled(uint64_t entityID, uint32_t isEnabled);
void RigidBodyComponent_AddRadialImpulse(uint64_t entityID, const glm::vec3* origin, float radius, float strength, int32_t falloff, uint32_t velocityChange);

} // namespace Vorna::InternalCalls
