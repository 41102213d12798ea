#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Material internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Material_GetAlbedoColor(glm::vec3* outResult);
void Material_SetAlbedoColor(const glm::vec3* value);
float Material_GetMetalness();
void Material_SetMetalness(float value);
float Material_GetRoughness();
void Material_SetRoughness(float value);
void Material_GetEmission(glm::vec3* outResult);
void Material_SetEmission(const glm::vec3* value);
void Material_SetFloat(float value);
void Material_SetVector3(const glm::vec3* value);
void Material_SetVector4(float value);
void Material_SetTexture(float value);

} // namespace Vorna::InternalCalls
