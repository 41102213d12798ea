#include "Vorna/Renderer/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/trigonometric.hpp>

namespace Vorna {

Camera::Camera(const glm::mat4& projection, const glm::mat4& unReversedProjection)
	: m_ProjectionMatrix(projection), m_UnReversedProjectionMatrix(unReversedProjection)
{
}

Camera::Camera(float verticalFOV, float width, float height, float nearClip, float farClip)
	: m_ProjectionMatrix(glm::perspectiveFovRH_ZO(glm::radians(verticalFOV), width, height, farClip, nearClip)),
	  m_UnReversedProjectionMatrix(glm::perspectiveFovRH_ZO(glm::radians(verticalFOV), width, height, nearClip, farClip))
{
}

void Camera::SetProjectionMatrix(const glm::mat4& projection, const glm::mat4& unReversedProjection)
{
	m_ProjectionMatrix = projection;
	m_UnReversedProjectionMatrix = unReversedProjection;
}

} // namespace Vorna
