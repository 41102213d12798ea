#include "Vorna/ImGui/ImGuiEx.h"

#include "Vorna/ImGui/ImGuiExUIKit.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vorna::ImGuiEx {

namespace {

constexpr size_t LabelIDCapacity = 1025; // characters, before the terminator

char s_IDBuffer[2 + 16] = "##";
uint32_t s_HiddenIDCounter = 0;
uint32_t s_IDScopeDepth = 0;
char s_LabelIDBuffer[LabelIDCapacity + 1];

} // namespace

const char* GenerateID()
{
	std::snprintf(s_IDBuffer + 2, sizeof(s_IDBuffer) - 2, "%u", s_HiddenIDCounter++);
	return s_IDBuffer;
}

const char* GenerateLabelID(std::string_view label)
{
	const auto result = fmt::format_to_n(s_LabelIDBuffer, LabelIDCapacity, "{}##{}", label, s_HiddenIDCounter++);
	*std::min(result.out, s_LabelIDBuffer + LabelIDCapacity) = '\0';
	return s_LabelIDBuffer;
}

void ResetIDCounter()
{
	s_HiddenIDCounter = 0;
}

void PushID()
{
	ImGui::PushID(static_cast<int>(s_IDScopeDepth++));
	s_HiddenIDCounter = 0;
}

void PopID()
{
	ImGui::PopID();
	--s_IDScopeDepth;
}

void ShiftCursorX(float distance)
{
	ImGui::SetCursorPosX(ImGui::GetCursorPosX() + distance);
}

void ShiftCursorY(float distance)
{
	ImGui::SetCursorPosY(ImGui::GetCursorPosY() + distance);
}

void ShiftCursor(float x, float y)
{
	const ImVec2 cursor = ImGui::GetCursorPos();
	ImGui::SetCursorPos(ImVec2(cursor.x + x, cursor.y + y));
}

void Separator(ImVec2 size, ImVec4 colour)
{
	if (ImGui::GetCurrentWindowRead()->SkipItems)
		return;
	const ImVec2 start = ImGui::GetCursorScreenPos();
	ImGui::GetWindowDrawList()->AddRectFilled(start, ImVec2(start.x + size.x, start.y + size.y), ImGui::ColorConvertFloat4ToU32(colour));
	ImGui::Dummy(size);
}

void Separator(float thickness)
{
	if (ImGui::GetCurrentWindowRead()->SkipItems)
		return;
	if (thickness <= 0.0f)
		thickness = 1.0f;
	const float width = ImGui::GetContentRegionAvail().x;
	const ImVec2 start = ImGui::GetCursorScreenPos();
	ImGui::Dummy(ImVec2(width, thickness));
	const float y = start.y + thickness * 0.5f;
	ImGui::GetWindowDrawList()->AddLine(ImVec2(start.x, y), ImVec2(start.x + width, y), ImGui::GetColorU32(ImGuiCol_Separator), thickness);
}

void SeparatorSpaced(float spacing, float thickness)
{
	ImGui::Dummy(ImVec2(0.0f, spacing));
	Separator(thickness);
	ImGui::Dummy(ImVec2(0.0f, spacing));
}

void DrawNamedDivider(const char* label, float fontSize, float thickness, ImU32 colour)
{
	if (ImGui::GetCurrentWindowRead()->SkipItems)
		return;
	if (thickness <= 0.0f)
		thickness = 1.0f;
	if (fontSize <= 0.0f)
		fontSize = ImGui::GetFontSize();
	ImFont* font = ImGui::GetFont();
	const ImVec2 textSize = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, label);
	const float rowHeight = std::max(textSize.y, thickness);
	const float width = ImGui::GetContentRegionAvail().x;
	const ImVec2 start = ImGui::GetCursorScreenPos();
	ImGui::Dummy(ImVec2(width, rowHeight));

	ImDrawList* drawList = ImGui::GetWindowDrawList();
	drawList->AddText(font, fontSize, ImVec2(start.x, start.y + (rowHeight - textSize.y) * 0.5f), colour, label);
	const float lineStart = start.x + textSize.x + ImGui::GetStyle().ItemInnerSpacing.x;
	const float rowEnd = start.x + width;
	if (lineStart < rowEnd)
	{
		const float y = start.y + rowHeight * 0.5f;
		drawList->AddLine(ImVec2(lineStart, y), ImVec2(rowEnd, y), colour, thickness);
	}
}

