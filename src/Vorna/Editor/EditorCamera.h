#pragma once

#include "Vorna/Core/Timestep.h"
#include "Vorna/Math/AABB.h"
#include "Vorna/Renderer/Camera.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Vorna {

class Entity;
class Event;
class MouseScrolledEvent;
enum class CursorMode : uint8_t;

enum class EditorCameraMode : uint32_t
{
	None = 0,
	Fly = 1,
	Orbit = 2
};

// The navigation camera of the viewport and the asset previews: a perspective camera that
// orbits, pans and zooms around a focal point (Alt with a mouse button) or flies with the keys
// (right button, or Ctrl with the left button), driven each frame by polled input. Y-up, world
// units. The owner sets it active, tells it the viewport rectangle, calls OnUpdate every frame
// and forwards events. Main thread.
class EditorCamera : public Camera
{
public:
	// Bounds of the fly speed, world units per millisecond.
	static constexpr float MIN_SPEED = 0.0005f;
	static constexpr float MAX_SPEED = 2.0f;

	struct Defaults
	{
		// The camera position new scene settings store for a scene's saved pose.
		static constexpr glm::vec3 Position{ -5.0f, 5.0f, 5.0f };
	};

	// `verticalFOV` in degrees, the viewport size in pixels and the clip distances in world units.
	EditorCamera(float verticalFOV, float width, float height, float nearClip, float farClip);
	// Gives back a cursor capture it still holds, so a replaced camera never keeps the cursor locked.
	~EditorCamera() override;

	// Resets the pose (focal point, distance, angles, position); speed, mode and projections stay.
	void Init();
	// One frame of navigation; `timestep` in seconds.
	void OnUpdate(Timestep timestep);
	// Handles a scroll event that nothing handled yet.
	void OnEvent(Event& event);
	// Changes the fly speed while a fly trigger is held, else zooms. Always true (handled).
	bool OnMouseScroll(MouseScrolledEvent& event);

	// Looks at the entity's world box (with its descendants) from its centre.
	void Focus(const Entity& entity);
	// Looks at `point` from the box's diagonal away (0.1..100). An invalid box is logged and
	// keeps the current distance.
	void Focus(const glm::vec3& point, const AABB& box);
	// Looks at `point` from the current distance (clamped to 0.1..100).
	void Focus(const glm::vec3& point);

	// Restores a saved pose as it is, without clamping.
	void SetTransform(const glm::vec3& position, const glm::vec3& focalPoint, float distance, float pitch, float yaw);
	// The viewport rectangle in pixels; a new usable size rebuilds the projections.
	void SetViewportBounds(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);

	void SetActive(bool active) { m_IsActive = active; }
	bool IsActive() const { return m_IsActive; }

	// Takes and gives back this camera's share of the cursor capture shared by all editor cameras:
	// the cursor stays locked while any camera holds it.
	void CaptureCursor();
	void ReleaseCursor();
	// Cameras holding the cursor now.
	static int32_t GetCursorCaptureCount() { return s_CursorCaptureCount; }

	void UpdateCameraView();
	glm::vec3 CalculatePosition() const;
	glm::quat GetOrientation() const;
	glm::vec3 GetForwardDirection() const;
	glm::vec3 GetRightDirection() const;
	glm::vec3 GetUpDirection() const;

	// The orbit gestures, from a mouse delta (window units scaled by 0.002) or a zoom delta.
	void MousePan(const glm::vec2& delta);
	void MouseRotate(const glm::vec2& delta);
	void MouseZoom(float delta);
	// Pan factors for x and y, from the viewport size.
	glm::vec2 PanSpeed() const;
	float ZoomSpeed() const;
	float RotationSpeed() const { return 0.3f; }
	// The fly speed with Ctrl (slower) or Shift (faster) applied, world units per millisecond.
	float GetCameraSpeed() const;

	const glm::mat4& GetViewMatrix() const { return m_ViewMatrix; }
	glm::mat4 GetViewProjection() const { return m_ProjectionMatrix * m_ViewMatrix; }
	const glm::vec3& GetPosition() const { return m_Position; }
	const glm::vec3& GetFocalPoint() const { return m_FocalPoint; }
	float GetDistance() const { return m_Distance; }
	float GetPitch() const { return m_Pitch; }
	float GetYaw() const { return m_Yaw; }
	float GetNormalSpeed() const { return m_NormalSpeed; }
	EditorCameraMode GetMode() const { return m_CameraMode; }
	float GetNearClip() const { return m_NearClip; }
	float GetFarClip() const { return m_FarClip; }
	float GetVerticalFOV() const { return m_VerticalFOV; } // radians

private:
	bool IsFlyTriggerHeld() const;
	void FlyStep(Timestep timestep, const glm::vec2& mouse, glm::vec2 delta);
	void OrbitStep(const glm::vec2& delta);
	void ChangeSpeed(float scroll);
	void RebuildProjections(float width, float height);

private:
	glm::mat4 m_ViewMatrix{ 1.0f };
	glm::vec3 m_Position{ 0.0f };
	glm::vec3 m_FocalPoint{ 0.0f };
	float m_VerticalFOV = 0.0f; // radians
	float m_NearClip = 0.1f;
	float m_FarClip = 1000.0f;
	bool m_IsActive = false;
	bool m_CursorCaptured = false;
	glm::vec2 m_InitialMousePosition{ 0.0f }; // cursor at the end of the last update, window units
	CursorMode m_LastCursorMode{};
	float m_Distance = 0.0f;
	float m_NormalSpeed = 0.002f; // world units per millisecond
	float m_Pitch = 0.0f;         // radians; positive looks down
	float m_Yaw = 0.0f;           // radians
	float m_PitchDelta = 0.0f;    // rotation still to apply, decaying each frame
	float m_YawDelta = 0.0f;
	EditorCameraMode m_CameraMode = EditorCameraMode::Orbit;
	float m_MinFocusDistance = 0.1f;
	float m_MaxFocusDistance = 100.0f;
	int32_t m_ViewportLeft = 0;
	int32_t m_ViewportTop = 0;
	int32_t m_ViewportRight = 1280;
	int32_t m_ViewportBottom = 720;

	inline static int32_t s_CursorCaptureCount = 0;
};

} // namespace Vorna
