#include "Vorna/Script/ScriptGlue/TransformComponentCalls.h"

#include "Vorna/Animation/AnimationReorient.h"
#include "Vorna/Math/Math.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <glm/gtc/quaternion.hpp>

#include <string_view>

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ReportCallError;
using InternalCallsHelpers::ResolveComponent;
using InternalCallsHelpers::TeleportPhysicsBody;

// The entity a call names with its transform, resolved under the misuse rule; `Transform` is null
// when the call must do nothing. `Scene` holds the current scene for the call's duration, so the
// world calls' scene outlives them on every path.
struct Target
{
	Ref<Vorna::Scene> Scene;
	Vorna::Entity Entity;
	TransformComponent* Transform = nullptr;

	explicit operator bool() const { return Transform != nullptr; }
};

Target Resolve(std::string_view call, uint64_t entityID)
{
	Target target;
	target.Scene = ScriptEngine::GetInstance().GetSceneContext();
	target.Transform = ResolveComponent<TransformComponent>(call, entityID);
	if (target.Transform)
		target.Entity = InternalCallsHelpers::GetEntity(entityID);
	return target;
}

// Refuses a matrix that has no translation-rotation-scale form: decomposing it would write a zero
// or non-finite axis into the component.
bool CheckMatrix(std::string_view call, uint64_t entityID, const glm::mat4& matrix)
{
	if (Math::HasTransformForm(matrix))
		return true;
	ReportCallError(call, entityID, "the matrix has a zero or non-finite axis and cannot be decomposed; the transform is unchanged");
	return false;
}

// The setters' common tail: the simulation follows the new pose, then the animation turns by the
// change of the local rotation (read after the teleport, as the physics write-back may touch it).
void TeleportAndReorient(Target& target, const glm::quat& oldRotation)
{
	TeleportPhysicsBody(target.Entity);
	const glm::quat newRotation = target.Entity.GetComponent<TransformComponent>().GetRotation();
	Utils::ReorientAnimation(target.Entity, oldRotation, newRotation);
}

// Writes `world` back as the entity's world transform through its parent.
void WriteWorld(Target& target, const TransformComponent& world)
{
	target.Scene->SetWorldSpaceTransform(target.Entity, world);
}

void WriteRecord(const TransformComponent& transform, Transform* out)
{
	const glm::vec3& euler = transform.GetRotationEuler();
	for (int i = 0; i < 3; i++)
	{
		out->Translation[i] = transform.Translation[i];
		out->Rotation[i] = euler[i];
		out->Scale[i] = transform.Scale[i];
	}
}

glm::vec3 RecordTranslation(const Transform& record) { return { record.Translation[0], record.Translation[1], record.Translation[2] }; }
glm::vec3 RecordRotation(const Transform& record) { return { record.Rotation[0], record.Rotation[1], record.Rotation[2] }; }
glm::vec3 RecordScale(const Transform& record) { return { record.Scale[0], record.Scale[1], record.Scale[2] }; }

} // namespace

void TransformComponent_GetTranslation(uint64_t entityID, glm::vec3* outResult)
{
	if (Target target = Resolve("TransformComponent_GetTranslation", entityID); target && outResult)
		*outResult = target.Transform->Translation;
}

void TransformComponent_SetTranslation(uint64_t entityID, const glm::vec3* value)
{
	if (!value)
		return;
	Target target = Resolve("TransformComponent_SetTranslation", entityID);
	if (!target)
		return;
	target.Transform->Translation = *value;
	TeleportPhysicsBody(target.Entity);
}

void TransformComponent_GetRotation(uint64_t entityID, glm::vec3* outResult)
{
	if (Target target = Resolve("TransformComponent_GetRotation", entityID); target && outResult)
		*outResult = target.Transform->GetRotationEuler();
}

void TransformComponent_SetRotation(uint64_t entityID, const glm::vec3* value)
{
	if (!value)
		return;
	Target target = Resolve("TransformComponent_SetRotation", entityID);
	if (!target)
		return;
	const glm::quat oldRotation = target.Transform->GetRotation();
	target.Transform->SetRotationEuler(*value);
	TeleportAndReorient(target, oldRotation);
}

