#include "Vorna/Editor/EditorCamera.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Events/MouseEvent.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/ImGui/ImGuiInput.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Scene/EntityBounds.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Vorna {

namespace {

constexpr float InitialDistance = 8.660254f; // |(5, 5, 5)|: the initial pose looks at the origin from there
constexpr float InitialPitch = glm::quarter_pi<float>();
constexpr float InitialYaw = 3.0f * glm::quarter_pi<float>();
constexpr float PitchLimit = glm::half_pi<float>() - 0.01f;
constexpr float MouseDeltaScale = 0.002f;
constexpr float VelocityDecay = 0.6f;
constexpr float ScrollSpeedStep = 0.3f;

// Right-handed perspective with depth 0..1; reversed puts 1 at the near plane for precision far away.
glm::mat4 MakeProjection(float verticalFOV, float aspect, float nearClip, float farClip, bool reversed)
{
	const float f = 1.0f / std::tan(verticalFOV * 0.5f);
	glm::mat4 projection(0.0f);
	projection[0][0] = f / aspect;
	projection[1][1] = f;
	projection[2][3] = -1.0f;
	if (reversed)
	{
		projection[2][2] = nearClip / (farClip - nearClip);
		projection[3][2] = farClip * nearClip / (farClip - nearClip);
	}
	else
	{
		projection[2][2] = farClip / (nearClip - farClip);
		projection[3][2] = -(farClip * nearClip) / (farClip - nearClip);
	}
	return projection;
}

float PixelScale()
{
	const Application* application = Application::TryGet();
	const Ref<Window> window = application ? application->GetWindow() : nullptr;
	return window ? window->GetPixelScale() : 1.0f;
}

float ClampSpeed(float speed)
{
	return std::clamp(speed, EditorCamera::MIN_SPEED, EditorCamera::MAX_SPEED);
}

} // namespace

EditorCamera::EditorCamera(float verticalFOV, float width, float height, float nearClip, float farClip)
	: Camera(MakeProjection(glm::radians(verticalFOV), width / height, nearClip, farClip, true),
		  MakeProjection(glm::radians(verticalFOV), width / height, nearClip, farClip, false)),
	  m_VerticalFOV(glm::radians(verticalFOV)), m_NearClip(nearClip), m_FarClip(farClip), m_LastCursorMode(CursorMode::Normal)
{
	Init();
}

EditorCamera::~EditorCamera()
{
	if (m_CursorCaptured)
		ReleaseCursor();
}

void EditorCamera::Init()
{
	m_FocalPoint = glm::vec3(0.0f);
	m_Distance = InitialDistance;
	m_Pitch = InitialPitch;
	m_Yaw = InitialYaw;
	m_Position = CalculatePosition();
	UpdateCameraView();
}

void EditorCamera::OnUpdate(Timestep timestep)
{
	const glm::vec2 mouse{ Input::GetMouseX(), Input::GetMouseY() };
	// A cursor mode changed elsewhere (a capture, a dialog) moves the cursor: start afresh from it.
	if (const CursorMode cursorMode = Input::GetCursorMode(); cursorMode != m_LastCursorMode)
	{
		m_InitialMousePosition = mouse;
		m_PitchDelta = 0.0f;
		m_YawDelta = 0.0f;
		m_LastCursorMode = cursorMode;
	}
	const glm::vec2 delta = (mouse - m_InitialMousePosition) * MouseDeltaScale * PixelScale();

	if (!m_IsActive)
	{
		ReleaseCursor();
		m_InitialMousePosition = mouse;
		return;
	}

	if (IsFlyTriggerHeld() && !Input::IsKeyDown(KeyCode::LeftAlt) && !ImGuiEx::WantsTextInput())
		FlyStep(timestep, mouse, delta);
	else
		OrbitStep(delta);

	m_InitialMousePosition = mouse;
	m_Yaw += m_YawDelta;
	m_Pitch = std::clamp(m_Pitch + m_PitchDelta, -PitchLimit, PitchLimit);
	m_YawDelta *= VelocityDecay;
	m_PitchDelta *= VelocityDecay;
	if (m_CameraMode == EditorCameraMode::Orbit)
		m_Position = CalculatePosition();
	UpdateCameraView();
}

bool EditorCamera::IsFlyTriggerHeld() const
{
	const bool control = Input::IsKeyDown(KeyCode::LeftControl) || Input::IsKeyDown(KeyCode::RightControl);
	return (Input::IsMouseButtonDown(MouseButton::Left) && control) || (Input::IsMouseButtonDown(MouseButton::Right) && !control);
}

