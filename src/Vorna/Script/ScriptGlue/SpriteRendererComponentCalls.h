#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SpriteRendererComponent internal calls of managed scripts. Main thread unless a call says otherwise.
namespace Vorna::InternalCalls {

void SpriteRendererComponent_GetColor(uint64_t entityID, glm::vec4* outResult);
void SpriteRendererComponent_SetColor(uint64_t entityID, const glm::vec4* value);
float SpriteRendererComponent_GetTilingFactor(uint64_t entityID);
void SpriteRendererComponent_SetTilingFactor(uint64_t entityID, float value);
void SpriteRendererComponent_GetUVStart(uint64_t entityID, glm::vec2* outResult);
void SpriteRendererComponent_SetUVStart(uint64_t entityID, const glm::vec2* value);
void SpriteRendererComponent_GetUVEnd(uint64_t entityID, glm::vec2* outResult);
void SpriteRendererComponent_SetUVEnd(uint64_t entityID, const glm::vec2* value);

} // namespace Vorna::InternalCalls
