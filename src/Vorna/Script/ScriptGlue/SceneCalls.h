#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Scene internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint64_t Scene_FindEntityByTag(Tessel::String tag);
bool Scene_IsEntityValid(uint64_t entityID);
uint64_t Scene_CreateEntity(Tessel::String tag);
uint64_t Scene_InstantiatePrefab(uint64_t prefabID);
uint64_t Scene_InstantiatePrefabWithTRS(uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale);
uint64_t Scene_InstantiatePrefabWithT(uint64_t prefabID, const glm::vec3* translation);
uint64_t Scene_InstantiatePrefabWithTR(uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation);
uint64_t Scene_InstantiateChildPrefab(uint64_t prefabID, uint64_t parentID);
uint64_t Scene_InstantiateChildPrefabWithT(uint64_t prefabID, uint64_t parentID, const glm::vec3* translation);
uint64_t Scene_InstantiateChildPrefabWithTR(uint64_t prefabID, uint64_t parentID, const glm::vec3* translation, const glm::vec3* rotation);
uint64_t Scene_InstantiateChildPrefabWithTRS(uint64_t prefabID, uint64_t parentID, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale);
void Scene_DestroyEntity(uint64_t entityID);
void Scene_DestroyAllChildren(uint64_t entityID);
Tessel::Array<uint64_t> Scene_GetEntities();
Tessel::Array<uint64_t> Scene_GetChildrenIDs(uint64_t entityID);
void Scene_SetTimeScale(float timeScale);
int32_t Scene_GetSimulationMode();
void Scene_SetSimulationMode(int32_t mode);

} // namespace Vorna::InternalCalls
