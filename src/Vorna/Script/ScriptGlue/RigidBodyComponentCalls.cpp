#include "Vorna/Script/ScriptGlue/RigidBodyComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void RigidBodyComponent_AddForce(uint64_t, const glm::vec3*, int32_t)
{
	ReportStandIn("RigidBodyComponent_AddForce");
}

void RigidBodyComponent_AddForceAtLocation(uint64_t, const glm::vec3*, const glm::vec3*, int32_t)
{
	ReportStandIn("RigidBodyComponent_AddForceAtLocation");
}

void RigidBodyComponent_AddTorque(uint64_t, const glm::vec3*, int32_t)
{
	ReportStandIn("RigidBodyComponent_AddTorque");
}

void RigidBodyComponent_GetLinearVelocity(uint64_t, glm::vec3*)
{
	ReportStandIn("RigidBodyComponent_GetLinearVelocity");
}

void RigidBodyComponent_SetLinearVelocity(uint64_t, const glm::vec3*)
{
	ReportStandIn("RigidBodyComponent_SetLinearVelocity");
}

void RigidBodyComponent_GetAngularVelocity(uint64_t, glm::vec3*)
{
	ReportStandIn("RigidBodyComponent_GetAngularVelocity");
}

void RigidBodyComponent_SetAngularVelocity(uint64_t, const glm::vec3*)
{
	ReportStandIn("RigidBodyComponent_SetAngularVelocity");
}

float RigidBodyComponent_GetMaxLinearVelocity(uint64_t)
{
	ReportStandIn("RigidBodyComponent_GetMaxLinearVelocity");
	return {};
}

void RigidBodyComponent_SetMaxLinearVelocity(uint64_t, float)
{
	ReportStandIn("RigidBodyComponent_SetMaxLinearVelocity");
}

float RigidBodyComponent_GetMaxAngularVelocity(uint64_t)
{
	ReportStandIn("RigidBodyComponent_GetMaxAngularVelocity");
	return {};
}

void RigidBodyComponent_SetMaxAngularVelocity(uint64_t, float)
{
	ReportStandIn("RigidBodyComponent_SetMaxAngularVelocity");
}

float RigidBodyComponent_GetLinearDrag(uint64_t)
{
	ReportStandIn("RigidBodyComponent_GetLinearDrag");
	return {};
}

void RigidBodyComponent_SetLinearDrag(uint64_t, float)
{
	ReportStandIn("RigidBodyComponent_SetLinearDrag");
}

float RigidBodyComponent_GetAngularDrag(uint64_t)
{
	ReportStandIn("RigidBodyComponent_GetAngularDrag");
	return {};
}

void RigidBodyComponent_SetAngularDrag(uint64_t, float)
{
	ReportStandIn("RigidBodyComponent_SetAngularDrag");
}

void RigidBodyComponent_Rotate(uint64_t, const glm::vec3*)
{
	ReportStandIn("RigidBodyComponent_Rotate");
}

uint32_t RigidBodyComponent_GetLayer(uint64_t)
{
	ReportStandIn("RigidBodyComponent_GetLayer");
	return {};
}

void RigidBodyComponent_SetLayer(uint64_t, uint32_t)
{
	ReportStandIn("RigidBodyComponent_SetLayer");
}

Tessel::String RigidBodyComponent_GetLayerName(uint64_t)
{
	ReportStandIn("RigidBodyComponent_GetLayerName");
	return {};
}

void RigidBodyComponent_SetLayerByName(uint64_t, Tessel::String)
{
	ReportStandIn("RigidBodyComponent_SetLayerByName");
}

float RigidBodyComponent_GetMass(uint64_t)
{
	ReportStandIn("RigidBodyComponent_GetMass");
	return {};
}

void RigidBodyComponent_SetMass(uint64_t, float)
{
	ReportStandIn("RigidBodyComponent_SetMass");
}

int32_t RigidBodyComponent_GetBodyType(uint64_t)
{
	ReportStandIn("RigidBodyComponent_GetBodyType");
	return {};
}

void RigidBodyComponent_SetBodyType(uint64_t, int32_t)
{
	ReportStandIn("RigidBodyComponent_SetBodyType");
}

bool RigidBodyComponent_IsTrigger(uint64_t)
{
	ReportStandIn("RigidBodyComponent_IsTrigger");
	return {};
}

void RigidBodyComponent_SetTrigger(uint64_t, uint32_t)
{
	ReportStandIn("RigidBodyComponent_SetTrigger");
}

void RigidBodyComponent_MoveKinematic(uint64_t, const glm::vec3*, const glm::vec3*, float)
{
	ReportStandIn("RigidBodyComponent_MoveKinematic");
}

void RigidBodyComponent_SetAxisLock(uint64_t, int32_t, uint32_t, uint32_t)
{
	ReportStandIn("RigidBodyComponent_SetAxisLock");
}

bool RigidBodyComponent_IsAxisLocked(uint64_t, int32_t)
{
	ReportStandIn("RigidBodyComponent_IsAxisLocked");
	return {};
}

uint32_t RigidBodyComponent_GetLockedAxes(uint64_t)
{
	ReportStandIn("RigidBodyComponent_GetLockedAxes");
	return {};
}

bool RigidBodyComponent_IsSleeping(uint64_t)
{
	ReportStandIn("RigidBodyComponent_IsSleeping");
	return {};
}

void RigidBodyComponent_SetIsSleeping(uint64_t, uint32_t)
{
	ReportStandIn("RigidBodyComponent_SetIsSleeping");
}

bool RigidBodyComponent_IsGravityEnabled(uint64_t)
{
	ReportStandIn("RigidBodyComponent_IsGravityEnabled");
	return {};
}

void RigidBodyComponent_SetIsGravityEnabled(uint64_t, uint32_t)
{
	ReportStandIn("RigidBodyComponent_SetIsGravityEnabled");
}

void RigidBodyComponent_AddRadialImpulse(uint64_t, const glm::vec3*, float, float, int32_t, uint32_t)
{
	ReportStandIn("RigidBodyComponent_AddRadialImpulse");
}

} // namespace Vorna::InternalCalls
