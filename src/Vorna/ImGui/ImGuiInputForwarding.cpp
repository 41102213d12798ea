#include "Vorna/ImGui/ImGuiInputForwarding.h"

#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Events/MouseEvent.h"
#include "Vorna/Platform/Input.h"

#include <imgui.h>

#include <cfloat>
#include <optional>

namespace Vorna {

namespace {

ImGuiKeyTranslator s_KeyTranslator = nullptr;

constexpr int ImGuiMouseButtons = 5;

struct ModifierPair
{
	KeyCode Left;
	KeyCode Right;
	ImGuiKey Modifier;
};

constexpr ModifierPair ModifierPairs[] = {
	{ KeyCode::LeftShift, KeyCode::RightShift, ImGuiMod_Shift },
	{ KeyCode::LeftControl, KeyCode::RightControl, ImGuiMod_Ctrl },
	{ KeyCode::LeftAlt, KeyCode::RightAlt, ImGuiMod_Alt },
	{ KeyCode::LeftSuper, KeyCode::RightSuper, ImGuiMod_Super },
};

// The modifier a key belongs to, with the other key of its pair.
std::optional<std::pair<ImGuiKey, KeyCode>> FindModifier(KeyCode key)
{
	for (const ModifierPair& pair : ModifierPairs)
	{
		if (key == pair.Left)
			return std::pair{ pair.Modifier, pair.Right };
		if (key == pair.Right)
			return std::pair{ pair.Modifier, pair.Left };
	}
	return std::nullopt;
}

ImVec2 ViewportOffset(void* platformHandle)
{
	if (!(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_ViewportsEnable))
		return ImVec2(0.0f, 0.0f);
	const ImGuiViewport* viewport = platformHandle ? ImGui::FindViewportByPlatformHandle(platformHandle) : nullptr;
	return viewport ? viewport->Pos : ImVec2(0.0f, 0.0f);
}

void ForwardKey(KeyCode key, bool down)
{
	ImGuiIO& io = ImGui::GetIO();
	if (auto modifier = FindModifier(key))
	{
		// Releasing one key of a pair leaves the modifier down while the other is still held.
		io.AddKeyEvent(modifier->first, down || Input::IsKeyDown(modifier->second));
	}
	if (!s_KeyTranslator)
		return;
	const int keyCode = int(key);
	const ImGuiKey imguiKey = ImGuiKey(s_KeyTranslator(keyCode, 0));
	if (imguiKey == ImGuiKey_None)
		return;
	io.AddKeyEvent(imguiKey, down);
	io.SetKeyEventNativeData(imguiKey, keyCode, 0, -1);
}

void ForwardButton(MouseButton button, bool down)
{
	const int index = int(button);
	if (index < 0 || index >= ImGuiMouseButtons)
		return;
	ImGui::GetIO().AddMouseButtonEvent(index, down);
}

} // namespace

void SetImGuiKeyTranslator(ImGuiKeyTranslator translator)
{
	s_KeyTranslator = translator;
}

void ForwardInputToImGui(Event& event, void* platformHandle)
{
	if (event.Handled)
		return;
	ImGuiIO& io = ImGui::GetIO();
	switch (event.GetEventType())
	{
		case EventType::MouseMoved:
		{
			auto& moved = static_cast<MouseMovedEvent&>(event);
			const ImVec2 offset = ViewportOffset(platformHandle);
			io.AddMousePosEvent(moved.GetX() + offset.x, moved.GetY() + offset.y);
			break;
		}
		case EventType::MouseScrolled:
		{
			auto& scrolled = static_cast<MouseScrolledEvent&>(event);
			io.AddMouseWheelEvent(scrolled.GetXOffset(), scrolled.GetYOffset());
			break;
		}
		case EventType::MouseButtonPressed:
			ForwardButton(static_cast<MouseButtonPressedEvent&>(event).GetMouseButton(), true);
			break;
		case EventType::MouseButtonReleased:
			ForwardButton(static_cast<MouseButtonReleasedEvent&>(event).GetMouseButton(), false);
			break;
		case EventType::KeyPressed:
			ForwardKey(static_cast<KeyPressedEvent&>(event).GetKeyCode(), true);
			break;
		case EventType::KeyReleased:
			ForwardKey(static_cast<KeyReleasedEvent&>(event).GetKeyCode(), false);
			break;
		case EventType::KeyTyped:
			// ImGui turns a character beyond its 16-bit range into U+FFFD itself.
			io.AddInputCharacter(static_cast<KeyTypedEvent&>(event).GetCodePoint());
			break;
		default:
			break;
	}
}

void ForwardCursorLeftToImGui()
{
	ImGui::GetIO().AddMousePosEvent(-FLT_MAX, -FLT_MAX);
}

} // namespace Vorna
