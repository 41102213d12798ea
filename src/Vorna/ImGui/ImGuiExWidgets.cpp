#include "Vorna/ImGui/ImGuiExWidgets.h"

#include "Vorna/Editor/Docs.h"
#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"
#include "Vorna/ImGui/ImGuiExUndo.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/Renderer/Texture.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace Vorna::ImGuiEx {

namespace {

int32_t s_CheckboxCount = 0; // checkboxes already drawn in the current group's row

constexpr ImU32 ActiveTint = IM_COL32(236, 158, 36, 255);
constexpr ImU32 ActiveHoveredTint = IM_COL32(255, 200, 100, 255);
constexpr ImU32 NormalTint = IM_COL32(192, 192, 192, 255);
constexpr ImU32 HoveredTint = IM_COL32(210, 210, 210, 255);

void AccentOutline()
{
	DrawItemActivityOutline(OutlineFlags_All, AccentColour, ImGui::GetStyle().FrameRounding);
}

// The icon over the last item, tinted by its state; a plain square while the icon has no image.
void DrawToolbarIcon(const Ref<Texture2D>& icon, bool active, bool flip)
{
	const ImU32 tint = ImGui::IsItemActive() ? ActiveTint
		: ImGui::IsItemHovered()             ? (active ? ActiveHoveredTint : HoveredTint)
											 : (active ? ActiveTint : NormalTint);
	const ImVec2 min = ImGui::GetItemRectMin();
	const ImVec2 max = ImGui::GetItemRectMax();
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	const ImTextureID texture = GetTextureID(icon);
	if (texture == ImTextureID {})
	{
		drawList->AddRectFilled(min, max, tint, 3.0f);
		return;
	}
	const ImVec2 uv0 = flip ? ImVec2(1, 0) : ImVec2(0, 0);
	const ImVec2 uv1 = flip ? ImVec2(0, 1) : ImVec2(1, 1);
	drawList->AddImage(ImTextureRef(texture), min, max, uv0, uv1, tint);
}

ImVec2 ToolbarButtonSize(const Ref<Texture2D>& icon, float buttonSize)
{
	if (!icon || icon->GetHeight() == 0)
		return ImVec2(buttonSize, buttonSize);
	const float height = std::min(buttonSize, float(icon->GetHeight()));
	return ImVec2(height * float(icon->GetWidth()) / float(icon->GetHeight()), height);
}

} // namespace

void BeginCheckboxGroup(const char* label)
{
	ImGui::Text("%s", label);
	ImGui::NextColumn();
	ImGui::PushItemWidth(-1);
}

bool PropertyCheckboxGroup(const char* label, bool& value, bool recordUndo)
{
	const bool before = value;
	if (s_CheckboxCount > 0)
		ImGui::SameLine();
	++s_CheckboxCount;
	ImGui::Text("%s", label);
	ImGui::SameLine();
	const bool changed = ImGui::Checkbox(GenerateID(), &value);
	AccentOutline();
	if (changed && recordUndo)
		RecordDiscreteEdit(value, before);
	return changed;
}

void EndCheckboxGroup()
{
	ImGui::PopItemWidth();
	ImGui::NextColumn();
	s_CheckboxCount = 0;
}

bool Button(const char* label, ImVec2 size)
{
	const bool pressed = ImGui::Button(label, size);
	ImGui::NextColumn();
	return pressed;
}

bool PropertyPrefabFlagCheckbox(const char* label, uint16_t& flags, uint16_t flag, bool recordUndo)
{
	bool on = (flags & flag) != 0;
	ShiftCursor(10.0f, 9.0f);
	ImGui::TextUnformatted(label);
	ImGui::NextColumn();
	ShiftCursorY(4.0f);
	ImGui::PushItemWidth(-1);
	ShiftCursorX(std::max(0.0f, (ImGui::GetContentRegionAvail().x - ImGui::GetFrameHeight()) * 0.5f));
	const bool changed = ImGui::Checkbox(GenerateID(), &on);
	AccentOutline();
	if (changed)
	{
		const uint16_t before = flags;
		flags = on ? uint16_t(before | flag) : uint16_t(before & ~flag);
		if (recordUndo)
			RecordDiscreteEdit(flags, before);
	}
	ImGui::PopItemWidth();
	ImGui::NextColumn();
	const ImVec2 cursor = ImGui::GetCursorScreenPos();
	ImGui::GetWindowDrawList()->AddLine(ImVec2(cursor.x, cursor.y - 1.0f), ImVec2(cursor.x + ImGui::GetContentRegionAvail().x, cursor.y - 1.0f),
		IM_COL32(26, 26, 26, 255), 1.0f);
	return changed;
}

