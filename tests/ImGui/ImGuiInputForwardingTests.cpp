#include "Vorna/ImGui/ImGuiInputForwarding.h"

#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Events/MouseEvent.h"
#include "Vorna/Platform/Input.h"

#include "ImGui/ImGuiContextFixture.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <vector>

namespace Vorna {
namespace {

// The input state as the window leaves it before it raises a key event.
template<typename InputState = Input>
void SetKeyHeld(KeyCode key, bool held)
{
	if constexpr (requires { InputState::SetKeyDown(key, held); })
		InputState::SetKeyDown(key, held);
	else
		InputState::UpdateKeyState(key, held ? KeyState::Held : KeyState::None);
}

// A stand-in for the platform back end's key table: three keys have ImGui names.
int TranslateKey(int keyCode, int)
{
	switch (keyCode)
	{
		case 65: return ImGuiKey_A;
		case 340: return ImGuiKey_LeftShift;
		case 344: return ImGuiKey_RightShift;
		default: return ImGuiKey_None;
	}
}

struct ImGuiInputForwardingTest : Testing::ImGuiContextFixture
{
	ImGuiInputForwardingTest() { SetImGuiKeyTranslator(&TranslateKey); }
	~ImGuiInputForwardingTest() override
	{
		SetImGuiKeyTranslator(nullptr);
		Input::ResetState();
	}

	static const ImVector<ImGuiInputEvent>& Queue() { return ImGui::GetCurrentContext()->InputEventsQueue; }

	// The state ImGui will apply to the key: its last queued event (ImGui drops repeats of a state).
	static std::optional<bool> QueuedKeyDown(ImGuiKey key)
	{
		for (int i = Queue().Size - 1; i >= 0; --i)
		{
			if (Queue()[i].Type == ImGuiInputEventType_Key && Queue()[i].Key.Key == key)
				return Queue()[i].Key.Down;
		}
		return std::nullopt;
	}

	void Forward(Event&& event) { ForwardInputToImGui(event, &m_WindowHandle); }
	void Key(KeyCode key, bool down)
	{
		SetKeyHeld(key, down);
		if (down)
			Forward(KeyPressedEvent(key, 0));
		else
			Forward(KeyReleasedEvent(key));
	}

	int m_WindowHandle = 0; // its address stands for the window's native handle
};

TEST_F(ImGuiInputForwardingTest, MouseButtonsZeroToFourReachImGuiAndHigherOnesAreDropped)
{
	for (int button = 0; button <= 5; ++button)
	{
		const int queued = Queue().Size;
		Forward(MouseButtonPressedEvent(MouseButton(button)));
		if (button == 5)
		{
			EXPECT_EQ(Queue().Size, queued) << "button 5";
			continue;
		}
		ASSERT_EQ(Queue().Size, queued + 1) << "button " << button;
		EXPECT_EQ(Queue().back().MouseButton.Button, button);
		EXPECT_TRUE(Queue().back().MouseButton.Down);
	}
	Forward(MouseButtonReleasedEvent(MouseButton(1)));
	EXPECT_EQ(Queue().back().MouseButton.Button, 1);
	EXPECT_FALSE(Queue().back().MouseButton.Down);
}

TEST_F(ImGuiInputForwardingTest, ModifierStaysDownWhileTheOtherKeyOfItsPairIsHeld)
{
	Key(KeyCode::LeftShift, true);
	Key(KeyCode::RightShift, true);
	Key(KeyCode::LeftShift, false);
	EXPECT_EQ(QueuedKeyDown(ImGuiMod_Shift), true) << "right shift still held";
	EXPECT_EQ(QueuedKeyDown(ImGuiKey_LeftShift), false);

	Key(KeyCode::RightShift, false);
	EXPECT_EQ(QueuedKeyDown(ImGuiMod_Shift), false);

	Key(KeyCode::RightControl, true);
	EXPECT_EQ(QueuedKeyDown(ImGuiMod_Ctrl), true);
	EXPECT_EQ(QueuedKeyDown(ImGuiMod_Alt), std::nullopt) << "other modifiers untouched";
}

TEST_F(ImGuiInputForwardingTest, KeysGoThroughTheTranslation)
{
	Key(KeyCode(65), true);
	EXPECT_EQ(QueuedKeyDown(ImGuiKey_A), true);

	// A key ImGui has no name for changes nothing.
	const int queued = Queue().Size;
	Key(KeyCode::F2, true);
	EXPECT_EQ(Queue().Size, queued);
}

TEST_F(ImGuiInputForwardingTest, MousePositionIsMovedByTheWindowsViewportOnlyWithViewports)
{
	ImGuiViewport* viewport = ImGui::GetMainViewport();
	viewport->PlatformHandle = &m_WindowHandle;
	viewport->Pos = ImVec2(100.0f, 50.0f);

	struct Case
	{
		bool Viewports;
		void* Handle;
		ImVec2 Expected;
	};
	int otherWindow = 0;
	const Case cases[] = {
		{ true, &m_WindowHandle, ImVec2(110.0f, 70.0f) },
		{ true, &otherWindow, ImVec2(10.0f, 20.0f) },  // no viewport of its own: no offset
		{ false, &m_WindowHandle, ImVec2(10.0f, 20.0f) },
	};
	for (const Case& c : cases)
	{
		ImGui::GetCurrentContext()->InputEventsQueue.clear();
		ImGui::GetIO().ConfigFlags = c.Viewports ? ImGuiConfigFlags_ViewportsEnable : 0;
		MouseMovedEvent event(10.0f, 20.0f);
		ForwardInputToImGui(event, c.Handle);
		ASSERT_EQ(Queue().Size, 1);
		EXPECT_EQ(Queue()[0].MousePos.PosX, c.Expected.x);
		EXPECT_EQ(Queue()[0].MousePos.PosY, c.Expected.y);
	}
	ImGui::GetIO().ConfigFlags = 0;
	ImGui::GetCurrentContext()->InputEventsQueue.clear();
	viewport->PlatformHandle = nullptr; // ImGui checks at shut-down that no window is left behind
}

TEST_F(ImGuiInputForwardingTest, CursorLeavingMeansNoMousePosition)
{
	Forward(MouseMovedEvent(5.0f, 5.0f));
	ForwardCursorLeftToImGui();
	ASSERT_EQ(Queue().Size, 2);
	EXPECT_EQ(Queue()[1].MousePos.PosX, -FLT_MAX);
	EXPECT_EQ(Queue()[1].MousePos.PosY, -FLT_MAX);
}

TEST_F(ImGuiInputForwardingTest, TextAndWheelArriveAndHandledEventsAndOthersAreLeftAlone)
{
	KeyTypedEvent typed(0x00E9u);
	ForwardInputToImGui(typed, nullptr);
	MouseScrolledEvent scrolled(0.5f, -2.0f);
	ForwardInputToImGui(scrolled, nullptr);
	MouseButtonPressedEvent handled(MouseButton(0));
	handled.Handled = true;
	ForwardInputToImGui(handled, nullptr);

	ASSERT_EQ(Queue().Size, 2);
	EXPECT_EQ(Queue()[0].Text.Char, 0x00E9u);
	EXPECT_EQ(Queue()[1].MouseWheel.WheelX, 0.5f);
	EXPECT_EQ(Queue()[1].MouseWheel.WheelY, -2.0f);
	EXPECT_FALSE(typed.Handled) << "ImGui never consumes an engine event here";
	EXPECT_FALSE(scrolled.Handled);
}

} // namespace
} // namespace Vorna
