#include "Vorna/Script/ScriptGlue/CapsuleColliderComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Script/ScriptGlue/ColliderMaterialSetter.h"

#include <glm/vec3.hpp>

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ResolveComponent;

float CapsuleColliderComponent_GetRadius(uint64_t entityID)
{
	const auto* collider = ResolveComponent<CapsuleColliderComponent>("CapsuleColliderComponent_GetRadius", entityID);
	return collider ? collider->Radius : 0.0f;
}

float CapsuleColliderComponent_GetHeight(uint64_t entityID)
{
	const auto* collider = ResolveComponent<CapsuleColliderComponent>("CapsuleColliderComponent_GetHeight", entityID);
	return collider ? collider->HalfHeight : 0.0f;
}

void CapsuleColliderComponent_GetOffset(uint64_t entityID, glm::vec3* outResult)
{
	const auto* collider = ResolveComponent<CapsuleColliderComponent>("CapsuleColliderComponent_GetOffset", entityID);
	if (collider && outResult)
		*outResult = collider->Offset;
}

bool CapsuleColliderComponent_GetMaterial(uint64_t entityID, ColliderMaterial* outResult)
{
	const auto* collider = ResolveComponent<CapsuleColliderComponent>("CapsuleColliderComponent_GetMaterial", entityID);
	if (!collider || !outResult)
		return false;
	*outResult = GetColliderMaterial(*collider);
	return true;
}

void CapsuleColliderComponent_SetMaterial(uint64_t entityID, const ColliderMaterial* value)
{
	SetColliderMaterial<CapsuleColliderComponent>("CapsuleColliderComponent_SetMaterial", entityID, value, { ShapeType::Capsule });
}

} // namespace Vorna::InternalCalls
