#include "Vorna/Script/ScriptGlue/MeshComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint64_t MeshComponent_GetMesh(uint64_t)
{
	ReportStandIn("MeshComponent_GetMesh");
	return {};
}

void MeshComponent_SetMesh(uint64_t, uint64_t)
{
	ReportStandIn("MeshComponent_SetMesh");
}

uint32_t MeshComponent_GetVisible(uint64_t)
{
	ReportStandIn("MeshComponent_GetVisible");
	return {};
}

void MeshComponent_SetVisible(uint64_t, uint32_t)
{
	ReportStandIn("MeshComponent_SetVisible");
}

bool MeshComponent_HasMaterial(uint64_t, int32_t)
{
	ReportStandIn("MeshComponent_HasMaterial");
	return {};
}

bool MeshComponent_GetMaterial(uint64_t, int32_t, uint64_t*)
{
	ReportStandIn("MeshComponent_GetMaterial");
	return {};
}

uint32_t MeshComponent_GetIsRigged(uint64_t)
{
	ReportStandIn("MeshComponent_GetIsRigged");
	return {};
}

} // namespace Vorna::InternalCalls