void TransformComponent_GetTransform(uint64_t entityID, Transform* outResult)
{
	if (Target target = Resolve("TransformComponent_GetTransform", entityID); target && outResult)
		WriteRecord(*target.Transform, outResult);
}

void TransformComponent_SetTransform(uint64_t entityID, const Transform* value)
{
	if (!value)
		return;
	const Transform record = *value;
	Target target = Resolve("TransformComponent_SetTransform", entityID);
	if (!target)
		return;
	target.Transform->Translation = RecordTranslation(record);
	TeleportPhysicsBody(target.Entity);

	TransformComponent& transform = target.Entity.GetComponent<TransformComponent>();
	const glm::quat oldRotation = transform.GetRotation();
	transform.SetRotationEuler(RecordRotation(record));
	TeleportAndReorient(target, oldRotation);

	// The scale comes last and moves no body: physics shapes are not rescaled at run time.
	target.Entity.GetComponent<TransformComponent>().Scale = RecordScale(record);
}

void TransformComponent_GetWorldSpaceTransform(uint64_t entityID, Transform* outResult)
{
	if (Target target = Resolve("TransformComponent_GetWorldSpaceTransform", entityID); target && outResult)
		WriteRecord(target.Scene->GetWorldSpaceTransform(target.Entity), outResult);
}

void TransformComponent_SetWorldSpaceTransform(uint64_t entityID, const Transform* value)
{
	if (!value)
		return;
	const Transform record = *value;
	Target target = Resolve("TransformComponent_SetWorldSpaceTransform", entityID);
	if (!target)
		return;
	TransformComponent world = target.Scene->GetWorldSpaceTransform(target.Entity);
	world.Translation = RecordTranslation(record);
	world.SetRotationEuler(RecordRotation(record));
	world.Scale = RecordScale(record);
	WriteWorld(target, world);
	TeleportPhysicsBody(target.Entity);
}

void TransformComponent_GetRotationQuat(uint64_t entityID, glm::quat* outResult)
{
	if (Target target = Resolve("TransformComponent_GetRotationQuat", entityID); target && outResult)
		*outResult = target.Transform->GetRotation();
}

void TransformComponent_SetRotationQuat(uint64_t entityID, const glm::quat* value)
{
	if (!value)
		return;
	Target target = Resolve("TransformComponent_SetRotationQuat", entityID);
	if (!target)
		return;
	const glm::quat oldRotation = target.Transform->GetRotation();
	target.Transform->SetRotation(*value);
	TeleportAndReorient(target, oldRotation);
}

void TransformComponent_GetScale(uint64_t entityID, glm::vec3* outResult)
{
	if (Target target = Resolve("TransformComponent_GetScale", entityID); target && outResult)
		*outResult = target.Transform->Scale;
}

void TransformComponent_SetScale(uint64_t entityID, const glm::vec3* value)
{
	if (!value)
		return;
	if (Target target = Resolve("TransformComponent_SetScale", entityID))
		target.Transform->Scale = *value;
}

void TransformComponent_GetTransformMatrix(uint64_t entityID, glm::mat4* outResult)
{
	if (Target target = Resolve("TransformComponent_GetTransformMatrix", entityID); target && outResult)
		*outResult = target.Transform->GetTransform();
}

void TransformComponent_SetTransformMatrix(uint64_t entityID, const glm::mat4* value)
{
	constexpr std::string_view Call = "TransformComponent_SetTransformMatrix";
	if (!value)
		return;
	const glm::mat4 matrix = *value;
	Target target = Resolve(Call, entityID);
	if (!target || !CheckMatrix(Call, entityID, matrix))
		return;
	const glm::quat oldRotation = target.Transform->GetRotation();
	target.Transform->SetTransform(matrix);
	TeleportAndReorient(target, oldRotation);
}

void TransformComponent_GetWorldTranslation(uint64_t entityID, glm::vec3* outResult)
{
	if (Target target = Resolve("TransformComponent_GetWorldTranslation", entityID); target && outResult)
		*outResult = target.Scene->GetWorldSpaceTransform(target.Entity).Translation;
}

