#include "Vorna/ImGui/ImGuiExSearchWidget.h"

#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExUIKit.h"

#include <imgui_internal.h>

#include <algorithm>
#include <vector>

namespace Vorna::ImGuiEx::Widgets {

namespace {

constexpr float IconPadding = 28.0f; // pixels left of the text, where the magnifier sits
constexpr ImU32 ClearTintNormal = 0xc8a0a0a0;
constexpr ImU32 ClearTintHovered = 0xffaaaaaa;
constexpr ImU32 ClearTintPressed = 0x96a0a0a0;

// The magnifier, drawn with primitives until the editor's icon textures exist.
void DrawMagnifier(const ImRect& field)
{
	const float size = ImGui::GetTextLineHeight();
	const ImVec2 centre(field.Min.x + 5.0f + size * 0.42f, (field.Min.y + field.Max.y) * 0.5f - size * 0.08f);
	const float radius = size * 0.3f;
	const ImU32 colour = ImGui::GetColorU32(ImVec4(1.0f, 1.0f, 1.0f, 0.2f));
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	drawList->AddCircle(centre, radius, colour, 12, 1.5f);
	drawList->AddLine(ImVec2(centre.x + radius * 0.7f, centre.y + radius * 0.7f), ImVec2(centre.x + radius * 1.6f, centre.y + radius * 1.6f), colour, 1.5f);
}

// The clear button at the right end of the field; true when clicked.
bool ClearButton(const ImRect& field)
{
	const float paddingY = ImGui::GetStyle().FramePadding.y;
	const float size = field.GetHeight() - paddingY * 0.5f;
	const ImVec2 cursor = ImGui::GetCursorScreenPos();
	ImGui::SetCursorScreenPos(ImVec2(field.Max.x - 4.0f - size, field.Min.y + (field.GetHeight() - size) * 0.5f));
	ImGui::SetNextItemAllowOverlap();
	const bool clicked = ImGui::InvisibleButton(GenerateID(), ImVec2(size, size));
	if (ImGui::IsItemHovered())
		ImGui::SetMouseCursor(ImGuiMouseCursor_Arrow);
	const ImU32 tint = ImGui::IsItemActive() ? ClearTintPressed : ImGui::IsItemHovered() ? ClearTintHovered : ClearTintNormal;
	const ImVec2 min = ImGui::GetItemRectMin();
	const ImVec2 max = ImGui::GetItemRectMax();
	const float inset = 2.0f + size * 0.25f;
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	drawList->AddLine(ImVec2(min.x + inset, min.y + inset), ImVec2(max.x - inset, max.y - inset), tint, 1.5f);
	drawList->AddLine(ImVec2(min.x + inset, max.y - inset), ImVec2(max.x - inset, min.y + inset), tint, 1.5f);
	ImGui::SetCursorScreenPos(cursor);
	return clicked;
}

} // namespace

bool SearchField(std::string& text, std::size_t capacity, const char* hint, bool* grabFocus)
{
	PushID();
	ShiftCursorY(1.0f);

	std::vector<char> buffer(std::max<std::size_t>(capacity, 1), '\0');
	const std::size_t length = std::min(text.size(), buffer.size() - 1);
	std::copy_n(text.data(), length, buffer.data());

	ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 3.0f);
	ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(IconPadding, ImGui::GetStyle().FramePadding.y));
	const bool wantsFocus = grabFocus && *grabFocus && ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)
		&& !ImGui::IsAnyItemActive() && !ImGui::IsMouseClicked(ImGuiMouseButton_Left);
	if (wantsFocus)
		ImGui::SetKeyboardFocusHere();
	bool changed = ImGui::InputTextWithHint(GenerateID(), hint, buffer.data(), buffer.size());
	if (grabFocus && *grabFocus && ImGui::IsItemFocused())
		*grabFocus = false;
	DrawItemActivityOutline(OutlineFlags_All, AccentColour, ImGui::GetStyle().FrameRounding);
	ImGui::PopStyleVar(2);

	if (changed)
		text.assign(buffer.data());
	const ImRect field(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
	DrawMagnifier(field);
	if (!text.empty() && ClearButton(field))
	{
		text.clear();
		changed = true;
	}

	PopID();
	return changed;
}

} // namespace Vorna::ImGuiEx::Widgets
