#include "Vorna/ImGui/ImGuiExTreeNodeWithIcon.h"

#include "Vorna/ImGui/ImGuiEx.h"
#include "Vorna/ImGui/ImGuiExWidgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace ImGui {

namespace {

constexpr ImU32 SelectedArrowColour = IM_COL32(26, 26, 26, 255);
constexpr ImU32 ArrowColour = IM_COL32(77, 77, 77, 255);

// Draws the icon as an image item at the cursor, leaving the node as the last item for the
// caller's queries (clicked, hovered, drag source).
void DrawIconKeepingLastItem(const Vorna::Ref<Vorna::Texture2D>& icon, ImVec2 size, ImColor tint)
{
	ImGuiContext& g = *GImGui;
	const ImGuiLastItemData saved = g.LastItemData;
	Vorna::ImGuiEx::Image(icon, size, ImVec2(0, 0), ImVec2(1, 1), tint.Value, ImVec4(0, 0, 0, 0));
	g.LastItemData = saved;
}

} // namespace

bool TreeNodeWithIcon(const Vorna::Ref<Vorna::Texture2D>& icon, ImGuiID id, ImGuiTreeNodeFlags flags, const char* label, const char* labelEnd,
	ImColor iconTint)
{
	ImGuiWindow* window = GetCurrentWindow();
	if (window->SkipItems)
		return false;

	ImGuiContext& g = *GImGui;
	const ImGuiStyle& style = g.Style;
	const bool framed = (flags & ImGuiTreeNodeFlags_Framed) != 0;
	const float fontSize = g.FontSize;
	const ImVec2 padding(style.FramePadding.x, (framed || (flags & ImGuiTreeNodeFlags_FramePadding))
			? style.FramePadding.y
			: ImMin(window->DC.CurrLineTextBaseOffset, style.FramePadding.y));

	if (!labelEnd)
		labelEnd = FindRenderedTextEnd(label);
	const ImVec2 labelSize = CalcTextSize(label, labelEnd, false);
	const float frameHeight = ImMax(ImMin(window->DC.CurrLineSize.y, fontSize + style.FramePadding.y * 2.0f), labelSize.y + padding.y * 2.0f);

	const ImVec2 cursor = window->DC.CursorPos;
	ImRect frame(cursor.x, cursor.y, window->WorkRect.Max.x, cursor.y + frameHeight);
	if (flags & ImGuiTreeNodeFlags_SpanFullWidth)
		frame.Min.x = window->WorkRect.Min.x;
	if (framed)
	{
		frame.Min.x -= std::trunc(window->WindowPadding.x * 0.5f - 1.0f);
		frame.Max.x += std::trunc(window->WindowPadding.x * 0.5f);
	}

	const float textOffsetX = fontSize + (framed ? padding.x * 3.0f : padding.x * 2.0f);
	const float textOffsetY = ImMax(padding.y, window->DC.CurrLineTextBaseOffset);
	const float textWidth = fontSize + (labelSize.x > 0.0f ? labelSize.x + padding.x * 2.0f : 0.0f);
	ImVec2 textPosition(cursor.x + textOffsetX, cursor.y + textOffsetY);
	ItemSize(ImVec2(textWidth, frameHeight), padding.y);

	ImRect interaction = frame;
	if (!(flags & (ImGuiTreeNodeFlags_Framed | ImGuiTreeNodeFlags_SpanAvailWidth | ImGuiTreeNodeFlags_SpanFullWidth)))
		interaction.Max.x = frame.Min.x + textWidth + style.ItemSpacing.x * 2.0f;

	bool open = TreeNodeUpdateNextOpen(id, flags);
	const bool visible = ItemAdd(interaction, id);
	g.LastItemData.StatusFlags |= ImGuiItemStatusFlags_HasDisplayRect;
	g.LastItemData.DisplayRect = frame;

	const bool pushOnOpen = !(flags & ImGuiTreeNodeFlags_NoTreePushOnOpen);
	if (!visible)
	{
		// A clipped open node still pushes its id, so the caller's TreePop stays balanced.
		if (open && pushOnOpen)
			TreePushOverrideID(id);
		return open;
	}

	const bool leaf = (flags & ImGuiTreeNodeFlags_Leaf) != 0;
	ImGuiButtonFlags buttonFlags = ImGuiButtonFlags_None;
	if (flags & ImGuiTreeNodeFlags_AllowOverlap)
		buttonFlags |= ImGuiButtonFlags_AllowOverlap;
	if (!leaf)
		buttonFlags |= ImGuiButtonFlags_PressedOnDragDropHold;

	const float arrowLeft = textPosition.x - textOffsetX - style.TouchExtraPadding.x;
	const float arrowRight = textPosition.x - textOffsetX + fontSize + padding.x * 2.0f + style.TouchExtraPadding.x;
	const bool overArrow = g.IO.MousePos.x >= arrowLeft && g.IO.MousePos.x < arrowRight;
	if (window != g.HoveredWindow || !overArrow)
		buttonFlags |= ImGuiButtonFlags_NoKeyModsAllowed;
	if (overArrow)
		buttonFlags |= ImGuiButtonFlags_PressedOnClick;
	else if (flags & ImGuiTreeNodeFlags_OpenOnDoubleClick)
		buttonFlags |= ImGuiButtonFlags_PressedOnClickRelease | ImGuiButtonFlags_PressedOnDoubleClick;
	else
		buttonFlags |= ImGuiButtonFlags_PressedOnClickRelease;

	if (flags & ImGuiTreeNodeFlags_AllowOverlap)
		SetNextItemAllowOverlap();
	bool hovered = false;
	bool held = false;
	const bool pressed = ButtonBehavior(interaction, id, &hovered, &held, buttonFlags);

	bool toggled = false;
	if (!leaf)
	{
		if (pressed && g.DragDropHoldJustPressedId != id)
		{
			if ((flags & (ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick)) == 0 || g.NavActivateId == id)
				toggled = true;
			if ((flags & ImGuiTreeNodeFlags_OpenOnArrow) && overArrow && !g.NavHighlightItemUnderNav)
				toggled = true;
			if ((flags & ImGuiTreeNodeFlags_OpenOnDoubleClick) && g.IO.MouseClickedCount[ImGuiMouseButton_Left] == 2)
				toggled = true;
		}
		else if (pressed && g.DragDropHoldJustPressedId == id)
		{
			// Holding a payload over a node opens it; it never closes one.
			if (!open)
				toggled = true;
		}

		// Left closes a focused open node, right opens a closed one; the move goes no further.
		const bool navMove = g.NavId == id && g.NavWindow == window && NavMoveRequestButNoResultYet();
		if (navMove && ((g.NavMoveDir == ImGuiDir_Left && open) || (g.NavMoveDir == ImGuiDir_Right && !open)))
		{
			toggled = true;
			NavMoveRequestCancel();
		}
		if (toggled)
		{
			open = !open;
			window->DC.StateStorage->SetInt(id, open ? 1 : 0);
			g.LastItemData.StatusFlags |= ImGuiItemStatusFlags_ToggledOpen;
		}
	}

	const bool selected = (flags & ImGuiTreeNodeFlags_Selected) != 0;
	const ImU32 arrowColour = selected ? SelectedArrowColour : ArrowColour;
	const ImGuiCol background = (held && hovered)                                   ? ImGuiCol_HeaderActive
		: (hovered && !selected && !held && !pressed && !toggled) ? ImGuiCol_HeaderHovered
																  : ImGuiCol_Header;
	const ImU32 backgroundColour = GetColorU32(background);

	if (framed)
	{
		RenderFrame(frame.Min, frame.Max, backgroundColour, true, style.FrameRounding);
		RenderNavCursor(frame, id, ImGuiNavRenderCursorFlags_Compact);
		if (flags & ImGuiTreeNodeFlags_Bullet)
			RenderBullet(window->DrawList, ImVec2(textPosition.x - textOffsetX * 0.6f, textPosition.y + fontSize * 0.5f), arrowColour);
		else if (leaf)
			textPosition.x -= textOffsetX;
		else
			RenderArrow(window->DrawList, ImVec2(textPosition.x - textOffsetX + padding.x, textPosition.y), arrowColour,
				open ? ImGuiDir_Down : ImGuiDir_Right, 1.0f);
		if (flags & ImGuiTreeNodeFlags_ClipLabelForTrailingButton)
			frame.Max.x -= fontSize + style.FramePadding.x;
		if (icon)
		{
			Vorna::ImGuiEx::ShiftCursorX(21.0f);
			Vorna::ImGuiEx::ShiftCursorY(3.0f - frameHeight);
			DrawIconKeepingLastItem(icon, ImVec2(frameHeight - 6.0f, frameHeight - 6.0f), iconTint);
			textPosition.x += frameHeight + 2.0f;
		}
		textPosition.y -= 1.0f;
		if (g.LogEnabled)
			LogSetNextTextDecoration("###", "###");
		RenderTextClipped(textPosition, frame.Max, label, labelEnd, &labelSize);
	}
	else
	{
		if (hovered || selected)
		{
			RenderFrame(frame.Min, frame.Max, backgroundColour, false);
			RenderNavCursor(frame, id, ImGuiNavRenderCursorFlags_Compact);
		}
		if (flags & ImGuiTreeNodeFlags_Bullet)
			RenderBullet(window->DrawList, ImVec2(textPosition.x - textOffsetX * 0.5f, textPosition.y + fontSize * 0.5f), arrowColour);
		else if (!leaf)
			RenderArrow(window->DrawList, ImVec2(textPosition.x - textOffsetX + padding.x, textPosition.y + fontSize * 0.15f), arrowColour,
				open ? ImGuiDir_Down : ImGuiDir_Right, 0.70f);
		if (icon)
		{
			const ImVec2 after = window->DC.CursorPos;
			SetCursorScreenPos(textPosition);
			DrawIconKeepingLastItem(icon, ImVec2(fontSize, fontSize), iconTint);
			window->DC.CursorPos = after;
			textPosition.x += padding.x + fontSize + 2.0f;
		}
		if (g.LogEnabled)
			LogSetNextTextDecoration(">", nullptr);
		RenderText(textPosition, label, labelEnd, false);
	}

	if (open && pushOnOpen)
		TreePushOverrideID(id);
	return open;
}

bool TreeNodeWithIcon(const Vorna::Ref<Vorna::Texture2D>& icon, const char* label, ImGuiTreeNodeFlags flags, ImColor iconTint)
{
	ImGuiWindow* window = GetCurrentWindow();
	if (window->SkipItems)
		return false;
	return TreeNodeWithIcon(icon, window->GetID(label), flags, label, nullptr, iconTint);
}

bool TreeNodeWithIcon(const Vorna::Ref<Vorna::Texture2D>& icon, const void* id, ImGuiTreeNodeFlags flags, ImColor iconTint, const char* format, ...)
{
	ImGuiWindow* window = GetCurrentWindow();
	if (window->SkipItems)
		return false;
	va_list arguments;
	va_start(arguments, format);
	const char* labelEnd = nullptr;
	const char* label = nullptr;
	ImFormatStringToTempBufferV(&label, &labelEnd, format, arguments);
	va_end(arguments);
	return TreeNodeWithIcon(icon, window->GetID(id), flags, label, labelEnd, iconTint);
}

} // namespace ImGui
