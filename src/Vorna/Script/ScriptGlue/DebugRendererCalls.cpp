#include "Vorna/Script/ScriptGlue/DebugRendererCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void DebugRenderer_DrawLine(const glm::vec3*, const glm::vec3*, const glm::vec4*)
{
	ReportStandIn("DebugRenderer_DrawLine");
}

void DebugRenderer_DrawCircle(const glm::vec3*, const glm::vec3*, float, const glm::vec4*)
{
	ReportStandIn("DebugRenderer_DrawCircle");
}

void DebugRenderer_DrawQuadBillboard(const glm::vec3*, const glm::vec2*, const glm::vec4*)
{
	ReportStandIn("DebugRenderer_DrawQuadBillboard");
}

void DebugRenderer_SetLineWidth(float)
{
	ReportStandIn("DebugRenderer_SetLineWidth");
}

} // namespace Vorna::InternalCalls
