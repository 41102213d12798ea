#include "Vorna/ImGui/ImGuiExWindowFrame.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

namespace Vorna::ImGuiEx {

namespace {

enum Border : int
{
	Border_Left = 0,
	Border_Right = 1,
	Border_Up = 2,
	Border_Down = 3,
};

// The same tables as ImGui's own resize handles.
struct BorderDefinition
{
	ImVec2 InnerDir;
	ImVec2 SegmentN1;
	ImVec2 SegmentN2;
	float OuterAngle; // radians
};
constexpr BorderDefinition s_Borders[4] = {
	{ ImVec2(1, 0), ImVec2(0, 1), ImVec2(0, 0), IM_PI * 1.0f },  // left
	{ ImVec2(-1, 0), ImVec2(1, 0), ImVec2(1, 1), IM_PI * 0.0f }, // right
	{ ImVec2(0, 1), ImVec2(0, 0), ImVec2(1, 0), IM_PI * 1.5f },  // up
	{ ImVec2(0, -1), ImVec2(1, 1), ImVec2(0, 1), IM_PI * 0.5f }, // down
};

struct GripDefinition
{
	ImVec2 CornerPosN;
	ImVec2 InnerDir;
};
constexpr GripDefinition s_Grips[2] = {
	{ ImVec2(1, 1), ImVec2(-1, -1) }, // lower right
	{ ImVec2(0, 1), ImVec2(1, -1) },  // lower left
};

float RoundCoordinate(float value)
{
	return float(int(value + 0.5f));
}

// One side of the window's rectangle, shortened by `inset` at both ends and widened by `thickness`
// to both sides of the edge (with no thickness the max corner first moves in by one pixel).
ImRect BorderRect(const ImGuiWindow* window, int border, float inset, float thickness)
{
	ImRect rect = window->Rect();
	if (thickness == 0.0f)
		rect.Max = ImVec2(rect.Max.x - 1.0f, rect.Max.y - 1.0f);
	switch (border)
	{
		case Border_Left: return ImRect(rect.Min.x - thickness, rect.Min.y + inset, rect.Min.x + thickness, rect.Max.y - inset);
		case Border_Right: return ImRect(rect.Max.x - thickness, rect.Min.y + inset, rect.Max.x + thickness, rect.Max.y - inset);
		case Border_Up: return ImRect(rect.Min.x + inset, rect.Min.y - thickness, rect.Max.x - inset, rect.Min.y + thickness);
		default: return ImRect(rect.Min.x + inset, rect.Max.y - thickness, rect.Max.x - inset, rect.Max.y + thickness);
	}
}

// The size the window may take: pending size constraints and their callback, then the minimum
// window size and room for the title and menu bars.
ImVec2 ConstrainedSize(ImGuiWindow* window, ImVec2 size)
{
	ImGuiContext& g = *GImGui;
	const ImGuiNextWindowData& next = g.NextWindowData;
	if (next.HasFlags & ImGuiNextWindowDataFlags_HasSizeConstraint)
	{
		const ImRect& bounds = next.SizeConstraintRect;
		size.x = (bounds.Min.x >= 0.0f && bounds.Max.x >= 0.0f) ? ImClamp(size.x, bounds.Min.x, bounds.Max.x) : window->SizeFull.x;
		size.y = (bounds.Min.y >= 0.0f && bounds.Max.y >= 0.0f) ? ImClamp(size.y, bounds.Min.y, bounds.Max.y) : window->SizeFull.y;
		if (next.SizeCallback)
		{
			ImGuiSizeCallbackData data;
			data.UserData = next.SizeCallbackUserData;
			data.Pos = window->Pos;
			data.CurrentSize = window->SizeFull;
			data.DesiredSize = size;
			next.SizeCallback(&data);
			size = data.DesiredSize;
		}
		size = ImVec2(IM_TRUNC(size.x), IM_TRUNC(size.y));
	}
	if (!(window->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_AlwaysAutoResize)))
	{
		const ImGuiWindow* decorated = (window->DockNodeAsHost && window->DockNodeAsHost->VisibleWindow) ? window->DockNodeAsHost->VisibleWindow : window;
		size = ImMax(size, g.Style.WindowMinSize);
		size.y = std::max(size.y, decorated->TitleBarHeight + decorated->MenuBarHeight + std::max(0.0f, g.Style.WindowRounding - 1.0f));
	}
	return size;
}

// The size that fits the window's content, with room for the scrollbars it would then need.
ImVec2 AutoFitSize(ImGuiWindow* window)
{
	ImGuiContext& g = *GImGui;
	const ImGuiStyle& style = g.Style;
	const ImGuiWindowFlags flags = window->Flags;
	const float decorationHeight = window->TitleBarHeight + window->MenuBarHeight;
	const ImVec2 padding(window->WindowPadding.x * 2.0f, window->WindowPadding.y * 2.0f);
	const ImVec2 content = window->ContentSizeIdeal;
	ImVec2 desired(content.x + padding.x, content.y + padding.y + decorationHeight);
	if (flags & ImGuiWindowFlags_Tooltip)
		return desired;

	ImVec2 minimum = style.WindowMinSize;
	if (flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_ChildMenu))
		minimum = ImMin(minimum, ImVec2(4.0f, 4.0f));
	ImVec2 available = window->ViewportOwned ? ImVec2(FLT_MAX, FLT_MAX) : window->Viewport->Size;
	const int monitor = window->ViewportAllowPlatformMonitorExtend;
	if (monitor >= 0 && monitor < g.PlatformIO.Monitors.Size)
		available = g.PlatformIO.Monitors[monitor].WorkSize;
	const ImVec2 room(available.x - style.DisplaySafeAreaPadding.x * 2.0f, available.y - style.DisplaySafeAreaPadding.y * 2.0f);
	desired = ImClamp(desired, minimum, ImMax(minimum, room));

