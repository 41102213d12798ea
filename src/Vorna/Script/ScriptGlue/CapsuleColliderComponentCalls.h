#pragma once

#include "Vorna/Physics/ColliderMaterial.h"
#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The CapsuleColliderComponent internal calls of managed scripts. Main thread.
// A stale entity or a missing component is reported once per call and entity; the call then
// answers its default. The material setter needs the live body of a playing scene: without one it
// changes nothing (neither shapes nor component) and reports it once.
namespace Vorna::InternalCalls {

float CapsuleColliderComponent_GetRadius(uint64_t entityID);
// The stored half height of the cylinder part, not doubled.
float CapsuleColliderComponent_GetHeight(uint64_t entityID);
void CapsuleColliderComponent_GetOffset(uint64_t entityID, glm::vec3* outResult);
bool CapsuleColliderComponent_GetMaterial(uint64_t entityID, ColliderMaterial* outResult);
void CapsuleColliderComponent_SetMaterial(uint64_t entityID, const ColliderMaterial* value);

} // namespace Vorna::InternalCalls
