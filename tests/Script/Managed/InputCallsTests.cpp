#include "ImGui/ImGuiExFrameDriver.h"
#include "Platform/GLFW/ScriptedDesktop.h"
#include "Script/Managed/ScriptCallFamilyScripts.h"
#include "Script/Managed/ScriptGlueFixture.h"

#include "Support/HeadlessApplication.h"
#include "Support/ManagedText.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InputCalls.h"

#include "Tessel/Type.h"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <functional>
#include <string>

namespace Vorna {

namespace {

using TestSupport::TakeManagedText;

// The bits the input scripts answer with.
constexpr int32_t Pressed = 1, Held = 2, Down = 4, Released = 8, ToggledOn = 16;
constexpr int32_t CapsLock = 280;

// A played scene whose scripts poll input, over a GLFW window on the null platform whose desktop
// (cursor, joysticks) the test writes. Each frame runs as the application runs one: the window's
// event pump (held keys, controller poll), the events, the scripts' queries, the end of frame.
class InputCallsTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		Input::SetHostWindow(m_Window.Window);
		m_Scene = Ref<Scene>::Create("InputLevel");
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		m_Scene->OnRuntimeStart();
		m_Scripts = &m_Bound.Context.LoadAssembly(ScriptGlueTest::ScriptCallFamilyAssemblyPath());
		ASSERT_EQ(m_Scripts->m_LoadStatus, 0);
	}

	void TearDown() override
	{
		m_Scene->OnRuntimeStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		Input::SetHostWindow(nullptr);
		Input::ResetState();
	}

	void Frame(const std::function<void()>& events, const std::function<void()>& queries)
	{
		m_Window.Window->ProcessEvents();
		events();
		queries();
		Input::ClearReleasedKeys();
	}

	const Tessel::Type& Scripts() { return m_Scripts->GetType("CallTests.InputScripts"); }
	int32_t Key(int32_t key) { return Scripts().InvokeStaticMethod<int32_t>("Key", key); }
	int32_t Mouse() { return Scripts().InvokeStaticMethod<int32_t>("Mouse", int32_t(GLFW_MOUSE_BUTTON_LEFT)); }
	int32_t Button(int32_t id, int32_t button) { return Scripts().InvokeStaticMethod<int32_t>("ControllerButton", id, button); }
	float Axis(int32_t id, int32_t axis) { return Scripts().InvokeStaticMethod<float>("Axis", id, axis); }

	TestSupport::ScriptedDesktop m_Desktop;
	TestSupport::NullPlatformWindow m_Window { m_Desktop };
	ScriptGlueTest::BoundCoreAssembly m_Bound;
	Tessel::ManagedAssembly* m_Scripts = nullptr;
	Ref<Scene> m_Scene;
};

struct KeyFrame
{
	std::function<void(GLFWWindow&)> Events;
	int32_t KeyA;
	int32_t CapsLockKey;
};

} // namespace

TEST_F(InputCallsTest, KeysFrameByFrame)
{
	const auto none = [](GLFWWindow&) {};
	const KeyFrame frames[] = {
		{ [](GLFWWindow& w) { w.OnKey(GLFW_KEY_A, 30, GLFW_PRESS, 0); }, Pressed | Down, 0 },
		{ none, Held | Down, 0 },
		{ [](GLFWWindow& w) { w.OnKey(GLFW_KEY_CAPS_LOCK, 58, GLFW_PRESS, GLFW_MOD_CAPS_LOCK); }, Held | Down, Pressed | Down | ToggledOn },
		{ [](GLFWWindow& w) { w.OnKey(GLFW_KEY_A, 30, GLFW_RELEASE, GLFW_MOD_CAPS_LOCK); }, Released, Held | Down | ToggledOn },
		{ [](GLFWWindow& w) { w.OnKey(GLFW_KEY_CAPS_LOCK, 58, GLFW_RELEASE, GLFW_MOD_CAPS_LOCK); }, 0, Released | ToggledOn },
		{ [](GLFWWindow& w) { w.OnKey(GLFW_KEY_CAPS_LOCK, 58, GLFW_PRESS, 0); }, 0, Pressed | Down },
	};
	int frameNumber = 0;
	for (const KeyFrame& frame : frames)
	{
		Frame([&] { frame.Events(*m_Window.Window); }, [&] {
			EXPECT_EQ(Key(GLFW_KEY_A), frame.KeyA) << "frame " << frameNumber;
			EXPECT_EQ(Key(GLFW_KEY_A), frame.KeyA) << "a second poll in frame " << frameNumber;
			EXPECT_EQ(Key(CapsLock), frame.CapsLockKey) << "frame " << frameNumber;
		});
		++frameNumber;
	}
	EXPECT_EQ(Key(GLFW_KEY_B), 0) << "a key never seen";
}

