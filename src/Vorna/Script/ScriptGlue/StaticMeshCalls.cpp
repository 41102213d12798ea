#include "Vorna/Script/ScriptGlue/StaticMeshCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool StaticMesh_GetMaterialByIndex(uint64_t, int32_t, uint64_t*)
{
	ReportStandIn("StaticMesh_GetMaterialByIndex");
	return {};
}

int32_t StaticMesh_GetMaterialCount(uint64_t)
{
	ReportStandIn("StaticMesh_GetMaterialCount");
	return {};
}

} // namespace Vorna::InternalCalls
