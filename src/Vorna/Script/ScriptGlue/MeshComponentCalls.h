#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The MeshComponent internal calls of managed scripts: the submesh component of an entity, which mesh
// it shows, its materials (the component's own table over the mesh's), whether it is drawn and
// whether its submesh is skinned. A stale entity or one without the component is reported once and
// answers 0, false or no change. Main thread.
namespace Vorna::InternalCalls {

bool MeshComponent_GetMesh(uint64_t entityID, uint64_t* outHandle);
void MeshComponent_SetMesh(uint64_t entityID, uint64_t meshHandle);
bool MeshComponent_GetVisible(uint64_t entityID);
void MeshComponent_SetVisible(uint64_t entityID, bool visible);
bool MeshComponent_HasMaterial(uint64_t entityID, int32_t index);
bool MeshComponent_GetMaterial(uint64_t entityID, int32_t index, uint64_t* outHandle);
// False also when the submesh index lies outside the mesh source's submeshes.
bool MeshComponent_GetIsRigged(uint64_t entityID);

} // namespace Vorna::InternalCalls
