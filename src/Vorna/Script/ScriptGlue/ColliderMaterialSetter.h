#pragma once

#include "Vorna/Physics/ColliderMaterial.h"
#include "Vorna/Physics/PhysicsBody.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <initializer_list>
#include <string_view>

namespace Vorna::InternalCalls {

// A collider component's surface as scripts exchange it.
template<typename Collider>
ColliderMaterial GetColliderMaterial(const Collider& collider)
{
	return { collider.Friction, collider.Restitution };
}

// What every collider material setter does: the component and the live body are found first, and
// only when both exist do the body's shapes of `shapeTypes` and then the component take the
// material. A body without a shape of those types changes the component alone.
template<typename Collider>
void SetColliderMaterial(std::string_view call, uint64_t entityID, const ColliderMaterial* material, std::initializer_list<ShapeType> shapeTypes)
{
	Collider* collider = InternalCallsHelpers::ResolveComponent<Collider>(call, entityID);
	if (!collider || !material)
		return;
	Ref<PhysicsBody> body = InternalCallsHelpers::GetRigidBody(entityID);
	if (!body)
	{
		InternalCallsHelpers::ReportCallError(call, entityID, "the entity has no live physics body (the scene is not playing)");
		return;
	}
	for (ShapeType type : shapeTypes)
		for (uint32_t index = 0; Ref<PhysicsShape> shape = body->GetShape(type, index); ++index)
			shape->SetMaterial(*material);
	collider->Friction = material->Friction;
	collider->Restitution = material->Restitution;
}

} // namespace Vorna::InternalCalls
