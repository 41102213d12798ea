#include "Vorna/Script/ScriptGlue/CameraComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void CameraComponent_SetPerspective(uint64_t, float, float, float)
{
	ReportStandIn("CameraComponent_SetPerspective");
}

void CameraComponent_SetOrthographic(uint64_t, float, float, float)
{
	ReportStandIn("CameraComponent_SetOrthographic");
}

float CameraComponent_GetVerticalFOV(uint64_t)
{
	ReportStandIn("CameraComponent_GetVerticalFOV");
	return {};
}

void CameraComponent_SetVerticalFOV(uint64_t, float)
{
	ReportStandIn("CameraComponent_SetVerticalFOV");
}

float CameraComponent_GetPerspectiveNearClip(uint64_t)
{
	ReportStandIn("CameraComponent_GetPerspectiveNearClip");
	return {};
}

void CameraComponent_SetPerspectiveNearClip(uint64_t, float)
{
	ReportStandIn("CameraComponent_SetPerspectiveNearClip");
}

float CameraComponent_GetPerspectiveFarClip(uint64_t)
{
	ReportStandIn("CameraComponent_GetPerspectiveFarClip");
	return {};
}

void CameraComponent_SetPerspectiveFarClip(uint64_t, float)
{
	ReportStandIn("CameraComponent_SetPerspectiveFarClip");
}

int32_t CameraComponent_GetOrthographicSize(uint64_t)
{
	ReportStandIn("CameraComponent_GetOrthographicSize");
	return {};
}

void CameraComponent_SetOrthographicSize(uint64_t, int32_t)
{
	ReportStandIn("CameraComponent_SetOrthographicSize");
}

float CameraComponent_GetOrthographicNearClip(uint64_t)
{
	ReportStandIn("CameraComponent_GetOrthographicNearClip");
	return {};
}

void CameraComponent_SetOrthographicNearClip(uint64_t, float)
{
	ReportStandIn("CameraComponent_SetOrthographicNearClip");
}

float CameraComponent_GetOrthographicFarClip(uint64_t)
{
	ReportStandIn("CameraComponent_GetOrthographicFarClip");
	return {};
}

void CameraComponent_SetOrthographicFarClip(uint64_t, float)
{
	ReportStandIn("CameraComponent_SetOrthographicFarClip");
}

int32_t CameraComponent_GetProjectionType(uint64_t)
{
	ReportStandIn("CameraComponent_GetProjectionType");
	return {};
}

void CameraComponent_SetProjectionType(uint64_t, int32_t)
{
	ReportStandIn("CameraComponent_SetProjectionType");
}

bool CameraComponent_GetPrimary(uint64_t)
{
	ReportStandIn("CameraComponent_GetPrimary");
	return {};
}

void CameraComponent_SetPrimary(uint64_t, uint32_t)
{
	ReportStandIn("CameraComponent_SetPrimary");
}

void CameraComponent_ToScreenSpace(uint64_t, const glm::vec3*, glm::vec2*)
{
	ReportStandIn("CameraComponent_ToScreenSpace");
}

void CameraComponent_GetRayDirection(uint64_t, const glm::vec2*, glm::vec3*)
{
	ReportStandIn("CameraComponent_GetRayDirection");
}

} // namespace Vorna::InternalCalls
