#include "Vorna/Script/ScriptGlue/SceneCalls.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/TimeManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/IdArray.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Vorna::InternalCalls {

namespace {

// The current scene, or null with the call's error reported.
Ref<Scene> RequireScene(std::string_view call)
{
	Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	if (!scene)
		InternalCallsHelpers::ReportCallError(call, 0, "no scene is running");
	return scene;
}

// The prefab asset, or null with the call's error reported. The type is asked first: a handle of
// another kind of asset must not be loaded as a prefab.
Ref<Prefab> RequirePrefab(std::string_view call, uint64_t prefabID)
{
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (manager && manager->GetAssetType(prefabID) == AssetType::Prefab)
	{
		if (Ref<Prefab> prefab = AssetManager::GetAsset<Prefab>(prefabID))
			return prefab;
	}
	InternalCallsHelpers::ReportCallError(call, 0, fmt::format("asset {} is not a prefab", prefabID));
	return nullptr;
}

uint64_t RootID(Entity root)
{
	return root ? uint64_t(root.GetUUID()) : 0;
}

uint64_t Instantiate(std::string_view call, uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale)
{
	const Ref<Scene> scene = RequireScene(call);
	if (!scene)
		return 0;
	const Ref<Prefab> prefab = RequirePrefab(call, prefabID);
	return prefab ? RootID(scene->Instantiate(prefab, translation, rotation, scale)) : 0;
}

uint64_t InstantiateChild(std::string_view call, uint64_t parentID, uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation,
                          const glm::vec3* scale)
{
	Entity parent = InternalCallsHelpers::ResolveEntity(call, parentID);
	if (!parent)
		return 0;
	const Ref<Prefab> prefab = RequirePrefab(call, prefabID);
	return prefab ? RootID(parent.GetScene()->InstantiateChild(prefab, parent, translation, rotation, scale)) : 0;
}

} // namespace

uint64_t Scene_FindEntityByTag(Tessel::String tag)
{
	const Ref<Scene> scene = RequireScene("Scene_FindEntityByTag");
	if (!scene)
		return 0;
	Entity entity = scene->TryGetEntityWithTag(std::string(tag));
	return entity ? uint64_t(entity.GetUUID()) : 0;
}

bool Scene_IsEntityValid(uint64_t entityID)
{
	// The test scripts run before acting on an ID: it reports nothing.
	return entityID != 0 && InternalCallsHelpers::GetEntity(entityID);
}

uint64_t Scene_CreateEntity(Tessel::String tag)
{
	const Ref<Scene> scene = RequireScene("Scene_CreateEntity");
	return scene ? uint64_t(scene->CreateEntity(std::string(tag)).GetUUID()) : 0;
}

uint64_t Scene_InstantiatePrefab(uint64_t prefabID)
{
	return Instantiate("Scene_InstantiatePrefab", prefabID, nullptr, nullptr, nullptr);
}

uint64_t Scene_InstantiatePrefabWithTRS(uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation, const glm::vec3* scale)
{
	return Instantiate("Scene_InstantiatePrefabWithTRS", prefabID, translation, rotation, scale);
}

uint64_t Scene_InstantiatePrefabWithT(uint64_t prefabID, const glm::vec3* translation)
{
	return Instantiate("Scene_InstantiatePrefabWithT", prefabID, translation, nullptr, nullptr);
}

uint64_t Scene_InstantiatePrefabWithTR(uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation)
{
	return Instantiate("Scene_InstantiatePrefabWithTR", prefabID, translation, rotation, nullptr);
}

uint64_t Scene_InstantiateChildPrefab(uint64_t parentID, uint64_t prefabID)
{
	return InstantiateChild("Scene_InstantiateChildPrefab", parentID, prefabID, nullptr, nullptr, nullptr);
}

uint64_t Scene_InstantiateChildPrefabWithT(uint64_t parentID, uint64_t prefabID, const glm::vec3* translation)
{
	return InstantiateChild("Scene_InstantiateChildPrefabWithT", parentID, prefabID, translation, nullptr, nullptr);
}

uint64_t Scene_InstantiateChildPrefabWithTR(uint64_t parentID, uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation)
{
	return InstantiateChild("Scene_InstantiateChildPrefabWithTR", parentID, prefabID, translation, rotation, nullptr);
}

uint64_t Scene_InstantiateChildPrefabWithTRS(uint64_t parentID, uint64_t prefabID, const glm::vec3* translation, const glm::vec3* rotation,
                                             const glm::vec3* scale)
{
	return InstantiateChild("Scene_InstantiateChildPrefabWithTRS", parentID, prefabID, translation, rotation, scale);
}

void Scene_DestroyEntity(uint64_t entityID)
{
	if (Entity entity = InternalCallsHelpers::ResolveEntity("Scene_DestroyEntity", entityID))
		entity.GetScene()->SubmitToDestroyEntity(entity);
}

void Scene_DestroyAllChildren(uint64_t entityID)
{
	Entity entity = InternalCallsHelpers::ResolveEntity("Scene_DestroyAllChildren", entityID);
	if (!entity)
		return;
	// A copy: each destruction unlinks the child from this very list.
	const std::vector<UUID> children = entity.Children();
	for (UUID child : children)
		entity.GetScene()->DestroyEntity(child, false, true);
}

Tessel::Array<uint64_t> Scene_GetEntities()
{
	const Ref<Scene> scene = RequireScene("Scene_GetEntities");
	if (!scene)
		return {};
	// The scene walks its IDs in ascending handle order; scripts get the newest entity first.
	std::vector<UUID> ids;
	for (ECS::EntityHandle handle : scene->GetAllEntitiesWith<IDComponent>())
		ids.push_back(scene->GetRegistry().get<IDComponent>(handle).ID);
	std::reverse(ids.begin(), ids.end());
	return MakeIdArray(ids);
}

Tessel::Array<uint64_t> Scene_GetChildrenIDs(uint64_t entityID)
{
	const RelationshipComponent* relationship = InternalCallsHelpers::ResolveComponent<RelationshipComponent>("Scene_GetChildrenIDs", entityID);
	return relationship ? MakeIdArray(relationship->Children) : Tessel::Array<uint64_t> {};
}

void Scene_SetTimeScale(float timeScale)
{
	const Ref<Scene> scene = RequireScene("Scene_SetTimeScale");
	if (!scene)
		return;
	if (!std::isfinite(timeScale) || timeScale < 0.0f)
	{
		InternalCallsHelpers::ReportCallError("Scene_SetTimeScale", 0, fmt::format("time scale {} is not a finite value of 0 or more", timeScale));
		return;
	}
	scene->SetTimeScale(timeScale);
}

int32_t Scene_GetSimulationMode()
{
	const Ref<Scene> scene = RequireScene("Scene_GetSimulationMode");
	return scene ? static_cast<int32_t>(scene->GetTimeManager().GetMode()) : 0;
}

void Scene_SetSimulationMode(int32_t mode)
{
	const Ref<Scene> scene = RequireScene("Scene_SetSimulationMode");
	if (!scene)
		return;
	if (mode < 0 || mode > static_cast<int32_t>(TimeManager::Mode::HighPerformanceDeterministic))
	{
		InternalCallsHelpers::ReportCallError("Scene_SetSimulationMode", 0, fmt::format("mode {} is not 0, 1 or 2", mode));
		return;
	}
	scene->GetTimeManager().SetMode(static_cast<TimeManager::Mode>(mode));
}

} // namespace Vorna::InternalCalls
