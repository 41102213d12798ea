#pragma once

#include "Vorna/ImGui/ImGuiTextureInfo.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Vorna {

// Turns texture views into the 64-bit texture ids ImGui carries in its draw commands, and back.
// Low 32 bits 0: "no texture", drawn with persistent slot 1. 1 to 511: a persistent slot, valid
// until released. 512 and up: a per-frame id (512 + its position in this frame's list) with the
// frame counter in the high 32 bits, valid until the next BeginFrame. Ids come back from ImGui
// unchecked, so resolution never trusts them: a stale or out-of-range id draws with slot 1, and
// nothing at all when slot 1 is empty. Every entry holds one reference to its texture. The thread
// that runs the ImGui frame.
class ImGuiTextureRegistry
{
public:
	static constexpr uint32_t FirstFrameId = 512;
	// Persistent slots end below the first per-frame id: a larger slot would read as a per-frame id.
	static constexpr uint32_t PersistentSlotEnd = FirstFrameId;

	// Puts a texture view in a persistent slot: the slot named by `requestedId` when it is inside
	// the table (replacing its texture), else the most recently released slot, else a new one.
	// Returns the slot as the id; 0 when all 511 slots are in use.
	uint64_t RegisterPersistent(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, uint64_t requestedId);
	// Frees a persistent slot for reuse. Ids outside the table, 0 and free slots are left alone.
	void ReleasePersistent(uint64_t id);

	// The id of a texture view for this frame; the same view and flags asked for again in the same
	// frame give the same id.
	uint64_t CreateFrameTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, bool displayFlag0, bool displayFlag1);
	// Ends the per-frame ids of the previous frame and starts a new frame number.
	void BeginFrame();

	// The texture view an id draws with; null when neither the id nor slot 1 names a texture.
	const ImGuiTextureInfo* Resolve(uint64_t id) const;

	// Releases every texture and slot. The frame counter keeps counting, so ids handed out before
	// stay stale.
	void Clear();

	uint32_t GetFrameCounter() const { return m_FrameCounter; }

private:
	const ImGuiTextureInfo* FindPersistent(uint32_t slot) const;
	uint32_t TakeSlot(uint64_t requestedId);

	std::vector<ImGuiTextureInfo> m_PersistentTextures = std::vector<ImGuiTextureInfo>(1); // slot 0 never handed out
	std::vector<uint32_t> m_FreePersistentSlots; // reused last in, first out
	uint32_t m_NextPersistentIndex = 1;

	std::vector<ImGuiTextureInfo> m_FrameTextures;
	std::unordered_map<ImGuiTextureInfo, uint64_t, ImGuiTextureInfoHash> m_FrameLookup;
	uint32_t m_FrameCounter = 0; // wraps
};

} // namespace Vorna
