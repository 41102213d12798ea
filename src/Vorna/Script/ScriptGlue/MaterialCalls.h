#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Material internal calls of managed scripts: the PBR values of a material asset and its
// uniforms and textures by name. The material is found from (entity, mesh, material) as
// InternalCallsHelpers::GetMaterialAsset says; when none is found a getter answers its default
// ((1, 0, 1) for the albedo, 0 for the floats) and a setter changes nothing. A named value whose
// type is not the uniform's declared type is refused with an error; a name the shader does not
// declare changes nothing and is reported once. Main thread.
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
// Nothing for a texture handle that names no loadable Texture2D (another asset type included).
void Material_SetTexture(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, uint64_t textureHandle);

} // namespace Vorna::InternalCalls
