#include "Vorna/ImGui/ImGuiExUndo.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace Vorna::ImGuiEx {

uint32_t GetActiveItemID()
{
	return GImGui ? GImGui->ActiveId : 0;
}

uint32_t GetPreviousFrameActiveItemID()
{
	return GImGui ? GImGui->ActiveIdPreviousFrame : 0;
}

void BeginUndoFrame()
{
	EditorStack::Get().OnImGuiFrameBegin(GetActiveItemID());
}

} // namespace Vorna::ImGuiEx
