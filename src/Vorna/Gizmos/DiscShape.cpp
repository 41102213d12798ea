#include "Vorna/Gizmos/DiscShape.h"

#include "Vorna/Gizmos/GizmoPrimitives.h"
#include "Vorna/Gizmos/GizmoShapeMath.h"

#include <imgui.h>

#include <cmath>

namespace Vorna::Gizmos {

using namespace ShapeMath;

namespace {

// Samples of the rim tested against the mouse.
constexpr int RimSamples = 48;
// A click this close to the visible rim still hits it, pixels.
constexpr float RimTolerance = 10.0f;

} // namespace

void DiscShape::OnGizmoFrame(glm::vec3 localViewDirection, bool dragged)
{
	if (FaceCamera && !dragged)
		Normal = localViewDirection;
}

float DiscShape::FaceOnBlend(glm::vec3 normal, glm::vec3 toCamera)
{
	const float distance = glm::length(toCamera);
	if (distance < 1e-6f)
		return 1.0f;
	const float a = std::abs(glm::dot(normal, toCamera / distance));
	return Smooth((a - 0.93f) / 0.06f);
}

bool DiscShape::IsPointVisible(glm::vec3 point, glm::vec3 camera) const
{
	return IsVisibleOn(Center, Normal, point, camera);
}

bool DiscShape::IsVisibleOn(glm::vec3 center, glm::vec3 normal, glm::vec3 point, glm::vec3 camera) const
{
	if (HideBackHalf == 0)
		return true;
	const glm::vec3 c = camera - center;
	const glm::vec3 q = point - center;
	const glm::vec3 r = c - glm::dot(c, normal) * normal;
	const float lc = glm::length(c);
	const float lq = glm::length(q);
	const float lr = glm::length(r);
	if (lc < 1e-6f || lq < 1e-6f || lr < 1e-6f)
		return true;
	const float limit = std::cos((FaceOnBlend(normal, c) + 1.0f) * Pi / 2.0f);
	return glm::dot(q, r) / (lq * lr) >= limit;
}

std::optional<ShapeHit> DiscShape::Pick(const glm::mat4& world, const PickContext& context) const
{
	const Camera& camera = *context.Camera;
	const float k = PixelToWorld(camera, world, context.Scale);
	const float inner = k * (PickInner > 0.0f ? PickInner : InnerRadius);
	const float outer = k * (PickOuter > 0.0f ? PickOuter : OuterRadius);
	const float sampled = InnerRadius * k > 0.0f ? (InnerRadius + OuterRadius) * k / 2.0f : OuterRadius * k;
	const glm::vec3 normal = SafeNormalize(Normal, glm::vec3(0.0f, 1.0f, 0.0f));
	const auto [u, w] = FacingBasis(normal);

	// The disc in world space, for the visibility of world rim points.
	const glm::vec3 worldCenter(world * glm::vec4(Center, 1.0f));
	const glm::vec3 worldNormal = SafeNormalize(glm::vec3(world * glm::vec4(normal, 0.0f)), normal);

	float rimPixels = FLT_MAX;
	glm::vec3 rimPoint { 0.0f };
	for (int i = 0; i < RimSamples; ++i)
	{
		const float angle = static_cast<float>(i) * TwoPi / RimSamples;
		const glm::vec3 point(world * glm::vec4(Center + sampled * (u * std::cos(angle) + w * std::sin(angle)), 1.0f));
		if (!IsVisibleOn(worldCenter, worldNormal, point, camera.Position))
			continue;
		const std::optional<glm::vec2> screen = camera.ProjectToScreen(point);
		if (!screen)
			continue;
		const float pixels = glm::length(*screen - context.MousePos);
		if (pixels < rimPixels)
		{
			rimPixels = pixels;
			rimPoint = point;
		}
	}

	const Ray local = LocalRay(world, context.Ray);
	if (const std::optional<float> t = Plane { Center, normal }.DistTo(local))
	{
		const glm::vec3 p = local.Origin + *t * local.Direction;
		const glm::vec3 offset = p - Center;
		const float squared = glm::dot(offset, offset);
		const glm::vec3 localCamera(glm::inverse(world) * glm::vec4(camera.Position, 1.0f));
		if (squared >= inner * inner && squared <= outer * outer && IsVisibleOn(Center, normal, p, localCamera))
		{
			ShapeHit hit = HitAlong(context, *t);
			hit.ScreenDistance = rimPixels;
			return hit;
		}
	}
	if (rimPixels <= RimTolerance)
		return ShapeHit { glm::length(rimPoint - context.Ray.Origin), rimPoint, rimPixels };
	return std::nullopt;
}

void DiscShape::Draw(const glm::mat4& world, const DrawContext& context) const
{
	const Camera& camera = *context.Camera;
	const float k = PixelToWorld(camera, world, context.Drag->Scale);
	const float r = OuterRadius * k;
	const glm::vec3 normal = SafeNormalize(Normal, glm::vec3(0.0f, 1.0f, 0.0f));
	const auto [u, w] = FacingBasis(normal);

	float start = 0.0f;
	float span = TwoPi;
	const glm::vec3 worldCenter(world * glm::vec4(Center, 1.0f));
	const glm::vec3 d = camera.Position - worldCenter;
	if (!context.Active && HideBackHalf == 1 && glm::length(d) > 1e-6f)
	{
		const glm::vec3 worldU(world * glm::vec4(u, 0.0f));
		const glm::vec3 worldW(world * glm::vec4(w, 0.0f));
		const glm::vec3 worldNormal = SafeNormalize(glm::vec3(world * glm::vec4(normal, 0.0f)), normal);
		const float half = (FaceOnBlend(worldNormal, d) + 1.0f) * Pi / 2.0f;
		start = std::atan2(glm::dot(worldW, d), glm::dot(worldU, d)) - half;
		span = 2.0f * half;
	}
	const bool closed = span >= TwoPi - 0.001f;
	const int segments = SegmentCount(OuterRadius, span);
	const int count = closed ? segments : segments + 1;

	std::vector<glm::vec2>& run = context.Scratch->Points;
	run.clear();
	const unsigned int color = PackColor(context.Color);
	const auto flush = [&](bool close) {
		if (run.size() >= 2)
			context.DrawList->AddPolyline(reinterpret_cast<const ImVec2*>(run.data()), static_cast<int>(run.size()), color,
				close ? ImDrawFlags_Closed : ImDrawFlags_None, Width);
		run.clear();
	};
	bool broken = false;
	for (int i = 0; i < count; ++i)
	{
		const float angle = start + span * static_cast<float>(i) / static_cast<float>(segments);
		const glm::vec3 point(world * glm::vec4(Center + r * (u * std::cos(angle) + w * std::sin(angle)), 1.0f));
		if (const std::optional<glm::vec2> screen = camera.ProjectToScreen(point))
			run.push_back(*screen);
		else
		{
			broken = true;
			flush(false);
		}
	}
	flush(closed && !broken);
}

} // namespace Vorna::Gizmos
