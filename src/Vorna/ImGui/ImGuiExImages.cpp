#include "Vorna/ImGui/ImGuiExImages.h"

#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/Texture.h"

#include <imgui_internal.h>

#include <set>
#include <string>
#include <tuple>

namespace Vorna::ImGuiEx {

namespace {

ImTextureID FrameTexture(const Ref<Image2D>& image, RHI::TextureSubresourceSet subresources, ImageMode mode)
{
	RHI::TextureHandle handle = image->GetHandle();
	if (!handle)
		return ImTextureID {};
	return static_cast<ImTextureID>(
		ImGuiRenderer::CreateFrameTexture(handle.Get(), subresources, mode == ImageMode::FlagA, mode == ImageMode::FlagB));
}

// A widget drawn every frame with a missing image would flood the log: each calling line reports once.
void ReportMissingOnce(const char* message, const std::source_location& caller)
{
	static std::set<std::tuple<std::string, uint32_t, uint32_t>> s_Reported;
	if (s_Reported.emplace(caller.file_name(), caller.line(), caller.column()).second)
		VN_CORE_ERROR_TAG("ImGui", "{} ({}:{})", message, caller.file_name(), caller.line());
}

// The image a texture widget shows; null (reported) when the texture or its image is missing.
Ref<Image2D> ImageOf(const Ref<Texture2D>& texture, const std::source_location& caller)
{
	if (!texture)
	{
		ReportMissingOnce("Texture is null", caller);
		return nullptr;
	}
	Ref<Image2D> image = texture->GetImage();
	if (!image)
		ReportMissingOnce("Texture's Image is null", caller);
	return image;
}

// ImGui's image item with an outline in `border` when that is not transparent.
void DrawImage(ImTextureID id, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1, const ImVec4& tint, const ImVec4& border)
{
	if (id == ImTextureID {})
	{
		// No GPU texture yet: keep the layout, draw nothing.
		ImGui::Dummy(size);
		return;
	}
	ImGui::ImageWithBg(ImTextureRef(id), size, uv0, uv1, ImVec4(0, 0, 0, 0), tint);
	if (border.w > 0.0f)
		ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), ImGui::GetColorU32(border));
}

bool DrawImageButton(ImGuiID widgetId, const Ref<Image2D>& image, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1,
	const ImVec4& background, const ImVec4& tint)
{
	const ImTextureID id = GetTextureID(image);
	if (id == ImTextureID {})
	{
		ImGui::Dummy(size);
		return false;
	}
	return ImGui::ImageButtonEx(widgetId, ImTextureRef(id), size, uv0, uv1, background, tint, 0);
}

} // namespace

ImTextureID GetTextureID(const Ref<Image2D>& image, ImageMode mode)
{
	if (!image)
		return ImTextureID {};
	return FrameTexture(image, RHI::AllSubresources, mode);
}

ImTextureID GetTextureIDLayer(const Ref<Image2D>& image, uint32_t layer, ImageMode mode)
{
	if (!image)
		return ImTextureID {};
	return FrameTexture(image, image->GetLayerImageView(layer), mode);
}

ImTextureID GetTextureIDMip(const Ref<Image2D>& image, uint32_t mip, ImageMode mode)
{
	if (!image)
		return ImTextureID {};
	return FrameTexture(image, image->GetMipImageView(mip), mode);
}

ImTextureID GetTextureID(const Ref<Texture2D>& texture)
{
	if (!texture)
		return ImTextureID {};
	return GetTextureID(texture->GetImage(), ImageMode::Normal);
}

void Image(const Ref<Image2D>& image, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1, ImageMode mode, const ImVec4& tint,
	const ImVec4& border, std::source_location caller)
{
	if (!image)
		return ReportMissingOnce("Image is null", caller);
	DrawImage(GetTextureID(image, mode), size, uv0, uv1, tint, border);
}

void Image(const Ref<Image2D>& image, uint32_t layer, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1, ImageMode mode,
	std::source_location caller)
{
	if (!image)
		return ReportMissingOnce("Image is null", caller);
	DrawImage(GetTextureIDLayer(image, layer, mode), size, uv0, uv1, ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 0));
}

void ImageMip(const Ref<Image2D>& image, uint32_t mip, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1, ImageMode mode,
	std::source_location caller)
{
	if (!image)
		return ReportMissingOnce("Image is null", caller);
	DrawImage(GetTextureIDMip(image, mip, mode), size, uv0, uv1, ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 0));
}

void Image(const Ref<Texture2D>& texture, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1, const ImVec4& tint, const ImVec4& border,
	std::source_location caller)
{
	if (const Ref<Image2D> image = ImageOf(texture, caller))
		DrawImage(GetTextureID(image), size, uv0, uv1, tint, border);
}

bool ImageButton(const Ref<Image2D>& image, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1, const ImVec4& background,
	const ImVec4& tint, std::source_location caller)
{
	return ImageButton(nullptr, image, size, uv0, uv1, background, tint, caller);
}

bool ImageButton(const char* stringId, const Ref<Image2D>& image, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1,
	const ImVec4& background, const ImVec4& tint, std::source_location caller)
{
	if (!image)
	{
		ReportMissingOnce("Image is null", caller);
		return false;
	}
	// The image object lives as long as the button shows it; its texture id changes every frame.
	const ImGuiID widgetId = stringId ? ImGui::GetID(stringId) : ImGui::GetID(static_cast<const void*>(image.Raw()));
	return DrawImageButton(widgetId, image, size, uv0, uv1, background, tint);
}

bool ImageButton(const Ref<Texture2D>& texture, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1, const ImVec4& background,
	const ImVec4& tint, std::source_location caller)
{
	return ImageButton(nullptr, texture, size, uv0, uv1, background, tint, caller);
}

bool ImageButton(const char* stringId, const Ref<Texture2D>& texture, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1,
	const ImVec4& background, const ImVec4& tint, std::source_location caller)
{
	const Ref<Image2D> image = ImageOf(texture, caller);
	if (!image)
		return false;
	return ImageButton(stringId, image, size, uv0, uv1, background, tint, caller);
}

void ImageToolTip(const Ref<Texture2D>& texture)
{
	ImGui::BeginTooltip();
	ImGui::PushTextWrapPos(ImGui::GetFontSize() * 35.0f);
	if (texture)
		ImGui::TextUnformatted(texture->GetPath().string().c_str());
	Image(texture, ImVec2(384, 384));
	ImGui::PopTextWrapPos();
	ImGui::EndTooltip();
}

} // namespace Vorna::ImGuiEx
