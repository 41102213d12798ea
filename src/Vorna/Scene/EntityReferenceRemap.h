#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"

#include <span>
#include <unordered_map>

namespace Vorna {

class Scene;

// From the UUIDs of copied entities to the UUIDs of their copies.
using EntityUUIDMap = std::unordered_map<UUID, UUID>;

// Turns the references that `entities` (all of `scene`) hold to entities of `map` into references
// to their copies: the mesh entity of a mesh tag, the other body and joint of an equality
// constraint, the entities of a compound collider and the stored values of Entity script fields.
// A copied tree then points at itself, not at the tree it was copied from; references to entities
// outside the map stay. Live script objects are not touched. Main thread.
void RemapEntityReferences(Scene& scene, std::span<const Entity> entities, const EntityUUIDMap& map);

} // namespace Vorna
