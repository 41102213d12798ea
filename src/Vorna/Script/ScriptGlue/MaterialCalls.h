#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Material internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Material_GetAlbedoColor(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, glm::vec3* outResult);
void Material_SetAlbedoColor(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, const glm::vec3* value);
float Material_GetMetalness(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle);
void Material_SetMetalness(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, float value);
float Material_GetRoughness(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle);
void Material_SetRoughness(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, float value);
float Material_GetEmission(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle);
void Material_SetEmission(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, float value);
void Material_SetFloat(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, float value);
void Material_SetVector3(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, const glm::vec3* value);
void Material_SetVector4(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, const glm::vec4* value);
void Material_SetTexture(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, uint64_t textureHandle);

} // namespace Vorna::InternalCalls
