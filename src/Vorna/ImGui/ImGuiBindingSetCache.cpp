#include "Vorna/ImGui/ImGuiBindingSetCache.h"

namespace Vorna {

void ImGuiBindingSetCache::BeginFrame()
{
	++m_FrameIndex;
	Prune();
}

void ImGuiBindingSetCache::Prune()
{
	const uint64_t threshold = m_FrameIndex < 2 ? 0 : m_FrameIndex - 2;
	std::erase_if(m_Sets, [threshold](const auto& entry) { return !entry.second.BindingSet || entry.second.LastUsedFrame < threshold; });
	// Thousands of live views means ids are being minted per draw; better to rebuild what is drawn.
	if (m_Sets.size() > MaxEntries)
		m_Sets.clear();
}

RHI::IBindingSet* ImGuiBindingSetCache::Get(const ImGuiTextureInfo& info)
{
	ImGuiBindingKey key{ info.Texture, ResolveSubresources(info.Texture.Get(), info.Subresources) };
	if (auto found = m_Sets.find(key); found != m_Sets.end())
	{
		found->second.LastUsedFrame = m_FrameIndex;
		return found->second.BindingSet.Get();
	}
	RHI::BindingSetHandle set = m_Factory.CreateBindingSet(key);
	if (!set)
		return nullptr;
	RHI::IBindingSet* raw = set.Get();
	m_Sets.emplace(std::move(key), CachedBindingSet{ std::move(set), m_FrameIndex });
	return raw;
}

void ImGuiBindingSetCache::Clear()
{
	m_Sets.clear();
	m_FrameIndex = 0;
}

} // namespace Vorna
