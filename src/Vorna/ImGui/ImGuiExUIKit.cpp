#include "Vorna/ImGui/ImGuiExUIKit.h"

#include "Vorna/ImGui/ImGuiEx.h"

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

namespace {

struct AxisColours
{
	ImVec4 Button;
	ImVec4 Hovered;
	ImVec4 Active;
};

constexpr const char* AxisLetters[3] = { "X", "Y", "Z" };
constexpr const char* AxisFieldIDs[3] = { "##X", "##Y", "##Z" };
constexpr AxisColours AxisButtonColours[3] = {
	{ ImVec4(0.8f, 0.1f, 0.15f, 1.0f), ImVec4(0.9f, 0.2f, 0.2f, 1.0f), ImVec4(0.8f, 0.1f, 0.15f, 1.0f) },
	{ ImVec4(0.2f, 0.7f, 0.2f, 1.0f), ImVec4(0.3f, 0.8f, 0.3f, 1.0f), ImVec4(0.2f, 0.7f, 0.2f, 1.0f) },
	{ ImVec4(0.1f, 0.25f, 0.8f, 1.0f), ImVec4(0.2f, 0.35f, 0.9f, 1.0f), ImVec4(0.1f, 0.25f, 0.8f, 1.0f) },
};

// The axis letter's button; true when pressed. Drawn in the atlas's first font (the editor's bold
// face) and left out of keyboard navigation, so that tabbing walks the fields only.
bool AxisResetButton(int axis, ImVec2 size)
{
	ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2.0f, 0.0f));
	ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 1.0f);
	ImGui::PushStyleColor(ImGuiCol_Button, AxisButtonColours[axis].Button);
	ImGui::PushStyleColor(ImGuiCol_ButtonHovered, AxisButtonColours[axis].Hovered);
	ImGui::PushStyleColor(ImGuiCol_ButtonActive, AxisButtonColours[axis].Active);
	ImFont* bold = ImGui::GetIO().Fonts->Fonts[0];
	ImGui::PushFont(bold, bold->LegacySize);
	ImGui::PushItemFlag(ImGuiItemFlags_NoNav, true);
	const bool pressed = ImGui::Button(AxisLetters[axis], size);
	ImGui::PopItemFlag();
	ImGui::PopFont();
	ImGui::PopStyleColor(3);
	ImGui::PopStyleVar(2);
	return pressed;
}

} // namespace

bool EditVec3(std::string_view label, ImVec2 size, float resetValue, bool& manuallyEdited, glm::vec3& value, VectorAxis mixedAxes,
	float speed, glm::vec3 min, glm::vec3 max, const char* format, ImGuiSliderFlags flags)
{
	// A group in an id scope of its own: this ImGui has no stack layouts.
	ImGui::PushID(label.data(), label.data() + label.size());
	ImGui::BeginGroup();
	ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, 0.0f));
	ImGui::Dummy(ImVec2(0.0f, 2.0f));

	const float lineHeight = ImGui::GetTextLineHeight();
	const ImVec2 buttonSize(lineHeight + 6.0f, lineHeight + 4.0f);
	const float fieldWidth = size.x / 3.0f - (lineHeight + 6.0f);
	const float buttonOffset = (ImGui::GetFrameHeight() - buttonSize.y) * 0.5f;

	bool changed = false;
	for (int axis = 0; axis < 3; ++axis)
	{
		if (axis > 0)
			ImGui::SameLine(0.0f, 1.0f);
		const ImVec2 start = ImGui::GetCursorScreenPos();
		ShiftCursorY(buttonOffset);
		if (AxisResetButton(axis, buttonSize))
		{
			value[axis] = resetValue;
			changed = true;
		}

		ImGui::SetCursorScreenPos(ImVec2(ImGui::GetItemRectMax().x + 1.0f, start.y));
		ImGui::SetNextItemWidth(fieldWidth);
		ImGui::PushItemFlag(ImGuiItemFlags_MixedValue, (int(mixedAxes) & (1 << axis)) != 0);
		const ImGuiID fieldID = ImGui::GetID(AxisFieldIDs[axis]);
		const bool wasTyping = ImGui::GetActiveID() == fieldID && ImGui::TempInputIsActive(fieldID);
		changed |= DragScalar(AxisFieldIDs[axis], ImGuiDataType_Float, &value[axis], speed, &min[axis], &max[axis], format, flags);
		ImGui::PopItemFlag();
		if (wasTyping)
			manuallyEdited |= ImGui::IsItemDeactivatedAfterEdit();
	}

	ImGui::Dummy(ImVec2(0.0f, 2.0f));
	ImGui::PopStyleVar();
	ImGui::EndGroup();
	ImGui::PopID();
	return changed || manuallyEdited;
}

} // namespace Widgets

} // namespace Vorna::ImGuiEx
