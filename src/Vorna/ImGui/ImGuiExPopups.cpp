#include "Vorna/ImGui/ImGuiExPopups.h"

#include "Vorna/ImGui/ImGuiEx.h"

#include <imgui_internal.h>

#include <algorithm>

namespace Vorna::ImGuiEx {

namespace {

// The colour with its HSV value scaled (at most 1) and full alpha.
ImU32 WithScaledValue(const ImVec4& colour, float factor)
{
	float h = 0.0f, s = 0.0f, v = 0.0f;
	ImGui::ColorConvertRGBtoHSV(colour.x, colour.y, colour.z, h, s, v);
	ImVec4 scaled(0.0f, 0.0f, 0.0f, 1.0f);
	ImGui::ColorConvertHSVtoRGB(h, s, std::min(v * factor, 1.0f), scaled.x, scaled.y, scaled.z);
	return ImGui::ColorConvertFloat4ToU32(scaled);
}

} // namespace

bool BeginPopup(const char* popupId, ImGuiWindowFlags flags)
{
	if (!ImGui::BeginPopup(popupId, flags))
		return false;

	ImGuiWindow* window = ImGui::GetCurrentWindow();
	const float border = ImGui::GetStyle().WindowBorderSize;
	const ImVec2 min(window->Pos.x + border, window->Pos.y + border);
	const ImVec2 max(window->Pos.x + window->Size.x - border, window->Pos.y + window->Size.y - border);
	ImGui::PushClipRect(min, max, false);
	const ImVec4 background = ImGui::GetStyleColorVec4(ImGuiCol_PopupBg);
	const ImU32 top = ImGui::ColorConvertFloat4ToU32(background);
	const ImU32 bottom = WithScaledValue(background, 0.8f);
	window->DrawList->AddRectFilledMultiColor(min, max, top, top, bottom, bottom);
	window->DrawList->AddRect(min, max, WithScaledValue(background, 1.1f), 0.0f, 0, 1.0f);
	ImGui::PopClipRect();

	ImGui::PushStyleColor(ImGuiCol_HeaderHovered, IM_COL32(0, 0, 0, 80));
	ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(1.0f, 1.0f));
	return true;
}

void EndPopup()
{
	ImGui::PopStyleVar();
	ImGui::PopStyleColor();
	ImGui::EndPopup();
}

bool ContextMenuHeader(const char* label, ImGuiTreeNodeFlags flags)
{
	if (!ImGui::CollapsingHeader(label, flags))
		return false;

	ImGuiWindow* window = ImGui::GetCurrentWindow();
	const ImGuiStyle& style = ImGui::GetStyle();
	ImGui::SameLine(0.0f, -1.0f);
	ImGui::SetCursorPosX(0.0f);
	const ImVec2 cursor = ImGui::GetCursorScreenPos();
	const float framePaddings = (flags & ImGuiTreeNodeFlags_Framed) ? 3.0f : 2.0f;
	// The whole label, its "##" part included, as the header measured it.
	const float labelWidth = ImGui::CalcTextSize(label, nullptr, false).x;
	const float startX = cursor.x + ImGui::GetFontSize() + framePaddings * style.FramePadding.x + labelWidth + 4.0f * style.FramePadding.x;
	const float endX = cursor.x + ImGui::GetWindowWidth() - style.FramePadding.x - window->ScrollbarSizes.x;
	const float y = cursor.y + ImGui::GetFrameHeight() * 0.5f;
	window->DrawList->AddLine(ImVec2(startX, y), ImVec2(endX, y), ImGui::GetColorU32(ImGuiCol_Separator), 1.0f);
	ImGui::Dummy(ImVec2(0.0f, ImGui::GetFrameHeight()));
	return true;
}

void PopupMenuHeader(const std::string& text, bool indentAfter, bool unindentBefore)
{
	if (unindentBefore)
		ImGui::Unindent();
	ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6666667f, 0.6666667f, 0.6666667f, 1.0f));
	ImGui::TextUnformatted(text.c_str());
	ImGui::PopStyleColor();
	Separator(1.0f);
	if (indentAfter)
		ImGui::Indent();
}

