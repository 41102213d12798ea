#include "Vorna/ImGui/ImGuiInput.h"

namespace Vorna::ImGuiEx {

namespace {

bool s_InputEnabled = true;
bool s_WantsTextInput = false;

} // namespace

bool IsInputEnabled()
{
	return s_InputEnabled;
}

void SetInputEnabled(bool enabled)
{
	s_InputEnabled = enabled;
}

bool WantsTextInput()
{
	return s_WantsTextInput;
}

void SetWantsTextInput(bool wants)
{
	s_WantsTextInput = wants;
}

} // namespace Vorna::ImGuiEx