void TransformComponent_SetWorldTranslation(uint64_t entityID, const glm::vec3* value)
{
	if (!value)
		return;
	const glm::vec3 translation = *value;
	Target target = Resolve("TransformComponent_SetWorldTranslation", entityID);
	if (!target)
		return;
	TransformComponent world = target.Scene->GetWorldSpaceTransform(target.Entity);
	world.Translation = translation;
	WriteWorld(target, world);
	TeleportPhysicsBody(target.Entity);
}

void TransformComponent_GetWorldRotation(uint64_t entityID, glm::vec3* outResult)
{
	if (Target target = Resolve("TransformComponent_GetWorldRotation", entityID); target && outResult)
		*outResult = target.Scene->GetWorldSpaceTransform(target.Entity).GetRotationEuler();
}

void TransformComponent_SetWorldRotation(uint64_t entityID, const glm::vec3* value)
{
	if (!value)
		return;
	const glm::vec3 euler = *value;
	Target target = Resolve("TransformComponent_SetWorldRotation", entityID);
	if (!target)
		return;
	const glm::quat oldRotation = target.Transform->GetRotation();
	TransformComponent world = target.Scene->GetWorldSpaceTransform(target.Entity);
	world.SetRotationEuler(euler);
	WriteWorld(target, world);
	TeleportAndReorient(target, oldRotation);
}

void TransformComponent_GetWorldRotationQuat(uint64_t entityID, glm::quat* outResult)
{
	if (Target target = Resolve("TransformComponent_GetWorldRotationQuat", entityID); target && outResult)
		*outResult = target.Scene->GetWorldSpaceTransform(target.Entity).GetRotation();
}

void TransformComponent_SetWorldRotationQuat(uint64_t entityID, const glm::quat* value)
{
	if (!value)
		return;
	const glm::quat rotation = *value;
	Target target = Resolve("TransformComponent_SetWorldRotationQuat", entityID);
	if (!target)
		return;
	const glm::quat oldRotation = target.Transform->GetRotation();
	TransformComponent world = target.Scene->GetWorldSpaceTransform(target.Entity);
	world.SetRotation(rotation);
	WriteWorld(target, world);
	TeleportAndReorient(target, oldRotation);
}

void TransformComponent_GetWorldScale(uint64_t entityID, glm::vec3* outResult)
{
	if (Target target = Resolve("TransformComponent_GetWorldScale", entityID); target && outResult)
		*outResult = target.Scene->GetWorldSpaceTransform(target.Entity).Scale;
}

void TransformComponent_SetWorldScale(uint64_t entityID, const glm::vec3* value)
{
	if (!value)
		return;
	const glm::vec3 scale = *value;
	Target target = Resolve("TransformComponent_SetWorldScale", entityID);
	if (!target)
		return;
	TransformComponent world = target.Scene->GetWorldSpaceTransform(target.Entity);
	world.Scale = scale;
	WriteWorld(target, world);
}

void TransformComponent_GetWorldTransformMatrix(uint64_t entityID, glm::mat4* outResult)
{
	if (Target target = Resolve("TransformComponent_GetWorldTransformMatrix", entityID); target && outResult)
		*outResult = target.Scene->GetWorldSpaceTransform(target.Entity).GetTransform();
}

void TransformComponent_SetWorldTransformMatrix(uint64_t entityID, const glm::mat4* value)
{
	constexpr std::string_view Call = "TransformComponent_SetWorldTransformMatrix";
	if (!value)
		return;
	const glm::mat4 matrix = *value;
	Target target = Resolve(Call, entityID);
	if (!target || !CheckMatrix(Call, entityID, matrix))
		return;
	const glm::quat oldRotation = target.Transform->GetRotation();
	TransformComponent world = target.Scene->GetWorldSpaceTransform(target.Entity);
	world.SetTransform(matrix);
	WriteWorld(target, world);
	TeleportAndReorient(target, oldRotation);
}

} // namespace Vorna::InternalCalls
