#include "Platform/GLFW/ScriptedDesktop.h"

#include <gtest/gtest.h>

namespace Vorna {

using TestSupport::NullPlatformWindow;
using TestSupport::ScriptedDesktop;

namespace {

// One GLFW callback: a key (or, with Button set, a mouse button) and its action.
struct Callback
{
	int Action;
	bool Button = false;
};

struct FrameExpectation
{
	std::vector<Callback> Callbacks;
	KeyState State;
	bool Pressed;
};

struct TimelineCase
{
	const char* Name;
	std::vector<FrameExpectation> Frames;
};

// One frame as the application runs it: the pump, the callbacks GLFW delivers, the queries, the
// end of the frame submission.
class InputTimelineTest : public ::testing::TestWithParam<TimelineCase>
{
};

} // namespace

TEST_P(InputTimelineTest, StatesFollowTheFrames)
{
	ScriptedDesktop desktop;
	NullPlatformWindow fixture(desktop); // no event callback: the input state is tracked anyway
	// A case follows either the key A or the left button.
	const bool button = GetParam().Frames.front().Callbacks.front().Button;
	int frameNumber = 0;
	for (const FrameExpectation& frame : GetParam().Frames)
	{
		Input::TransitionPressedKeys();
		Input::TransitionPressedButtons();
		for (const Callback& callback : frame.Callbacks)
		{
			if (callback.Button)
				fixture.Window->OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, callback.Action, 0);
			else
				fixture.Window->OnKey(GLFW_KEY_A, 30, callback.Action, 0);
		}
		const KeyState state = button ? Input::GetMouseButtonState(MouseButton::Left) : Input::GetKeyState(KeyCode::A);
		const bool pressed = button ? Input::IsMouseButtonPressed(MouseButton::Left) : Input::IsKeyPressed(KeyCode::A);
		EXPECT_EQ(state, frame.State) << "frame " << frameNumber;
		EXPECT_EQ(pressed, frame.Pressed) << "frame " << frameNumber;
		Input::ClearReleasedKeys();
		++frameNumber;
	}
}

constexpr Callback Press{ GLFW_PRESS }, Repeat{ GLFW_REPEAT }, Release{ GLFW_RELEASE };
constexpr Callback ButtonPress{ GLFW_PRESS, true }, ButtonRelease{ GLFW_RELEASE, true };

INSTANTIATE_TEST_SUITE_P(Keys, InputTimelineTest, ::testing::Values(
	TimelineCase{ "TapWithinOnePoll", { { { Press, Release }, KeyState::Released, true }, { {}, KeyState::None, false } } },
	TimelineCase{ "RepeatInThePressFrame", { { { Press, Repeat }, KeyState::Held, false }, { { Release }, KeyState::Released, false } } },
	TimelineCase{ "ThreeFrameHold", { { { Press }, KeyState::Pressed, true }, { {}, KeyState::Held, false }, { {}, KeyState::Held, false },
		{ { Release }, KeyState::Released, false }, { {}, KeyState::None, false } } },
	TimelineCase{ "ButtonTap", { { { ButtonPress, ButtonRelease }, KeyState::Released, true }, { {}, KeyState::None, false } } },
	TimelineCase{ "ButtonHold", { { { ButtonPress }, KeyState::Pressed, true }, { {}, KeyState::Held, false }, { { ButtonRelease }, KeyState::Released, false } } }),
	[](const auto& info) { return std::string(info.param.Name); });

TEST(InputTest, LastScrollOfAFrameWinsUntilTheFrameEnds)
{
	ScriptedDesktop desktop;
	NullPlatformWindow fixture(desktop);
	fixture.Record();
	fixture.Window->OnScroll(0.0, 1.0);
	fixture.Window->OnScroll(0.0, 3.0);
	EXPECT_EQ(Input::GetMouseScrollY(), 3.0f);
	EXPECT_EQ(fixture.Events.size(), 2u);
	Input::ClearReleasedKeys();
	EXPECT_EQ(Input::GetMouseScrollY(), 0.0f);
}

