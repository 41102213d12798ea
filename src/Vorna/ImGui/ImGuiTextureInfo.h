#pragma once

#include "Vorna/RHI/Resources.h"

#include <cstddef>

namespace Vorna {

// A texture view ImGui draws with: the texture, its mips and slices, and the two display flags the
// "ImGui" shader reads (image modes 1 and 2 of the editor's image helpers).
struct ImGuiTextureInfo
{
	RHI::TextureHandle Texture;
	RHI::TextureSubresourceSet Subresources = RHI::AllSubresources;
	bool DisplayFlag0 = false;
	bool DisplayFlag1 = false;

	bool operator==(const ImGuiTextureInfo& other) const;
};

// What a binding set depends on: the texture view without the display flags, which reach the
// shader through push constants.
struct ImGuiBindingKey
{
	RHI::TextureHandle Texture;
	RHI::TextureSubresourceSet Subresources = RHI::AllSubresources;

	bool operator==(const ImGuiBindingKey& other) const;
};

struct ImGuiTextureInfoHash
{
	size_t operator()(const ImGuiTextureInfo& info) const;
};

struct ImGuiBindingKeyHash
{
	size_t operator()(const ImGuiBindingKey& key) const;
};

// The subresources with "all mips" and "all slices" replaced by the counts the texture has past the
// base mip and slice, so that two spellings of one view compare equal. A null texture leaves them.
RHI::TextureSubresourceSet ResolveSubresources(const RHI::ITexture* texture, RHI::TextureSubresourceSet subresources);

} // namespace Vorna
