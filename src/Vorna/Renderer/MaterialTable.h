#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <cstdint>
#include <map>

namespace Vorna {

// Material asset handles by material slot. A mesh has one and a mesh component has its own with
// per-entity overrides; a slot without an entry falls back to the mesh's material. Main thread.
class MaterialTable : public RefCounted
{
public:
	// A table with `materialCount` slots and no material in any of them.
	explicit MaterialTable(uint32_t materialCount = 1) : m_MaterialCount(materialCount) {}
	// A new table with the other's slot count and entries, the count covering the highest entry
	// (null: one empty slot).
	explicit MaterialTable(const Ref<MaterialTable>& other);

	uint32_t GetMaterialCount() const { return m_MaterialCount; }
	void SetMaterialCount(uint32_t materialCount) { m_MaterialCount = materialCount; }

	bool HasMaterial(uint32_t slot) const { return m_Materials.contains(slot); }
	// The material in the slot; an empty slot is a broken invariant, so test HasMaterial first.
	UUID GetMaterial(uint32_t slot) const;
	// Puts the material in the slot, growing the slot count to cover it.
	void SetMaterial(uint32_t slot, UUID material);
	// Empties the slot (set or not) and, like SetMaterial, grows the count to cover it.
	void ClearMaterial(uint32_t slot);
	// Empties every slot; the count stays.
	void Clear() { m_Materials.clear(); }

	// Entries in ascending slot order.
	const std::map<uint32_t, UUID>& GetMaterials() const { return m_Materials; }

private:
	std::map<uint32_t, UUID> m_Materials;
	uint32_t m_MaterialCount = 1;
};

} // namespace Vorna