TEST(InputTest, ModsOfTheLatestKeyDecideTheLockKeys)
{
	ScriptedDesktop desktop;
	NullPlatformWindow fixture(desktop);
	fixture.Window->OnKey(GLFW_KEY_A, 30, GLFW_PRESS, GLFW_MOD_CAPS_LOCK | GLFW_MOD_SHIFT);
	EXPECT_TRUE(Input::IsKeyToggledOn(KeyCode::CapsLock));
	EXPECT_FALSE(Input::IsKeyToggledOn(KeyCode::NumLock));
	EXPECT_FALSE(Input::IsKeyToggledOn(KeyCode::A));
	fixture.Window->OnKey(GLFW_KEY_A, 30, GLFW_RELEASE, 0);
	EXPECT_FALSE(Input::IsKeyToggledOn(KeyCode::CapsLock));
}

struct AxisCase
{
	std::vector<float> Axes;
	std::optional<float> DeadZone;
	float Expected;
};

class ControllerAxisTest : public ::testing::TestWithParam<AxisCase>
{
};

// An axis reads 0 unless its magnitude is strictly above its dead zone.
TEST_P(ControllerAxisTest, DeadZoneAppliesStrictly)
{
	const AxisCase& c = GetParam();
	ScriptedDesktop desktop;
	Input::ResetState();
	desktop.Joysticks[2].Axes = c.Axes;
	Input::Update();
	if (c.DeadZone)
	{
		Input::SetControllerDeadzone(2, 0, *c.DeadZone);
		Input::Update();
	}
	EXPECT_FLOAT_EQ(Input::GetControllerAxis(2, 0), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Axes, ControllerAxisTest, ::testing::Values(
	AxisCase{ { -0.05f }, 0.1f, 0.0f },
	AxisCase{ { -0.05f }, std::nullopt, -0.05f },
	AxisCase{ { 0.1f }, 0.1f, 0.0f },
	AxisCase{ { 0.5f }, 0.1f, 0.5f },
	AxisCase{ {}, std::nullopt, 0.0f }));

TEST(InputTest, ControllerButtonsFollowThePolls)
{
	ScriptedDesktop desktop;
	Input::ResetState();
	desktop.Joysticks[1] = { "Pad", { GLFW_RELEASE, GLFW_PRESS }, {}, { GLFW_HAT_UP } };
	const auto frame = [] {
		Input::TransitionPressedButtons();
		Input::Update();
	};

	frame();
	EXPECT_TRUE(Input::IsControllerButtonPressed(1, 1));
	EXPECT_TRUE(Input::IsControllerButtonDown(1, 1));
	EXPECT_FALSE(Input::IsControllerButtonPressed(1, 0));
	EXPECT_EQ(Input::GetControllerHat(1, 0), GLFW_HAT_UP);
	EXPECT_EQ(Input::GetControllerName(1), "Pad");
	Input::ClearReleasedKeys();

	frame();
	EXPECT_TRUE(Input::IsControllerButtonHeld(1, 1));
	EXPECT_TRUE(Input::IsControllerButtonDown(1, 1));
	Input::ClearReleasedKeys();

	desktop.Joysticks[1].Buttons[1] = GLFW_RELEASE;
	frame();
	EXPECT_TRUE(Input::IsControllerButtonReleased(1, 1));
	EXPECT_FALSE(Input::IsControllerButtonDown(1, 1));
	Input::ClearReleasedKeys();
	EXPECT_FALSE(Input::IsControllerButtonReleased(1, 1));

	desktop.Joysticks.erase(1);
	frame();
	EXPECT_FALSE(Input::IsControllerPresent(1));
	EXPECT_TRUE(Input::GetConnectedControllerIDs().empty());
}

TEST(InputTest, AbsentControllerAnswersFalseAndZero)
{
	ScriptedDesktop desktop;
	Input::ResetState();
	Input::Update();
	EXPECT_FALSE(Input::IsControllerButtonPressed(7, 0));
	EXPECT_FALSE(Input::IsControllerButtonReleased(7, 0));
	EXPECT_FALSE(Input::IsControllerButtonDown(7, 0));
	EXPECT_EQ(Input::GetControllerDeadzone(7, 0), 0.0f);
	EXPECT_EQ(Input::GetControllerName(7), "");
	Input::SetControllerDeadzone(7, 0, 0.5f);
	EXPECT_FALSE(Input::IsControllerPresent(7));
}

} // namespace Vorna