	const ImVec2 constrained = ConstrainedSize(window, desired);
	const bool horizontalScrollbar = (constrained.x - padding.x < content.x && (flags & ImGuiWindowFlags_HorizontalScrollbar) && !(flags & ImGuiWindowFlags_NoScrollbar))
		|| (flags & ImGuiWindowFlags_AlwaysHorizontalScrollbar);
	const bool verticalScrollbar = (constrained.y - padding.y - decorationHeight < content.y && !(flags & ImGuiWindowFlags_NoScrollbar))
		|| (flags & ImGuiWindowFlags_AlwaysVerticalScrollbar);
	if (horizontalScrollbar)
		desired.y += style.ScrollbarSize;
	if (verticalScrollbar)
		desired.x += style.ScrollbarSize;
	return desired;
}

// Position and size when the corner at `cornerNorm` (0 or 1 per axis) is dragged to `target`.
void FromCorner(ImGuiWindow* window, ImVec2 target, ImVec2 cornerNorm, ImVec2& positionTarget, ImVec2& sizeTarget)
{
	const ImVec2 min = ImLerp(target, window->Pos, cornerNorm);
	const ImVec2 max = ImLerp(ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y), target, cornerNorm);
	const ImVec2 expected(max.x - min.x, max.y - min.y);
	sizeTarget = ConstrainedSize(window, expected);
	positionTarget = min;
	if (cornerNorm.x == 0.0f)
		positionTarget.x -= sizeTarget.x - expected.x;
	if (cornerNorm.y == 0.0f)
		positionTarget.y -= sizeTarget.y - expected.y;
}

} // namespace

bool BeginMenuBar(const ImRect& barRect)
{
	ImGuiWindow* window = ImGui::GetCurrentWindow();
	if (window->SkipItems)
		return false;

	ImGui::BeginGroup();
	ImGui::PushID("##menubar");
	const ImVec2 origin = window->Pos;
	const float border = window->WindowBorderSize;
	const float rounding = window->WindowRounding;
	ImRect clip(RoundCoordinate(std::max(origin.x, origin.x + barRect.Min.x + border - 10.0f)), RoundCoordinate(origin.y + barRect.Min.y + border),
		RoundCoordinate(std::max(origin.x + barRect.Min.x, barRect.Max.x - std::max(rounding, border))), RoundCoordinate(origin.y + barRect.Max.y));
	clip.ClipWith(window->OuterRectClipped);
	ImGui::PushClipRect(clip.Min, clip.Max, false);

	window->DC.CursorPos = window->DC.CursorMaxPos = ImVec2(origin.x + barRect.Min.x, origin.y + barRect.Min.y);
	window->DC.LayoutType = ImGuiLayoutType_Horizontal;
	window->DC.NavLayerCurrent = ImGuiNavLayer_Menu;
	window->DC.MenuBarAppending = true;
	ImGui::AlignTextToFramePadding();
	return true;
}

