#include "Vorna/Script/ScriptGlue/SphereColliderComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Script/ScriptGlue/ColliderMaterialSetter.h"

#include <glm/vec3.hpp>

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ResolveComponent;

float SphereColliderComponent_GetRadius(uint64_t entityID)
{
	const auto* collider = ResolveComponent<SphereColliderComponent>("SphereColliderComponent_GetRadius", entityID);
	return collider ? collider->Radius : 0.0f;
}

void SphereColliderComponent_GetOffset(uint64_t entityID, glm::vec3* outResult)
{
	const auto* collider = ResolveComponent<SphereColliderComponent>("SphereColliderComponent_GetOffset", entityID);
	if (collider && outResult)
		*outResult = collider->Offset;
}

bool SphereColliderComponent_GetMaterial(uint64_t entityID, ColliderMaterial* outResult)
{
	const auto* collider = ResolveComponent<SphereColliderComponent>("SphereColliderComponent_GetMaterial", entityID);
	if (!collider || !outResult)
		return false;
	*outResult = GetColliderMaterial(*collider);
	return true;
}

void SphereColliderComponent_SetMaterial(uint64_t entityID, const ColliderMaterial* value)
{
	SetColliderMaterial<SphereColliderComponent>("SphereColliderComponent_SetMaterial", entityID, value, { ShapeType::Sphere });
}

} // namespace Vorna::InternalCalls