void SectionHeader(const char* label)
{
	const float width = ImGui::GetContentRegionAvail().x;
	ImGui::Dummy(ImVec2(0.0f, 8.0f));
	ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
	ImGui::TextUnformatted(label);
	ImGui::PopStyleColor();
	const ImVec2 start = ImGui::GetCursorScreenPos();
	ImGui::GetWindowDrawList()->AddLine(start, ImVec2(start.x + width, start.y), 0x14ffffff, 1.0f);
	ImGui::Dummy(ImVec2(0.0f, 8.0f));
}

bool BeginTreeNode(const char* label, bool defaultOpen)
{
	ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_Framed | ImGuiTreeNodeFlags_FramePadding | ImGuiTreeNodeFlags_SpanAvailWidth;
	if (defaultOpen)
		flags |= ImGuiTreeNodeFlags_DefaultOpen;
	return ImGui::TreeNodeEx(label, flags);
}

void EndTreeNode()
{
	ImGui::TreePop();
}

void HelpMarker(const char* text)
{
	// By address: several markers in one scope never clash, even with one text.
	ImGui::PushID(static_cast<const void*>(text));
	const float side = ImGui::GetTextLineHeight();
	float lineHeight = ImGui::GetCurrentWindowRead()->DC.CurrLineSize.y;
	if (lineHeight <= 0.0f)
		lineHeight = ImGui::GetFrameHeight();
	if ((lineHeight - side) * 0.5f > 0.0f)
		ShiftCursorY((lineHeight - side) * 0.5f);

	const ImVec2 position = ImGui::GetCursorScreenPos();
	ImGui::InvisibleButton("##help_marker", ImVec2(side, side));

	ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.8f);
	const ImU32 normal = ImGui::GetColorU32(ImGuiCol_TextDisabled);
	const ImU32 hovered = ImGui::GetColorU32(ImGuiCol_Text);
	DrawQuestionCircleIcon(ImRect(position, ImVec2(position.x + side, position.y + side)), normal, hovered, hovered);
	ImGui::PopStyleVar();

	if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
	{
		ImGui::BeginTooltip();
		ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
		ImGui::TextUnformatted(text);
		ImGui::PopTextWrapPos();
		ImGui::EndTooltip();
	}
	ImGui::PopID();
}

bool DismissibleBanner(const char* id, const char* icon, const char* message, ImU32 colour)
{
	const float width = ImGui::GetContentRegionAvail().x;
	const std::string text = fmt::format("{} {}", icon, message);
	const ImVec2 p = ImGui::GetCursorScreenPos();
	const ImVec2 textSize = ImGui::CalcTextSize(text.c_str(), nullptr, false, width - 44.0f);
	const ImVec2 bannerMax(p.x + width, p.y + textSize.y + 20.0f);

	ImDrawList* drawList = ImGui::GetWindowDrawList();
	drawList->AddRectFilled(p, bannerMax, 0xff0f0f0f, 6.0f);
	drawList->AddRect(p, bannerMax, colour, 6.0f, 0, 1.0f);

	ImGui::SetCursorScreenPos(ImVec2(bannerMax.x - 16.0f - 6.0f, p.y + 5.0f));
	const bool dismissed = ImGui::InvisibleButton(id, ImVec2(16.0f, 16.0f));
	const ImVec2 c(ImGui::GetItemRectMin().x + 8.0f, ImGui::GetItemRectMin().y + 8.0f);
	const ImU32 crossColour = ImGui::IsItemHovered() ? 0xffffffff : 0xdcc8c8c8;
	drawList->AddLine(ImVec2(c.x - 4.0f, c.y - 4.0f), ImVec2(c.x + 4.0f, c.y + 4.0f), crossColour, 1.5f);
	drawList->AddLine(ImVec2(c.x + 4.0f, c.y - 4.0f), ImVec2(c.x - 4.0f, c.y + 4.0f), crossColour, 1.5f);

	ImGui::SetCursorScreenPos(ImVec2(p.x + 12.0f, p.y + 10.0f));
	const float windowX = ImGui::GetWindowPos().x;
	ImGui::PushTextWrapPos(p.x + width - 12.0f - 16.0f - 4.0f - windowX);
	ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(colour));
	ImGui::TextUnformatted(text.c_str());
	ImGui::PopStyleColor();
	ImGui::PopTextWrapPos();

	ImGui::SetCursorScreenPos(ImVec2(p.x, bannerMax.y));
	ImGui::Dummy(ImVec2(0.0f, 8.0f));
	return dismissed;
}

