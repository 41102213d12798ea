#include "Vorna/ImGui/ImGuiViewportRules.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace Vorna {

namespace {

constexpr ImGuiWindowFlags NotTopLevel = ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_Popup | ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_ChildMenu;

// The position that puts the window inside the rectangle, or at its top-left corner when the
// window is the larger.
ImVec2 ClampInto(ImVec2 position, ImVec2 size, ImVec2 minimum, ImVec2 maximum)
{
	const float x = std::max(minimum.x, std::min(position.x, maximum.x - size.x));
	const float y = std::max(minimum.y, std::min(position.y, maximum.y - size.y));
	return ImVec2(x, y);
}

} // namespace

void KeepTopLevelWindowsInMainViewport()
{
	ImGuiContext& g = *ImGui::GetCurrentContext();
	if (!(g.ConfigFlagsCurrFrame & ImGuiConfigFlags_ViewportsEnable))
		return;
	auto* main = static_cast<ImGuiViewportP*>(ImGui::GetMainViewport());
	for (ImGuiWindow* window : g.Windows)
	{
		// A docked window follows its dock node's host, which is handled as a window of its own.
		if ((window->Flags & NotTopLevel) || window->DockIsActive || !window->Viewport || window->Viewport == main)
			continue;
		// A window whose class asks never to merge (the start-up splash, shown while the main window
		// is still hidden) is meant to be a platform window of its own.
		if (window->WindowClass.ViewportFlagsOverrideSet & ImGuiViewportFlags_NoAutoMerge)
			continue;
		ImGui::SetWindowViewport(window, main);
		// A minimised main window reports a zero size: clamping into it would throw every floating
		// window into one corner.
		if (main->Size.x <= 0.0f || main->Size.y <= 0.0f)
			continue;
		const ImVec2 position = ClampInto(window->Pos, window->Size, main->Pos, ImVec2(main->Pos.x + main->Size.x, main->Pos.y + main->Size.y));
		ImGui::SetWindowPos(window, position, ImGuiCond_Always);
	}
}

void InstallMainViewportRule(ImGuiContext* context)
{
	ImGuiContextHook hook;
	hook.Type = ImGuiContextHookType_EndFramePre;
	hook.Callback = [](ImGuiContext*, ImGuiContextHook*) { KeepTopLevelWindowsInMainViewport(); };
	ImGui::AddContextHook(context, &hook);
}

} // namespace Vorna
