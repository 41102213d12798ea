#pragma once

#include "Vorna/Core/Ref.h"

#include <imgui.h>

#include <cstdint>
#include <source_location>

// Renderer images and textures as ImGui texture ids, images and image buttons. An id names a view
// registered with the ImGui renderer for the current frame only: ask again every frame, where you
// draw. A null image, a null texture or a texture without an image draws nothing (a button returns
// false) and is logged once per calling line, so a missing thumbnail never ends the editor.
// Main thread, inside an ImGui frame.
namespace Vorna {
class Image2D;
class Texture2D;
} // namespace Vorna

namespace Vorna::ImGuiEx {

// How the "ImGui" shader shows the view: the two flags reach it as bits 0 and 1 of the draw's mode.
// The editor uses FlagB for depth images and FlagA for its reflection debug view.
enum class ImageMode : int
{
	Normal = 0,
	FlagA = 1,
	FlagB = 2,
};

// --- Ids (valid until the ImGui renderer begins its next frame; 0 without a GPU texture) ---------

// Every mip level and array slice of the image.
ImTextureID GetTextureID(const Ref<Image2D>& image, ImageMode mode = ImageMode::Normal);
// One array layer (all its mips); the image's per-layer views must exist and `layer` be below them.
ImTextureID GetTextureIDLayer(const Ref<Image2D>& image, uint32_t layer, ImageMode mode = ImageMode::Normal);
// One mip level of slice 0.
ImTextureID GetTextureIDMip(const Ref<Image2D>& image, uint32_t mip, ImageMode mode = ImageMode::Normal);
// The texture's image, every mip and slice, Normal.
ImTextureID GetTextureID(const Ref<Texture2D>& texture);

// --- Images ------------------------------------------------------------------------------------

void Image(const Ref<Image2D>& image, const ImVec2& size, const ImVec2& uv0 = ImVec2(0, 0), const ImVec2& uv1 = ImVec2(1, 1),
	ImageMode mode = ImageMode::Normal, const ImVec4& tint = ImVec4(1, 1, 1, 1), const ImVec4& border = ImVec4(0, 0, 0, 0),
	std::source_location caller = std::source_location::current());
void Image(const Ref<Image2D>& image, uint32_t layer, const ImVec2& size, const ImVec2& uv0 = ImVec2(0, 0), const ImVec2& uv1 = ImVec2(1, 1),
	ImageMode mode = ImageMode::Normal, std::source_location caller = std::source_location::current());
void ImageMip(const Ref<Image2D>& image, uint32_t mip, const ImVec2& size, const ImVec2& uv0 = ImVec2(0, 0), const ImVec2& uv1 = ImVec2(1, 1),
	ImageMode mode = ImageMode::Normal, std::source_location caller = std::source_location::current());
// A border is drawn around the image when its colour is not transparent.
void Image(const Ref<Texture2D>& texture, const ImVec2& size, const ImVec2& uv0 = ImVec2(0, 0), const ImVec2& uv1 = ImVec2(1, 1),
	const ImVec4& tint = ImVec4(1, 1, 1, 1), const ImVec4& border = ImVec4(0, 0, 0, 0), std::source_location caller = std::source_location::current());

// --- Image buttons (true in the frame they are pressed) ------------------------------------------

// Without a string id the button's identity is the image object's, never the per-frame texture id,
// so a press that spans two frames is seen.
bool ImageButton(const Ref<Image2D>& image, const ImVec2& size, const ImVec2& uv0 = ImVec2(0, 0), const ImVec2& uv1 = ImVec2(1, 1),
	const ImVec4& background = ImVec4(0, 0, 0, 0), const ImVec4& tint = ImVec4(1, 1, 1, 1),
	std::source_location caller = std::source_location::current());
bool ImageButton(const char* stringId, const Ref<Image2D>& image, const ImVec2& size, const ImVec2& uv0 = ImVec2(0, 0),
	const ImVec2& uv1 = ImVec2(1, 1), const ImVec4& background = ImVec4(0, 0, 0, 0), const ImVec4& tint = ImVec4(1, 1, 1, 1),
	std::source_location caller = std::source_location::current());
bool ImageButton(const Ref<Texture2D>& texture, const ImVec2& size, const ImVec2& uv0 = ImVec2(0, 0), const ImVec2& uv1 = ImVec2(1, 1),
	const ImVec4& background = ImVec4(0, 0, 0, 0), const ImVec4& tint = ImVec4(1, 1, 1, 1),
	std::source_location caller = std::source_location::current());
bool ImageButton(const char* stringId, const Ref<Texture2D>& texture, const ImVec2& size, const ImVec2& uv0 = ImVec2(0, 0),
	const ImVec2& uv1 = ImVec2(1, 1), const ImVec4& background = ImVec4(0, 0, 0, 0), const ImVec4& tint = ImVec4(1, 1, 1, 1),
	std::source_location caller = std::source_location::current());

// A tooltip with the texture's file path (wrapped at 35 font sizes) above the texture at 384 x 384.
void ImageToolTip(const Ref<Texture2D>& texture);

} // namespace Vorna::ImGuiEx
