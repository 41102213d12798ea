#pragma once

#include "Vorna/Core/Ref.h"

#include <imgui.h>

struct ImRect;

// Soft shadows drawn with the editor's shadow image (a gradient opaque at v = 0, clear at v = 1) and
// three-state images over a button. Each band starts at the rectangle's edge with v = 0 and reaches
// `radius` pixels away; `overhang` lengthens the bands past the rectangle's corners. Drawn into the
// current window's draw list, tinted black with an alpha; nothing for an image without a GPU
// texture. Main thread, right after the item they decorate.
namespace Vorna {
class Image2D;
class Texture2D;
} // namespace Vorna

namespace Vorna::ImGuiEx {

// Outside the rectangle: the top band at 0.25 x alpha, the bottom at 0.6 x and the sides at 0.3 x,
// each at most 1.
void DrawShadow(const Ref<Texture2D>& shadowImage, int radius, ImVec2 rectMin, ImVec2 rectMax, float alpha = 1.0f, float overhang = 0.0f,
	bool drawTop = true, bool drawBottom = true, bool drawLeft = true, bool drawRight = true);
void DrawShadow(const Ref<Texture2D>& shadowImage, int radius, const ImRect& rect, float alpha = 1.0f, float overhang = 0.0f, bool drawTop = true,
	bool drawBottom = true, bool drawLeft = true, bool drawRight = true);
// Around the last item.
void DrawShadow(const Ref<Texture2D>& shadowImage, int radius, float alpha = 1.0f, float overhang = 0.0f, bool drawTop = true,
	bool drawBottom = true, bool drawLeft = true, bool drawRight = true);

// Inside the rectangle, every band at `alpha` as given. Note the order of the side switches.
void DrawShadowInner(const Ref<Texture2D>& shadowImage, int radius, ImVec2 rectMin, ImVec2 rectMax, float alpha = 1.0f, float overhang = 0.0f,
	bool drawLeft = true, bool drawRight = true, bool drawTop = true, bool drawBottom = true);
void DrawShadowInner(const Ref<Texture2D>& shadowImage, int radius, const ImRect& rect, float alpha = 1.0f, float overhang = 0.0f,
	bool drawLeft = true, bool drawRight = true, bool drawTop = true, bool drawBottom = true);
void DrawShadowInner(const Ref<Texture2D>& shadowImage, int radius, float alpha = 1.0f, float overhang = 0.0f, bool drawLeft = true,
	bool drawRight = true, bool drawTop = true, bool drawBottom = true);

// The image of the last item's state over the rectangle: pressed while it is active, hovered while
// hovered, else normal, each with its tint.
void DrawButtonImage(const Ref<Texture2D>& imageNormal, const Ref<Texture2D>& imageHovered, const Ref<Texture2D>& imagePressed, ImU32 tintNormal,
	ImU32 tintHovered, ImU32 tintPressed, ImVec2 rectMin, ImVec2 rectMax, ImVec2 uv0 = ImVec2(0, 0), ImVec2 uv1 = ImVec2(1, 1));
void DrawButtonImage(const Ref<Image2D>& imageNormal, const Ref<Image2D>& imageHovered, const Ref<Image2D>& imagePressed, ImU32 tintNormal,
	ImU32 tintHovered, ImU32 tintPressed, ImVec2 rectMin, ImVec2 rectMax, ImVec2 uv0 = ImVec2(0, 0), ImVec2 uv1 = ImVec2(1, 1));
void DrawButtonImage(const Ref<Texture2D>& image, ImU32 tintNormal, ImU32 tintHovered, ImU32 tintPressed, const ImRect& rect,
	ImVec2 uv0 = ImVec2(0, 0), ImVec2 uv1 = ImVec2(1, 1));
void DrawButtonImage(const Ref<Image2D>& image, ImU32 tintNormal, ImU32 tintHovered, ImU32 tintPressed, const ImRect& rect,
	ImVec2 uv0 = ImVec2(0, 0), ImVec2 uv1 = ImVec2(1, 1));
// Over the last item's rectangle.
void DrawButtonImage(const Ref<Texture2D>& image, ImU32 tintNormal, ImU32 tintHovered, ImU32 tintPressed, ImVec2 uv0 = ImVec2(0, 0),
	ImVec2 uv1 = ImVec2(1, 1));

} // namespace Vorna::ImGuiEx
