#include "Vorna/Script/ScriptGlue/TransformComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void TransformComponent_GetTranslation(uint64_t, glm::vec3*)
{
	ReportStandIn("TransformComponent_GetTranslation");
}

void TransformComponent_SetTranslation(uint64_t, const glm::vec3*)
{
	ReportStandIn("TransformComponent_SetTranslation");
}

void TransformComponent_GetRotation(uint64_t, glm::vec3*)
{
	ReportStandIn("TransformComponent_GetRotation");
}

void TransformComponent_SetRotation(uint64_t, const glm::vec3*)
{
	ReportStandIn("TransformComponent_SetRotation");
}

void TransformComponent_GetTransform(uint64_t, Transform*)
{
	ReportStandIn("TransformComponent_GetTransform");
}

void TransformComponent_SetTransform(uint64_t, const Transform*)
{
	ReportStandIn("TransformComponent_SetTransform");
}

void TransformComponent_GetWorldSpaceTransform(uint64_t, Transform*)
{
	ReportStandIn("TransformComponent_GetWorldSpaceTransform");
}

void TransformComponent_SetWorldSpaceTransform(uint64_t, const Transform*)
{
	ReportStandIn("TransformComponent_SetWorldSpaceTransform");
}

void TransformComponent_GetRotationQuat(uint64_t, glm::quat*)
{
	ReportStandIn("TransformComponent_GetRotationQuat");
}

void TransformComponent_SetRotationQuat(uint64_t, const glm::quat*)
{
	ReportStandIn("TransformComponent_SetRotationQuat");
}

float TransformComponent_GetScale(uint64_t)
{
	ReportStandIn("TransformComponent_GetScale");
	return {};
}

void TransformComponent_SetScale(uint64_t, float)
{
	ReportStandIn("TransformComponent_SetScale");
}

void TransformComponent_GetTransformMatrix(uint64_t, glm::mat4*)
{
	ReportStandIn("TransformComponent_GetTransformMatrix");
}

void TransformComponent_SetTransformMatrix(uint64_t, const glm::mat4*)
{
	ReportStandIn("TransformComponent_SetTransformMatrix");
}

void TransformComponent_GetWorldTranslation(uint64_t, glm::vec3*)
{
	ReportStandIn("TransformComponent_GetWorldTranslation");
}

void TransformComponent_SetWorldTranslation(uint64_t, const glm::vec3*)
{
	ReportStandIn("TransformComponent_SetWorldTranslation");
}

void TransformComponent_GetWorldRotation(uint64_t, glm::vec3*)
{
	ReportStandIn("TransformComponent_GetWorldRotation");
}

void TransformComponent_SetWorldRotation(uint64_t, const glm::vec3*)
{
	ReportStandIn("TransformComponent_SetWorldRotation");
}

void TransformComponent_GetWorldRotationQuat(uint64_t, glm::quat*)
{
	ReportStandIn("TransformComponent_GetWorldRotationQuat");
}

void TransformComponent_SetWorldRotationQuat(uint64_t, const glm::quat*)
{
	ReportStandIn("TransformComponent_SetWorldRotationQuat");
}

float TransformComponent_GetWorldScale(uint64_t)
{
	ReportStandIn("TransformComponent_GetWorldScale");
	return {};
}

void TransformComponent_SetWorldScale(uint64_t, float)
{
	ReportStandIn("TransformComponent_SetWorldScale");
}

void TransformComponent_GetWorldTransformMatrix(uint64_t, glm::mat4*)
{
	ReportStandIn("TransformComponent_GetWorldTransformMatrix");
}

void TransformComponent_SetWorldTransformMatrix(uint64_t, const glm::mat4*)
{
	ReportStandIn("TransformComponent_SetWorldTransformMatrix");
}

} // namespace Vorna::InternalCalls