void EndMenuBar()
{
	ImGuiWindow* window = ImGui::GetCurrentWindow();
	if (window->SkipItems)
		return;
	ImGuiContext& g = *GImGui;

	// A move left or right that found nothing inside one of this bar's menus runs again among the
	// bar's own items, one frame later.
	if (ImGui::NavMoveRequestButNoResultYet() && (g.NavMoveDir == ImGuiDir_Left || g.NavMoveDir == ImGuiDir_Right) && g.NavWindow
		&& (g.NavWindow->Flags & ImGuiWindowFlags_ChildMenu))
	{
		ImGuiWindow* outermostMenu = g.NavWindow;
		while (outermostMenu->ParentWindow && (outermostMenu->ParentWindow->Flags & ImGuiWindowFlags_ChildMenu))
			outermostMenu = outermostMenu->ParentWindow;
		if (outermostMenu->ParentWindow == window && outermostMenu->DC.ParentLayoutType == ImGuiLayoutType_Horizontal
			&& !(g.NavMoveFlags & ImGuiNavMoveFlags_Forwarded))
		{
			ImGui::FocusWindow(window);
			ImGui::SetNavID(window->NavLastIds[ImGuiNavLayer_Menu], ImGuiNavLayer_Menu, 0, window->NavRectRel[ImGuiNavLayer_Menu]);
			g.NavCursorVisible = false;
			ImGui::NavMoveRequestForward(g.NavMoveDir, g.NavMoveClipDir, g.NavMoveFlags, g.NavMoveScrollFlags);
		}
	}

	ImGui::PopClipRect();
	ImGui::PopID();
	window->DC.MenuBarOffset.x = window->DC.CursorPos.x - window->Pos.x;
	g.GroupStack.back().EmitItem = false;
	ImGui::EndGroup();
	window->DC.LayoutType = ImGuiLayoutType_Vertical;
	window->DC.IsSameLine = false;
	window->DC.NavLayerCurrent = ImGuiNavLayer_Main;
	window->DC.MenuBarAppending = false;
}

void RenderWindowOuterBorders(ImGuiWindow* window)
{
	const ImGuiStyle& style = ImGui::GetStyle();
	const float rounding = window->WindowRounding;
	ImDrawList* drawList = window->DrawList;
	if (!(window->Flags & ImGuiWindowFlags_NoBackground))
	{
		drawList->AddRect(window->Pos, ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y), ImGui::GetColorU32(ImGuiCol_Border), rounding,
			0, 1.0f);
	}
	if (window->ResizeBorderHeld != -1)
	{
		const BorderDefinition& definition = s_Borders[window->ResizeBorderHeld];
		const ImRect border = BorderRect(window, window->ResizeBorderHeld, rounding, 0.0f);
		const ImVec2 offset(0.5f + definition.InnerDir.x * rounding, 0.5f + definition.InnerDir.y * rounding);
		const ImVec2 first = ImLerp(border.Min, border.Max, definition.SegmentN1);
		const ImVec2 second = ImLerp(border.Min, border.Max, definition.SegmentN2);
		drawList->PathArcTo(ImVec2(first.x + offset.x, first.y + offset.y), rounding, definition.OuterAngle - IM_PI * 0.25f, definition.OuterAngle);
		drawList->PathArcTo(ImVec2(second.x + offset.x, second.y + offset.y), rounding, definition.OuterAngle, definition.OuterAngle + IM_PI * 0.25f);
		drawList->PathStroke(ImGui::GetColorU32(ImGuiCol_SeparatorActive), 0, 2.0f);
	}
	if (style.FrameBorderSize > 0.0f && !(window->Flags & ImGuiWindowFlags_NoTitleBar) && !window->DockIsActive)
	{
		const float y = window->Pos.y + window->TitleBarHeight - 1.0f;
		drawList->AddLine(ImVec2(window->Pos.x + 1.0f, y), ImVec2(window->Pos.x + window->Size.x - 1.0f, y), ImGui::GetColorU32(ImGuiCol_Border),
			style.FrameBorderSize);
	}
}

