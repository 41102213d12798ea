#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The CharacterControllerComponent internal calls of managed scripts: they steer the live
// character controller the current scene's physics world holds for the entity. Without one the
// calls do nothing and answer 0 or false, silently; a stale entity, or a missing component where
// a call reads or writes it, is reported once per call and entity. Null input vectors and
// quaternions do nothing, null outputs are not written. Main thread.
namespace Vorna::InternalCalls {

bool CharacterControllerComponent_GetIsGravityEnabled(uint64_t entityID);
void CharacterControllerComponent_SetIsGravityEnabled(uint64_t entityID, uint32_t enabled);
// Degrees, from the component.
float CharacterControllerComponent_GetSlopeLimit(uint64_t entityID);
// Clamped to [0, 90] degrees; stored in the component and handed to the controller.
void CharacterControllerComponent_SetSlopeLimit(uint64_t entityID, float value);
// Metres, from the component.
float CharacterControllerComponent_GetStepOffset(uint64_t entityID);
void CharacterControllerComponent_SetStepOffset(uint64_t entityID, float value);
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
// CollisionFlags bits of the last step's contacts.
int32_t CharacterControllerComponent_GetCollisionFlags(uint64_t entityID);

} // namespace Vorna::InternalCalls
