#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/EntityTemplates.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace Vorna {

// Held by whoever owns values that undo records point into (a settings panel's copy, an asset
// editor's open asset). Records made while its scope is open stop acting once it is dropped.
using UndoOwner = std::shared_ptr<const void>;

// Makes an owner for a panel to keep while its values live.
UndoOwner MakeUndoOwner();

// How an undo record finds its live value again when it is applied. Inside a component scope the
// record keeps the entity, the component type and the value's offset in the component, and looks
// the component up on every Apply: the scene's registry moves components when another entity's
// component is removed or a pool is sorted, so an address taken at edit time can go stale. Outside
// a component scope the record keeps the address and, when an owner scope is open, a weak link to
// the owner. Main thread.
class UndoTargetLocation
{
public:
	// Where `address` (a value of `size` bytes) lives, according to the innermost open scope.
	static UndoTargetLocation Capture(void* address, size_t size);

	// The value's address now; null when its entity, component or owner is gone.
	void* Resolve() const;
	// What the record edits, for the log line of a record whose target is gone.
	std::string Describe() const;

private:
	void* m_Address = nullptr;
	std::function<std::byte*()> m_FindComponent; // set inside a component scope
	size_t m_Offset = 0;                         // bytes from the component's start
	std::string m_ComponentName;
	UUID m_EntityID = 0;
	std::weak_ptr<const void> m_Owner;
	bool m_HasOwner = false;
};

// Opens an undo-target scope for the rows a panel draws for one component of one entity, or for
// values an owner holds. Scopes nest; the innermost one that holds an edited value decides how the
// record finds it. Main thread, within one frame.
class UndoTargetScope
{
public:
	// Rows drawn for `component`, the component T of `entity`.
	template<typename T>
	UndoTargetScope(const Entity& entity, T& component)
		: UndoTargetScope(entity, &component, sizeof(T), typeid(T), MakeFinder<T>(entity))
	{
	}
	// Rows editing values `owner` keeps alive.
	explicit UndoTargetScope(const UndoOwner& owner);
	~UndoTargetScope();

	UndoTargetScope(const UndoTargetScope&) = delete;
	UndoTargetScope& operator=(const UndoTargetScope&) = delete;

private:
	friend class UndoTargetLocation;

	UndoTargetScope(const Entity& entity, void* component, size_t size, const std::type_info& type, std::function<std::byte*()> finder);

	// Looks the entity's T up again: its scene by UUID, the entity by UUID, then the component.
	template<typename T>
	static std::function<std::byte*()> MakeFinder(const Entity& entity)
	{
		return MakeFinder(entity.GetSceneUUID(), entity.GetUUID(), [](Entity& found) -> void* { return found.TryGetComponent<T>(); });
	}
	static std::function<std::byte*()> MakeFinder(UUID sceneID, UUID entityID, void* (*get)(Entity&));

	std::byte* m_Component = nullptr;
	size_t m_Size = 0;
	std::string m_ComponentName;
	UUID m_EntityID = 0;
	std::function<std::byte*()> m_FindComponent;
	std::weak_ptr<const void> m_Owner;
	bool m_HasOwner = false;
	UndoTargetScope* m_Outer = nullptr;

	static UndoTargetScope* s_Innermost;
};

} // namespace Vorna
