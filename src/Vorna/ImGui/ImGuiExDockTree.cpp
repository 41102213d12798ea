#include "Vorna/ImGui/ImGuiExDockTree.h"

#include <imgui_internal.h>

namespace Vorna::ImGuiEx {

void CollapseEmptyLeavesInSubtree(ImGuiDockNode* node, ImGuiID keep)
{
	while (node && node->IsSplitNode())
	{
		ImGuiDockNode* first = node->ChildNodes[0];
		CollapseEmptyLeavesInSubtree(first, keep);
		// Removing the first child merged its sibling into this node: visit what the sibling held.
		// A leaf sibling now stands in this node's place and stays.
		if (node->ChildNodes[0] != first)
		{
			if (!node->IsSplitNode())
				return;
			continue;
		}
		node = node->ChildNodes[1];
	}
	if (!node || node->Windows.Size > 0 || node->ID == keep)
		return;
	// Left set, removal would pass the central-node role on to the parent.
	node->LocalFlags &= ~ImGuiDockNodeFlags_CentralNode;
	ImGui::DockBuilderRemoveNode(node->ID);
}

void ClearDockNodeFlagsInSubtree(ImGuiDockNode* node, ImGuiDockNodeFlags flags)
{
	if (!node)
		return;
	if (node->LocalFlags & flags)
	{
		node->LocalFlags &= ~flags;
		node->MergedFlags = node->SharedFlags | node->LocalFlags | node->LocalFlagsInWindows;
	}
	ClearDockNodeFlagsInSubtree(node->ChildNodes[0], flags);
	ClearDockNodeFlagsInSubtree(node->ChildNodes[1], flags);
}

} // namespace Vorna::ImGuiEx
