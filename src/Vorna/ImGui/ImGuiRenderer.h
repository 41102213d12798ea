#pragma once

#include "Vorna/RHI/Resources.h"

#include <cstdint>

namespace Vorna {

class ImGuiTextureRegistry;
class ImGuiTextureRequests;

// Draws Dear ImGui's draw data into a swap chain. The texture registries are shared by every
// renderer of the process (one per ImGui window): the ids ImGui carries and the textures ImGui
// asked for. Only the thread that runs the ImGui frame touches them, so nothing is locked.
class ImGuiRenderer
{
public:
	// Ends the previous frame's per-frame ids and starts a new frame number.
	void BeginFrame();

	// Puts a texture view in a persistent slot (the one `requestedId` names when it exists) and
	// returns its id, valid until released; 0 when all 511 slots are in use.
	static uint64_t RegisterPersistentTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, uint64_t requestedId);
	// Frees a persistent slot; ids that name no slot in use are ignored.
	static void ReleasePersistentTexture(uint64_t id);
	// The ImGui texture id of a view for the current frame, valid until the next BeginFrame.
	static uint64_t CreateFrameTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, bool displayFlag0, bool displayFlag1);
	// Releases every shared texture and slot; the frame number keeps counting.
	static void StaticShutdown();

	static ImGuiTextureRegistry& GetTextureRegistry();
	static ImGuiTextureRequests& GetTextureRequests();
};

} // namespace Vorna
