#include "Vorna/Script/ScriptGlue/MeshCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool Mesh_GetMaterialByIndex(uint64_t, int32_t, uint64_t*)
{
	ReportStandIn("Mesh_GetMaterialByIndex");
	return {};
}

int32_t Mesh_GetMaterialCount(uint64_t)
{
	ReportStandIn("Mesh_GetMaterialCount");
	return {};
}

} // namespace Vorna::InternalCalls
