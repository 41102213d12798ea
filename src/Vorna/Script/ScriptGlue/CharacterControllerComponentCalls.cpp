#include "Vorna/Script/ScriptGlue/CharacterControllerComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool CharacterControllerComponent_GetIsGravityEnabled(uint64_t)
{
	ReportStandIn("CharacterControllerComponent_GetIsGravityEnabled");
	return {};
}

void CharacterControllerComponent_SetIsGravityEnabled(uint64_t, uint32_t)
{
	ReportStandIn("CharacterControllerComponent_SetIsGravityEnabled");
}

float CharacterControllerComponent_GetSlopeLimit(uint64_t)
{
	ReportStandIn("CharacterControllerComponent_GetSlopeLimit");
	return {};
}

void CharacterControllerComponent_SetSlopeLimit(uint64_t, float)
{
	ReportStandIn("CharacterControllerComponent_SetSlopeLimit");
}

void CharacterControllerComponent_GetStepOffset(uint64_t, glm::vec3*)
{
	ReportStandIn("CharacterControllerComponent_GetStepOffset");
}

void CharacterControllerComponent_SetStepOffset(uint64_t, const glm::vec3*)
{
	ReportStandIn("CharacterControllerComponent_SetStepOffset");
}

void CharacterControllerComponent_SetTranslation(uint64_t, const glm::vec3*)
{
	ReportStandIn("CharacterControllerComponent_SetTranslation");
}

void CharacterControllerComponent_SetRotation(uint64_t, const glm::quat*)
{
	ReportStandIn("CharacterControllerComponent_SetRotation");
}

void CharacterControllerComponent_Move(uint64_t, const glm::vec3*)
{
	ReportStandIn("CharacterControllerComponent_Move");
}

void CharacterControllerComponent_Rotate(uint64_t, const glm::quat*)
{
	ReportStandIn("CharacterControllerComponent_Rotate");
}

void CharacterControllerComponent_Jump(uint64_t, float)
{
	ReportStandIn("CharacterControllerComponent_Jump");
}

void CharacterControllerComponent_GetLinearVelocity(uint64_t, glm::vec3*)
{
	ReportStandIn("CharacterControllerComponent_GetLinearVelocity");
}

void CharacterControllerComponent_SetLinearVelocity(uint64_t, const glm::vec3*)
{
	ReportStandIn("CharacterControllerComponent_SetLinearVelocity");
}

void CharacterControllerComponent_GetAngularVelocity(uint64_t, glm::vec3*)
{
	ReportStandIn("CharacterControllerComponent_GetAngularVelocity");
}

void CharacterControllerComponent_SetAngularVelocity(uint64_t, const glm::vec3*)
{
	ReportStandIn("CharacterControllerComponent_SetAngularVelocity");
}

bool CharacterControllerComponent_IsGrounded(uint64_t)
{
	ReportStandIn("CharacterControllerComponent_IsGrounded");
	return {};
}

int32_t CharacterControllerComponent_GetCollisionFlags(uint64_t)
{
	ReportStandIn("CharacterControllerComponent_GetCollisionFlags");
	return {};
}

} // namespace Vorna::InternalCalls
