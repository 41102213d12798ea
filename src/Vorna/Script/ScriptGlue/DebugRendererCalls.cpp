#include "Vorna/Script/ScriptGlue/DebugRendererCalls.h"

#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Vorna::InternalCalls {

namespace {

DebugRenderer* ResolveDebugRenderer(std::string_view call)
{
	const Ref<SceneRenderer>& renderer = ScriptEngine::GetInstance().GetSceneRenderer();
	if (!renderer)
	{
		InternalCallsHelpers::ReportCallError(call, 0, "no scene renderer is set");
		return nullptr;
	}
	return renderer->GetDebugRenderer().Raw();
}

} // namespace

void DebugRenderer_DrawLine(const glm::vec3* start, const glm::vec3* end, const glm::vec4* color)
{
	if (!start || !end || !color)
		return;
	if (DebugRenderer* debug = ResolveDebugRenderer("DebugRenderer_DrawLine"))
		debug->DrawLine(*start, *end, *color, false);
}

void DebugRenderer_DrawCircle(const glm::vec3* position, const glm::vec3* rotation, float radius, const glm::vec4* color)
{
	if (!position || !rotation || !color)
		return;
	if (DebugRenderer* debug = ResolveDebugRenderer("DebugRenderer_DrawCircle"))
		debug->DrawCircle(*position, *rotation, radius, *color, false);
}

void DebugRenderer_DrawQuadBillboard(const glm::vec3* translation, const glm::vec2* size, const glm::vec4* color)
{
	if (!translation || !size || !color)
		return;
	if (DebugRenderer* debug = ResolveDebugRenderer("DebugRenderer_DrawQuadBillboard"))
		debug->DrawQuadBillboard(*translation, *size, *color);
}

void DebugRenderer_SetLineWidth(float width)
{
	if (DebugRenderer* debug = ResolveDebugRenderer("DebugRenderer_SetLineWidth"))
		debug->SetLineWidth(width);
}

} // namespace Vorna::InternalCalls
