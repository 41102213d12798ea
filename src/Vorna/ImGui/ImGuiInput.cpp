#include "Vorna/ImGui/ImGuiInput.h"

#include <imgui.h>

namespace Vorna::ImGuiEx {

namespace {

// Without an ImGui context (headless runs, tests of the cursor capture) the flags are kept here.
bool s_InputEnabled = true;
bool s_WantsTextInput = false;

// Only the mouse is taken from ImGui while the cursor is hidden or locked. Keyboard navigation
// stays as the layer configured it: clearing a navigation bit here would lose it for good.
constexpr ImGuiConfigFlags MouseInputFlags = ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange;

} // namespace

bool IsInputEnabled()
{
	if (!ImGui::GetCurrentContext())
		return s_InputEnabled;
	return (ImGui::GetIO().ConfigFlags & MouseInputFlags) == 0;
}

void SetInputEnabled(bool enabled)
{
	s_InputEnabled = enabled;
	if (!ImGui::GetCurrentContext())
		return;
	ImGuiIO& io = ImGui::GetIO();
	io.ConfigFlags &= ~MouseInputFlags;
	if (!enabled)
		io.ConfigFlags |= MouseInputFlags;
}

bool WantsTextInput()
{
	if (ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput)
		return true;
	return s_WantsTextInput;
}

void SetWantsTextInput(bool wants)
{
	s_WantsTextInput = wants;
}

} // namespace Vorna::ImGuiEx
