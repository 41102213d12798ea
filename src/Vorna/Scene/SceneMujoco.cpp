#include "Vorna/Scene/Scene.h"

#include "Vorna/Animation/MotionGraph/MotionGraphAsset.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include <algorithm>

namespace Vorna {

namespace {

// The order of the other entries may change: the step phases walk the list in its current order.
void SwapRemove(std::vector<Scene::MujocoCacheEntry>& cache, std::vector<Scene::MujocoCacheEntry>::iterator entry)
{
	*entry = std::move(cache.back());
	cache.pop_back();
}

// The controller's motion graph asset when it is compiled; null otherwise.
Ref<MotionGraphAsset> LoadCompiledMotionGraph(const RobotControllerComponent& controller)
{
	Ref<MotionGraphAsset> graph = AssetManager::GetAsset<MotionGraphAsset>(controller.MotionGraph);
	return graph && graph->GetPrototype() ? graph : nullptr;
}

// A new motion graph instance on `instance` that takes over the previous one's inputs; null when
// the graph cannot bind to the instance's model.
void RebindMotionGraph(RobotControllerComponent& controller, const MotionGraphAsset& graph, const MujocoSceneInstance& instance)
{
	controller.MotionGraphInstance = graph.CreateInstance(instance.GetAssetHandle(), instance.GetModel(), instance.GetData(), controller.MotionGraphInstance);
}

} // namespace

void Scene::ConnectMujocoHooks()
{
	m_Registry.on_construct<MujocoSceneComponent>().connect<&Scene::OnMujocoComponentConstruct>(this);
	m_Registry.on_destroy<MujocoSceneComponent>().connect<&Scene::OnMujocoComponentDestroy>(this);
}

void Scene::OnMujocoComponentConstruct(ECS::Registry&, ECS::EntityHandle handle)
{
	RegisterMujocoInstanceToCache(Entity(handle, this));
}

void Scene::OnMujocoComponentDestroy(ECS::Registry&, ECS::EntityHandle handle)
{
	auto entry = std::find_if(m_MujocoInstanceCache.begin(), m_MujocoInstanceCache.end(),
	                          [handle](const MujocoCacheEntry& cached) { return cached.Entity.GetHandle() == handle; });
	if (entry != m_MujocoInstanceCache.end())
		SwapRemove(m_MujocoInstanceCache, entry);
}

void Scene::RegisterMujocoInstanceToCache(Entity entity)
{
	const MujocoSceneComponent* component = entity.TryGetComponent<MujocoSceneComponent>();
	auto entry = std::find_if(m_MujocoInstanceCache.begin(), m_MujocoInstanceCache.end(),
	                          [&entity](const MujocoCacheEntry& cached) { return cached.Entity == entity; });

	if (!component || !component->Instance)
	{
		if (entry != m_MujocoInstanceCache.end())
			SwapRemove(m_MujocoInstanceCache, entry);
		return;
	}

	if (entry != m_MujocoInstanceCache.end())
		entry->Instance = component->Instance;
	else
		m_MujocoInstanceCache.push_back({ entity, component->Instance });
}

void Scene::SetMujocoInstance(Entity entity, Ref<MujocoSceneInstance> instance)
{
	entity.GetComponent<MujocoSceneComponent>().Instance = std::move(instance);
	RegisterMujocoInstanceToCache(entity);
}

Entity Scene::InstantiateMujocoScene(Ref<MujocoSceneAsset> asset)
{
	VN_CORE_VERIFY(asset, "Cannot instantiate a MuJoCo scene without its asset");
	Entity root = CreateEntity(asset->GetName());
	const UUID assetHandle = asset->Handle;
	root.AddComponent<MujocoSceneComponent>(assetHandle);
	SetMujocoInstance(root, Ref<MujocoSceneInstance>::Create(assetHandle, root, nullptr));
	return root;
}

Ref<MujocoSceneInstance> Scene::FindMujocoInstance(Entity entity) const
{
	if (!entity.IsValid())
		return nullptr;

	Entity root = TryGetDescendantEntityWithComponent<MujocoSceneComponent>(entity);
	if (!root)
		return nullptr;

	const MujocoSceneComponent& component = root.GetComponent<MujocoSceneComponent>();
	if (!AssetManager::GetAsset<MujocoSceneAsset>(component.MujocoScene))
		return nullptr;
	return component.Instance;
}

void Scene::BakeMujocoInstancesToCache()
{
	EditorAppLog::Info("Baking Mujoco Instances to Cache for Scene '{}'", m_Name);

	uint32_t registered = 0;
	for (ECS::EntityHandle handle : m_Registry.view<MujocoSceneComponent>())
	{
		Entity entity(handle, this);
		RegisterMujocoInstanceToCache(entity);
		if (entity.GetComponent<MujocoSceneComponent>().Instance)
			++registered;
	}

	EditorAppLog::Info("Baked {} Mujoco Instances to Cache for Scene '{}'", registered, m_Name);
}

void Scene::DuplicateMujocoSceneInstance(Entity target, Entity, MujocoCompileProgress* progress)
{
	VN_CORE_VERIFY(target.IsValid(), "Cannot duplicate a MuJoCo instance onto an invalid entity");
	const UUID assetHandle = target.GetComponent<MujocoSceneComponent>().MujocoScene;
	if (!AssetManager::IsAssetHandleValid(assetHandle))
		return;
	SetMujocoInstance(target, Ref<MujocoSceneInstance>::Create(assetHandle, target, progress));
}

void Scene::CompileMujocoInstances(MujocoCompileProgress* progress)
{
	auto mujocoScenes = m_Registry.view<MujocoSceneComponent>();
	if (progress)
	{
		progress->TotalInstances = static_cast<int32_t>(m_Registry.storage<MujocoSceneComponent>().size());
		progress->CompletedInstances = 0;
	}

	for (ECS::EntityHandle handle : mujocoScenes)
		DuplicateMujocoSceneInstance(Entity(handle, this), Entity(handle, this), progress);

	if (progress)
		progress->SetCompileStage("", "");

	for (ECS::EntityHandle handle : m_Registry.view<RobotControllerComponent>())
	{
		Entity entity(handle, this);
		RobotControllerComponent& controller = entity.GetComponent<RobotControllerComponent>();
		if (!AssetManager::IsAssetHandleValid(controller.MotionGraph))
			continue;
		Ref<MotionGraphAsset> graph = LoadCompiledMotionGraph(controller);
		if (!graph)
			continue;
		// A controller whose robot failed to compile keeps its graph.
		Ref<MujocoSceneInstance> instance = FindMujocoInstance(entity);
		if (instance && instance->IsCompiled())
			RebindMotionGraph(controller, *graph, *instance);
	}
}

void Scene::ReinstantiateMotionGraph(Entity entity)
{
	VN_CORE_VERIFY(entity.IsValid(), "Cannot reinstantiate the motion graph of an invalid entity");
	RobotControllerComponent* controller = entity.TryGetComponent<RobotControllerComponent>();
	if (!controller)
		return;
	Ref<MotionGraphAsset> graph = LoadCompiledMotionGraph(*controller);
	if (!graph)
		return;
	if (Ref<MujocoSceneInstance> instance = FindMujocoInstance(entity))
		RebindMotionGraph(*controller, *graph, *instance);
}

} // namespace Vorna
