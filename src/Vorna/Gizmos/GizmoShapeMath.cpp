#include "Vorna/Gizmos/GizmoShapeMath.h"

#include <imgui.h>

namespace Vorna::Gizmos::ShapeMath {

unsigned int PackColor(glm::vec4 color)
{
	return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
}

} // namespace Vorna::Gizmos::ShapeMath
