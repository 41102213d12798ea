#include "Vorna/Scene/SceneCamera.h"

#include <cmath>

namespace Vorna {

namespace {

// Right-handed, depth in [0, 1] from `nearDepthZ` to `farDepthZ`: passing (far, near) gives the
// reversed matrix. Written out rather than taken from GLM because GLM asserts on an empty
// viewport, where the render path expects a non-finite matrix and no abort.
glm::mat4 Perspective(float verticalFOV, float width, float height, float nearDepthZ, float farDepthZ)
{
	const float halfAngle = verticalFOV * 0.017453292f * 0.5f;
	const float focal = std::cos(halfAngle) / std::sin(halfAngle);

	glm::mat4 m(0.0f);
	m[0][0] = focal * height / width;
	m[1][1] = focal;
	m[2][3] = -1.0f;
	m[2][2] = farDepthZ / (nearDepthZ - farDepthZ);
	m[3][2] = -(farDepthZ * nearDepthZ) / (farDepthZ - nearDepthZ);
	return m;
}

glm::mat4 Orthographic(float size, float width, float height, float nearDepthZ, float farDepthZ)
{
	const float viewWidth = (width / height) * size;
	const float left = -0.5f * viewWidth, right = 0.5f * viewWidth;
	const float bottom = -0.5f * size, top = 0.5f * size;

	glm::mat4 m(0.0f);
	m[0][0] = 2.0f / (right - left);
	m[1][1] = 2.0f / (top - bottom);
	m[3][0] = -(left + right) / (right - left);
	m[3][1] = -(bottom + top) / (top - bottom);
	m[3][3] = 1.0f;
	m[2][2] = -1.0f / (farDepthZ - nearDepthZ);
	m[3][2] = -nearDepthZ / (farDepthZ - nearDepthZ);
	return m;
}

} // namespace

void SceneCamera::SetPerspective(float verticalFOV, float nearClip, float farClip)
{
	m_ProjectionType = ProjectionType::Perspective;
	m_PerspectiveFOV = verticalFOV;
	m_PerspectiveNear = nearClip;
	m_PerspectiveFar = farClip;
}

void SceneCamera::SetOrthographic(float size, float nearClip, float farClip)
{
	m_ProjectionType = ProjectionType::Orthographic;
	m_OrthographicSize = size;
	m_OrthographicNear = nearClip;
	m_OrthographicFar = farClip;
}

void SceneCamera::SetViewportBounds(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
	m_ViewportBounds = { left, top, right, bottom };
	const float width = static_cast<float>(right - left);
	const float height = static_cast<float>(bottom - top);

	switch (m_ProjectionType)
	{
		case ProjectionType::Perspective:
			SetProjectionMatrix(Perspective(m_PerspectiveFOV, width, height, m_PerspectiveFar, m_PerspectiveNear),
			                    Perspective(m_PerspectiveFOV, width, height, m_PerspectiveNear, m_PerspectiveFar));
			break;
		case ProjectionType::Orthographic:
			SetProjectionMatrix(Orthographic(m_OrthographicSize, width, height, m_OrthographicFar, m_OrthographicNear),
			                    Orthographic(m_OrthographicSize, width, height, m_OrthographicNear, m_OrthographicFar));
			break;
	}
}

} // namespace Vorna
