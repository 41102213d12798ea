#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/Texture.h"

#include <imgui.h>

// The editor's tree node: ImGui's open/close, selection, keyboard and drag-hold behaviour, with an
// icon (tinted) between the arrow and the label, and arrow and bullet colours of its own. Open
// state lives in the window's state storage under the node's id, as for ImGui's tree nodes, so
// SetNextItemOpen and DefaultOpen apply. When a node returns true without NoTreePushOnOpen, the
// caller calls ImGui::TreePop after its children. A null icon draws none. Main thread.
namespace ImGui {

bool TreeNodeWithIcon(const Vorna::Ref<Vorna::Texture2D>& icon, ImGuiID id, ImGuiTreeNodeFlags flags, const char* label, const char* labelEnd,
	ImColor iconTint = IM_COL32_WHITE);
bool TreeNodeWithIcon(const Vorna::Ref<Vorna::Texture2D>& icon, const char* label, ImGuiTreeNodeFlags flags, ImColor iconTint = IM_COL32_WHITE);
bool TreeNodeWithIcon(const Vorna::Ref<Vorna::Texture2D>& icon, const void* id, ImGuiTreeNodeFlags flags, ImColor iconTint, const char* format, ...)
	IM_FMTARGS(5);

} // namespace ImGui
