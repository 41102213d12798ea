#pragma once

#include <glm/mat4x4.hpp>

namespace Vorna {

// The projection part of a camera, shared by the scene camera and the editor camera. The renderer
// draws with reversed depth (1 at the near plane, 0 at the far plane) for precision far away;
// the unreversed matrix (0 at near, 1 at far) serves code that expects the usual depth range.
// Main thread.
class Camera
{
public:
	// Exposure 0.8 and identity matrices.
	Camera() = default;
	Camera(const glm::mat4& projection, const glm::mat4& unReversedProjection);
	// Right-handed perspective projections with depth in [0, 1]: `verticalFOV` in degrees, the
	// viewport size in pixels and the clip distances in scene units.
	Camera(float verticalFOV, float width, float height, float nearClip, float farClip);
	virtual ~Camera() = default;

	float GetExposure() const { return m_Exposure; }
	float& GetExposure() { return m_Exposure; }

	const glm::mat4& GetProjectionMatrix() const { return m_ProjectionMatrix; }
	const glm::mat4& GetUnReversedProjectionMatrix() const { return m_UnReversedProjectionMatrix; }
	void SetProjectionMatrix(const glm::mat4& projection, const glm::mat4& unReversedProjection);

protected:
	float m_Exposure = 0.8f;
	glm::mat4 m_ProjectionMatrix = glm::mat4(1.0f);           // reversed depth
	glm::mat4 m_UnReversedProjectionMatrix = glm::mat4(1.0f); // depth 0 at near, 1 at far
};

} // namespace Vorna