bool UpdateWindowManualResize(ImGuiWindow* window, ImVec2& newSize, ImVec2& newPosition)
{
	ImGuiContext& g = *GImGui;
	const ImGuiStyle& style = g.Style;
	if ((window->DockIsActive && !window->DockNodeAsHost) || window->Collapsed)
		return false;

	const ImVec2 autoFitSize = ConstrainedSize(window, AutoFitSize(window));
	window->ResizeBorderHeld = -1;
	if ((window->Flags & ImGuiWindowFlags_AlwaysAutoResize) || window->AutoFitFramesX > 0 || window->AutoFitFramesY > 0 || !window->WasActive)
		return false;

	const float gripSize = IM_TRUNC(std::max(g.FontSize * 1.35f, window->WindowRounding + 1.0f + g.FontSize * 0.2f));
	const float innerHover = IM_TRUNC(gripSize * 0.75f);
	const float outerHover = g.IO.ConfigWindowsResizeFromEdges ? g.WindowsBorderHoverPadding : 0.0f;
	ImVec2 positionTarget(FLT_MAX, FLT_MAX);
	ImVec2 sizeTarget(FLT_MAX, FLT_MAX);
	ImRect visible = window->Viewport->GetWorkRect();
	const ImVec2 visiblePadding = ImMax(style.DisplayWindowPadding, style.DisplaySafeAreaPadding);
	visible.Expand(ImVec2(-visiblePadding.x, -visiblePadding.y));

	// Resize hit areas reach past the window; only an undecorated viewport under a back end that
	// reports the hovered viewport may use the space outside its rectangle.
	const bool clipWithViewport = !(g.IO.BackendFlags & ImGuiBackendFlags_HasMouseHoveredViewport) || g.IO.MouseHoveredViewport != window->ViewportId
		|| !(window->Viewport->Flags & ImGuiViewportFlags_NoDecoration);
	if (clipWithViewport)
		window->ClipRect = window->Viewport->GetMainRect();

	window->IDStack.push_back(window->GetID("#RESIZE"));
	window->DC.NavLayerCurrent = ImGuiNavLayer_Menu;
	const int gripCount = g.IO.ConfigWindowsResizeFromEdges ? 2 : 1;
	for (int grip = 0; grip < gripCount; ++grip)
	{
		const GripDefinition& definition = s_Grips[grip];
		const ImVec2 corner = ImLerp(window->Pos, ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y), definition.CornerPosN);
		const ImVec2 outer(corner.x - definition.InnerDir.x * outerHover, corner.y - definition.InnerDir.y * outerHover);
		const ImVec2 inner(corner.x + definition.InnerDir.x * innerHover, corner.y + definition.InnerDir.y * innerHover);
		const ImRect rect(ImMin(outer, inner), ImMax(outer, inner));
		const ImGuiID id = window->GetID(grip);
		ImGui::KeepAliveID(id);
		bool hovered = false;
		bool held = false;
		ImGui::ButtonBehavior(rect, id, &hovered, &held, ImGuiButtonFlags_FlattenChildren | ImGuiButtonFlags_NoNavFocus);
		if (hovered || held)
			ImGui::SetMouseCursor(grip == 0 ? ImGuiMouseCursor_ResizeNWSE : ImGuiMouseCursor_ResizeNESW);
		if (held && grip == 0 && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
		{
			sizeTarget = autoFitSize;
			ImGui::ClearActiveID();
		}
		else if (held)
		{
			const ImVec2 hoverOffset = ImLerp(ImVec2(definition.InnerDir.x * outerHover, definition.InnerDir.y * outerHover),
				ImVec2(-definition.InnerDir.x * innerHover, -definition.InnerDir.y * innerHover), definition.CornerPosN);
			ImVec2 target(g.IO.MousePos.x - g.ActiveIdClickOffset.x + hoverOffset.x, g.IO.MousePos.y - g.ActiveIdClickOffset.y + hoverOffset.y);
			target.x = definition.CornerPosN.x == 1.0f ? std::max(target.x, visible.Min.x) : std::min(target.x, visible.Max.x);
			target.y = std::max(target.y, visible.Min.y);
			FromCorner(window, target, definition.CornerPosN, positionTarget, sizeTarget);
		}
	}

	if (g.IO.ConfigWindowsResizeFromEdges)
	{
		for (int border = 0; border < 4; ++border)
		{
			const BorderDefinition& definition = s_Borders[border];
			const ImGuiAxis axis = (border == Border_Left || border == Border_Right) ? ImGuiAxis_X : ImGuiAxis_Y;
			const ImRect rect = BorderRect(window, border, innerHover, outerHover);
			const ImGuiID id = window->GetID(border + 4);
			ImGui::KeepAliveID(id);
			bool hovered = false;
			bool held = false;
			ImGui::ButtonBehavior(rect, id, &hovered, &held, ImGuiButtonFlags_FlattenChildren);
			if ((hovered && g.HoveredIdTimer > 0.04f) || held)
				ImGui::SetMouseCursor(axis == ImGuiAxis_X ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
			if (!held)
				continue;
			window->ResizeBorderHeld = static_cast<signed char>(border);
			ImVec2 target = window->Pos;
			target[axis] = g.IO.MousePos[axis] - g.ActiveIdClickOffset[axis] + outerHover;
			switch (border)
			{
				case Border_Right: target.x = std::max(target.x, visible.Min.x); break;
				case Border_Left: target.x = std::min(target.x, visible.Max.x); break;
				case Border_Down: target.y = std::max(target.y, visible.Min.y); break;
				default: target.y = std::min(target.y, visible.Max.y); break;
			}
			FromCorner(window, target, ImMin(definition.SegmentN1, definition.SegmentN2), positionTarget, sizeTarget);
		}
	}
	window->IDStack.pop_back();
	window->DC.NavLayerCurrent = ImGuiNavLayer_Main;

	newSize = window->Size;
	newPosition = window->Pos;
	if (sizeTarget.x != FLT_MAX)
	{
		window->SizeFull = sizeTarget;
		newSize = sizeTarget;
	}
	if (positionTarget.x != FLT_MAX)
	{
		window->Pos = ImFloor(positionTarget);
		newPosition = positionTarget;
	}
	window->Size = window->SizeFull;
	return sizeTarget.x != FLT_MAX || positionTarget.x != FLT_MAX;
}

} // namespace Vorna::ImGuiEx
