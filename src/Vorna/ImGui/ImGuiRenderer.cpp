#include "Vorna/ImGui/ImGuiRenderer.h"

#include "Vorna/ImGui/ImGuiTextureRegistry.h"
#include "Vorna/ImGui/ImGuiTextureRequests.h"

namespace Vorna {

ImGuiTextureRegistry& ImGuiRenderer::GetTextureRegistry()
{
	static ImGuiTextureRegistry s_TextureRegistry;
	return s_TextureRegistry;
}

ImGuiTextureRequests& ImGuiRenderer::GetTextureRequests()
{
	static ImGuiTextureRequests s_TextureRequests;
	return s_TextureRequests;
}

void ImGuiRenderer::BeginFrame()
{
	GetTextureRegistry().BeginFrame();
}

uint64_t ImGuiRenderer::RegisterPersistentTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, uint64_t requestedId)
{
	return GetTextureRegistry().RegisterPersistent(texture, subresources, requestedId);
}

void ImGuiRenderer::ReleasePersistentTexture(uint64_t id)
{
	GetTextureRegistry().ReleasePersistent(id);
}

uint64_t ImGuiRenderer::CreateFrameTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, bool displayFlag0, bool displayFlag1)
{
	return GetTextureRegistry().CreateFrameTexture(texture, subresources, displayFlag0, displayFlag1);
}

void ImGuiRenderer::StaticShutdown()
{
	GetTextureRequests().Clear();
	GetTextureRegistry().Clear();
}

} // namespace Vorna
