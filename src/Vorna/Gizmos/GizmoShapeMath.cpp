#include "Vorna/Gizmos/GizmoShapeMath.h"

#include "Vorna/Gizmos/GizmoPrimitives.h"

#include <imgui.h>

namespace Vorna::Gizmos::ShapeMath {

unsigned int PackColor(glm::vec4 color)
{
	return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
}

std::optional<ShapeHit> PickBall(const glm::mat4& world, const PickContext& context, float radiusPixels)
{
	const float k = PixelToWorld(*context.Camera, world, context.Scale);
	const std::optional<float> t = Sphere { glm::vec3(0.0f), radiusPixels * k }.DistTo(LocalRay(world, context.Ray));
	if (!t)
		return std::nullopt;
	return HitAlong(context, *t);
}

} // namespace Vorna::Gizmos::ShapeMath
