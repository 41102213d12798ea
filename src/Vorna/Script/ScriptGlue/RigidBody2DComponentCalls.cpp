#include "Vorna/Script/ScriptGlue/RigidBody2DComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

int32_t RigidBody2DComponent_GetBodyType(uint64_t)
{
	ReportStandIn("RigidBody2DComponent_GetBodyType");
	return {};
}

void RigidBody2DComponent_SetBodyType(uint64_t, int32_t)
{
	ReportStandIn("RigidBody2DComponent_SetBodyType");
}

void RigidBody2DComponent_GetTranslation(uint64_t, glm::vec2*)
{
	ReportStandIn("RigidBody2DComponent_GetTranslation");
}

void RigidBody2DComponent_SetTranslation(uint64_t, const glm::vec2*)
{
	ReportStandIn("RigidBody2DComponent_SetTranslation");
}

float RigidBody2DComponent_GetRotation(uint64_t)
{
	ReportStandIn("RigidBody2DComponent_GetRotation");
	return {};
}

void RigidBody2DComponent_SetRotation(uint64_t, float)
{
	ReportStandIn("RigidBody2DComponent_SetRotation");
}

float RigidBody2DComponent_GetMass(uint64_t)
{
	ReportStandIn("RigidBody2DComponent_GetMass");
	return {};
}

void RigidBody2DComponent_SetMass(uint64_t, float)
{
	ReportStandIn("RigidBody2DComponent_SetMass");
}

void RigidBody2DComponent_GetLinearVelocity(uint64_t, glm::vec2*)
{
	ReportStandIn("RigidBody2DComponent_GetLinearVelocity");
}

void RigidBody2DComponent_SetLinearVelocity(uint64_t, const glm::vec2*)
{
	ReportStandIn("RigidBody2DComponent_SetLinearVelocity");
}

float RigidBody2DComponent_GetGravityScale(uint64_t)
{
	ReportStandIn("RigidBody2DComponent_GetGravityScale");
	return {};
}

void RigidBody2DComponent_SetGravityScale(uint64_t, float)
{
	ReportStandIn("RigidBody2DComponent_SetGravityScale");
}

void RigidBody2DComponent_ApplyLinearImpulse(uint64_t, const glm::vec2*, const glm::vec2*, uint32_t)
{
	ReportStandIn("RigidBody2DComponent_ApplyLinearImpulse");
}

void RigidBody2DComponent_ApplyAngularImpulse(uint64_t, float, uint32_t)
{
	ReportStandIn("RigidBody2DComponent_ApplyAngularImpulse");
}

void RigidBody2DComponent_AddForce(uint64_t, const glm::vec3*, const glm::vec2*, uint32_t)
{
	ReportStandIn("RigidBody2DComponent_AddForce");
}

void RigidBody2DComponent_AddTorque(uint64_t, float, uint32_t)
{
	ReportStandIn("RigidBody2DComponent_AddTorque");
}

} // namespace Vorna::InternalCalls
