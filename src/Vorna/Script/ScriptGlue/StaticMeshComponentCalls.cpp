#include "Vorna/Script/ScriptGlue/StaticMeshComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint64_t StaticMeshComponent_GetMesh(uint64_t)
{
	ReportStandIn("StaticMeshComponent_GetMesh");
	return {};
}

void StaticMeshComponent_SetMesh(uint64_t, uint64_t)
{
	ReportStandIn("StaticMeshComponent_SetMesh");
}

bool StaticMeshComponent_HasMaterial(uint64_t, int32_t)
{
	ReportStandIn("StaticMeshComponent_HasMaterial");
	return {};
}

bool StaticMeshComponent_GetMaterial(uint64_t, int32_t, uint64_t*)
{
	ReportStandIn("StaticMeshComponent_GetMaterial");
	return {};
}

void StaticMeshComponent_SetMaterial(uint64_t, int32_t, uint64_t)
{
	ReportStandIn("StaticMeshComponent_SetMaterial");
}

uint32_t StaticMeshComponent_GetVisible(uint64_t)
{
	ReportStandIn("StaticMeshComponent_GetVisible");
	return {};
}

void StaticMeshComponent_SetVisible(uint64_t, uint32_t)
{
	ReportStandIn("StaticMeshComponent_SetVisible");
}

} // namespace Vorna::InternalCalls
