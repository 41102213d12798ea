#include "Vorna/Gizmos/PlaneShape.h"

#include "Vorna/Gizmos/GizmoPrimitives.h"
#include "Vorna/Gizmos/GizmoShapeMath.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace Vorna::Gizmos {

using namespace ShapeMath;

namespace {

// Squares seen this nearly edge-on (|cos| of normal and view line) can be neither seen nor picked.
constexpr float EdgeOn = 0.2f;
constexpr float FadeBand = 0.25f;

} // namespace

float PlaneShape::ViewFade(float facing)
{
	return Smooth((facing - EdgeOn) / FadeBand);
}

std::optional<float> PlaneShape::Facing(const glm::mat4& world, const Camera& camera, glm::vec3 localCenter) const
{
	const glm::vec3 normal = glm::vec3(world * glm::vec4(glm::cross(AxisU, AxisV), 0.0f));
	const glm::vec3 view = glm::vec3(world * glm::vec4(localCenter, 1.0f)) - camera.Position;
	if (glm::length(normal) < 1e-6f || glm::length(view) < 1e-6f)
		return std::nullopt;
	const float facing = std::abs(glm::dot(glm::normalize(normal), glm::normalize(view)));
	return std::isfinite(facing) ? std::optional<float>(facing) : std::nullopt;
}

std::optional<ShapeHit> PlaneShape::Pick(const glm::mat4& world, const PickContext& context) const
{
	const float k = PixelToWorld(*context.Camera, world, context.Scale);
	const float n = Offset * k;
	const glm::vec3 center = AxisU * n + AxisV * n;
	const std::optional<float> facing = Facing(world, *context.Camera, center);
	if (!facing || *facing < EdgeOn)
		return std::nullopt;
	const Ray local = LocalRay(world, context.Ray);
	const std::optional<float> t = Plane { center, glm::normalize(glm::cross(AxisU, AxisV)) }.DistTo(local);
	if (!t)
		return std::nullopt;
	const glm::vec3 p = local.Origin + *t * local.Direction;
	const float half = Size * k * 0.5f;
	const float pu = glm::dot(p, AxisU);
	const float pv = glm::dot(p, AxisV);
	if (pu < n - half || pu > n + half || pv < n - half || pv > n + half)
		return std::nullopt;
	return HitAlong(context, *t);
}

void PlaneShape::Draw(const glm::mat4& world, const DrawContext& context) const
{
	const Camera& camera = *context.Camera;
	const float k = PixelToWorld(camera, world, context.Drag->Scale);
	const float su = context.Drag->Ghost ? 1.0f : DragScaleU;
	const float sv = context.Drag->Ghost ? 1.0f : DragScaleV;
	const glm::vec3 center = AxisU * (Offset * k * su) + AxisV * (Offset * k * sv);
	const float half = Size * k * 0.5f;
	const glm::vec3 corners[4] = { center + (-AxisU - AxisV) * half, center + (AxisU - AxisV) * half, center + (AxisU + AxisV) * half,
		center + (AxisV - AxisU) * half };
	ImVec2 screen[4];
	for (int i = 0; i < 4; ++i)
	{
		const std::optional<glm::vec2> point = camera.ProjectToScreen(glm::vec3(world * glm::vec4(corners[i], 1.0f)));
		if (!point)
			return;
		screen[i] = ImVec2(point->x, point->y);
	}
	const std::optional<float> facing = Facing(world, camera, center);
	if (!facing || *facing < EdgeOn)
		return;
	const float fade = ViewFade(*facing);
	glm::vec4 fill = context.Color;
	fill.a *= fade;
	glm::vec4 outline = context.Color;
	outline.a = std::min(outline.a * 1.8f, 1.0f) * fade;
	context.DrawList->AddQuadFilled(screen[0], screen[1], screen[2], screen[3], PackColor(fill));
	for (int i = 0; i < 4; ++i)
		context.DrawList->AddLine(screen[i], screen[(i + 1) % 4], PackColor(outline), Width);
}

} // namespace Vorna::Gizmos
