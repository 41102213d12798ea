#pragma once

#include "Vorna/Physics/ColliderMaterial.h"
#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SphereColliderComponent internal calls of managed scripts. Main thread.
// A stale entity or a missing component is reported once per call and entity; the call then
// answers its default. The material setter needs the live body of a playing scene: without one it
// changes nothing (neither shapes nor component) and reports it once.
namespace Vorna::InternalCalls {

float SphereColliderComponent_GetRadius(uint64_t entityID);
void SphereColliderComponent_GetOffset(uint64_t entityID, glm::vec3* outResult);
bool SphereColliderComponent_GetMaterial(uint64_t entityID, ColliderMaterial* outResult);
void SphereColliderComponent_SetMaterial(uint64_t entityID, const ColliderMaterial* value);

} // namespace Vorna::InternalCalls