TEST_F(InputCallsTest, MouseButtonsReachScriptsOverTheSceneViewOnly)
{
	Testing::ImGuiExFrameDriver imgui; // "Panel" covers x < 416
	const auto drawViewport = [] {
		ImGui::SetNextWindowPos(ImVec2(600.0f, 0.0f));
		ImGui::SetNextWindowSize(ImVec2(400.0f, 400.0f));
		ImGui::Begin("Viewport", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
		ImGui::End();
	};
	const auto hover = [&](ImVec2 position) {
		imgui.MoveMouse(position);
		imgui.Frame([] {}, drawViewport);
		imgui.Frame([] {}, drawViewport);
	};
	const ImVec2 overViewport(700.0f, 100.0f), overPanel(100.0f, 100.0f), overNothing(1200.0f, 800.0f);

	struct MouseFrame
	{
		ImVec2 Cursor;
		int Action; // -1: no event
		int32_t Expected;
	};
	const MouseFrame frames[] = {
		{ overViewport, GLFW_PRESS, Pressed | Down },
		{ overPanel, -1, 0 },
		{ overNothing, -1, Held | Down },
		{ overViewport, -1, Held | Down },
		{ overPanel, GLFW_RELEASE, 0 },
		{ overViewport, GLFW_PRESS, Pressed | Down },
		{ overNothing, GLFW_RELEASE, Released },
	};
	int frameNumber = 0;
	for (const MouseFrame& frame : frames)
	{
		hover(frame.Cursor);
		Frame([&] {
			if (frame.Action >= 0)
				m_Window.Window->OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, frame.Action, 0);
		}, [&] { EXPECT_EQ(Mouse(), frame.Expected) << "frame " << frameNumber; });
		++frameNumber;
	}

	// An application running without its ImGui layer has no panels over the scene view, whatever
	// a stray ImGui context says.
	hover(overPanel);
	Application application(TestSupport::HeadlessApplicationSpecification());
	Input::SetHostWindow(m_Window.Window);
	Frame([&] { m_Window.Window->OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0); }, [&] { EXPECT_EQ(Mouse(), Pressed | Down); });
}

TEST_F(InputCallsTest, MousePositionAndCursorMode)
{
	m_Desktop.Cursor = { 120.0, 45.0 };
	EXPECT_EQ(Scripts().InvokeStaticMethod<float>("MouseCoordinate", int32_t(0)), 120.0f);
	EXPECT_EQ(Scripts().InvokeStaticMethod<float>("MouseCoordinate", int32_t(1)), 45.0f);

	for (int32_t mode : { 2, 1, 0 })
	{
		EXPECT_EQ(Scripts().InvokeStaticMethod<int32_t>("SetAndReadCursorMode", mode), mode);
		EXPECT_EQ(int32_t(m_Window.Window->GetCursorMode()), mode);
	}
	EXPECT_EQ(Scripts().InvokeStaticMethod<int32_t>("SetAndReadCursorMode", int32_t(7)), 0) << "not a mode: refused";
}

TEST_F(InputCallsTest, StandInControllerFrameByFrame)
{
	Frame([] {}, [&] {
		EXPECT_EQ(TakeManagedText(Scripts().InvokeStaticMethod<Tessel::String>("Controllers")), "");
		EXPECT_EQ(Scripts().InvokeStaticMethod<int32_t>("NameIsNull", int32_t(0)), 1);
	});

	TestSupport::ScriptedJoystick& pad = m_Desktop.Joysticks[3];
	pad = { "Stand-in Pad", { 0, 0 }, { 0.15f, -0.3f }, { GLFW_HAT_CENTERED } };
	Frame([] {}, [&] {
		EXPECT_EQ(TakeManagedText(Scripts().InvokeStaticMethod<Tessel::String>("Controllers")), "3=Stand-in Pad");
		EXPECT_EQ(Axis(3, 0), 0.15f) << "no dead zone yet";
		EXPECT_EQ(Scripts().InvokeStaticMethod<float>("Deadzone", int32_t(3), int32_t(0)), 0.0f);
		EXPECT_EQ(Scripts().InvokeStaticMethod<float>("Deadzone", int32_t(3), int32_t(9)), 0.0f) << "an axis never reported";
		Scripts().InvokeStaticMethod("SetDeadzone", int32_t(3), int32_t(0), 0.2f);
		Scripts().InvokeStaticMethod("SetDeadzone", int32_t(3), int32_t(1), 0.2f);
		Scripts().InvokeStaticMethod("SetDeadzone", int32_t(5), int32_t(0), 0.2f); // an empty slot: nothing
	});

	pad.Buttons[1] = GLFW_PRESS;
	pad.Hats[0] = GLFW_HAT_RIGHT_UP;
	Frame([] {}, [&] {
		EXPECT_EQ(Button(3, 1), Pressed | Down);
		EXPECT_EQ(Button(3, 0), 0);
		EXPECT_EQ(Button(3, 7), 0) << "a button never reported";
		EXPECT_EQ(Axis(3, 0), 0.0f) << "0.15 is inside the dead zone";
		EXPECT_EQ(Axis(3, 1), -0.3f);
		EXPECT_EQ(Scripts().InvokeStaticMethod<float>("Deadzone", int32_t(3), int32_t(0)), 0.2f);
		EXPECT_EQ(Scripts().InvokeStaticMethod<int32_t>("Hat", int32_t(3), int32_t(0)), GLFW_HAT_RIGHT_UP);
	});
	Frame([] {}, [&] { EXPECT_EQ(Button(3, 1), Held | Down); });
	pad.Buttons[1] = GLFW_RELEASE;
	Frame([] {}, [&] { EXPECT_EQ(Button(3, 1), Released); });
	Frame([] {}, [&] { EXPECT_EQ(Button(3, 1), 0); });

	Frame([] {}, [&] {
		for (int32_t button = 0; button < 2; ++button)
			EXPECT_EQ(Button(5, button), 0) << "an empty slot reports no release either";
		EXPECT_EQ(Axis(5, 0), 0.0f);
		EXPECT_EQ(Scripts().InvokeStaticMethod<float>("Deadzone", int32_t(5), int32_t(0)), 0.0f);
		EXPECT_EQ(Scripts().InvokeStaticMethod<int32_t>("Hat", int32_t(5), int32_t(0)), 0);
	});

	m_Desktop.Joysticks.erase(3);
	Frame([] {}, [&] {
		EXPECT_EQ(TakeManagedText(Scripts().InvokeStaticMethod<Tessel::String>("Controllers")), "");
		EXPECT_EQ(Button(3, 1), 0);
		EXPECT_EQ(Axis(3, 1), 0.0f);
	});
}

} // namespace Vorna
