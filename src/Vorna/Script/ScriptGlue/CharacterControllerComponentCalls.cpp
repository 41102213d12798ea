#include "Vorna/Script/ScriptGlue/CharacterControllerComponentCalls.h"

#include "Vorna/Physics/CharacterController.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Vorna::InternalCalls {

namespace {

using namespace InternalCallsHelpers;

// The entity's live controller, or null: a stale entity is reported, a missing controller is not.
Ref<CharacterController> LiveController(std::string_view call, uint64_t entityID)
{
	Entity entity = ResolveEntity(call, entityID);
	return entity ? GetPhysicsController(entity) : nullptr;
}

} // namespace

bool CharacterControllerComponent_GetIsGravityEnabled(uint64_t entityID)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_GetIsGravityEnabled", entityID);
	return controller && controller->IsGravityEnabled();
}

void CharacterControllerComponent_SetIsGravityEnabled(uint64_t entityID, uint32_t enabled)
{
	if (Ref<CharacterController> controller = LiveController("CharacterControllerComponent_SetIsGravityEnabled", entityID))
		controller->SetGravityEnabled(enabled != 0);
}

float CharacterControllerComponent_GetSlopeLimit(uint64_t entityID)
{
	const auto* component = ResolveComponent<CharacterControllerComponent>("CharacterControllerComponent_GetSlopeLimit", entityID);
	return component ? component->SlopeLimitDeg : 0.0f;
}

void CharacterControllerComponent_SetSlopeLimit(uint64_t entityID, float value)
{
	auto* component = ResolveComponent<CharacterControllerComponent>("CharacterControllerComponent_SetSlopeLimit", entityID);
	Ref<CharacterController> controller = component ? GetPhysicsController(GetEntity(entityID)) : nullptr;
	if (!controller)
		return;
	const float degrees = std::clamp(value, 0.0f, 90.0f); // a NaN passes through unchanged
	component->SlopeLimitDeg = degrees;
	controller->SetSlopeLimit(degrees);
}

float CharacterControllerComponent_GetStepOffset(uint64_t entityID)
{
	const auto* component = ResolveComponent<CharacterControllerComponent>("CharacterControllerComponent_GetStepOffset", entityID);
	return component ? component->StepOffset : 0.0f;
}

void CharacterControllerComponent_SetStepOffset(uint64_t entityID, float value)
{
	auto* component = ResolveComponent<CharacterControllerComponent>("CharacterControllerComponent_SetStepOffset", entityID);
	Ref<CharacterController> controller = component ? GetPhysicsController(GetEntity(entityID)) : nullptr;
	if (!controller)
		return;
	component->StepOffset = value;
	controller->SetStepOffset(value);
}

void CharacterControllerComponent_SetTranslation(uint64_t entityID, const glm::vec3* translation)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_SetTranslation", entityID);
	if (controller && translation)
		controller->SetTranslation(*translation);
}

void CharacterControllerComponent_SetRotation(uint64_t entityID, const glm::quat* rotation)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_SetRotation", entityID);
	if (controller && rotation)
		controller->SetRotation(*rotation);
}

void CharacterControllerComponent_Move(uint64_t entityID, const glm::vec3* displacement)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_Move", entityID);
	if (controller && displacement)
		controller->Move(*displacement);
}

void CharacterControllerComponent_Rotate(uint64_t entityID, const glm::quat* rotation)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_Rotate", entityID);
	if (controller && rotation)
		controller->Rotate(*rotation);
}

void CharacterControllerComponent_Jump(uint64_t entityID, float jumpPower)
{
	if (Ref<CharacterController> controller = LiveController("CharacterControllerComponent_Jump", entityID))
		controller->Jump(jumpPower);
}

void CharacterControllerComponent_GetLinearVelocity(uint64_t entityID, glm::vec3* outResult)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_GetLinearVelocity", entityID);
	if (controller && outResult)
		*outResult = controller->GetLinearVelocity();
}

void CharacterControllerComponent_SetLinearVelocity(uint64_t entityID, const glm::vec3* value)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_SetLinearVelocity", entityID);
	if (controller && value)
		controller->SetLinearVelocity(*value);
}

void CharacterControllerComponent_GetAngularVelocity(uint64_t entityID, glm::vec3* outResult)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_GetAngularVelocity", entityID);
	if (controller && outResult)
		*outResult = controller->GetAngularVelocity();
}

void CharacterControllerComponent_SetAngularVelocity(uint64_t entityID, const glm::vec3* value)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_SetAngularVelocity", entityID);
	if (controller && value)
		controller->SetAngularVelocity(*value);
}

bool CharacterControllerComponent_IsGrounded(uint64_t entityID)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_IsGrounded", entityID);
	return controller && controller->IsGrounded();
}

int32_t CharacterControllerComponent_GetCollisionFlags(uint64_t entityID)
{
	Ref<CharacterController> controller = LiveController("CharacterControllerComponent_GetCollisionFlags", entityID);
	return controller ? int32_t(controller->GetCollisionFlags()) : 0;
}

} // namespace Vorna::InternalCalls
