#include "Vorna/ImGui/ImGuiConfiguration.h"

#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/ImGuiViewportRules.h"

#include <imgui.h>

namespace Vorna {

void ConfigureImGuiForEditor(bool imguiRunsOnMainThread)
{
	ImGuiIO& io = ImGui::GetIO();
	io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_DockingEnable;
	if (imguiRunsOnMainThread)
		io.ConfigFlags |= ImGuiConfigFlags_ViewportsEnable;
	else
		VN_CORE_INFO_TAG("ImGui", "ImGui runs on the render thread: popups stay inside the main window (no platform windows)");
	io.ConfigWindowsMoveFromTitleBarOnly = true;
	io.ConfigInputTrickleEventQueue = false;
	io.ConfigDragClickToInputText = true;
	// Stock ImGui with this on makes floating windows inside the main window unclickable.
	io.ConfigViewportsNoAutoMerge = false;
	InstallMainViewportRule(ImGui::GetCurrentContext());
}

} // namespace Vorna
