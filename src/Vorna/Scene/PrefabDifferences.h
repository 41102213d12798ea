#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Vorna {

class MaterialTable;
struct PrefabComponent;

// What differs between a prefab's entities and an instance of them: for each prefab-side entity
// UUID, the stable hashes (ComponentStableHashOf) of the component types that differ on it, in
// catalogue order. An entity without difference has no entry; an entry with an empty list names a
// prefab child that the instance no longer has.
using PrefabChangeMap = std::unordered_map<UUID, std::vector<uint64_t>>;

// What counts as a difference when both entities carry a component type. A type only one side
// carries always differs; any other method value reports only such presence differences.
enum class PrefabDiffMethod : uint32_t
{
	Full = 0,   // every shared type differs
	Compare = 1 // a shared type differs when a value the scene file keeps differs
};

// Equal when both are the same table or both null, or when they hold the same number of slots and
// the same material (or none) in each slot below that number.
bool AreEqual(const Ref<MaterialTable>& a, const Ref<MaterialTable>& b);
// Equal when prefab, source entity, flags other than Overridden and the override sets (the prefab
// link's own hash left out) agree; the nested and instantiation UUIDs are not compared.
bool AreEqual(const PrefabComponent& a, const PrefabComponent& b);

// The list holds the hash.
inline bool ListsComponent(const std::vector<uint64_t>& list, uint64_t hash)
{
	for (uint64_t listed : list)
	{
		if (listed == hash)
			return true;
	}
	return false;
}

} // namespace Vorna
