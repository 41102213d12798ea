#pragma once

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/MaterialTable.h"

#include <cstdint>

// The material-slot look-ups the mesh and static mesh call families share. A slot index arrives as a
// signed int and is compared as an unsigned slot number, so a negative index never names a slot.
// Main thread.
namespace Vorna::InternalCalls::MeshMaterialSlots {

// The material table of the mesh asset T (Mesh or StaticMesh) the handle names, when the asset
// manager reports the handle valid and the asset is a T; null otherwise (a handle of another type
// included).
template<typename T>
Ref<MaterialTable> ValidMeshTable(uint64_t meshHandle)
{
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!manager || !manager->IsAssetValid(meshHandle))
		return nullptr;
	const Ref<T> mesh = AssetManager::GetAsset<T>(meshHandle);
	return mesh ? mesh->GetMaterials() : nullptr;
}

// Whether the table holds the slot; false for a null table.
inline bool HoldsSlot(const Ref<MaterialTable>& table, int32_t index)
{
	return table && table->HasMaterial(static_cast<uint32_t>(index));
}

// The slot's material of a table bounded by its count: writes the handle and answers true when the
// slot is below the count and holds a material, else writes 0 and answers false.
inline bool GetCountedSlot(const Ref<MaterialTable>& table, int32_t index, uint64_t* outHandle)
{
	const uint32_t slot = static_cast<uint32_t>(index);
	*outHandle = 0;
	if (!table || slot >= table->GetMaterialCount() || !table->HasMaterial(slot))
		return false;
	*outHandle = table->GetMaterial(slot);
	return true;
}

// Component slot resolution: the component's own table when it holds the slot, else the mesh's.
// Writes the handle and answers true, or writes 0 and answers false when neither holds it.
template<typename T>
bool ResolveSlot(const Ref<MaterialTable>& componentTable, uint64_t meshHandle, int32_t index, uint64_t* outHandle)
{
	const uint32_t slot = static_cast<uint32_t>(index);
	*outHandle = 0;
	if (HoldsSlot(componentTable, index))
	{
		*outHandle = componentTable->GetMaterial(slot);
		return true;
	}
	const Ref<T> mesh = AssetManager::GetAsset<T>(meshHandle);
	const Ref<MaterialTable> meshTable = mesh ? mesh->GetMaterials() : nullptr;
	if (!HoldsSlot(meshTable, index))
		return false;
	*outHandle = meshTable->GetMaterial(slot);
	return true;
}

} // namespace Vorna::InternalCalls::MeshMaterialSlots
