#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Scene internal calls of managed scripts, on the script engine's current scene. Main thread.
// Without a current scene, with an ID of no entity of it, a handle that is not a prefab or a value
// out of range, a call reports the mistake once per call and entity and answers 0, an empty array
// or no change.
namespace Vorna::InternalCalls {

// The UUID of the entity with exactly this tag, the most recently tagged first; 0 when none.
uint64_t Scene_FindEntityByTag(Tessel::String tag);
// Whether the ID names an entity of the current scene; false for 0 and without a scene, silently.
bool Scene_IsEntityValid(uint64_t entityID);
// A new root entity with this tag; its UUID.
uint64_t Scene_CreateEntity(Tessel::String tag);
// A new instance of the prefab as a root; its root's UUID. The vectors (rotation as Euler angles
// in radians) replace the root's own when given.
uint64_t Scene_InstantiatePrefab(uint64_t prefabID);
uint64_t Scene_InstantiatePrefabWithTRS(uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale);
uint64_t Scene_InstantiatePrefabWithT(uint64_t prefabID, const glm::vec3* translation);
uint64_t Scene_InstantiatePrefabWithTR(uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation);
// The same, placed under the parent entity (local transform as given).
uint64_t Scene_InstantiateChildPrefab(uint64_t parentID, uint64_t prefabID);
uint64_t Scene_InstantiateChildPrefabWithT(uint64_t parentID, uint64_t prefabID, const glm::vec3* translation);
uint64_t Scene_InstantiateChildPrefabWithTR(uint64_t parentID, uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation);
uint64_t Scene_InstantiateChildPrefabWithTRS(uint64_t parentID, uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale);
// Queues the entity with its subtree for destruction at the end of the step's late update.
void Scene_DestroyEntity(uint64_t entityID);
// Destroys the entity's children with their subtrees at once; the entity stays.
void Scene_DestroyAllChildren(uint64_t entityID);
// Every entity's UUID, the most recently created first.
Tessel::Array<uint64_t> Scene_GetEntities();
// The children's UUIDs in display order.
Tessel::Array<uint64_t> Scene_GetChildrenIDs(uint64_t entityID);
// Refuses NaN, infinities and negative values.
void Scene_SetTimeScale(float timeScale);
// The time manager's mode: 0 real time, 1 and 2 the deterministic modes.
int32_t Scene_GetSimulationMode();
// Refuses values outside 0 to 2.
void Scene_SetSimulationMode(int32_t mode);

} // namespace Vorna::InternalCalls
