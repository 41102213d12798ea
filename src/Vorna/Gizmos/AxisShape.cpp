#include "Vorna/Gizmos/AxisShape.h"

#include "Vorna/Gizmos/GizmoPrimitives.h"
#include "Vorna/Gizmos/GizmoShapeMath.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace Vorna::Gizmos {

using namespace ShapeMath;

namespace {

// Axes pointing this close at the viewer (1 - |cos|) can be neither seen nor picked.
constexpr float EdgeOn = 0.02f;
constexpr float FadeBand = 0.08f;
constexpr float MinFade = 0.05f;

// Pixel distance from p to the segment a..b.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b)
{
	const glm::vec2 ab = b - a;
	const float lengthSquared = glm::dot(ab, ab);
	if (lengthSquared < 1e-6f)
		return glm::length(p - a);
	const float t = glm::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
	return glm::length(p - (a + t * ab));
}

} // namespace

float AxisShape::ViewFade(float oneMinusAbsCos)
{
	return Smooth((oneMinusAbsCos - EdgeOn) / FadeBand);
}

std::optional<float> AxisShape::AxisOffView(const glm::mat4& world, const Camera& camera, float tipDistance) const
{
	const glm::vec3 origin(world[3]);
	const glm::vec3 axis = glm::vec3(world * glm::vec4(Direction * tipDistance, 1.0f)) - origin;
	const glm::vec3 view = origin - camera.Position;
	if (glm::length(axis) < 1e-6f || glm::length(view) < 1e-6f)
		return std::nullopt;
	const float c = glm::dot(glm::normalize(axis), glm::normalize(view));
	if (!std::isfinite(c))
		return std::nullopt;
	return 1.0f - std::abs(c);
}

float AxisShape::ShaftEnd(float tipDistance, float head) const
{
	switch (HeadKind)
	{
	case AxisHeadKind::Cone: return tipDistance - 1.3f * head;
	case AxisHeadKind::Cube: return tipDistance - 0.3f * head;
	case AxisHeadKind::None: break;
	}
	return tipDistance;
}

std::optional<ShapeHit> AxisShape::Pick(const glm::mat4& world, const PickContext& context) const
{
	const float k = PixelToWorld(*context.Camera, world, context.Scale);
	const float f = Length * k;
	const std::optional<float> offView = AxisOffView(world, *context.Camera, f);
	if (!offView || *offView < EdgeOn)
		return std::nullopt;
	const Ray local = LocalRay(world, context.Ray);
	const float h = HeadSize * k;
	std::optional<float> t;
	if (Shaft)
		t = Cylinder { Direction * StartOffset * k, Direction * ShaftEnd(f, h), context.PickRadius }.DistTo(local);
	if (!t && HeadKind != AxisHeadKind::None)
	{
		const auto [u, w] = FacingBasis(glm::normalize(Direction));
		Box head { {}, u, w, glm::normalize(Direction), {} };
		if (HeadKind == AxisHeadKind::Cone)
		{
			const float across = std::max(0.36f * h, context.PickRadius);
			head.Center = Direction * (f - 0.65f * h);
			head.HalfExtents = { across, across, 0.5f * context.PickRadius + 0.65f * h };
		}
		else
		{
			head.Center = Direction * f;
			head.HalfExtents = glm::vec3(std::max(0.3f * h, 0.6f * context.PickRadius));
		}
		t = head.DistTo(local);
	}
	if (!t)
		return std::nullopt;
	ShapeHit hit = HitAlong(context, *t);
	const std::optional<glm::vec2> origin = context.Camera->ProjectToScreen(glm::vec3(world[3]));
	const std::optional<glm::vec2> tip = context.Camera->ProjectToScreen(glm::vec3(world * glm::vec4(Direction * f, 1.0f)));
	hit.ScreenDistance = origin && tip ? DistanceToSegment(context.MousePos, *origin, *tip) : FLT_MAX;
	return hit;
}

void AxisShape::Draw(const glm::mat4& world, const DrawContext& context) const
{
	const Camera& camera = *context.Camera;
	const float k = PixelToWorld(camera, world, context.Drag->Scale);
	const float m = Length * (context.Drag->Ghost ? 1.0f : DragScale) * k;
	float fade = 1.0f;
	if (!context.Active)
	{
		const std::optional<float> offView = AxisOffView(world, camera, m);
		if (!offView)
			return;
		fade = ViewFade(*offView);
		if (fade < MinFade)
			return;
	}
	glm::vec4 color = context.Color;
	color.a *= fade;
	const float h = HeadSize * k;

	if (context.Active || Shaft)
	{
		const float start = context.Active && ActiveStartOffset >= 0.0f ? ActiveStartOffset : StartOffset;
		const std::optional<glm::vec2> a = camera.ProjectToScreen(glm::vec3(world * glm::vec4(Direction * start * k, 1.0f)));
		const std::optional<glm::vec2> b = camera.ProjectToScreen(glm::vec3(world * glm::vec4(Direction * ShaftEnd(m, h), 1.0f)));
		if (a && b)
			context.DrawList->AddLine(ImVec2(a->x, a->y), ImVec2(b->x, b->y), PackColor(color), Width);
	}
	if (HeadKind == AxisHeadKind::None)
		return;

	const glm::vec3 z = SafeNormalize(glm::vec3(world * glm::vec4(Direction, 0.0f)), glm::vec3(1.0f, 0.0f, 0.0f));
	const auto [u, w] = FacingBasis(z);
	const glm::vec3 tip(world * glm::vec4(Direction * m, 1.0f));
	std::vector<glm::vec3>& points = context.Scratch->WorldPoints;
	points.clear();
	if (HeadKind == AxisHeadKind::Cone)
	{
		const glm::vec3 base(world * glm::vec4(Direction * (m - 1.3f * h), 1.0f));
		points.push_back(tip);
		for (int i = 0; i < 16; ++i)
		{
			const float angle = static_cast<float>(i) * TwoPi / 16.0f;
			points.push_back(base + 0.36f * h * (u * std::cos(angle) + w * std::sin(angle)));
		}
	}
	else
	{
		for (const float su : { -1.0f, 1.0f })
			for (const float sz : { -1.0f, 1.0f })
				for (const float sw : { -1.0f, 1.0f })
					points.push_back(tip + 0.3f * h * (su * u + sz * z + sw * w));
	}
	context.Scratch->Silhouette.Draw(context.DrawList, camera, points, color);
}

glm::vec3 AxisShape::DepthSortPoint(const glm::mat4& world) const
{
	return glm::vec3(world[3]) + SafeNormalize(glm::vec3(world * glm::vec4(Direction, 0.0f)), glm::vec3(0.0f));
}

} // namespace Vorna::Gizmos
