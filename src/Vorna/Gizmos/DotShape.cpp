#include "Vorna/Gizmos/DotShape.h"

#include "Vorna/Gizmos/GizmoPrimitives.h"
#include "Vorna/Gizmos/GizmoShapeMath.h"

#include <imgui.h>

#include <cmath>

namespace Vorna::Gizmos {

using namespace ShapeMath;

std::optional<ShapeHit> DotShape::Pick(const glm::mat4& world, const PickContext& context) const
{
	return PickBall(world, context, PickRadius > 0.0f ? PickRadius : Radius + 4.0f);
}

void DotShape::Draw(const glm::mat4& world, const DrawContext& context) const
{
	const std::optional<glm::vec2> center = context.Camera->ProjectToScreen(glm::vec3(world[3]));
	if (!center)
		return;
	const float r = Radius * context.Drag->Scale * (context.Drag->Ghost ? 1.0f : DragScale);
	const int segments = SegmentCount(r, TwoPi);
	std::vector<glm::vec2>& points = context.Scratch->Points;
	points.clear();
	for (int i = 0; i < segments; ++i)
	{
		const float angle = static_cast<float>(i) * TwoPi / static_cast<float>(segments);
		points.push_back(*center + r * glm::vec2(std::cos(angle), std::sin(angle)));
	}
	context.DrawList->AddConvexPolyFilled(reinterpret_cast<const ImVec2*>(points.data()), static_cast<int>(points.size()), PackColor(context.Color));
}

} // namespace Vorna::Gizmos
