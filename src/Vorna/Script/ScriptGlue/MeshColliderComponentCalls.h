#pragma once

#include "Vorna/Physics/ColliderMaterial.h"
#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The MeshColliderComponent internal calls of managed scripts. Main thread.
// A stale entity or a missing component is reported once per call and entity; the call then
// answers its default. The mesh queries answer false, without a message, when the collider asset
// or its mesh is unknown. The material setter needs the live body of a playing scene: without one
// it changes nothing and reports it once; mesh shapes keep the surface they were made with.
namespace Vorna::InternalCalls {

bool MeshColliderComponent_IsMeshStatic(uint64_t entityID);
// True when the collider is built from that mesh; the mesh itself is not looked up.
bool MeshColliderComponent_IsColliderMeshValid(uint64_t entityID, uint64_t meshHandle);
// Writes the collider's mesh when it is a known asset (true); writes 0 when the mesh is unknown,
// and nothing without a loadable collider asset (false both).
bool MeshColliderComponent_GetColliderMesh(uint64_t entityID, uint64_t* outMeshHandle);
bool MeshColliderComponent_GetMaterial(uint64_t entityID, ColliderMaterial* outResult);
void MeshColliderComponent_SetMaterial(uint64_t entityID, const ColliderMaterial* value);

} // namespace Vorna::InternalCalls
