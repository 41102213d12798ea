#include "Vorna/Editor/EditorCamera.h"

#include "Vorna/Core/Events/MouseEvent.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorLog.h"
#include "Vorna/ImGui/ImGuiInput.h"
#include "Vorna/Platform/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace Vorna {

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr float PitchLimit = 1.5607964f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

class EditorCameraTest : public ::testing::Test
{
protected:
	void SetUp() override { ResetInput(); }
	void TearDown() override { ResetInput(); }

	static void ResetInput()
	{
		Input::ResetState();
		ImGuiEx::SetInputEnabled(true);
		ImGuiEx::SetWantsTextInput(false);
	}

	static void Press(std::initializer_list<KeyCode> keys, std::initializer_list<MouseButton> buttons)
	{
		for (const KeyCode key : keys)
			Input::SetKeyDown(key, true);
		for (const MouseButton button : buttons)
			Input::SetMouseButtonDown(button, true);
	}

	// Runs frames with the camera active, ending each input frame as the application does.
	static void RunFrames(EditorCamera& camera, int count)
	{
		camera.SetActive(true);
		for (int frame = 0; frame < count; ++frame)
		{
			camera.OnUpdate(Frame);
			Input::ClearReleasedKeys();
		}
	}

	EditorCamera m_Camera{ 45.0f, 1280.0f, 720.0f, 0.1f, 1000.0f };
};

TEST_F(EditorCameraTest, InitialPoseAndProjections)
{
	ExpectNear(m_Camera.GetForwardDirection(), { 0.5f, -0.7071068f, 0.5f });
	ExpectNear(m_Camera.GetPosition(), { -4.330127f, 6.1237245f, -4.330127f });
	EXPECT_EQ(m_Camera.GetMode(), EditorCameraMode::Orbit);
	// The view takes the camera to the origin looking down -Z.
	const glm::vec4 eye = m_Camera.GetViewMatrix() * glm::vec4(m_Camera.GetPosition(), 1.0f);
	ExpectNear(glm::vec3(eye), glm::vec3(0.0f));

	const float f = 1.0f / std::tan(glm::radians(45.0f) / 2.0f);
	const float aspect = 1280.0f / 720.0f;
	const glm::mat4& reversed = m_Camera.GetProjectionMatrix();
	const glm::mat4& unreversed = m_Camera.GetUnReversedProjectionMatrix();
	EXPECT_NEAR(reversed[0][0], f / aspect, 1e-6f);
	EXPECT_NEAR(reversed[1][1], f, 1e-6f);
	EXPECT_EQ(reversed[2][3], -1.0f);
	// Reversed depth: a point on the near plane lands at depth 1, one on the far plane at 0.
	const auto depth = [](const glm::mat4& projection, float distance) {
		const glm::vec4 clip = projection * glm::vec4(0.0f, 0.0f, -distance, 1.0f);
		return clip.z / clip.w;
	};
	EXPECT_NEAR(depth(reversed, 0.1f), 1.0f, 1e-5f);
	EXPECT_NEAR(depth(reversed, 1000.0f), 0.0f, 1e-5f);
	EXPECT_NEAR(depth(unreversed, 0.1f), 0.0f, 1e-5f);
	EXPECT_NEAR(depth(unreversed, 1000.0f), 1.0f, 1e-5f);
}

TEST_F(EditorCameraTest, WhichButtonsAndKeysFly)
{
	struct Case
	{
		const char* Name;
		std::initializer_list<KeyCode> Keys;
		std::initializer_list<MouseButton> Buttons;
		bool Flies;
	};
	const Case cases[] = {
		{ "right button", {}, { MouseButton::Right }, true },
		{ "Ctrl with the left button", { KeyCode::LeftControl }, { MouseButton::Left }, true },
		{ "right Ctrl with the left button", { KeyCode::RightControl }, { MouseButton::Left }, true },
		{ "Ctrl with the right button", { KeyCode::LeftControl }, { MouseButton::Right }, false },
		{ "left button alone", {}, { MouseButton::Left }, false },
		{ "Alt with the right button", { KeyCode::LeftAlt }, { MouseButton::Right }, false },
	};
	for (const Case& row : cases)
	{
		SCOPED_TRACE(row.Name);
		ResetInput();
		EditorCamera camera(45.0f, 1280.0f, 720.0f, 0.1f, 1000.0f);
		const glm::vec3 start = camera.GetPosition();
		Press(row.Keys, row.Buttons);
		Press({ KeyCode::W }, {});
		RunFrames(camera, 60);
		EXPECT_EQ(camera.GetMode() == EditorCameraMode::Fly, row.Flies);
		EXPECT_EQ(glm::length(camera.GetPosition() - start) > 0.1f, row.Flies);
	}

	// A text field that has the keyboard keeps W as text.
	ResetInput();
	ImGuiEx::SetWantsTextInput(true);
	EditorCamera typing(45.0f, 1280.0f, 720.0f, 0.1f, 1000.0f);
	Press({ KeyCode::W }, { MouseButton::Right });
	RunFrames(typing, 10);
	EXPECT_NE(typing.GetMode(), EditorCameraMode::Fly);
}

