#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The DebugRenderer internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void DebugRenderer_DrawLine(const glm::vec3* start, const glm::vec3* end, const glm::vec4* color);
void DebugRenderer_DrawCircle(const glm::vec3* position, const glm::vec3* rotation, float radius, const glm::vec4* color);
void DebugRenderer_DrawQuadBillboard(const glm::vec3* translation, const glm::vec2* size, const glm::vec4* color);
void DebugRenderer_SetLineWidth(float width);

} // namespace Vorna::InternalCalls