void EditorCamera::FlyStep(Timestep timestep, const glm::vec2& mouse, glm::vec2 delta)
{
	if (const float scroll = Input::GetMouseScrollY(); scroll != 0.0f)
		ChangeSpeed(scroll);
	if (m_CameraMode != EditorCameraMode::Fly)
	{
		// The cursor jumps when it is captured; the first fly frame must not turn the camera.
		m_CameraMode = EditorCameraMode::Fly;
		m_InitialMousePosition = mouse;
		delta = glm::vec2(0.0f);
	}
	CaptureCursor();
	MouseRotate(delta);

	const float step = GetCameraSpeed() * timestep.GetSeconds() * 1000.0f;
	const glm::vec3 forward = GetForwardDirection();
	const glm::vec3 right = GetRightDirection();
	glm::vec3 movement(0.0f);
	if (Input::IsKeyDown(KeyCode::Q))
		movement.y -= step;
	if (Input::IsKeyDown(KeyCode::E))
		movement.y += step;
	if (Input::IsKeyDown(KeyCode::S))
		movement -= forward * step;
	if (Input::IsKeyDown(KeyCode::W))
		movement += forward * step;
	if (Input::IsKeyDown(KeyCode::A))
		movement -= right * step;
	if (Input::IsKeyDown(KeyCode::D))
		movement += right * step;

	m_Position += movement;
	m_FocalPoint = m_Position + forward * m_Distance;
}

void EditorCamera::OrbitStep(const glm::vec2& delta)
{
	if (!Input::IsKeyDown(KeyCode::LeftAlt))
	{
		ReleaseCursor();
		m_CameraMode = EditorCameraMode::None;
		return;
	}

	m_CameraMode = EditorCameraMode::Orbit;
	if (Input::IsMouseButtonDown(MouseButton::Middle))
	{
		CaptureCursor();
		MousePan(delta);
	}
	else if (Input::IsMouseButtonDown(MouseButton::Left))
	{
		CaptureCursor();
		MouseRotate(delta);
	}
	else if (Input::IsMouseButtonDown(MouseButton::Right))
	{
		CaptureCursor();
		MouseZoom((delta.x + delta.y) * 0.1f);
	}
	else
		ReleaseCursor();
}

void EditorCamera::ChangeSpeed(float scroll)
{
	m_NormalSpeed = ClampSpeed(m_NormalSpeed + m_NormalSpeed * scroll * ScrollSpeedStep);
}

void EditorCamera::OnEvent(Event& event)
{
	if (event.GetEventType() == EventType::MouseScrolled && !event.Handled)
		event.Handled = OnMouseScroll(static_cast<MouseScrolledEvent&>(event));
}

bool EditorCamera::OnMouseScroll(MouseScrolledEvent& event)
{
	if (IsFlyTriggerHeld())
		ChangeSpeed(event.GetYOffset());
	else
	{
		MouseZoom(event.GetYOffset() * 0.1f);
		UpdateCameraView();
	}
	return true;
}

void EditorCamera::Focus(const Entity& entity)
{
	const AABB box = GetEntityBoundingBox(entity);
	Focus(box.Center(), box);
}

void EditorCamera::Focus(const glm::vec3& point, const AABB& box)
{
	if (box.IsValid())
		m_Distance = glm::length(box.Max - box.Min);
	else
		EditorAppLog::Error("EditorCamera::Focus: Attempted to focus on an invalid bounding box.");
	Focus(point);
}

void EditorCamera::Focus(const glm::vec3& point)
{
	m_FocalPoint = point;
	m_CameraMode = EditorCameraMode::Fly;
	m_Distance = std::clamp(m_Distance, m_MinFocusDistance, m_MaxFocusDistance);
	m_Position = CalculatePosition();
	UpdateCameraView();
}

void EditorCamera::SetTransform(const glm::vec3& position, const glm::vec3& focalPoint, float distance, float pitch, float yaw)
{
	m_Position = position;
	m_FocalPoint = focalPoint;
	m_Distance = distance;
	m_Pitch = pitch;
	m_Yaw = yaw;
	UpdateCameraView();
}

