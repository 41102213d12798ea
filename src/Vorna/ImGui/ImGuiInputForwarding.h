#pragma once

namespace Vorna {

class Event;

// Turns a window-system key code (GLFW's, as the engine's key codes are) into an ImGuiKey;
// ImGuiKey_None (0) for a key ImGui has no name for.
using ImGuiKeyTranslator = int (*)(int keyCode, int scanCode);

// The translation ForwardInputToImGui uses: the ImGui layer installs its platform back end's.
// Without one, keys only update the modifiers. Main thread, before events flow.
void SetImGuiKeyTranslator(ImGuiKeyTranslator translator);

// Offers a window's key, mouse and text event to the current ImGui context. `platformHandle` is the
// window's native handle: with viewports enabled, positions are moved into desktop coordinates by
// the position of the viewport whose platform handle it is. ImGui never consumes the event here: it
// stays unhandled. Main thread.
void ForwardInputToImGui(Event& event, void* platformHandle);

// ImGui's answer to "the mouse left the window": no mouse position. Main thread.
void ForwardCursorLeftToImGui();

} // namespace Vorna
