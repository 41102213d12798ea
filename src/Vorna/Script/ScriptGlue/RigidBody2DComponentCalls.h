#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The RigidBody2DComponent internal calls of managed scripts: they reach the Box2D body the
// scene's 2D world made for the entity's component. Before the world exists (the scene has not
// started) the calls that need the body do nothing and answer 0, silently; the body-type calls
// work on the component at any time. A stale entity or a missing component is reported once per
// call and entity. Null input vectors do nothing, null outputs are not written. Positions are
// metres, angles radians. Main thread.
namespace Vorna::InternalCalls {

int32_t RigidBody2DComponent_GetBodyType(uint64_t entityID);
// The component's type only: the Box2D body keeps the type it was made with, and the impulse and
// force calls act only while the component says dynamic.
void RigidBody2DComponent_SetBodyType(uint64_t entityID, int32_t bodyType);
// (0, 0) without a body.
void RigidBody2DComponent_GetTranslation(uint64_t entityID, glm::vec2* outResult);
void RigidBody2DComponent_SetTranslation(uint64_t entityID, const glm::vec2* value);
float RigidBody2DComponent_GetRotation(uint64_t entityID);
void RigidBody2DComponent_SetRotation(uint64_t entityID, float value);
// The Box2D body's mass (kg), not the component's.
float RigidBody2DComponent_GetMass(uint64_t entityID);
void RigidBody2DComponent_SetMass(uint64_t entityID, float value);
void RigidBody2DComponent_GetLinearVelocity(uint64_t entityID, glm::vec2* outResult);
void RigidBody2DComponent_SetLinearVelocity(uint64_t entityID, const glm::vec2* value);
float RigidBody2DComponent_GetGravityScale(uint64_t entityID);
void RigidBody2DComponent_SetGravityScale(uint64_t entityID, float value);
// At the world point `point`.
void RigidBody2DComponent_ApplyLinearImpulse(uint64_t entityID, const glm::vec2* impulse, const glm::vec2* point, uint32_t wake);
void RigidBody2DComponent_ApplyAngularImpulse(uint64_t entityID, float impulse, uint32_t wake);
void RigidBody2DComponent_AddForce(uint64_t entityID, const glm::vec2* force, const glm::vec2* point, uint32_t wake);
void RigidBody2DComponent_AddTorque(uint64_t entityID, float torque, uint32_t wake);

} // namespace Vorna::InternalCalls