void EditorCamera::SetViewportBounds(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
{
	if (minX == m_ViewportLeft && minY == m_ViewportTop && maxX == m_ViewportRight && maxY == m_ViewportBottom)
		return;
	const int32_t width = maxX - minX;
	const int32_t height = maxY - minY;
	const bool resized = width != m_ViewportRight - m_ViewportLeft || height != m_ViewportBottom - m_ViewportTop;
	if (resized && width >= 1 && height >= 1)
		RebuildProjections(float(width), float(height));
	m_ViewportLeft = minX;
	m_ViewportTop = minY;
	m_ViewportRight = maxX;
	m_ViewportBottom = maxY;
}

void EditorCamera::RebuildProjections(float width, float height)
{
	SetProjectionMatrix(MakeProjection(m_VerticalFOV, width / height, m_NearClip, m_FarClip, true),
		MakeProjection(m_VerticalFOV, width / height, m_NearClip, m_FarClip, false));
}

void EditorCamera::CaptureCursor()
{
	if (!m_CursorCaptured)
	{
		m_CursorCaptured = true;
		++s_CursorCaptureCount;
	}
	Input::SetCursorMode(CursorMode::Locked);
	ImGuiEx::SetInputEnabled(false);
}

void EditorCamera::ReleaseCursor()
{
	if (m_CursorCaptured)
	{
		m_CursorCaptured = false;
		--s_CursorCaptureCount;
	}
	if (s_CursorCaptureCount != 0)
		return; // another camera still holds the cursor
	if (ImGuiEx::IsInputEnabled() && Input::GetCursorMode() != CursorMode::Locked)
		return;
	Input::SetCursorMode(CursorMode::Normal);
	ImGuiEx::SetInputEnabled(true);
}

void EditorCamera::UpdateCameraView()
{
	const glm::mat4 transform = glm::translate(glm::mat4(1.0f), m_Position) * glm::toMat4(GetOrientation());
	m_ViewMatrix = glm::inverse(transform);
}

glm::vec3 EditorCamera::CalculatePosition() const
{
	return m_FocalPoint - GetForwardDirection() * m_Distance;
}

glm::quat EditorCamera::GetOrientation() const
{
	return glm::quat(glm::vec3(-m_Pitch, -m_Yaw, 0.0f));
}

glm::vec3 EditorCamera::GetForwardDirection() const
{
	return glm::rotate(GetOrientation(), glm::vec3(0.0f, 0.0f, -1.0f));
}

glm::vec3 EditorCamera::GetRightDirection() const
{
	return glm::rotate(GetOrientation(), glm::vec3(1.0f, 0.0f, 0.0f));
}

glm::vec3 EditorCamera::GetUpDirection() const
{
	return glm::rotate(GetOrientation(), glm::vec3(0.0f, 1.0f, 0.0f));
}

void EditorCamera::MousePan(const glm::vec2& delta)
{
	const glm::vec2 speed = PanSpeed();
	m_FocalPoint -= GetRightDirection() * delta.x * speed.x * m_Distance;
	m_FocalPoint += GetUpDirection() * delta.y * speed.y * m_Distance;
}

void EditorCamera::MouseRotate(const glm::vec2& delta)
{
	// Upside down, a drag to the right still turns the view to the right.
	const float yawSign = GetUpDirection().y < 0.0f ? -1.0f : 1.0f;
	m_YawDelta += yawSign * delta.x * RotationSpeed();
	m_PitchDelta += delta.y * RotationSpeed();
}

void EditorCamera::MouseZoom(float delta)
{
	m_Distance -= delta * ZoomSpeed();
	m_Position = m_FocalPoint - GetForwardDirection() * m_Distance;
	// Zooming on past the focal point carries the focal point along instead of turning round.
	if (m_Distance < 1.0f)
	{
		m_FocalPoint += GetForwardDirection() * m_Distance;
		m_Distance = 1.0f;
	}
}

glm::vec2 EditorCamera::PanSpeed() const
{
	const auto factor = [](int32_t pixels) {
		const float x = std::min(float(pixels) / 1000.0f, 2.4f);
		return 0.0366f * x * x - 0.1778f * x + 0.3021f;
	};
	return { factor(m_ViewportRight - m_ViewportLeft), factor(m_ViewportBottom - m_ViewportTop) };
}

float EditorCamera::ZoomSpeed() const
{
	const float distance = std::max(m_Distance * 0.2f, 0.0f);
	return std::min(distance * distance, 50.0f);
}

float EditorCamera::GetCameraSpeed() const
{
	float speed = m_NormalSpeed;
	const float factor = 2.0f - std::log(m_NormalSpeed);
	if (Input::IsKeyDown(KeyCode::LeftControl))
		speed /= factor;
	if (Input::IsKeyDown(KeyCode::LeftShift))
		speed *= factor;
	return ClampSpeed(speed);
}

} // namespace Vorna
