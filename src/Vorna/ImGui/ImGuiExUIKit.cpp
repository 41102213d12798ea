#include "Vorna/ImGui/ImGuiExUIKit.h"

#include <imgui_internal.h>

#include <string>

namespace Vorna::ImGuiEx {

void DrawItemActivityOutline(int flags, ImU32 colour, float rounding)
{
	const ImGuiContext& g = *GImGui;
	if (g.LastItemData.ItemFlags & ImGuiItemFlags_Disabled)
		return;
	if (rounding < 0.0f)
		rounding = ImGui::GetStyle().FrameRounding;
	const ImVec2 min = ImGui::GetItemRectMin();
	const ImVec2 max = ImGui::GetItemRectMax();
	const ImRect rect(ImVec2(min.x - 1.0f, min.y - 1.0f), ImVec2(max.x + 1.0f, max.y + 1.0f));
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	if ((flags & OutlineFlags_WhenActive) && ImGui::IsItemActive())
	{
		const ImU32 outline = (flags & OutlineFlags_HighlightActive) ? colour : IM_COL32(60, 60, 60, 255);
		drawList->AddRect(rect.Min, rect.Max, outline, rounding, 0, 1.5f);
	}
	else if ((flags & OutlineFlags_WhenHovered) && ImGui::IsItemHovered() && !ImGui::IsItemActive())
	{
		drawList->AddRect(rect.Min, rect.Max, IM_COL32(60, 60, 60, 255), rounding, 0, 1.5f);
	}
	else if ((flags & OutlineFlags_WhenInactive) && !ImGui::IsItemHovered() && !ImGui::IsItemActive())
	{
		drawList->AddRect(rect.Min, rect.Max, IM_COL32(50, 50, 50, 255), rounding, 0, 1.0f);
	}
}

bool DragScalar(const char* label, ImGuiDataType dataType, void* value, float speed, const void* min, const void* max,
	const char* format, ImGuiSliderFlags flags)
{
	// A format without a conversion prints the text as it stands and leaves the value unrounded.
	if (GImGui->CurrentItemFlags & ImGuiItemFlags_MixedValue)
		format = "---";
	const bool changed = ImGui::DragScalar(label, dataType, value, speed, min, max, format, flags);
	DrawItemActivityOutline(OutlineFlags_All, AccentColour, ImGui::GetStyle().FrameRounding);
	return changed;
}

ScopedDisable::ScopedDisable(bool disabled) : m_Disabled(disabled)
{
	if (m_Disabled)
		ImGui::BeginDisabled(true);
}

ScopedDisable::~ScopedDisable()
{
	if (m_Disabled)
		ImGui::EndDisabled();
}

void SetTooltip(std::string_view text, float delay, bool allowWhenDisabled, ImVec2 padding)
{
	const ImGuiHoveredFlags hoveredFlags = allowWhenDisabled ? ImGuiHoveredFlags_AllowWhenDisabled : ImGuiHoveredFlags_None;
	if (!ImGui::IsItemHovered(hoveredFlags) || GImGui->HoveredIdTimer <= delay)
		return;
	ImGui::SetNextWindowViewport(ImGui::GetWindowViewport()->ID);
	ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
	ImGui::BeginTooltip();
	ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.8235f, 0.8235f, 0.8235f, 1.0f));
	ImGui::TextUnformatted(text.data(), text.data() + text.size());
	ImGui::PopStyleColor();
	ImGui::EndTooltip();
	ImGui::PopStyleVar();
}

void DrawQuestionCircleIcon(const ImRect& rect, ImU32 tintNormal, ImU32 tintHovered, ImU32 tintPressed)
{
	const ImU32 tint = ImGui::IsItemActive() ? tintPressed : ImGui::IsItemHovered() ? tintHovered : tintNormal;
	const float radius = rect.GetWidth() * 0.5f;
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	drawList->AddCircle(rect.GetCenter(), radius - 0.5f, tint, 0, 1.0f);
	const ImVec2 mark = ImGui::CalcTextSize("?");
	const float scale = (rect.GetHeight() * 0.75f) / mark.y;
	const float fontSize = ImGui::GetFontSize() * scale;
	drawList->AddText(ImGui::GetFont(), fontSize, ImVec2(rect.GetCenter().x - mark.x * scale * 0.5f, rect.GetCenter().y - mark.y * scale * 0.5f), tint, "?");
}

namespace Draw {

void Underline(bool fullWidth, float offsetX, float offsetY, float thickness)
{
	const ImVec2 cursor = ImGui::GetCursorScreenPos();
	const ImVec2 start(cursor.x + offsetX, cursor.y + offsetY);
	const float right = fullWidth ? ImGui::GetWindowPos().x + ImGui::GetWindowWidth() : start.x + ImGui::GetContentRegionAvail().x;
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
	if (window->DC.CurrentColumns)
		ImGui::PushColumnsBackground();
	else if (ImGui::GetCurrentTable())
		ImGui::TablePushBackgroundChannel();
	drawList->AddLine(start, ImVec2(right, start.y), IM_COL32(26, 26, 26, 255), thickness);
	if (window->DC.CurrentColumns)
		ImGui::PopColumnsBackground();
	else if (ImGui::GetCurrentTable())
		ImGui::TablePopBackgroundChannel();
}

} // namespace Draw

namespace Widgets {

bool EditVec3(const char* label, ImVec2 size, float resetValue, bool& manuallyEdited, glm::vec3& value, VectorAxis mixedAxes,
	float speed, glm::vec3 min, glm::vec3 max, const char* format, ImGuiSliderFlags flags)
{
	static constexpr const char* AxisNames[3] = { "X", "Y", "Z" };
	static constexpr ImU32 AxisColours[3] = { IM_COL32(168, 46, 2, 255), IM_COL32(112, 162, 22, 255), IM_COL32(51, 122, 210, 255) };

	bool changed = false;
	ImGui::PushID(label);
	const float spacing = ImGui::GetStyle().ItemSpacing.x;
	const float buttonSide = ImGui::GetFrameHeight();
	const float fieldWidth = ImMax(1.0f, (size.x - 3.0f * buttonSide - 2.0f * spacing) / 3.0f);
	for (int axis = 0; axis < 3; ++axis)
	{
		if (axis > 0)
			ImGui::SameLine(0.0f, spacing);
		ImGui::PushStyleColor(ImGuiCol_Button, ImGui::ColorConvertU32ToFloat4(AxisColours[axis]));
		if (ImGui::Button(AxisNames[axis], ImVec2(buttonSide, buttonSide)))
		{
			value[axis] = resetValue;
			manuallyEdited = true;
		}
		ImGui::PopStyleColor();
		ImGui::SameLine(0.0f, 0.0f);
		ImGui::SetNextItemWidth(fieldWidth);
		const bool mixed = (static_cast<int>(mixedAxes) & (1 << axis)) != 0;
		ImGui::PushItemFlag(ImGuiItemFlags_MixedValue, mixed);
		const std::string id = std::string("##") + AxisNames[axis];
		const void* low = min[axis] < max[axis] ? &min[axis] : nullptr;
		const void* high = min[axis] < max[axis] ? &max[axis] : nullptr;
		changed |= DragScalar(id.c_str(), ImGuiDataType_Float, &value[axis], speed, low, high, format, flags);
		ImGui::PopItemFlag();
	}
	ImGui::PopID();
	return changed || manuallyEdited;
}

} // namespace Widgets

} // namespace Vorna::ImGuiEx
