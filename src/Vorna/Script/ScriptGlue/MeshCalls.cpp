#include "Vorna/Script/ScriptGlue/MeshCalls.h"

#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Script/ScriptGlue/MeshMaterialSlots.h"

namespace Vorna::InternalCalls {

bool Mesh_GetMaterialByIndex(uint64_t meshHandle, int32_t index, uint64_t* outHandle)
{
	return MeshMaterialSlots::GetCountedSlot(MeshMaterialSlots::ValidMeshTable<Mesh>(meshHandle), index, outHandle);
}

int32_t Mesh_GetMaterialCount(uint64_t meshHandle)
{
	const Ref<MaterialTable> table = MeshMaterialSlots::ValidMeshTable<Mesh>(meshHandle);
	return table ? static_cast<int32_t>(table->GetMaterialCount()) : 0;
}

} // namespace Vorna::InternalCalls
