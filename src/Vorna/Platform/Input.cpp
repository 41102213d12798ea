#include "Vorna/Platform/Input.h"

#include "Vorna/Core/Window.h"

namespace Vorna {

namespace {

Ref<Window> s_HostWindow;

} // namespace

void Input::SetHostWindow(const Ref<Window>& window)
{
	s_HostWindow = window;
}

Ref<Window> Input::GetHostWindow()
{
	return s_HostWindow;
}

void Input::ClearReleasedKeys()
{
}

} // namespace Vorna
