#pragma once

#include "ImGui/ImGuiExFrameDriver.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// What the UI-kit tests read back from a headless frame: the text a call rendered, the open popup
// and its list box, and where an item of a window lies.
namespace Vorna::Testing {

// The text `draw` renders in this frame (ImGui's text log), one string per rendered line, empty
// lines dropped.
inline std::vector<std::string> RenderedLines(const std::function<void()>& draw)
{
	ImGui::LogToBuffer();
	draw();
	std::istringstream text(GImGui->LogBuffer.c_str());
	ImGui::LogFinish();
	std::vector<std::string> lines;
	for (std::string line; std::getline(text, line);)
	{
		while (!line.empty() && line.back() == ' ')
			line.pop_back();
		if (!line.empty())
			lines.push_back(line);
	}
	return lines;
}

// The popup open on top, or null.
inline ImGuiWindow* TopPopup()
{
	const ImGuiContext& g = *GImGui;
	return g.OpenPopupStack.empty() ? nullptr : g.OpenPopupStack.back().Window;
}

// The first child window of `parent` (a popup's list box).
inline ImGuiWindow* ChildOf(const ImGuiWindow* parent)
{
	for (ImGuiWindow* window : GImGui->Windows)
		if (window->ParentWindow == parent && (window->Flags & ImGuiWindowFlags_ChildWindow) && window->Active)
			return window;
	return nullptr;
}

// Where `id` is hovered along the vertical middle of `window`, probing every 2 pixels with one frame
// each; (-1, -1) when nowhere.
inline ImVec2 FindItem(ImGuiExFrameDriver& driver, const std::function<void()>& body, const ImGuiWindow* window, ImGuiID id)
{
	const ImVec2 origin = window->Pos;
	const ImVec2 size = window->Size;
	for (float y = origin.y + 1.0f; y < origin.y + size.y; y += 2.0f)
	{
		const ImVec2 point(origin.x + size.x * 0.5f, y);
		driver.MoveMouse(point);
		driver.Frame(body);
		if (GImGui->HoveredId == id)
			return point;
	}
	return ImVec2(-1.0f, -1.0f);
}

// The centre of row `index` of a list box child window whose rows are one text line each.
inline ImVec2 ListRowCentre(const ImGuiWindow* list, int index)
{
	const float pitch = ImGui::GetTextLineHeight() + GImGui->Style.ItemSpacing.y;
	return ImVec2(list->Pos.x + list->Size.x * 0.3f, list->DC.CursorStartPos.y + pitch * float(index) + ImGui::GetTextLineHeight() * 0.5f);
}

// The rows of the list box filled with `colour` (ImGuiCol_Header marks selected entries), as row
// indices: each fill is a four-vertex rectangle, placed by its middle.
inline std::vector<int> RowsFilledWith(const ImGuiWindow* list, ImU32 colour)
{
	const float pitch = ImGui::GetTextLineHeight() + GImGui->Style.ItemSpacing.y;
	const ImVector<ImDrawVert>& vertices = list->DrawList->VtxBuffer;
	std::vector<int> rows;
	for (int i = 0; i + 3 < vertices.Size; ++i)
	{
		if (vertices[i].col != colour)
			continue;
		const float middle = (vertices[i].pos.y + vertices[i + 2].pos.y) * 0.5f;
		const int row = int((middle - list->DC.CursorStartPos.y) / pitch);
		if (std::find(rows.begin(), rows.end(), row) == rows.end())
			rows.push_back(row);
		i += 3;
	}
	std::sort(rows.begin(), rows.end());
	return rows;
}

} // namespace Vorna::Testing