bool IconTextButton(const char* id, const char* text, const Ref<Texture2D>& icon, ImVec2 position, ImVec2 size, bool disabled)
{
	ImGui::SetCursorScreenPos(position);
	bool hovered = false;
	bool clicked = false;
	{
		ScopedDisable guard(disabled);
		ImGui::InvisibleButton(id, size);
		hovered = ImGui::IsItemHovered();
		clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
	}
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	const ImVec2 max(position.x + size.x, position.y + size.y);
	drawList->AddRectFilled(position, max, hovered ? IM_COL32(75, 75, 75, 255) : IM_COL32(55, 55, 55, 255), 6.0f);
	if (hovered)
		drawList->AddRect(position, max, IM_COL32(100, 100, 100, 255), 6.0f, 0, 1.0f);
	const ImVec2 textSize = ImGui::CalcTextSize(text);
	const ImTextureID texture = GetTextureID(icon);
	float x = position.x + (size.x - textSize.x) * 0.5f;
	if (texture != ImTextureID {})
	{
		x = position.x + (size.x - (textSize.x + 20.0f)) * 0.5f;
		drawList->AddImage(ImTextureRef(texture), ImVec2(x, position.y + (size.y - 14.0f) * 0.5f), ImVec2(x + 14.0f, position.y + (size.y + 14.0f) * 0.5f),
			ImVec2(0, 0), ImVec2(1, 1), IM_COL32(255, 255, 255, 219));
		x += 20.0f;
	}
	drawList->AddText(ImVec2(x, position.y + (size.y - textSize.y) * 0.5f), IM_COL32_WHITE, text);
	return clicked;
}

void DrawStatusRow(const Ref<Texture2D>& icon, const char* label, ImVec4 colour, const char* value)
{
	ImGui::BeginGroup();
	const float top = ImGui::GetCursorPosY();
	const float frameHeight = ImGui::GetFrameHeight();
	ImGui::SetCursorPosY(top + std::max(0.0f, (frameHeight - 18.0f) * 0.5f));
	if (GetTextureID(icon) != ImTextureID {})
		Image(icon, ImVec2(18, 18), ImVec2(0, 0), ImVec2(1, 1), colour);
	else
	{
		const ImVec2 cursor = ImGui::GetCursorScreenPos();
		ImGui::GetWindowDrawList()->AddCircle(ImVec2(cursor.x + 9.0f, cursor.y + 9.0f), 8.1f, ImGui::GetColorU32(colour), 0, 2.0f);
		ImGui::Dummy(ImVec2(18, 18));
	}
	const float textTop = top + std::max(0.0f, (frameHeight - ImGui::GetTextLineHeight()) * 0.5f);
	ImGui::SameLine();
	ImGui::SetCursorPosY(textTop);
	ImGui::TextDisabled("%s:", label);
	ImGui::SameLine();
	ImGui::SetCursorPosY(textTop);
	ImGui::TextColored(colour, "%s", value);
	ImGui::EndGroup();
}

void DrawSpinner(float radius, float thickness, ImU32 colour)
{
	const ImVec2 position = ImGui::GetCursorScreenPos();
	ImGui::Dummy(ImVec2(radius * 2.0f, radius * 2.0f));
	const ImVec2 centre(position.x + radius, position.y + radius);
	const float start = std::fmod(float(ImGui::GetTime()) * 5.0f, 6.2831855f);
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	drawList->PathArcTo(centre, radius, start, start + 4.712389f, 20);
	drawList->AddPolyline(drawList->_Path.Data, drawList->_Path.Size, colour, ImDrawFlags_None, thickness);
	drawList->PathClear();
}

