#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The RigidBody2DComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

int32_t RigidBody2DComponent_GetBodyType(uint64_t entityID);
void RigidBody2DComponent_SetBodyType(uint64_t entityID, int32_t bodyType);
void RigidBody2DComponent_GetTranslation(uint64_t entityID, glm::vec2* outResult);
void RigidBody2DComponent_SetTranslation(uint64_t entityID, const glm::vec2* value);
float RigidBody2DComponent_GetRotation(uint64_t entityID);
void RigidBody2DComponent_SetRotation(uint64_t entityID, float value);
float RigidBody2DComponent_GetMass(uint64_t entityID);
void RigidBody2DComponent_SetMass(uint64_t entityID, float value);
void RigidBody2DComponent_GetLinearVelocity(uint64_t entityID, glm::vec2* outResult);
void RigidBody2DComponent_SetLinearVelocity(uint64_t entityID, const glm::vec2* value);
float RigidBody2DComponent_GetGravityScale(uint64_t entityID);
void RigidBody2DComponent_SetGravityScale(uint64_t entityID, float value);
void RigidBody2DComponent_ApplyLinearImpulse(uint64_t entityID, const glm::vec2* impulse, const glm::vec2* offset, uint32_t wake);
void RigidBody2DComponent_ApplyAngularImpulse(uint64_t entityID, float impulse, uint32_t wake);
void RigidBody2DComponent_AddForce(uint64_t entityID, const glm::vec3* force, const glm::vec2* offset, uint32_t wake);
void RigidBody2DComponent_AddTorque(uint64_t entityID, float torque, uint32_t wake);

} // namespace Vorna::InternalCalls