bool FakeComboBoxButton(const char* label, const char* previewText, ImGuiComboFlags flags)
{
	ImGuiContext& g = *GImGui;
	// Like a combo box, the button consumes the pending next-window settings; a click hands them back
	// to the popup the caller opens.
	const ImGuiNextWindowDataFlags pendingFlags = g.NextWindowData.HasFlags;
	g.NextWindowData.ClearFlags();
	ImGuiWindow* window = ImGui::GetCurrentWindow();
	if (window->SkipItems)
		return false;

	const ImGuiStyle& style = g.Style;
	const ImGuiID id = window->GetID(label);
	const float arrowSize = (flags & ImGuiComboFlags_NoArrowButton) ? 0.0f : ImGui::GetFrameHeight();
	const ImVec2 labelSize = ImGui::CalcTextSize(label, nullptr, true);
	const float width = (flags & ImGuiComboFlags_NoPreview) ? arrowSize : ImGui::CalcItemWidth();
	const ImVec2 cursor = window->DC.CursorPos;
	const ImRect frame(cursor, ImVec2(cursor.x + width, cursor.y + labelSize.y + style.FramePadding.y * 2.0f));
	const ImRect total(frame.Min, ImVec2(frame.Max.x + (labelSize.x > 0.0f ? style.ItemInnerSpacing.x + labelSize.x : 0.0f), frame.Max.y));
	ImGui::ItemSize(total, style.FramePadding.y);
	if (!ImGui::ItemAdd(total, id, &frame))
		return false;

	bool hovered = false;
	bool held = false;
	const bool pressed = ImGui::ButtonBehavior(frame, id, &hovered, &held);
	const bool popupOpen = ImGui::IsPopupOpen(ImHashStr("##ComboPopup", 0, id), ImGuiPopupFlags_None);

	const float valueX2 = std::max(frame.Min.x, frame.Max.x - arrowSize);
	ImGui::RenderNavCursor(frame, id);
	if (!(flags & ImGuiComboFlags_NoPreview))
	{
		window->DrawList->AddRectFilled(frame.Min, ImVec2(valueX2, frame.Max.y), ImGui::GetColorU32(hovered ? ImGuiCol_FrameBgHovered : ImGuiCol_FrameBg),
			style.FrameRounding, (flags & ImGuiComboFlags_NoArrowButton) ? ImDrawFlags_RoundCornersAll : ImDrawFlags_RoundCornersLeft);
	}
	if (!(flags & ImGuiComboFlags_NoArrowButton))
	{
		const ImU32 arrowBackground = ImGui::GetColorU32((popupOpen || hovered || pressed) ? ImGuiCol_ButtonHovered : ImGuiCol_Button);
		window->DrawList->AddRectFilled(ImVec2(valueX2, frame.Min.y), frame.Max, arrowBackground, style.FrameRounding,
			width <= arrowSize ? ImDrawFlags_RoundCornersAll : ImDrawFlags_RoundCornersRight);
		if (valueX2 + arrowSize - style.FramePadding.x <= frame.Max.x)
		{
			ImGui::RenderArrow(window->DrawList, ImVec2(valueX2 + style.FramePadding.y, frame.Min.y + style.FramePadding.y),
				ImGui::GetColorU32(ImGuiCol_Text), ImGuiDir_Down, 1.0f);
		}
	}
	ImGui::RenderFrameBorder(frame.Min, frame.Max, style.FrameRounding);

	if (flags & ImGuiComboFlags_CustomPreview)
	{
		g.ComboPreviewData.PreviewRect = ImRect(frame.Min.x, frame.Min.y, valueX2, frame.Max.y);
	}
	else if (previewText && !(flags & ImGuiComboFlags_NoPreview))
	{
		if (g.LogEnabled)
			ImGui::LogSetNextTextDecoration("{", "}");
		ImGui::RenderTextClipped(ImVec2(frame.Min.x + style.FramePadding.x, frame.Min.y + style.FramePadding.y), ImVec2(valueX2, frame.Max.y),
			previewText, nullptr, nullptr);
	}
	if (labelSize.x > 0.0f)
		ImGui::RenderText(ImVec2(frame.Max.x + style.ItemInnerSpacing.x, frame.Min.y + style.FramePadding.y), label);

	if (!pressed && !popupOpen)
		return false;
	g.NextWindowData.HasFlags = pendingFlags;
	return pressed;
}

} // namespace Vorna::ImGuiEx
