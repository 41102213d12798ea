#include "Vorna/ImGui/ImGuiCalls.h"

#include <utility>

namespace Vorna {

namespace {

ImGuiCalls* s_Calls = nullptr;

} // namespace

ImGuiCalls* ImGuiCalls::Get()
{
	return s_Calls;
}

ImGuiCalls* ImGuiCalls::Set(ImGuiCalls* calls)
{
	return std::exchange(s_Calls, calls);
}

} // namespace Vorna
