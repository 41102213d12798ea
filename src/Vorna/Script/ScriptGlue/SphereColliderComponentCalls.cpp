#include "Vorna/Script/ScriptGlue/SphereColliderComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

float SphereColliderComponent_GetRadius(uint64_t)
{
	ReportStandIn("SphereColliderComponent_GetRadius");
	return {};
}

void SphereColliderComponent_GetOffset(uint64_t, glm::vec3*)
{
	ReportStandIn("SphereColliderComponent_GetOffset");
}

void SphereColliderComponent_GetMaterial(uint64_t, void*)
{
	ReportStandIn("SphereColliderComponent_GetMaterial");
}

void SphereColliderComponent_SetMaterial(uint64_t, const void*)
{
	ReportStandIn("SphereColliderComponent_SetMaterial");
}

} // namespace Vorna::InternalCalls
