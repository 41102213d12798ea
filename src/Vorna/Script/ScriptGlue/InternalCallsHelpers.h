#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Script/TypeInfo.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>

// The look-ups every internal call shares: the entity a script names by UUID in the script
// engine's current scene, its physics body, controller or material, and the push of a moved
// entity into the simulation that owns it. Main thread, except ReportCallError,
// ResetReportedCallErrors and LiveObjectSet, which any thread may use.
//
// Scripts make mistakes (stale IDs, missing components); a call never stops the process or throws
// into managed code for them. It reports the mistake once with ReportCallError and answers its
// default (0, false, empty, no change).
namespace Vorna {

class CharacterController;
class MaterialAsset;
class PhysicsBody;
class PhysicsScene;

namespace InternalCallsHelpers {

// The entity of the script engine's current scene with this UUID; the null entity when there is
// no current scene or it holds no such entity. Logs nothing.
Entity GetEntity(uint64_t entityID);
// The current scene's physics scene while it is playing; null otherwise (also without a scene).
Ref<PhysicsScene> GetPhysicsScene();
// The body of the entity with this UUID in the playing current scene; null when not playing,
// without a physics scene or without a body.
Ref<PhysicsBody> GetRigidBody(uint64_t entityID);
// The same for a character controller.
Ref<CharacterController> GetCharacterController(uint64_t entityID);
// The controller of `entity` in the current scene's physics scene, playing or not; null without
// a scene, a physics scene, a valid entity or a controller.
Ref<CharacterController> GetPhysicsController(Entity entity);
// The material `materialHandle` when it belongs to the mesh: the entity's mesh component table
// (entityID not 0) or the mesh asset's own table (entityID 0). A mesh handle the asset manager
// does not know gives the material by its own handle. Null when the material is not in the table,
// or for an entity without a mesh component (a stale entity ID is reported under functionName).
Ref<MaterialAsset> GetMaterialAsset(const char* functionName, uint64_t entityID, UUID meshHandle, UUID materialHandle);
// Moves the simulation's copy of `entity` to its current world transform. Only the first kind
// present is handled: rigid body, character controller, MuJoCo body, MuJoCo collider proxy.
// Nothing for an invalid entity or one whose scene is gone.
void TeleportPhysicsBody(Entity& entity);

// Logs, under "Scripting", that `call` failed for the entity (0: a call about no entity): once per
// call name and entity ID until the next ResetReportedCallErrors.
void ReportCallError(std::string_view call, uint64_t entityID, std::string_view problem);
// The entity as GetEntity finds it; without a current scene or such an entity, the null entity
// and a reported error.
Entity ResolveEntity(std::string_view call, uint64_t entityID);
// Forgets which errors were reported, so each shows again once. The scene calls it when play starts.
void ResetReportedCallErrors();

// The entity's T, or null with a reported error when the entity does not resolve or has no T.
// Where it is used, Vorna/Scene/EntityTemplates.h must be included for the component templates.
template<typename T>
T* ResolveComponent(std::string_view call, uint64_t entityID)
{
	Entity entity = ResolveEntity(call, entityID);
	if (!entity)
		return nullptr;
	T* component = entity.TryGetComponent<T>();
	if (!component)
	{
		static const TypeInfo<T> s_TypeName;
		ReportCallError(call, entityID, "the entity has no " + s_TypeName.Name());
	}
	return component;
}

// The member `field` of the entity's T; the member's default when the call is misused (reported).
template<typename T, typename Value>
Value ReadField(std::string_view call, uint64_t entityID, Value T::*field)
{
	const T* component = ResolveComponent<T>(call, entityID);
	return component ? component->*field : Value {};
}

// Stores `value` unchanged in the member `field` of the entity's T; nothing when the call is misused.
template<typename T, typename Value>
void WriteField(std::string_view call, uint64_t entityID, Value T::*field, std::type_identity_t<Value> value)
{
	if (T* component = ResolveComponent<T>(call, entityID))
		component->*field = value;
}

// The native objects of one family that managed code holds a handle to (a noise generator, a
// network client, ...). The family adds an object when it makes it and removes it when it ends;
// every call checks the handle it is given against the set before using it, so a stale or forged
// handle is refused instead of dereferenced. Any thread.
template<typename T>
class LiveObjectSet
{
public:
	void Add(const T* object)
	{
		std::lock_guard lock(m_ObjectsMutex);
		m_Objects.insert(object);
	}
	void Remove(const T* object)
	{
		std::lock_guard lock(m_ObjectsMutex);
		m_Objects.erase(object);
	}
	// Whether `object` is a live object of the family; false for null.
	bool Contains(const void* object) const
	{
		std::lock_guard lock(m_ObjectsMutex);
		return m_Objects.contains(static_cast<const T*>(object));
	}

private:
	mutable std::mutex m_ObjectsMutex; // guards m_Objects
	std::unordered_set<const T*> m_Objects;
};

} // namespace InternalCallsHelpers

} // namespace Vorna