TEST_F(EditorCameraTest, FlySpeedFollowsModifiersAndScroll)
{
	Press({}, { MouseButton::Right });
	EXPECT_NEAR(m_Camera.GetCameraSpeed(), 0.002f, 1e-9f);
	Input::SetKeyDown(KeyCode::LeftShift, true);
	EXPECT_NEAR(m_Camera.GetCameraSpeed(), 0.002f * (2.0f - std::log(0.002f)), 1e-7f);
	Input::SetKeyDown(KeyCode::LeftShift, false);
	Input::SetKeyDown(KeyCode::LeftControl, true);
	EXPECT_EQ(m_Camera.GetCameraSpeed(), EditorCamera::MIN_SPEED) << "0.002 / 8.21 is below the slowest speed";
	Input::SetKeyDown(KeyCode::LeftControl, false);
	Input::ClearReleasedKeys();

	// Scrolling while flying grows the speed by 30 percent a unit, up to the fastest.
	Input::AddMouseScroll(0.0f, 1.0f);
	RunFrames(m_Camera, 1);
	EXPECT_NEAR(m_Camera.GetNormalSpeed(), 0.0026f, 1e-7f);
	for (int scroll = 0; scroll < 40; ++scroll)
	{
		Input::AddMouseScroll(0.0f, 3.0f);
		RunFrames(m_Camera, 1);
	}
	EXPECT_EQ(m_Camera.GetNormalSpeed(), EditorCamera::MAX_SPEED);
	MouseScrolledEvent down(0.0f, -3.0f);
	for (int scroll = 0; scroll < 40; ++scroll)
		m_Camera.OnMouseScroll(down);
	EXPECT_EQ(m_Camera.GetNormalSpeed(), EditorCamera::MIN_SPEED);
}

TEST_F(EditorCameraTest, OrbitDragTurnsSmoothlyAndPitchStopsShortOfStraightDown)
{
	Press({ KeyCode::LeftAlt }, { MouseButton::Left });
	RunFrames(m_Camera, 2); // the capture changes the cursor mode: the drag starts from here
	const float yawBefore = m_Camera.GetYaw();
	for (int frame = 0; frame < 30; ++frame)
	{
		Input::SetMousePosition(0.0f, float(frame + 1) * 100.0f);
		RunFrames(m_Camera, 1);
	}
	EXPECT_FLOAT_EQ(m_Camera.GetPitch(), PitchLimit);
	EXPECT_FLOAT_EQ(m_Camera.GetYaw(), yawBefore);
	EXPECT_EQ(m_Camera.GetMode(), EditorCameraMode::Orbit);
	// Orbiting keeps the focal point and the distance.
	ExpectNear(m_Camera.GetFocalPoint(), glm::vec3(0.0f));
	EXPECT_NEAR(glm::length(m_Camera.GetPosition()), 8.660254f, 1e-4f);
}

TEST_F(EditorCameraTest, InactiveCameraKeepsItsViewAndDoesNotJumpWhenWoken)
{
	const glm::mat4 view = m_Camera.GetViewMatrix();
	Press({ KeyCode::LeftAlt }, { MouseButton::Left });
	Input::SetMousePosition(500.0f, 300.0f);
	m_Camera.SetActive(false);
	m_Camera.OnUpdate(Frame);
	EXPECT_EQ(m_Camera.GetViewMatrix(), view);

	RunFrames(m_Camera, 3);
	EXPECT_FLOAT_EQ(m_Camera.GetPitch(), 0.7853982f);
	EXPECT_FLOAT_EQ(m_Camera.GetYaw(), 2.3561945f);
}

