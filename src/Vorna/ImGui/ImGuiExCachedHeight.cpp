#include "Vorna/ImGui/ImGuiExCachedHeight.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace Vorna::ImGuiEx {

float GetCachedHeight(const char* id, float defaultHeight)
{
	return ImGui::GetStateStorage()->GetFloat(ImGui::GetID(id), defaultHeight);
}

void BeginCachedHeight(const char* id)
{
	ImGui::PushID(id);
	ImGui::GetStateStorage()->SetFloat(ImGui::GetID("##start_y"), ImGui::GetCursorPosY());
}

void EndCachedHeight()
{
	ImGuiStorage* storage = ImGui::GetStateStorage();
	const float start = storage->GetFloat(ImGui::GetID("##start_y"), 0.0f);
	// The id BeginCachedHeight pushed is the one GetCachedHeight(id) computes outside the scope.
	const ImGuiID blockId = ImGui::GetCurrentWindow()->IDStack.back();
	ImGui::PopID();
	storage->SetFloat(blockId, ImGui::GetCursorPosY() - start);
}

} // namespace Vorna::ImGuiEx