void DrawMaskedProgressBar(const char* text, float fraction, ImVec2 size, ImVec4 fillColour)
{
	ImGuiWindow* window = ImGui::GetCurrentWindow();
	if (window->SkipItems)
		return;
	const ImGuiStyle& style = ImGui::GetStyle();
	const ImVec2 itemSize = ImGui::CalcItemSize(size, ImGui::GetContentRegionAvail().x, ImGui::GetFontSize() + style.FramePadding.y * 2.0f);
	const ImVec2 start = window->DC.CursorPos;
	const ImRect bar(start, ImVec2(start.x + itemSize.x, start.y + itemSize.y));
	ImGui::ItemSize(itemSize, style.FramePadding.y);
	if (!ImGui::ItemAdd(bar, 0))
		return;

	ImDrawList* drawList = window->DrawList;
	drawList->AddRectFilled(bar.Min, bar.Max, ImGui::GetColorU32(ImGuiCol_FrameBg), style.FrameRounding);
	const float fillWidth = std::clamp(fraction, 0.0f, 1.0f) * bar.GetWidth();
	const ImRect fill(bar.Min, ImVec2(bar.Min.x + fillWidth, bar.Max.y));
	if (fillWidth > 0.0f)
		drawList->AddRectFilled(fill.Min, fill.Max, ImGui::GetColorU32(fillColour), style.FrameRounding);

	const ImVec2 textSize = ImGui::CalcTextSize(text);
	float x = bar.Min.x + fillWidth + 6.0f;
	if (x + textSize.x > bar.Max.x - 6.0f)
		x = bar.Max.x - textSize.x - 6.0f;
	const ImVec2 textPosition(x, bar.Min.y + (itemSize.y - textSize.y) * 0.5f);
	drawList->PushClipRect(fill.Min, fill.Max, true);
	drawList->AddText(textPosition, IM_COL32_WHITE, text);
	drawList->PopClipRect();
	drawList->PushClipRect(ImVec2(fill.Max.x, bar.Min.y), bar.Max, true);
	drawList->AddText(textPosition, IM_COL32(180, 180, 180, 255), text);
	drawList->PopClipRect();
}

std::string FitPath(const std::filesystem::path& path, float maxWidth)
{
	const auto fits = [maxWidth](const std::string& text) { return ImGui::CalcTextSize(text.c_str()).x <= maxWidth; };
	const std::string name = path.filename().string();
	const std::string parent = path.parent_path().filename().string();
	if (!parent.empty() && fits(parent + "/" + name))
		return parent + "/" + name;
	if (fits(name))
		return name;
	for (size_t k = 1; k < name.size(); ++k)
	{
		std::string candidate = "..." + name.substr(k);
		if (fits(candidate))
			return candidate;
	}
	return "...";
}

