#include "Vorna/Script/ScriptGlue/CapsuleColliderComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

float CapsuleColliderComponent_GetRadius(uint64_t)
{
	ReportStandIn("CapsuleColliderComponent_GetRadius");
	return {};
}

float CapsuleColliderComponent_GetHeight(uint64_t)
{
	ReportStandIn("CapsuleColliderComponent_GetHeight");
	return {};
}

void CapsuleColliderComponent_GetOffset(uint64_t, glm::vec3*)
{
	ReportStandIn("CapsuleColliderComponent_GetOffset");
}

void CapsuleColliderComponent_GetMaterial(uint64_t, void*)
{
	ReportStandIn("CapsuleColliderComponent_GetMaterial");
}

void CapsuleColliderComponent_SetMaterial(uint64_t, const void*)
{
	ReportStandIn("CapsuleColliderComponent_SetMaterial");
}

} // namespace Vorna::InternalCalls
