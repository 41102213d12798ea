#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The DebugRenderer internal calls of managed scripts: lines, circles and billboards queued on the
// debug renderer of the script engine's scene renderer, drawn once by that view's next frame. Without
// a scene renderer they do nothing (reported once per play). Colours are RGBA. Main thread.
namespace Vorna::InternalCalls {

void DebugRenderer_DrawLine(const glm::vec3* start, const glm::vec3* end, const glm::vec4* color);
// `rotation`: angles in radians about x, y and z.
void DebugRenderer_DrawCircle(const glm::vec3* position, const glm::vec3* rotation, float radius, const glm::vec4* color);
// A filled quad facing the camera.
void DebugRenderer_DrawQuadBillboard(const glm::vec3* translation, const glm::vec2* size, const glm::vec4* color);
// Applies to the lines and circles queued after it, until the end of that frame's replay.
void DebugRenderer_SetLineWidth(float width);

} // namespace Vorna::InternalCalls
