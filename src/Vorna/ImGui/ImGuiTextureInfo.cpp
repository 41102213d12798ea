#include "Vorna/ImGui/ImGuiTextureInfo.h"

#include <functional>

namespace Vorna {

namespace {

bool SameSubresources(const RHI::TextureSubresourceSet& a, const RHI::TextureSubresourceSet& b)
{
	return a.baseMipLevel == b.baseMipLevel && a.numMipLevels == b.numMipLevels && a.baseArraySlice == b.baseArraySlice &&
		a.numArraySlices == b.numArraySlices;
}

size_t HashView(const RHI::ITexture* texture, const RHI::TextureSubresourceSet& subresources)
{
	return std::hash<const RHI::ITexture*>{}(texture) ^ (size_t(subresources.baseMipLevel) << 1) ^
		(size_t(subresources.numMipLevels) << 2) ^ (size_t(subresources.baseArraySlice) << 3) ^
		(size_t(subresources.numArraySlices) << 4);
}

} // namespace

bool ImGuiTextureInfo::operator==(const ImGuiTextureInfo& other) const
{
	return Texture.Get() == other.Texture.Get() && SameSubresources(Subresources, other.Subresources) &&
		DisplayFlag0 == other.DisplayFlag0 && DisplayFlag1 == other.DisplayFlag1;
}

bool ImGuiBindingKey::operator==(const ImGuiBindingKey& other) const
{
	return Texture.Get() == other.Texture.Get() && SameSubresources(Subresources, other.Subresources);
}

size_t ImGuiTextureInfoHash::operator()(const ImGuiTextureInfo& info) const
{
	return HashView(info.Texture.Get(), info.Subresources) ^ (size_t(info.DisplayFlag0) << 5) ^ (size_t(info.DisplayFlag1) << 6);
}

size_t ImGuiBindingKeyHash::operator()(const ImGuiBindingKey& key) const
{
	return HashView(key.Texture.Get(), key.Subresources);
}

RHI::TextureSubresourceSet ResolveSubresources(const RHI::ITexture* texture, RHI::TextureSubresourceSet subresources)
{
	if (!texture)
		return subresources;
	const RHI::TextureDesc& desc = texture->getDesc();
	if (subresources.numMipLevels == RHI::TextureSubresourceSet::AllMipLevels)
		subresources.numMipLevels = desc.mipLevels > subresources.baseMipLevel ? desc.mipLevels - subresources.baseMipLevel : 0;
	if (subresources.numArraySlices == RHI::TextureSubresourceSet::AllArraySlices)
		subresources.numArraySlices = desc.arraySize > subresources.baseArraySlice ? desc.arraySize - subresources.baseArraySlice : 0;
	return subresources;
}

} // namespace Vorna
