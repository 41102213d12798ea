#include "Vorna/ImGui/ImGuiTextureRequests.h"

#include "Vorna/ImGui/ImGuiTextureRegistry.h"

#include <imgui.h>

namespace Vorna {

namespace {

bool HasImage(const ImTextureData& texture)
{
	return texture.Pixels != nullptr && texture.Width >= 1 && texture.Height >= 1 && texture.BytesPerPixel >= 1;
}

// What ImGui's own status setter does for "destroyed": back to WantCreate unless ImGui wants the
// texture gone next frame.
void MarkDestroyed(ImTextureData& texture)
{
	texture.SetTexID(ImTextureID_Invalid);
	texture.SetStatus(ImTextureStatus_Destroyed);
}

} // namespace

void ImGuiTextureRequests::Process(std::span<ImTextureData* const> textures, ImGuiTextureRegistry& registry, ImGuiTextureMaker& maker)
{
	for (ImTextureData* texture : textures)
	{
		if (!texture)
			continue;
		switch (texture->Status)
		{
		case ImTextureStatus_WantDestroy: Destroy(*texture, registry); break;
		case ImTextureStatus_WantUpdates: Update(*texture, registry, maker); break;
		case ImTextureStatus_WantCreate:
			if (HasImage(*texture))
				Create(*texture, registry, maker);
			break;
		default: break;
		}
	}
}

RHI::TextureHandle ImGuiTextureRequests::Upload(const ImTextureData& texture, ImGuiTextureMaker& maker) const
{
	ImGuiTextureUpload upload;
	upload.Width = uint32_t(texture.Width);
	upload.Height = uint32_t(texture.Height);
	upload.BytesPerPixel = uint32_t(texture.BytesPerPixel);
	upload.Alpha8 = texture.Format == ImTextureFormat_Alpha8;
	upload.Pixels = texture.Pixels;
	upload.RowPitch = size_t(texture.Width) * size_t(texture.BytesPerPixel);
	return maker.CreateTexture(upload);
}

void ImGuiTextureRequests::Create(ImTextureData& texture, ImGuiTextureRegistry& registry, ImGuiTextureMaker& maker)
{
	RHI::TextureHandle created = Upload(texture, maker);
	if (!created)
		return;
	const uint64_t id = registry.RegisterPersistent(created, RHI::AllSubresources, 0);
	// No free slot: an id of 0 would draw this texture with slot 1's, so the request waits instead.
	if (id == 0)
		return;
	texture.BackendUserData = created.Get();
	m_Textures[&texture] = std::move(created);
	texture.SetTexID(ImTextureID(id));
	texture.SetStatus(ImTextureStatus_OK);
}

void ImGuiTextureRequests::Update(ImTextureData& texture, ImGuiTextureRegistry& registry, ImGuiTextureMaker& maker)
{
	auto found = m_Textures.find(&texture);
	if (found == m_Textures.end() || !found->second)
	{
		// Nothing to update (never made, or dropped at shutdown): ImGui must ask for a creation.
		if (found != m_Textures.end())
			m_Textures.erase(found);
		texture.BackendUserData = nullptr;
		MarkDestroyed(texture);
		return;
	}
	if (!HasImage(texture))
	{
		texture.SetStatus(ImTextureStatus_OK);
		return;
	}
	RHI::TextureHandle created = Upload(texture, maker);
	if (!created)
		return;
	const uint64_t id = registry.RegisterPersistent(created, RHI::AllSubresources, uint64_t(texture.TexID));
	if (id == 0)
		return;
	texture.BackendUserData = created.Get();
	found->second = std::move(created);
	texture.SetTexID(ImTextureID(id));
	texture.SetStatus(ImTextureStatus_OK);
}

void ImGuiTextureRequests::Destroy(ImTextureData& texture, ImGuiTextureRegistry& registry)
{
	registry.ReleasePersistent(uint64_t(texture.TexID));
	m_Textures.erase(&texture);
	texture.BackendUserData = nullptr;
	MarkDestroyed(texture);
}

RHI::ITexture* ImGuiTextureRequests::Find(const ImTextureData* texture) const
{
	auto found = m_Textures.find(texture);
	return found == m_Textures.end() ? nullptr : found->second.Get();
}

} // namespace Vorna

