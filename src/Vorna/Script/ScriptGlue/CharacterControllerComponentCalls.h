#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The CharacterControllerComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

bool CharacterControllerComponent_GetIsGravityEnabled(uint64_t entityID);
void CharacterControllerComponent_SetIsGravityEnabled(uint64_t entityID, uint32_t enabled);
float CharacterControllerComponent_GetSlopeLimit(uint64_t entityID);
void CharacterControllerComponent_SetSlopeLimit(uint64_t entityID, float value);
void CharacterControllerComponent_GetStepOffset(uint64_t entityID, glm::vec3* outResult);
void CharacterControllerComponent_SetStepOffset(uint64_t entityID, const glm::vec3* value);
void CharacterControllerComponent_SetTranslation(uint64_t entityID, const glm::vec3* translation);
void CharacterControllerComponent_SetRotation(uint64_t entityID, const glm::quat* rotation);
void CharacterControllerComponent_Move(uint64_t entityID, const glm::vec3* displacement);
void CharacterControllerComponent_Rotate(uint64_t entityID, const glm::quat* rotation);
void CharacterControllerComponent_Jump(uint64_t entityID, float jumpPower);
void CharacterControllerComponent_GetLinearVelocity(uint64_t entityID, glm::vec3* outResult);
void CharacterControllerComponent_SetLinearVelocity(uint64_t entityID, const glm::vec3* value);
void CharacterControllerComponent_GetAngularVelocity(uint64_t entityID, glm::vec3* outResult);
void CharacterControllerComponent_SetAngularVelocity(uint64_t entityID, const glm::vec3* value);
bool CharacterControllerComponent_IsGrounded(uint64_t entityID);
int32_t CharacterControllerComponent_GetCollisionFlags(uint64_t entityID);

} // namespace Vorna::InternalCalls
