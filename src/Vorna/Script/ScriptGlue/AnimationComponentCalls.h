#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The AnimationComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint32_t AnimationComponent_GetInputBool(uint64_t entityID, uint32_t inputID);
void AnimationComponent_SetInputBool(uint64_t entityID, uint32_t inputID, uint32_t value);
int32_t AnimationComponent_GetInputInt(uint64_t entityID, uint32_t inputID);
void AnimationComponent_SetInputInt(uint64_t entityID, uint32_t inputID, int32_t value);
float AnimationComponent_GetInputFloat(uint64_t entityID, uint32_t inputID);
void AnimationComponent_SetInputFloat(uint64_t entityID, uint32_t inputID, float value);
void AnimationComponent_GetInputVector3(uint64_t entityID, uint32_t inputID, glm::vec3* outValue);
void AnimationComponent_SetInputVector3(uint64_t entityID, uint32_t inputID, const glm::vec3* value);
void AnimationComponent_SetInputTrigger(uint64_t entityID, uint32_t inputID);
void AnimationComponent_GetRootMotion(uint64_t entityID, Transform* outResult);

} // namespace Vorna::InternalCalls
