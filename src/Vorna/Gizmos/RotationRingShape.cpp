#include "Vorna/Gizmos/RotationRingShape.h"

#include "Vorna/Gizmos/GizmoShapeMath.h"

#include <imgui.h>

#include <cmath>

namespace Vorna::Gizmos {

using namespace ShapeMath;

float RotationRingShape::SweptAngle(float currentAngle)
{
	return std::isfinite(currentAngle) ? std::fmod(currentAngle, TwoPi) : 0.0f;
}

void RotationRingShape::Draw(const glm::mat4& world, const DrawContext& context) const
{
	DiscShape::Draw(world, context);
	const LiveDragInfo& live = *context.Drag;
	if (live.Ghost || !live.Drag || live.Drag->Shape.get() != this)
		return;
	const DragState& drag = *live.Drag;
	const Camera& camera = *context.Camera;
	const glm::vec3 origin(drag.StartTransform[3]);
	if (glm::length(drag.StartHit - origin) < 1e-4f)
		return;
	const glm::vec3 r0 = glm::normalize(drag.StartHit - origin);
	const glm::vec3 n = SafeNormalize(glm::mat3(drag.StartTransform) * Normal, glm::vec3(0.0f, 1.0f, 0.0f));
	glm::vec3 b = glm::cross(n, r0);
	if (glm::length(b) < 1e-5f)
		return;
	b = glm::normalize(b);
	const std::optional<glm::vec2> center = camera.ProjectToScreen(origin);
	if (!center)
		return;
	const float perPixel = camera.WorldPerPixel(origin) * live.Scale;
	const float radius = OuterRadius * perPixel;
	const auto onCircle = [&](float angle, float at) { return origin + at * (r0 * std::cos(angle) + b * std::sin(angle)); };

	if (TickStep > 0.0f && std::isfinite(TickStep))
	{
		const int ticks = static_cast<int>(std::min(std::ceil(TwoPi / TickStep), 4096.0f));
		for (int i = 0; i < ticks; ++i)
		{
			const float angle = static_cast<float>(i) * TickStep;
			const std::optional<glm::vec2> a = camera.ProjectToScreen(onCircle(angle, radius));
			const std::optional<glm::vec2> e = camera.ProjectToScreen(onCircle(angle, radius + TickLength * perPixel));
			if (a && e)
				context.DrawList->AddLine(ImVec2(a->x, a->y), ImVec2(e->x, e->y), PackColor({ 1.0f, 1.0f, 1.0f, 0.85f }), 1.0f);
		}
	}

	const float swept = SweptAngle(CurrentAngle);
	const int segments = SegmentCount(OuterRadius, std::abs(swept));
	std::vector<glm::vec2>& points = context.Scratch->Points;
	points.clear();
	for (int i = 0; i <= segments; ++i)
		if (const std::optional<glm::vec2> p = camera.ProjectToScreen(onCircle(swept * static_cast<float>(i) / static_cast<float>(segments), radius)))
			points.push_back(*p);
	if (points.size() < 2)
		return;
	ImDrawList& drawList = *context.DrawList;
	const ImVec2 c(center->x, center->y);
	const ImDrawListFlags flags = drawList.Flags;
	drawList.Flags &= ~ImDrawListFlags_AntiAliasedFill;
	for (size_t i = 0; i + 1 < points.size(); ++i)
		drawList.AddTriangleFilled(c, ImVec2(points[i].x, points[i].y), ImVec2(points[i + 1].x, points[i + 1].y), PackColor({ 1.0f, 1.0f, 1.0f, 0.18f }));
	drawList.Flags = flags;
	const unsigned int edge = PackColor({ drag.ShapeColor.r, drag.ShapeColor.g, drag.ShapeColor.b, 0.95f });
	drawList.AddLine(c, ImVec2(points.front().x, points.front().y), edge, 1.5f);
	drawList.AddLine(c, ImVec2(points.back().x, points.back().y), edge, 1.5f);
	drawList.AddPolyline(reinterpret_cast<const ImVec2*>(points.data()), static_cast<int>(points.size()), edge, ImDrawFlags_None, 1.5f);
}

} // namespace Vorna::Gizmos
