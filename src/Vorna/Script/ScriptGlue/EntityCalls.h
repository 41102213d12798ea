#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Entity internal calls of managed scripts, on entities of the script engine's current scene.
// Main thread. The component calls name a component by its managed type; an entity that is not
// valid, or a type that is not a registered component type, gives false or no action.
namespace Vorna::InternalCalls {

uint64_t Entity_GetParent(uint64_t entityID);
void Entity_SetParent(uint64_t entityID, uint64_t parentID);
Tessel::Array<uint64_t> Entity_GetChildren(uint64_t entityID);
// Adds the component when the entity does not hold it yet.
void Entity_CreateComponent(uint64_t entityID, Tessel::ReflectionType componentType);
bool Entity_HasComponent(uint64_t entityID, Tessel::ReflectionType componentType);
// Removes the component when the entity holds it.
void Entity_RemoveComponent(uint64_t entityID, Tessel::ReflectionType componentType);

} // namespace Vorna::InternalCalls
