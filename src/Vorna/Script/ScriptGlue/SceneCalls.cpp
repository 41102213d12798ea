#include "Vorna/Script/ScriptGlue/SceneCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint64_t Scene_FindEntityByTag(Tessel::String)
{
	ReportStandIn("Scene_FindEntityByTag");
	return {};
}

bool Scene_IsEntityValid(uint64_t)
{
	ReportStandIn("Scene_IsEntityValid");
	return {};
}

uint64_t Scene_CreateEntity(Tessel::String)
{
	ReportStandIn("Scene_CreateEntity");
	return {};
}

uint64_t Scene_InstantiatePrefab(uint64_t)
{
	ReportStandIn("Scene_InstantiatePrefab");
	return {};
}

uint64_t Scene_InstantiatePrefabWithTRS(uint64_t, const glm::vec3*, const glm::vec3*, const glm::vec3*)
{
	ReportStandIn("Scene_InstantiatePrefabWithTRS");
	return {};
}

uint64_t Scene_InstantiatePrefabWithT(uint64_t, const glm::vec3*)
{
	ReportStandIn("Scene_InstantiatePrefabWithT");
	return {};
}

uint64_t Scene_InstantiatePrefabWithTR(uint64_t, const glm::vec3*, const glm::vec3*)
{
	ReportStandIn("Scene_InstantiatePrefabWithTR");
	return {};
}

uint64_t Scene_InstantiateChildPrefab(uint64_t, uint64_t)
{
	ReportStandIn("Scene_InstantiateChildPrefab");
	return {};
}

uint64_t Scene_InstantiateChildPrefabWithT(uint64_t, uint64_t, const glm::vec3*)
{
	ReportStandIn("Scene_InstantiateChildPrefabWithT");
	return {};
}

uint64_t Scene_InstantiateChildPrefabWithTR(uint64_t, uint64_t, const glm::vec3*, const glm::vec3*)
{
	ReportStandIn("Scene_InstantiateChildPrefabWithTR");
	return {};
}

uint64_t Scene_InstantiateChildPrefabWithTRS(uint64_t, uint64_t, const glm::vec3*, const glm::vec3*, const glm::vec3*)
{
	ReportStandIn("Scene_InstantiateChildPrefabWithTRS");
	return {};
}

void Scene_DestroyEntity(uint64_t)
{
	ReportStandIn("Scene_DestroyEntity");
}

void Scene_DestroyAllChildren(uint64_t)
{
	ReportStandIn("Scene_DestroyAllChildren");
}

Tessel::Array<uint64_t> Scene_GetEntities()
{
	ReportStandIn("Scene_GetEntities");
	return {};
}

Tessel::Array<uint64_t> Scene_GetChildrenIDs(uint64_t)
{
	ReportStandIn("Scene_GetChildrenIDs");
	return {};
}

void Scene_SetTimeScale(float)
{
	ReportStandIn("Scene_SetTimeScale");
}

int32_t Scene_GetSimulationMode()
{
	ReportStandIn("Scene_GetSimulationMode");
	return {};
}

void Scene_SetSimulationMode(int32_t)
{
	ReportStandIn("Scene_SetSimulationMode");
}

} // namespace Vorna::InternalCalls
