#include "Vorna/Script/ScriptGlue/AnimationComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint32_t AnimationComponent_GetInputBool(uint64_t, uint32_t)
{
	ReportStandIn("AnimationComponent_GetInputBool");
	return {};
}

void AnimationComponent_SetInputBool(uint64_t, uint32_t, uint32_t)
{
	ReportStandIn("AnimationComponent_SetInputBool");
}

int32_t AnimationComponent_GetInputInt(uint64_t, uint32_t)
{
	ReportStandIn("AnimationComponent_GetInputInt");
	return {};
}

void AnimationComponent_SetInputInt(uint64_t, uint32_t, int32_t)
{
	ReportStandIn("AnimationComponent_SetInputInt");
}

float AnimationComponent_GetInputFloat(uint64_t, uint32_t)
{
	ReportStandIn("AnimationComponent_GetInputFloat");
	return {};
}

void AnimationComponent_SetInputFloat(uint64_t, uint32_t, float)
{
	ReportStandIn("AnimationComponent_SetInputFloat");
}

void AnimationComponent_GetInputVector3(uint64_t, uint32_t, glm::vec3*)
{
	ReportStandIn("AnimationComponent_GetInputVector3");
}

void AnimationComponent_SetInputVector3(uint64_t, uint32_t, const glm::vec3*)
{
	ReportStandIn("AnimationComponent_SetInputVector3");
}

void AnimationComponent_SetInputTrigger(uint64_t, uint32_t)
{
	ReportStandIn("AnimationComponent_SetInputTrigger");
}

void AnimationComponent_GetRootMotion(uint64_t, Transform*)
{
	ReportStandIn("AnimationComponent_GetRootMotion");
}

} // namespace Vorna::InternalCalls