ImVec2 Toolbar(const char* id, ImVec2 anchor, float buttonSize, ToolbarFlags flags, std::span<const ToolbarButton> buttons)
{
	ImGui::PushID(id);
	ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
	ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
	ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 4.0f);
	ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));

	const float slot = buttonSize + 8.0f;
	const ImVec2 size(slot * float(buttons.size()) + 8.0f, slot);
	const uint32_t bits = uint32_t(flags);
	const float offset = (bits & uint32_t(ToolbarFlags::Right)) ? size.x : (bits & uint32_t(ToolbarFlags::Center)) ? size.x * 0.5f : 0.0f;
	ImGui::SetCursorPos(ImVec2(anchor.x - offset, anchor.y));
	ImGui::SetNextWindowBgAlpha(0.5f);
	if (ImGui::BeginChild("##toolbar", size))
	{
		// The row is centred both ways in the child by cursor arithmetic, buttons 8 apart.
		constexpr float spacing = 8.0f;
		float rowWidth = 0.0f;
		float rowHeight = 0.0f;
		for (const ToolbarButton& button : buttons)
		{
			const ImVec2 buttonExtent = ToolbarButtonSize(std::get<0>(button), buttonSize);
			rowWidth += buttonExtent.x;
			rowHeight = std::max(rowHeight, buttonExtent.y);
		}
		rowWidth += spacing * float(buttons.empty() ? 0 : buttons.size() - 1);
		ImGui::SetCursorPos(ImVec2((size.x - rowWidth) * 0.5f, 0.0f));
		for (size_t i = 0; i < buttons.size(); ++i)
		{
			const auto& [icon, tooltip, buttonFlags, action] = buttons[i];
			const ImVec2 buttonExtent = ToolbarButtonSize(icon, buttonSize);
			if (i > 0)
				ImGui::SameLine(0.0f, spacing);
			ImGui::SetCursorPosY((size.y - buttonExtent.y) * 0.5f);
			// Ids by position inside the toolbar's own scope stay the same from frame to frame,
			// wherever the toolbar is drawn.
			ImGui::PushID(int(i));
			const bool pressed = ImGui::InvisibleButton("##button", buttonExtent);
			ImGui::PopID();
			DrawToolbarIcon(icon, buttonFlags & ToolbarButtonFlags_Active, buttonFlags & ToolbarButtonFlags_FlipHorizontal);
			if (tooltip)
				SetTooltip(tooltip, 0.1f, true, ImVec2(5, 5));
			if (pressed && action)
				action();
		}
	}
	ImGui::EndChild();
	ImGui::PopStyleVar(4);
	ImGui::PopID();
	return size;
}

bool HorizontalSplitter(const char* id, float& height)
{
	ImGui::InvisibleButton(id, ImVec2(-1.0f, 8.0f));
	const bool hovered = ImGui::IsItemHovered();
	const bool active = ImGui::IsItemActive();
	if (active)
		height += ImGui::GetIO().MouseDelta.y;
	if (active || hovered)
		ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
	const ImU32 colour = ImGui::GetColorU32(active ? ImGuiCol_ResizeGripActive : hovered ? ImGuiCol_ResizeGripHovered : ImGuiCol_Border);
	const ImVec2 min = ImGui::GetItemRectMin();
	const ImVec2 max = ImGui::GetItemRectMax();
	const float y = std::floor((min.y + max.y - 2.0f) * 0.5f);
	ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(min.x, y), ImVec2(max.x, y + 2.0f), colour);
	return active;
}

bool DocsButton(const char* id, const char* title, std::string_view page, const ImRect& rect)
{
	ImGui::SetCursorScreenPos(rect.Min);
	ImGui::InvisibleButton(id, rect.GetSize());
	// Drawn with primitives until the editor's icon textures exist.
	const ImU32 tint = (ImGui::IsItemActive() || ImGui::IsItemHovered()) ? IM_COL32(210, 210, 210, 255) : IM_COL32(128, 128, 128, 255);
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	const ImVec2 centre = rect.GetCenter();
	const float radius = rect.GetWidth() * 0.5f;
	drawList->AddCircle(centre, radius - 0.5f, tint, 0, 1.0f);
	drawList->AddLine(ImVec2(centre.x, centre.y - radius * 0.1f), ImVec2(centre.x, centre.y + radius * 0.5f), tint, 1.5f);
	drawList->AddCircleFilled(ImVec2(centre.x, centre.y - radius * 0.4f), radius * 0.12f, tint);

	const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
	if (clicked)
		Docs::Open(page);
	if (ImGui::IsItemHovered())
		ImGui::SetTooltip("Open docs: %s", title);
	const std::string popupId = std::string(id) + "_ctx";
	if (ImGui::BeginPopupContextItem(popupId.c_str(), ImGuiPopupFlags_MouseButtonRight))
	{
		if (ImGui::MenuItem("Copy URL"))
			ImGui::SetClipboardText(Docs::GetUrl(page).c_str());
		ImGui::EndPopup();
	}
	return clicked;
}

bool DocsButton(const char* id, const char* title, std::string_view page, float size)
{
	const ImVec2 min = ImGui::GetCursorScreenPos();
	return DocsButton(id, title, page, ImRect(min, ImVec2(min.x + size, min.y + size)));
}

} // namespace Vorna::ImGuiEx
