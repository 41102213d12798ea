#include "Vorna/Script/ScriptGlue/BoxColliderComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void BoxColliderComponent_GetHalfSize(uint64_t, glm::vec3*)
{
	ReportStandIn("BoxColliderComponent_GetHalfSize");
}

void BoxColliderComponent_GetOffset(uint64_t, glm::vec3*)
{
	ReportStandIn("BoxColliderComponent_GetOffset");
}

void BoxColliderComponent_GetMaterial(uint64_t, void*)
{
	ReportStandIn("BoxColliderComponent_GetMaterial");
}

void BoxColliderComponent_SetMaterial(uint64_t, const void*)
{
	ReportStandIn("BoxColliderComponent_SetMaterial");
}

} // namespace Vorna::InternalCalls