TEST_F(EditorCameraTest, ZoomingPastOnePushesTheFocalPointForward)
{
	m_Camera.SetTransform({ 0.0f, 0.0f, 1.5f }, glm::vec3(0.0f), 1.5f, 0.0f, 0.0f);
	const glm::vec3 forward = m_Camera.GetForwardDirection();
	ExpectNear(forward, { 0.0f, 0.0f, -1.0f });
	// Zoom speed at distance 1.5 is (1.5 * 0.2)^2 = 0.09; a delta of 10 leaves 0.6.
	m_Camera.MouseZoom(10.0f);
	EXPECT_EQ(m_Camera.GetDistance(), 1.0f);
	ExpectNear(m_Camera.GetFocalPoint(), forward * 0.6f);
	// The position stays where the zoom put it.
	ExpectNear(m_Camera.GetPosition(), { 0.0f, 0.0f, 0.6f });
}

TEST_F(EditorCameraTest, FocusFitsValidBoxesAndLogsInvalidOnes)
{
	m_Camera.Focus(glm::vec3(1.0f, 2.0f, 3.0f), AABB{ glm::vec3(0.0f, 1.0f, 2.0f), glm::vec3(2.0f, 3.0f, 4.0f) });
	EXPECT_NEAR(m_Camera.GetDistance(), 3.4641016f, 1e-5f);
	ExpectNear(m_Camera.GetFocalPoint(), { 1.0f, 2.0f, 3.0f });
	ExpectNear(m_Camera.GetPosition(), glm::vec3(1.0f, 2.0f, 3.0f) - m_Camera.GetForwardDirection() * 3.4641016f, 1e-4f);
	EXPECT_EQ(m_Camera.GetMode(), EditorCameraMode::Fly);

	m_Camera.Focus(glm::vec3(0.0f), AABB{ glm::vec3(0.0f), glm::vec3(500.0f / std::sqrt(3.0f)) });
	EXPECT_NEAR(m_Camera.GetDistance(), 100.0f, 1e-4f);

	Log::Init();
	std::vector<std::string> errors;
	const auto listener = EditorLog::AddListener([&errors](const ConsoleMessage& message) {
		if (message.Flags == ConsoleMessageFlags::Error)
			errors.push_back(message.LongMessage);
	});
	m_Camera.Focus(glm::vec3(5.0f, 0.0f, 0.0f), AABB{});
	EditorLog::RemoveListener(listener);
	Log::Shutdown();

	ASSERT_EQ(errors.size(), 1u);
	EXPECT_NE(errors[0].find("EditorCamera::Focus: Attempted to focus on an invalid bounding box."), std::string::npos);
	EXPECT_NEAR(m_Camera.GetDistance(), 100.0f, 1e-4f) << "an invalid box keeps the distance";
	ExpectNear(m_Camera.GetFocalPoint(), { 5.0f, 0.0f, 0.0f });
}

TEST_F(EditorCameraTest, ViewportBoundsRebuildProjectionsOnlyForANewUsableSize)
{
	const glm::mat4 projection = m_Camera.GetProjectionMatrix();
	m_Camera.SetViewportBounds(100, 50, 1380, 770);
	EXPECT_EQ(m_Camera.GetProjectionMatrix(), projection) << "same size at a new place";
	EXPECT_NEAR(m_Camera.PanSpeed().x, 0.0366f * 1.28f * 1.28f - 0.1778f * 1.28f + 0.3021f, 1e-6f);

	m_Camera.SetViewportBounds(0, 0, 0, 720);
	EXPECT_EQ(m_Camera.GetProjectionMatrix(), projection) << "an unusable size keeps the projections";

	m_Camera.SetViewportBounds(0, 0, 720, 720);
	EXPECT_NEAR(m_Camera.GetProjectionMatrix()[0][0], m_Camera.GetProjectionMatrix()[1][1], 1e-6f) << "square viewport";
}

TEST_F(EditorCameraTest, CursorStaysLockedUntilEveryCapturingCameraLetsGo)
{
	{
		EditorCamera other(45.0f, 1280.0f, 720.0f, 0.1f, 1000.0f);
		m_Camera.CaptureCursor();
		other.CaptureCursor();
		EXPECT_EQ(EditorCamera::GetCursorCaptureCount(), 2);
		EXPECT_FALSE(ImGuiEx::IsInputEnabled());

		m_Camera.ReleaseCursor();
		EXPECT_EQ(Input::GetCursorMode(), CursorMode::Locked);
		m_Camera.ReleaseCursor();
		EXPECT_EQ(EditorCamera::GetCursorCaptureCount(), 1) << "a camera gives back only its own share";
		// `other` is destroyed holding the cursor: the capture goes with it.
	}
	EXPECT_EQ(EditorCamera::GetCursorCaptureCount(), 0);
	EXPECT_EQ(Input::GetCursorMode(), CursorMode::Normal);
	EXPECT_TRUE(ImGuiEx::IsInputEnabled());
}

} // namespace Vorna