bool ColoredButton(const char* label, const ImVec4& background, ImVec2 size)
{
	ImGui::PushStyleColor(ImGuiCol_Button, background);
	const bool pressed = ImGui::Button(label, size);
	ImGui::PopStyleColor();
	return pressed;
}

bool ColoredButton(const char* label, const ImVec4& background, const ImVec4& textColour, ImVec2 size)
{
	ImGui::PushStyleColor(ImGuiCol_Text, textColour);
	ImGui::PushStyleColor(ImGuiCol_Button, background);
	const bool pressed = ImGui::Button(label, size);
	ImGui::PopStyleColor(2);
	return pressed;
}

bool TableRowClickable(const char* id, float rowHeight)
{
	ImGuiWindow* window = ImGui::GetCurrentWindow();
	window->DC.CurrLineSize.y = rowHeight;
	ImGui::TableNextRow(0, rowHeight);
	ImGui::TableNextColumn();
	window->DC.CurrLineTextBaseOffset = 3.0f;

	ImGuiTable* table = ImGui::GetCurrentTable();
	const ImRect first = ImGui::TableGetCellBgRect(table, 0);
	const ImRect last = ImGui::TableGetCellBgRect(table, table->ColumnsCount - 1);
	const ImRect row(first.Min, ImVec2(last.Max.x, first.Min.y + rowHeight));

	ImGui::PushClipRect(row.Min, row.Max, false);
	ImGui::SetNextItemAllowOverlap();
	bool hovered = false;
	bool held = false;
	const bool pressed = ImGui::ButtonBehavior(row, ImGui::GetID(id), &hovered, &held, ImGuiButtonFlags_AllowOverlap);
	ImGui::PopClipRect();
	return pressed;
}

void TableLabel(const char* text)
{
	ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
	ImGui::TextUnformatted(text);
	ImGui::PopStyleColor();
}

void Text(const char* text, ImU32 colour, bool nextRow)
{
	{
		ScopedColour textColour(ImGuiCol_Text, colour);
		ImGui::TextUnformatted(text);
	}
	if (nextRow)
	{
		ImGui::NextColumn();
		ImGui::NextColumn();
	}
}

void Text(const std::string& text, ImU32 colour, bool nextRow)
{
	Text(text.c_str(), colour, nextRow);
}

std::string FormatElapsed(float seconds)
{
	// Rounded as shown, so a value that prints as 60.0s moves on to minutes.
	if (!std::isfinite(seconds) || std::round(seconds * 10.0f) < 600.0f)
		return fmt::format("{:.1f}s", seconds);
	const long long whole = std::llround(seconds);
	return fmt::format("{}m {}s", whole / 60, whole % 60);
}

bool IsWindowFocused(const char* windowName, bool checkRootWindow)
{
	ImGuiWindow* focused = GImGui->NavWindow;
	ImGuiWindow* window = ImGui::FindWindowByName(windowName);
	if (!focused || !window)
		return false;
	if (checkRootWindow)
	{
		while (focused->RootWindow && focused->RootWindow != focused)
			focused = focused->RootWindow;
	}
	return focused == window;
}

} // namespace Vorna::ImGuiEx
