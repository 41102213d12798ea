#include "Vorna/Script/ScriptGlue/PhysicsCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool Physics_CastRay(void*, void*)
{
	ReportStandIn("Physics_CastRay");
	return {};
}

bool Physics_CastShape(void*, void*)
{
	ReportStandIn("Physics_CastShape");
	return {};
}

Tessel::Array<uint64_t> Physics_Raycast2D(void*)
{
	ReportStandIn("Physics_Raycast2D");
	return {};
}

int32_t Physics_OverlapShape(void*, Tessel::Array<uint8_t>*)
{
	ReportStandIn("Physics_OverlapShape");
	return {};
}

void Physics_GetGravity(glm::vec3*)
{
	ReportStandIn("Physics_GetGravity");
}

void Physics_SetGravity(const glm::vec3*)
{
	ReportStandIn("Physics_SetGravity");
}

void Physics_AddRadialImpulse(const glm::vec3*, float, float, int32_t, uint32_t)
{
	ReportStandIn("Physics_AddRadialImpulse");
}

} // namespace Vorna::InternalCalls
