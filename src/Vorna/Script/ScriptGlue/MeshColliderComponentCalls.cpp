#include "Vorna/Script/ScriptGlue/MeshColliderComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint32_t MeshColliderComponent_IsMeshStatic(uint64_t)
{
	ReportStandIn("MeshColliderComponent_IsMeshStatic");
	return {};
}

uint32_t MeshColliderComponent_IsColliderMeshValid(uint64_t)
{
	ReportStandIn("MeshColliderComponent_IsColliderMeshValid");
	return {};
}

uint64_t MeshColliderComponent_GetColliderMesh(uint64_t)
{
	ReportStandIn("MeshColliderComponent_GetColliderMesh");
	return {};
}

void MeshColliderComponent_GetMaterial(uint64_t, void*)
{
	ReportStandIn("MeshColliderComponent_GetMaterial");
}

void MeshColliderComponent_SetMaterial(uint64_t, const void*)
{
	ReportStandIn("MeshColliderComponent_SetMaterial");
}

} // namespace Vorna::InternalCalls
