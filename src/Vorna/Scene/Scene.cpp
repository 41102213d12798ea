#include "Vorna/Scene/Scene.h"
#include "Vorna/Renderer/Environment.h"

#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/SyncPointSystem.h"
#include "Vorna/Data/GrpcStepSystem.h"
#include "Vorna/Data/Observer.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h" // the instance list releases its references
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Scene/WorldTransformCache.h"

#include <algorithm>
#include <mutex>

namespace Vorna {

namespace {

// The table of live scenes. A scene may be built on the background load thread while the main
// thread looks scenes up, so the table has a lock. It holds weak references: a lookup never revives
// a scene whose last reference is already gone.
struct ActiveScenes
{
	std::mutex Mutex; // guards Scenes
	std::unordered_map<UUID, WeakRef<Scene>> Scenes;
};

// Never destroyed: scenes held in statics may die after ordinary statics are gone.
ActiveScenes& GetActiveScenes()
{
	static ActiveScenes* s_ActiveScenes = new ActiveScenes();
	return *s_ActiveScenes;
}

} // namespace

Scene::Scene(const std::string& name, bool isEditorScene, bool initialize)
	: m_SceneID(UUID()), m_TimeManager(this), m_SceneSettings(std::make_unique<SceneSettings>(SceneSettings::Default())),
	  m_Observer(std::make_unique<Data::Observer>(this)), m_SyncPointSystem(std::make_unique<SyncPointSystem>(this)),
	  m_GrpcStepSystem(std::make_unique<GrpcStepSystem>(this)), m_Name(name), m_IsEditorScene(isEditorScene),
	  m_WorldTransforms(std::make_unique<WorldTransformCache>(*this))
{
	m_SceneEntity = m_Registry.create();
	m_Registry.emplace<SceneComponent>(m_SceneEntity, m_SceneID);

	{
		ActiveScenes& active = GetActiveScenes();
		std::scoped_lock lock(active.Mutex);
		active.Scenes.insert_or_assign(m_SceneID, WeakRef<Scene>(this));
	}

	m_PrefabManager = std::make_unique<PrefabManager>(this);

	if (initialize)
	{
		ConnectComponentHooks();
		ConnectMujocoHooks();
		InitTimeRunners();
	}

	// Taken once: every destruction goes through them, in this order.
	m_HookedStorages = { &m_Registry.storage<PrefabComponent>(), &m_Registry.storage<ScriptComponent>(), &m_Registry.storage<AudioComponent>(),
		&m_Registry.storage<RigidBody2DComponent>(), &m_Registry.storage<RigidBodyComponent>(), &m_Registry.storage<CharacterControllerComponent>() };

	// Walks over the UUID storage (copies, tear-down) see entities in ascending handle order.
	m_Registry.storage<IDComponent>().keep_sorted([](ECS::EntityHandle lhs, ECS::EntityHandle rhs) {
		return ECS::EntityTraits::ToIntegral(lhs) < ECS::EntityTraits::ToIntegral(rhs);
	});
}

void Scene::SetEnvironment(Ref<Environment> environment)
{
	m_Environment = std::move(environment);
}

Scene::~Scene()
{
	m_OnEntityDestroyedCallback = nullptr;

	// In handle order, always the storage's last element: removing it moves nothing, so the
	// order holds without sorting again.
	ECS::Storage<IDComponent>& ids = m_Registry.storage<IDComponent>();
	ids.apply_order();
	while (!ids.empty())
		DestroyEntity(Entity(ids.packed().back(), this), true, false);

	m_Registry.clear();
	DisconnectComponentHooks();

	{
		ActiveScenes& active = GetActiveScenes();
		std::scoped_lock lock(active.Mutex);
		active.Scenes.erase(m_SceneID);
	}
	MiniAudioEngine::OnSceneDestruct(m_SceneID);
}

Ref<Scene> Scene::GetScene(UUID sceneID)
{
	ActiveScenes& active = GetActiveScenes();
	std::scoped_lock lock(active.Mutex);
	auto it = active.Scenes.find(sceneID);
	return it == active.Scenes.end() ? nullptr : it->second.Lock();
}

Ref<Scene> Scene::CreateEmpty()
{
	return Ref<Scene>::Create("Empty", false, false);
}

void Scene::OnSceneTransition(UUID sceneAsset)
{
	if (m_OnSceneTransitionCallback)
		m_OnSceneTransitionCallback(sceneAsset);
	if (!m_OnSceneTransitionCallback)
		VN_CORE_WARN("Cannot transition scene - no callback set!");
}

Entity Scene::CreateEntity(const std::string& name)
{
	return CreateChildEntity({}, name);
}

Entity Scene::CreateChildEntity(Entity parent, const std::string& name)
{
	const UUID uuid;
	Entity entity = CreateEntityInRegistry(uuid, EntityDomain::Client, name);
	if (parent)
		entity.SetParent(parent);
	MapEntity(uuid, entity);
	return entity;
}

Entity Scene::CreateEntityWithID(UUID uuid, EntityDomain domain, const std::string& name, bool shouldSort)
{
	Entity entity = CreateEntityInRegistry(uuid, domain, name);
	MapEntity(uuid, entity);
	if (shouldSort)
		SortEntities();
	return entity;
}

Entity Scene::CreateEntityInRegistry(UUID uuid, EntityDomain domain, const std::string& name)
{
	// Straight to the registry: a fresh handle is valid and has no components, which is all the
	// checks of Entity::AddComponent would establish.
	const ECS::EntityHandle handle = m_Registry.create();
	m_Registry.emplace<IDComponent>(handle, uuid);
	m_Registry.emplace<DomainComponent>(handle, domain);
	m_Registry.emplace<TransformComponent>(handle);
	if (!name.empty())
		m_Registry.emplace<TagComponent>(handle, name);
	m_Registry.emplace<RelationshipComponent>(handle);
	return Entity(handle, this);
}

void Scene::MapEntity(UUID uuid, Entity entity)
{
	m_EntityIDMap.insert_or_assign(uuid, entity.GetHandle());
	++m_EntityMapVersion;
}

Entity Scene::GetEntityWithUUID(UUID uuid) const
{
	auto it = m_EntityIDMap.find(uuid);
	VN_CORE_VERIFY(it != m_EntityIDMap.end(), "Invalid entity ID or entity doesn't exist in scene!");
	return Entity(it->second, const_cast<Scene*>(this));
}

Entity Scene::TryGetEntityWithTag(const std::string& tag)
{
	for (ECS::EntityHandle handle : m_Registry.view<TagComponent>())
	{
		if (m_Registry.get<TagComponent>(handle).Tag == tag)
			return Entity(handle, this);
	}
	return {};
}

void Scene::SortEntities()
{
	m_Registry.storage<IDComponent>().apply_order();
}

void Scene::DestroyEntity(Entity entity, bool excludeChildren, bool first)
{
	if (entity.GetScene() == this && m_Registry.valid(entity.GetHandle()))
		DestroyLiveEntity(entity.GetHandle(), excludeChildren, first);
}

void Scene::DestroyEntity(UUID entityID, bool excludeChildren, bool first)
{
	if (const auto it = m_EntityIDMap.find(entityID); it != m_EntityIDMap.end() && m_Registry.valid(it->second))
		DestroyLiveEntity(it->second, excludeChildren, first);
}

void Scene::DestroyLiveEntity(ECS::EntityHandle handle, bool excludeChildren, bool first)
{
	// Straight to the registry: the handle is known to be valid, and destruction comes in bulk
	// (closing scenes, clearing play copies), so every lookup saved counts.
	const Entity entity(handle, this);
	if (first && HasScriptsToNotify())
		NotifyOnDestroy(entity, !excludeChildren, false);

	// Looked up afresh after anything that may move it within its storage: destroying a child, or
	// the destruction callback.
	const RelationshipComponent* relationship = &m_Registry.get<RelationshipComponent>(handle);
	if (!excludeChildren && !relationship->Children.empty())
	{
		// By position, and the list afresh each time, for the same reason.
		for (size_t i = 0; i < m_Registry.get<RelationshipComponent>(handle).Children.size(); ++i)
		{
			const auto child = m_EntityIDMap.find(m_Registry.get<RelationshipComponent>(handle).Children[i]);
			if (child != m_EntityIDMap.end() && m_Registry.valid(child->second))
				DestroyLiveEntity(child->second, false, false);
		}
		relationship = &m_Registry.get<RelationshipComponent>(handle);
	}

	if (m_OnEntityDestroyedCallback)
	{
		m_OnEntityDestroyedCallback(entity);
		relationship = &m_Registry.get<RelationshipComponent>(handle);
	}

	// Only this scene's own selection: a play copy holds the edited scene's entity ids.
	const UUID id = m_Registry.get<IDComponent>(handle).ID;
	SelectionManager::DeselectWithEvent(m_SceneID, id);

	// UUID 0 names no entity, so a root has no parent to look up.
	const UUID parentID = relationship->ParentHandle;
	if (first && parentID != 0)
	{
		if (Entity parent = TryGetEntityWithUUID(parentID))
		{
			std::vector<UUID>& siblings = parent.Children();
			if (auto it = std::find(siblings.begin(), siblings.end(), id); it != siblings.end())
				siblings.erase(it);
		}
	}

	// Hooked components go first, while the entity still has its identity and transform.
	for (ECS::SparseSet* storage : m_HookedStorages)
	{
		if (storage->contains(handle))
			storage->remove(m_Registry, handle);
	}

	m_Registry.destroy(handle);

	// A second entity created with the same UUID keeps its mapping. Taken out and put back in that
	// rare case: one hash of the UUID instead of two in the common one.
	if (auto node = m_EntityIDMap.extract(id); !node.empty())
	{
		if (node.mapped() == handle)
			++m_EntityMapVersion;
		else
			m_EntityIDMap.insert(std::move(node));
	}
}

bool Scene::HasScriptsToNotify() const
{
	// Only live scripts hear of destruction: without any script component there is nobody to tell.
	const ECS::Storage<ScriptComponent>* scripts = m_Registry.find_storage<ScriptComponent>();
	return !m_IsEditorScene && scripts && !scripts->empty();
}

void Scene::NotifyOnDestroy(Entity entity, bool notifyChildren, bool childrenFirst)
{
	if (!HasScriptsToNotify())
		return;

	auto notifyChildrenOf = [&] {
		if (!notifyChildren)
			return;
		for (size_t i = 0; i < entity.Children().size(); ++i)
		{
			if (Entity child = TryGetEntityWithUUID(entity.Children()[i]))
				NotifyOnDestroy(child, notifyChildren, childrenFirst);
		}
	};

	if (childrenFirst)
		notifyChildrenOf();
	const ScriptComponent* script = entity.TryGetComponent<ScriptComponent>();
	if (script && script->ManagedInstance)
		script->ManagedInstance.InvokeMethod("OnDestroyInternal");
	if (!childrenFirst)
		notifyChildrenOf();
}

void Scene::SetViewportBounds(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
	m_ViewportLeft = left;
	m_ViewportTop = top;
	m_ViewportRight = right;
	m_ViewportBottom = bottom;
}

void Scene::SubmitToDestroyEntity(Entity entity)
{
	if (!m_Registry.valid(entity.GetHandle()))
	{
		VN_CORE_WARN_TAG("Scene", "Trying to destroy invalid entity! entt={0}", ECS::EntityTraits::ToIntegral(entity.GetHandle()));
		return;
	}

	m_PostUpdateQueue.push_back([entity]() {
		if (Scene* scene = entity.GetScene())
			scene->DestroyEntity(entity, false, true);
	});
}

void Scene::RunPostUpdateQueue()
{
	std::vector<std::function<void()>> queue;
	queue.swap(m_PostUpdateQueue);
	for (const std::function<void()>& work : queue)
	{
		VN_CORE_VERIFY(work, "Empty work in the post-update queue");
		work();
	}
}

} // namespace Vorna
