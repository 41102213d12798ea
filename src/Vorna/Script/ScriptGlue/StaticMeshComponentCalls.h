#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The StaticMeshComponent internal calls of managed scripts: the mesh an entity shows, the material
// of each slot (the component's own table over the mesh's) and whether it is drawn. A stale entity
// or one without the component is reported once and answers 0, false or no change. Main thread.
namespace Vorna::InternalCalls {

bool StaticMeshComponent_GetMesh(uint64_t entityID, uint64_t* outHandle);
void StaticMeshComponent_SetMesh(uint64_t entityID, uint64_t meshHandle);
bool StaticMeshComponent_HasMaterial(uint64_t entityID, int32_t index);
bool StaticMeshComponent_GetMaterial(uint64_t entityID, int32_t index, uint64_t* outHandle);
void StaticMeshComponent_SetMaterial(uint64_t entityID, int32_t index, uint64_t materialHandle);
bool StaticMeshComponent_GetVisible(uint64_t entityID);
void StaticMeshComponent_SetVisible(uint64_t entityID, uint32_t visible);

} // namespace Vorna::InternalCalls
