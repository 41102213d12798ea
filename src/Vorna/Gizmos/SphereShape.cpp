#include "Vorna/Gizmos/SphereShape.h"

#include "Vorna/Gizmos/GizmoPrimitives.h"
#include "Vorna/Gizmos/GizmoShapeMath.h"

#include <imgui.h>

#include <cmath>

namespace Vorna::Gizmos {

using namespace ShapeMath;

std::optional<ShapeHit> SphereShape::Pick(const glm::mat4& world, const PickContext& context) const
{
	return PickBall(world, context, Radius);
}

void SphereShape::Draw(const glm::mat4& world, const DrawContext& context) const
{
	const Camera& camera = *context.Camera;
	const glm::vec3 origin(world[3]);
	if (!camera.ProjectToScreen(origin))
		return;
	const float k = PixelToWorld(camera, world, context.Drag->Scale);
	const auto [u, w] = FacingBasis(SafeNormalize(camera.Position - origin, glm::vec3(0.0f, 0.0f, 1.0f)));
	const int segments = SegmentCount(Radius * context.Drag->Scale, TwoPi);
	std::vector<glm::vec2>& points = context.Scratch->Points;
	points.clear();
	for (int i = 0; i < segments; ++i)
	{
		const float angle = static_cast<float>(i) * TwoPi / static_cast<float>(segments);
		if (const std::optional<glm::vec2> p = camera.ProjectToScreen(origin + Radius * k * (u * std::cos(angle) + w * std::sin(angle))))
			points.push_back(*p);
	}
	if (points.size() < 3)
		return;
	ImDrawList& drawList = *context.DrawList;
	const ImDrawListFlags flags = drawList.Flags;
	drawList.Flags &= ~ImDrawListFlags_AntiAliasedFill;
	drawList.AddConvexPolyFilled(reinterpret_cast<const ImVec2*>(points.data()), static_cast<int>(points.size()), PackColor(context.Color));
	drawList.Flags = flags;
	glm::vec4 outline = context.Color;
	outline.a *= 0.5f;
	drawList.AddPolyline(reinterpret_cast<const ImVec2*>(points.data()), static_cast<int>(points.size()), PackColor(outline), ImDrawFlags_Closed, 1.0f);
}

} // namespace Vorna::Gizmos
