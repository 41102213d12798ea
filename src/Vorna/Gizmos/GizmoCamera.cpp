#include "Vorna/Gizmos/GizmoCamera.h"

#include <cmath>

namespace Vorna::Gizmos {

namespace {

bool IsFinite(glm::vec3 v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool HasArea(glm::vec2 size)
{
	return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
}

} // namespace

bool Ray::IsValid() const
{
	return IsFinite(Origin) && IsFinite(Direction) && glm::dot(Direction, Direction) > 0.5f;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const
{
	if (!HasArea(ViewportSize))
		return {};
	const float x = 2.0f * (screen.x - ViewportPos.x) / ViewportSize.x - 1.0f;
	const float y = 1.0f - 2.0f * (screen.y - ViewportPos.y) / ViewportSize.y;
	const glm::mat4 inverse = glm::inverse(Projection * View);
	const glm::vec4 far = inverse * glm::vec4(x, y, 1.0f, 1.0f);
	if (far.w == 0.0f)
		return {};
	const glm::vec3 farPoint = glm::vec3(far) / far.w;
	glm::vec3 start = Position;
	if (Orthographic)
	{
		const glm::vec4 near = inverse * glm::vec4(x, y, 0.0f, 1.0f);
		if (near.w == 0.0f)
			return {};
		start = glm::vec3(near) / near.w;
	}
	const glm::vec3 toFar = farPoint - start;
	const float length = glm::length(toFar);
	Ray ray { start, length > 0.0f ? toFar / length : glm::vec3(0.0f) };
	return ray.IsValid() ? ray : Ray {};
}

std::optional<glm::vec2> Camera::ProjectToScreen(glm::vec3 world) const
{
	if (!HasArea(ViewportSize))
		return std::nullopt;
	const glm::vec4 clip = Projection * View * glm::vec4(world, 1.0f);
	if (!(clip.w > 0.0f))
		return std::nullopt;
	const glm::vec2 screen((clip.x / clip.w * 0.5f + 0.5f) * ViewportSize.x + ViewportPos.x,
		(1.0f - (clip.y / clip.w * 0.5f + 0.5f)) * ViewportSize.y + ViewportPos.y);
	if (!std::isfinite(screen.x) || !std::isfinite(screen.y))
		return std::nullopt;
	return screen;
}

float Camera::WorldPerPixel(glm::vec3 world) const
{
	const std::optional<glm::vec2> at = ProjectToScreen(world);
	if (!at)
		return 1.0f;
	const glm::vec3 right = glm::vec3(glm::inverse(View)[0]);
	const float rightLength = glm::length(right);
	if (!(rightLength > 0.0f) || !std::isfinite(rightLength))
		return 1.0f;
	const std::optional<glm::vec2> beside = ProjectToScreen(world + 0.01f * right / rightLength);
	if (!beside)
		return 1.0f;
	const float pixels = glm::length(*beside - *at);
	if (!(pixels >= 1e-6f) || !std::isfinite(pixels))
		return 1.0f;
	return 0.01f / pixels;
}

} // namespace Vorna::Gizmos
