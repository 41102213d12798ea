#include "Vorna/Script/ScriptGlue/SpriteRendererComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void SpriteRendererComponent_GetColor(uint64_t, glm::vec4*)
{
	ReportStandIn("SpriteRendererComponent_GetColor");
}

void SpriteRendererComponent_SetColor(uint64_t, const glm::vec4*)
{
	ReportStandIn("SpriteRendererComponent_SetColor");
}

float SpriteRendererComponent_GetTilingFactor(uint64_t)
{
	ReportStandIn("SpriteRendererComponent_GetTilingFactor");
	return {};
}

void SpriteRendererComponent_SetTilingFactor(uint64_t, float)
{
	ReportStandIn("SpriteRendererComponent_SetTilingFactor");
}

void SpriteRendererComponent_GetUVStart(uint64_t, glm::vec2*)
{
	ReportStandIn("SpriteRendererComponent_GetUVStart");
}

void SpriteRendererComponent_SetUVStart(uint64_t, const glm::vec2*)
{
	ReportStandIn("SpriteRendererComponent_SetUVStart");
}

void SpriteRendererComponent_GetUVEnd(uint64_t, glm::vec2*)
{
	ReportStandIn("SpriteRendererComponent_GetUVEnd");
}

void SpriteRendererComponent_SetUVEnd(uint64_t, const glm::vec2*)
{
	ReportStandIn("SpriteRendererComponent_SetUVEnd");
}

} // namespace Vorna::InternalCalls
