#include "Vorna/Script/ScriptGlue/StaticMeshCalls.h"

#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Script/ScriptGlue/MeshMaterialSlots.h"

namespace Vorna::InternalCalls {

bool StaticMesh_GetMaterialByIndex(uint64_t meshHandle, int32_t index, uint64_t* outHandle)
{
	return MeshMaterialSlots::GetCountedSlot(MeshMaterialSlots::ValidMeshTable<StaticMesh>(meshHandle), index, outHandle);
}

uint32_t StaticMesh_GetMaterialCount(uint64_t meshHandle)
{
	const Ref<MaterialTable> table = MeshMaterialSlots::ValidMeshTable<StaticMesh>(meshHandle);
	return table ? table->GetMaterialCount() : 0;
}

} // namespace Vorna::InternalCalls
