#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The TransformComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// A call whose entity is gone or lacks a transform reports once and leaves its output as it was.
// Setters keep the simulation in step: they teleport the entity's physics or MuJoCo body and, when
// the rotation changes, turn its animation with it.
namespace Vorna::InternalCalls {

void TransformComponent_GetTranslation(uint64_t entityID, glm::vec3* outResult);
void TransformComponent_SetTranslation(uint64_t entityID, const glm::vec3* value);
void TransformComponent_GetRotation(uint64_t entityID, glm::vec3* outResult);
void TransformComponent_SetRotation(uint64_t entityID, const glm::vec3* value);
void TransformComponent_GetTransform(uint64_t entityID, Transform* outResult);
void TransformComponent_SetTransform(uint64_t entityID, const Transform* value);
void TransformComponent_GetWorldSpaceTransform(uint64_t entityID, Transform* outResult);
void TransformComponent_SetWorldSpaceTransform(uint64_t entityID, const Transform* value);
void TransformComponent_GetRotationQuat(uint64_t entityID, glm::quat* outResult);
void TransformComponent_SetRotationQuat(uint64_t entityID, const glm::quat* value);
void TransformComponent_GetScale(uint64_t entityID, glm::vec3* outResult);
void TransformComponent_SetScale(uint64_t entityID, const glm::vec3* value);
void TransformComponent_GetTransformMatrix(uint64_t entityID, glm::mat4* outResult);
void TransformComponent_SetTransformMatrix(uint64_t entityID, const glm::mat4* value);
void TransformComponent_GetWorldTranslation(uint64_t entityID, glm::vec3* outResult);
void TransformComponent_SetWorldTranslation(uint64_t entityID, const glm::vec3* value);
void TransformComponent_GetWorldRotation(uint64_t entityID, glm::vec3* outResult);
void TransformComponent_SetWorldRotation(uint64_t entityID, const glm::vec3* value);
void TransformComponent_GetWorldRotationQuat(uint64_t entityID, glm::quat* outResult);
void TransformComponent_SetWorldRotationQuat(uint64_t entityID, const glm::quat* value);
void TransformComponent_GetWorldScale(uint64_t entityID, glm::vec3* outResult);
void TransformComponent_SetWorldScale(uint64_t entityID, const glm::vec3* value);
void TransformComponent_GetWorldTransformMatrix(uint64_t entityID, glm::mat4* outResult);
void TransformComponent_SetWorldTransformMatrix(uint64_t entityID, const glm::mat4* value);

} // namespace Vorna::InternalCalls
