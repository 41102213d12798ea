#include "Vorna/ImGui/ImGuiTextureRegistry.h"

#include <algorithm>

namespace Vorna {

namespace {

uint32_t LowBits(uint64_t id)
{
	return uint32_t(id & 0xFFFFFFFFu);
}

} // namespace

uint32_t ImGuiTextureRegistry::TakeSlot(uint64_t requestedId)
{
	const uint32_t requested = LowBits(requestedId);
	if (requested != 0 && requested < m_PersistentTextures.size())
	{
		// A released slot named again is in use from now on; leaving it on the free list would hand
		// it to a second owner.
		std::erase(m_FreePersistentSlots, requested);
		return requested;
	}
	if (!m_FreePersistentSlots.empty())
	{
		const uint32_t slot = m_FreePersistentSlots.back();
		m_FreePersistentSlots.pop_back();
		return slot;
	}
	if (m_NextPersistentIndex >= PersistentSlotEnd)
		return 0;
	const uint32_t slot = m_NextPersistentIndex++;
	m_PersistentTextures.resize(slot + 1);
	return slot;
}

uint64_t ImGuiTextureRegistry::RegisterPersistent(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, uint64_t requestedId)
{
	const uint32_t slot = TakeSlot(requestedId);
	if (slot == 0)
		return 0;
	m_PersistentTextures[slot] = ImGuiTextureInfo{ RHI::TextureHandle(texture), ResolveSubresources(texture, subresources), false, false };
	return slot;
}

void ImGuiTextureRegistry::ReleasePersistent(uint64_t id)
{
	const uint32_t slot = LowBits(id);
	if (slot == 0 || slot >= m_PersistentTextures.size())
		return;
	if (std::ranges::find(m_FreePersistentSlots, slot) != m_FreePersistentSlots.end())
		return;
	m_PersistentTextures[slot] = ImGuiTextureInfo{};
	m_FreePersistentSlots.push_back(slot);
}

uint64_t ImGuiTextureRegistry::CreateFrameTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, bool displayFlag0, bool displayFlag1)
{
	ImGuiTextureInfo info{ RHI::TextureHandle(texture), ResolveSubresources(texture, subresources), displayFlag0, displayFlag1 };
	if (auto found = m_FrameLookup.find(info); found != m_FrameLookup.end())
		return found->second;
	const uint64_t id = (uint64_t(m_FrameCounter) << 32) | (FirstFrameId + m_FrameTextures.size());
	m_FrameTextures.push_back(info);
	m_FrameLookup.emplace(std::move(info), id);
	return id;
}

void ImGuiTextureRegistry::BeginFrame()
{
	m_FrameTextures.clear();
	m_FrameLookup.clear();
	++m_FrameCounter;
}

const ImGuiTextureInfo* ImGuiTextureRegistry::FindPersistent(uint32_t slot) const
{
	if (slot >= m_PersistentTextures.size() || !m_PersistentTextures[slot].Texture)
		return nullptr;
	return &m_PersistentTextures[slot];
}

const ImGuiTextureInfo* ImGuiTextureRegistry::Resolve(uint64_t id) const
{
	const uint32_t low = LowBits(id);
	if (low >= FirstFrameId)
	{
		const uint64_t index = low - FirstFrameId;
		if (uint32_t(id >> 32) == m_FrameCounter && index < m_FrameTextures.size() && m_FrameTextures[index].Texture)
			return &m_FrameTextures[index];
	}
	else if (const ImGuiTextureInfo* info = FindPersistent(low == 0 ? 1 : low))
		return info;
	return FindPersistent(1);
}

void ImGuiTextureRegistry::Clear()
{
	m_FrameTextures.clear();
	m_FrameLookup.clear();
	m_PersistentTextures.assign(1, ImGuiTextureInfo{});
	m_FreePersistentSlots.clear();
	m_NextPersistentIndex = 1;
}

} // namespace Vorna
