#include "Vorna/Script/ScriptGlue/BoxColliderComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Script/ScriptGlue/ColliderMaterialSetter.h"

#include <glm/vec3.hpp>

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ResolveComponent;

void BoxColliderComponent_GetHalfSize(uint64_t entityID, glm::vec3* outResult)
{
	const auto* collider = ResolveComponent<BoxColliderComponent>("BoxColliderComponent_GetHalfSize", entityID);
	if (collider && outResult)
		*outResult = collider->HalfSize;
}

void BoxColliderComponent_GetOffset(uint64_t entityID, glm::vec3* outResult)
{
	const auto* collider = ResolveComponent<BoxColliderComponent>("BoxColliderComponent_GetOffset", entityID);
	if (collider && outResult)
		*outResult = collider->Offset;
}

bool BoxColliderComponent_GetMaterial(uint64_t entityID, ColliderMaterial* outResult)
{
	const auto* collider = ResolveComponent<BoxColliderComponent>("BoxColliderComponent_GetMaterial", entityID);
	if (!collider || !outResult)
		return false;
	*outResult = GetColliderMaterial(*collider);
	return true;
}

void BoxColliderComponent_SetMaterial(uint64_t entityID, const ColliderMaterial* value)
{
	SetColliderMaterial<BoxColliderComponent>("BoxColliderComponent_SetMaterial", entityID, value, { ShapeType::Box });
}

} // namespace Vorna::InternalCalls
