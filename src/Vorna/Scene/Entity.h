#pragma once

#include "Vorna/Core/ECS/EntityHandle.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/EntityDomain.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace Vorna {

class Scene;

// Handle to one entity of a scene: a registry handle and a non-owning pointer to the scene, passed
// by value and compared freely. Every component access goes through the templates (defined in
// EntityTemplates.h), which turn a dead handle, a missing component or a duplicate one into a
// fatal verify instead of undefined behaviour. Handles must not outlive their scene. Main thread.
class Entity
{
public:
	// The null entity: handle 0x000FFFFF, no scene.
	Entity() = default;
	// Wraps a registry handle of the scene without testing it.
	Entity(ECS::EntityHandle handle, Scene* scene) : m_EntityHandle(handle), m_Scene(scene) {}

	// Adds a T built from `args` and fires T's construction listeners. Fatal when invalid or when T is present.
	template<typename T, typename... Args>
	T& AddComponent(Args&&... args);
	// The entity's T, added from `args` first when absent. Fatal when invalid.
	template<typename T, typename... Args>
	T& AddOrGetComponent(Args&&... args);
	// The entity's T. Fatal when invalid or when T is absent.
	template<typename T>
	T& GetComponent();
	template<typename T>
	const T& GetComponent() const;
	// The entity's T, or null. Fatal when invalid.
	template<typename T>
	T* TryGetComponent();
	template<typename T>
	const T* TryGetComponent() const;
	// True when the entity has every listed type. Fatal when invalid.
	template<typename... T>
	bool HasComponent() const;
	// True when the entity has at least one listed type. Fatal when invalid.
	template<typename... T>
	bool HasAnyComponent() const;
	// Fires T's destruction listeners, then removes T. Fatal when invalid or when T is absent.
	template<typename T>
	void RemoveComponent();
	// As RemoveComponent when T is present; nothing otherwise. Fatal when invalid.
	template<typename T>
	void RemoveComponentIfExists();

	// True while the scene's registry holds this exact handle (index and version). Never fails.
	bool IsValid() const;
	explicit operator bool() const { return IsValid(); }

	ECS::EntityHandle GetHandle() const { return m_EntityHandle; }
	Scene* GetScene() const { return m_Scene; }

	// The entity's UUID. Fatal when invalid.
	UUID GetUUID() const;
	// The UUID of the entity's scene; the scene must be set.
	UUID GetSceneUUID() const;
	// The tag, or NoName when the entity has no TagComponent. Fatal when invalid.
	const std::string& Name() const;
	// The entity's domain. Fatal when invalid or without DomainComponent.
	EntityDomain& Domain();

	// The entity its ParentHandle names; null for a root or for a parent UUID the scene does not hold.
	Entity GetParent() const;
	// Links this entity under `parent` (relationship components only, transforms untouched);
	// nothing when it is there already. Refuses, with a logged error, `parent` being this entity
	// or one of its descendants, which would make a loop. Fatal when either entity is invalid.
	void SetParent(Entity parent);
	UUID GetParentUUID() const;
	// The child UUIDs in display order. Fatal when invalid.
	std::vector<UUID>& Children();
	// True when `other` lies anywhere below this entity; child UUIDs that name no entity are skipped.
	bool IsAncestorOf(Entity other) const;
	bool IsDescendantOf(Entity other) const { return other.IsAncestorOf(*this); }

	// The world-space position (scene units). Fatal when invalid.
	glm::vec3 GetWorldPosition() const;

	// Same handle (index and version) and same scene.
	bool operator==(const Entity& other) const = default;

	// The name of an entity without a TagComponent.
	static inline const std::string NoName = "Unnamed";

private:
	ECS::EntityHandle m_EntityHandle = ECS::Null;
	Scene* m_Scene = nullptr;
};

} // namespace Vorna
