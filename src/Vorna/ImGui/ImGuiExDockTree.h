#pragma once

#include <imgui.h>

struct ImGuiDockNode;

// Operations on ImGui dock trees (the dock manager's layouts). Main thread, inside an ImGui frame.
namespace Vorna::ImGuiEx {

// Removes every leaf below `root` that holds no window, except the leaf `keep`; a removed leaf's
// sibling takes its parent's place. A removed leaf never hands the central-node role to its parent.
void CollapseEmptyLeavesInSubtree(ImGuiDockNode* root, ImGuiID keep);
// Clears `flags` from the local flags of `root` and every node below it.
void ClearDockNodeFlagsInSubtree(ImGuiDockNode* root, ImGuiDockNodeFlags flags);

} // namespace Vorna::ImGuiEx
