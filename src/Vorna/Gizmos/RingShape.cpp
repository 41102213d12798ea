#include "Vorna/Gizmos/RingShape.h"

#include "Vorna/Gizmos/GizmoPrimitives.h"
#include "Vorna/Gizmos/GizmoShapeMath.h"

#include <imgui.h>

#include <array>
#include <cmath>

namespace Vorna::Gizmos {

using namespace ShapeMath;

namespace {

// Samples of the ring's outline.
constexpr int RingSamples = 48;

} // namespace

std::optional<ShapeHit> RingShape::Pick(const glm::mat4& world, const PickContext& context) const
{
	const Camera& camera = *context.Camera;
	const glm::vec3 origin(world[3]);
	const glm::vec3 toCamera = camera.Position - origin;
	if (glm::length(toCamera) < 1e-6f)
		return std::nullopt;
	const std::optional<float> t = Plane { origin, glm::normalize(toCamera) }.DistTo(context.Ray);
	if (!t)
		return std::nullopt;
	const glm::vec3 point = context.Ray.Origin + *t * context.Ray.Direction;
	const std::optional<glm::vec2> hitScreen = camera.ProjectToScreen(point);
	const std::optional<glm::vec2> originScreen = camera.ProjectToScreen(origin);
	if (!hitScreen || !originScreen)
		return std::nullopt;
	const float rho = glm::length(*hitScreen - *originScreen);
	const float inner = PickInner > 0.0f ? PickInner : Radius - 8.0f;
	const float outer = PickOuter > 0.0f ? PickOuter : Radius + 8.0f;
	if (rho < context.Scale * inner || rho > context.Scale * outer)
		return std::nullopt;
	return ShapeHit { *t, point, std::abs(rho - Radius * context.Scale) };
}

void RingShape::Draw(const glm::mat4& world, const DrawContext& context) const
{
	const Camera& camera = *context.Camera;
	const glm::vec3 origin(world[3]);
	const float r = Radius * PixelToWorld(camera, world, context.Drag->Scale) * (context.Drag->Ghost ? 1.0f : DragScale);
	const auto [u, w] = FacingBasis(SafeNormalize(camera.Position - origin, glm::vec3(0.0f, 0.0f, 1.0f)));
	std::array<ImVec2, RingSamples> points;
	int count = 0;
	for (int i = 0; i < RingSamples; ++i)
	{
		const float angle = static_cast<float>(i) * TwoPi / RingSamples;
		if (const std::optional<glm::vec2> p = camera.ProjectToScreen(origin + r * (u * std::cos(angle) + w * std::sin(angle))))
			points[count++] = ImVec2(p->x, p->y);
	}
	if (count >= 3)
		context.DrawList->AddPolyline(points.data(), count, PackColor(context.Color), ImDrawFlags_Closed, Thickness);
}

} // namespace Vorna::Gizmos
