#include "Vorna/Script/ScriptGlue/RigidBody2DComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ResolveComponent;

// The component's live Box2D body, or null.
b2Body* LiveBody(std::string_view call, uint64_t entityID)
{
	const auto* component = ResolveComponent<RigidBody2DComponent>(call, entityID);
	return component ? component->RuntimeBody : nullptr;
}

// The live body while the component says dynamic: only then do impulses and forces act.
b2Body* DynamicBody(std::string_view call, uint64_t entityID)
{
	const auto* component = ResolveComponent<RigidBody2DComponent>(call, entityID);
	if (!component || component->BodyType != RigidBody2DComponent::Type::Dynamic)
		return nullptr;
	return component->RuntimeBody;
}

b2Vec2 ToBox2D(const glm::vec2& v)
{
	return { v.x, v.y };
}

} // namespace

int32_t RigidBody2DComponent_GetBodyType(uint64_t entityID)
{
	const auto* component = ResolveComponent<RigidBody2DComponent>("RigidBody2DComponent_GetBodyType", entityID);
	return component ? int32_t(component->BodyType) : 0;
}

void RigidBody2DComponent_SetBodyType(uint64_t entityID, int32_t bodyType)
{
	if (auto* component = ResolveComponent<RigidBody2DComponent>("RigidBody2DComponent_SetBodyType", entityID))
		component->BodyType = RigidBody2DComponent::Type(bodyType);
}

void RigidBody2DComponent_GetTranslation(uint64_t entityID, glm::vec2* outResult)
{
	const auto* component = ResolveComponent<RigidBody2DComponent>("RigidBody2DComponent_GetTranslation", entityID);
	if (!component || !outResult)
		return;
	const b2Body* body = component->RuntimeBody;
	*outResult = body ? glm::vec2(body->GetPosition().x, body->GetPosition().y) : glm::vec2(0.0f);
}

void RigidBody2DComponent_SetTranslation(uint64_t entityID, const glm::vec2* value)
{
	b2Body* body = LiveBody("RigidBody2DComponent_SetTranslation", entityID);
	if (body && value)
		body->SetTransform(ToBox2D(*value), body->GetAngle());
}

float RigidBody2DComponent_GetRotation(uint64_t entityID)
{
	const b2Body* body = LiveBody("RigidBody2DComponent_GetRotation", entityID);
	return body ? body->GetAngle() : 0.0f;
}

void RigidBody2DComponent_SetRotation(uint64_t entityID, float value)
{
	if (b2Body* body = LiveBody("RigidBody2DComponent_SetRotation", entityID))
		body->SetTransform(body->GetPosition(), value);
}

float RigidBody2DComponent_GetMass(uint64_t entityID)
{
	const b2Body* body = LiveBody("RigidBody2DComponent_GetMass", entityID);
	return body ? body->GetMass() : 0.0f;
}

void RigidBody2DComponent_SetMass(uint64_t entityID, float value)
{
	auto* component = ResolveComponent<RigidBody2DComponent>("RigidBody2DComponent_SetMass", entityID);
	if (!component || !component->RuntimeBody)
		return;
	b2MassData mass;
	component->RuntimeBody->GetMassData(&mass);
	mass.mass = value;
	component->RuntimeBody->SetMassData(&mass);
	component->Mass = value;
}

void RigidBody2DComponent_GetLinearVelocity(uint64_t entityID, glm::vec2* outResult)
{
	const b2Body* body = LiveBody("RigidBody2DComponent_GetLinearVelocity", entityID);
	if (body && outResult)
		*outResult = { body->GetLinearVelocity().x, body->GetLinearVelocity().y };
}

void RigidBody2DComponent_SetLinearVelocity(uint64_t entityID, const glm::vec2* value)
{
	b2Body* body = LiveBody("RigidBody2DComponent_SetLinearVelocity", entityID);
	if (body && value)
		body->SetLinearVelocity(ToBox2D(*value));
}

float RigidBody2DComponent_GetGravityScale(uint64_t entityID)
{
	const b2Body* body = LiveBody("RigidBody2DComponent_GetGravityScale", entityID);
	return body ? body->GetGravityScale() : 0.0f;
}

void RigidBody2DComponent_SetGravityScale(uint64_t entityID, float value)
{
	auto* component = ResolveComponent<RigidBody2DComponent>("RigidBody2DComponent_SetGravityScale", entityID);
	if (!component || !component->RuntimeBody)
		return;
	component->RuntimeBody->SetGravityScale(value);
	component->GravityScale = value;
}

void RigidBody2DComponent_ApplyLinearImpulse(uint64_t entityID, const glm::vec2* impulse, const glm::vec2* point, uint32_t wake)
{
	b2Body* body = DynamicBody("RigidBody2DComponent_ApplyLinearImpulse", entityID);
	if (body && impulse && point)
		body->ApplyLinearImpulse(ToBox2D(*impulse), ToBox2D(*point), wake != 0);
}

void RigidBody2DComponent_ApplyAngularImpulse(uint64_t entityID, float impulse, uint32_t wake)
{
	if (b2Body* body = DynamicBody("RigidBody2DComponent_ApplyAngularImpulse", entityID))
		body->ApplyAngularImpulse(impulse, wake != 0);
}

void RigidBody2DComponent_AddForce(uint64_t entityID, const glm::vec2* force, const glm::vec2* point, uint32_t wake)
{
	b2Body* body = DynamicBody("RigidBody2DComponent_AddForce", entityID);
	if (body && force && point)
		body->ApplyForce(ToBox2D(*force), ToBox2D(*point), wake != 0);
}

void RigidBody2DComponent_AddTorque(uint64_t entityID, float torque, uint32_t wake)
{
	if (b2Body* body = DynamicBody("RigidBody2DComponent_AddTorque", entityID))
		body->ApplyTorque(torque, wake != 0);
}

} // namespace Vorna::InternalCalls
