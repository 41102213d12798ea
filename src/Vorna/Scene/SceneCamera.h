#pragma once

#include "Vorna/Renderer/Camera.h"

#include <cstdint>

namespace Vorna {

// The camera of a CameraComponent. It keeps the perspective and the orthographic parameters side
// by side, so switching the projection type back and forth loses nothing, and turns the current
// type's parameters into matrices only when it learns the viewport it renders into: the render
// path hands it the viewport every frame. Between two SetViewportBounds calls the matrices keep
// describing the earlier state. Main thread.
class SceneCamera : public Camera
{
public:
	enum class ProjectionType : int32_t
	{
		Perspective = 0,
		Orthographic = 1
	};

	// Makes the camera perspective with the vertical field of view in degrees and the clip
	// distances in scene units; the matrices wait for the next SetViewportBounds.
	void SetPerspective(float verticalFOV, float nearClip = 0.1f, float farClip = 1000.0f);
	// Makes the camera orthographic with the view volume's height `size` and the clip distances;
	// the matrices wait for the next SetViewportBounds.
	void SetOrthographic(float size, float nearClip = 0.1f, float farClip = 1000.0f);
	// Stores the viewport rectangle in pixels and recomputes both matrices for the current type.
	// Only the size counts, never the offset. An empty rectangle gives matrices that are not
	// finite; an unknown projection type only stores the rectangle.
	void SetViewportBounds(int32_t left, int32_t top, int32_t right, int32_t bottom);

	ProjectionType GetProjectionType() const { return m_ProjectionType; }
	// Sets the type without touching any parameter (the inspector and the scene file reader).
	void SetProjectionType(ProjectionType type) { m_ProjectionType = type; }

	float GetPerspectiveVerticalFOV() const { return m_PerspectiveFOV; } // degrees
	void SetPerspectiveVerticalFOV(float degrees) { m_PerspectiveFOV = degrees; }
	float GetPerspectiveNearClip() const { return m_PerspectiveNear; }
	void SetPerspectiveNearClip(float nearClip) { m_PerspectiveNear = nearClip; }
	float GetPerspectiveFarClip() const { return m_PerspectiveFar; }
	void SetPerspectiveFarClip(float farClip) { m_PerspectiveFar = farClip; }

	float GetOrthographicSize() const { return m_OrthographicSize; }
	void SetOrthographicSize(float size) { m_OrthographicSize = size; }
	float GetOrthographicNearClip() const { return m_OrthographicNear; }
	void SetOrthographicNearClip(float nearClip) { m_OrthographicNear = nearClip; }
	float GetOrthographicFarClip() const { return m_OrthographicFar; }
	void SetOrthographicFarClip(float farClip) { m_OrthographicFar = farClip; }

	struct ViewportBounds
	{
		int32_t Left = 0, Top = 0, Right = 0, Bottom = 0; // pixels

		bool operator==(const ViewportBounds&) const = default;
	};
	// The rectangle of the last SetViewportBounds.
	const ViewportBounds& GetViewportBounds() const { return m_ViewportBounds; }

private:
	ProjectionType m_ProjectionType = ProjectionType::Perspective;
	float m_PerspectiveFOV = 45.0f; // vertical, degrees
	float m_PerspectiveNear = 0.1f;
	float m_PerspectiveFar = 1000.0f;
	float m_OrthographicSize = 10.0f; // height of the view volume, scene units
	float m_OrthographicNear = 0.1f;
	float m_OrthographicFar = 1000.0f;
	ViewportBounds m_ViewportBounds;
};

} // namespace Vorna
