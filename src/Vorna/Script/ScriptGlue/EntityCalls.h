#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Entity internal calls of managed scripts, on entities of the script engine's current scene.
// Main thread. An ID that names no entity of the current scene is reported once per call and
// entity and gives 0, false, an empty array or no action. The component calls name a component by
// its managed type; a type that is not a registered component type gives false or no action.
namespace Vorna::InternalCalls {

// The parent's UUID; 0 for a root.
uint64_t Entity_GetParent(uint64_t entityID);
// Re-parents the entity, keeping its local transform; parent 0 makes it a root and keeps its world
// placement. A parent that is the entity itself or one of its descendants is refused.
void Entity_SetParent(uint64_t entityID, uint64_t parentID);
// The children's UUIDs in display order.
Tessel::Array<uint64_t> Entity_GetChildren(uint64_t entityID);
// Adds the component when the entity does not hold it yet.
void Entity_CreateComponent(uint64_t entityID, Tessel::ReflectionType componentType);
bool Entity_HasComponent(uint64_t entityID, Tessel::ReflectionType componentType);
// Removes the component when the entity holds it; true when it did.
bool Entity_RemoveComponent(uint64_t entityID, Tessel::ReflectionType componentType);

} // namespace Vorna::InternalCalls
