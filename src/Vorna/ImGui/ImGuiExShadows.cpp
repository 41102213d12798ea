#include "Vorna/ImGui/ImGuiExShadows.h"

#include "Vorna/ImGui/ImGuiExImages.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/Texture.h"

#include <imgui_internal.h>

#include <algorithm>

namespace Vorna::ImGuiEx {

namespace {

ImU32 Black(float alpha)
{
	return ImGui::ColorConvertFloat4ToU32(ImVec4(0.0f, 0.0f, 0.0f, alpha));
}

// The three states of the last item, in the order pressed, hovered, normal.
template<typename Image>
void DrawStateImage(const Image& normal, const Image& hovered, const Image& pressed, ImU32 tintNormal, ImU32 tintHovered, ImU32 tintPressed,
	ImVec2 rectMin, ImVec2 rectMax, ImVec2 uv0, ImVec2 uv1)
{
	const bool active = ImGui::IsItemActive();
	const bool hover = !active && ImGui::IsItemHovered();
	const ImTextureID id = GetTextureID(active ? pressed : hover ? hovered : normal);
	if (id == ImTextureID {})
		return;
	ImGui::GetWindowDrawList()->AddImage(ImTextureRef(id), rectMin, rectMax, uv0, uv1, active ? tintPressed : hover ? tintHovered : tintNormal);
}

} // namespace

// The side bands map v across the band like the top and bottom ones (v = 0 at the rectangle's
// edge), so one gradient image shades all four sides alike.
void DrawShadow(const Ref<Texture2D>& shadowImage, int radius, ImVec2 m, ImVec2 M, float alpha, float overhang, bool drawTop, bool drawBottom,
	bool drawLeft, bool drawRight)
{
	const ImTextureID id = GetTextureID(shadowImage);
	if (id == ImTextureID {})
		return;
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	const ImTextureRef texture(id);
	const float r = float(radius);
	const float e = overhang;
	if (drawTop)
		drawList->AddImage(texture, ImVec2(m.x - e, m.y - r), ImVec2(M.x + e, m.y), ImVec2(1, 1), ImVec2(0, 0), Black(std::min(0.25f * alpha, 1.0f)));
	if (drawBottom)
		drawList->AddImage(texture, ImVec2(m.x - e, M.y), ImVec2(M.x + e, M.y + r), ImVec2(1, 0), ImVec2(0, 1), Black(std::min(0.6f * alpha, 1.0f)));
	if (drawLeft)
	{
		drawList->AddImageQuad(texture, ImVec2(m.x - r, m.y - e), ImVec2(m.x, m.y - e), ImVec2(m.x, M.y + e), ImVec2(m.x - r, M.y + e), ImVec2(0, 1),
			ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), Black(std::min(0.3f * alpha, 1.0f)));
	}
	if (drawRight)
	{
		drawList->AddImageQuad(texture, ImVec2(M.x, m.y - e), ImVec2(M.x + r, m.y - e), ImVec2(M.x + r, M.y + e), ImVec2(M.x, M.y + e), ImVec2(0, 0),
			ImVec2(0, 1), ImVec2(1, 1), ImVec2(1, 0), Black(std::min(0.3f * alpha, 1.0f)));
	}
}

void DrawShadow(const Ref<Texture2D>& shadowImage, int radius, const ImRect& rect, float alpha, float overhang, bool drawTop, bool drawBottom,
	bool drawLeft, bool drawRight)
{
	DrawShadow(shadowImage, radius, rect.Min, rect.Max, alpha, overhang, drawTop, drawBottom, drawLeft, drawRight);
}

void DrawShadow(const Ref<Texture2D>& shadowImage, int radius, float alpha, float overhang, bool drawTop, bool drawBottom, bool drawLeft,
	bool drawRight)
{
	DrawShadow(shadowImage, radius, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), alpha, overhang, drawTop, drawBottom, drawLeft, drawRight);
}

void DrawShadowInner(const Ref<Texture2D>& shadowImage, int radius, ImVec2 m, ImVec2 M, float alpha, float overhang, bool drawLeft, bool drawRight,
	bool drawTop, bool drawBottom)
{
	const ImTextureID id = GetTextureID(shadowImage);
	if (id == ImTextureID {})
		return;
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	const ImTextureRef texture(id);
	const float r = float(radius);
	const float e = overhang;
	// Passed to ImGui as given: above 1 it saturates there.
	const ImU32 tint = Black(alpha);
	if (drawTop)
		drawList->AddImage(texture, ImVec2(m.x + r - e, m.y), ImVec2(M.x - r + e, m.y + r), ImVec2(1, 0), ImVec2(0, 1), tint);
	if (drawBottom)
		drawList->AddImage(texture, ImVec2(m.x + r - e, M.y - r), ImVec2(M.x - r + e, M.y), ImVec2(1, 1), ImVec2(0, 0), tint);
	if (drawLeft)
	{
		drawList->AddImageQuad(texture, ImVec2(m.x, m.y + r - e), ImVec2(m.x + r, m.y + r - e), ImVec2(m.x + r, M.y - r + e), ImVec2(m.x, M.y - r + e),
			ImVec2(0, 0), ImVec2(0, 1), ImVec2(1, 1), ImVec2(1, 0), tint);
	}
	if (drawRight)
	{
		drawList->AddImageQuad(texture, ImVec2(M.x - r, m.y + r - e), ImVec2(M.x, m.y + r - e), ImVec2(M.x, M.y - r + e), ImVec2(M.x - r, M.y - r + e),
			ImVec2(0, 1), ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), tint);
	}
}

void DrawShadowInner(const Ref<Texture2D>& shadowImage, int radius, const ImRect& rect, float alpha, float overhang, bool drawLeft, bool drawRight,
	bool drawTop, bool drawBottom)
{
	DrawShadowInner(shadowImage, radius, rect.Min, rect.Max, alpha, overhang, drawLeft, drawRight, drawTop, drawBottom);
}

void DrawShadowInner(const Ref<Texture2D>& shadowImage, int radius, float alpha, float overhang, bool drawLeft, bool drawRight, bool drawTop,
	bool drawBottom)
{
	DrawShadowInner(shadowImage, radius, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), alpha, overhang, drawLeft, drawRight, drawTop, drawBottom);
}

void DrawButtonImage(const Ref<Texture2D>& imageNormal, const Ref<Texture2D>& imageHovered, const Ref<Texture2D>& imagePressed, ImU32 tintNormal,
	ImU32 tintHovered, ImU32 tintPressed, ImVec2 rectMin, ImVec2 rectMax, ImVec2 uv0, ImVec2 uv1)
{
	DrawStateImage(imageNormal, imageHovered, imagePressed, tintNormal, tintHovered, tintPressed, rectMin, rectMax, uv0, uv1);
}

void DrawButtonImage(const Ref<Image2D>& imageNormal, const Ref<Image2D>& imageHovered, const Ref<Image2D>& imagePressed, ImU32 tintNormal,
	ImU32 tintHovered, ImU32 tintPressed, ImVec2 rectMin, ImVec2 rectMax, ImVec2 uv0, ImVec2 uv1)
{
	DrawStateImage(imageNormal, imageHovered, imagePressed, tintNormal, tintHovered, tintPressed, rectMin, rectMax, uv0, uv1);
}

void DrawButtonImage(const Ref<Texture2D>& image, ImU32 tintNormal, ImU32 tintHovered, ImU32 tintPressed, const ImRect& rect, ImVec2 uv0, ImVec2 uv1)
{
	DrawStateImage(image, image, image, tintNormal, tintHovered, tintPressed, rect.Min, rect.Max, uv0, uv1);
}

void DrawButtonImage(const Ref<Image2D>& image, ImU32 tintNormal, ImU32 tintHovered, ImU32 tintPressed, const ImRect& rect, ImVec2 uv0, ImVec2 uv1)
{
	DrawStateImage(image, image, image, tintNormal, tintHovered, tintPressed, rect.Min, rect.Max, uv0, uv1);
}

void DrawButtonImage(const Ref<Texture2D>& image, ImU32 tintNormal, ImU32 tintHovered, ImU32 tintPressed, ImVec2 uv0, ImVec2 uv1)
{
	DrawStateImage(image, image, image, tintNormal, tintHovered, tintPressed, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), uv0, uv1);
}

} // namespace Vorna::ImGuiEx
