#pragma once

#include "Vorna/ImGui/ImGuiTextureInfo.h"
#include "Vorna/RHI/BindingSet.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace Vorna {

// Makes the binding set of one texture view (push constants, the view, the renderer's sampler);
// the renderer implements it over its device, tests over a recording stand-in.
class ImGuiBindingSetFactory
{
public:
	virtual ~ImGuiBindingSetFactory() = default;
	// The binding set of the view; null when it cannot be made.
	virtual RHI::BindingSetHandle CreateBindingSet(const ImGuiBindingKey& key) = 0;
};

// One renderer's binding sets, one per texture view, kept while the view is drawn: a set survives
// when it was used in the current frame or one of the two before, and the whole cache is dropped
// when more than MaxEntries remain after that. The renderer's thread.
class ImGuiBindingSetCache
{
public:
	static constexpr size_t MaxEntries = 4096;

	explicit ImGuiBindingSetCache(ImGuiBindingSetFactory& factory) : m_Factory(factory) {}

	// Starts the next frame (one Render call) and drops the sets that went unused too long.
	void BeginFrame();
	// The set of the view, made on first use and marked used in this frame; the cache keeps the
	// reference. Null when the factory fails (nothing is stored, so the next call tries again).
	RHI::IBindingSet* Get(const ImGuiTextureInfo& info);
	// Drops every set and starts counting frames from 0 again.
	void Clear();

	size_t GetSize() const { return m_Sets.size(); }
	uint64_t GetFrameIndex() const { return m_FrameIndex; }

private:
	struct CachedBindingSet
	{
		RHI::BindingSetHandle BindingSet;
		uint64_t LastUsedFrame = 0;
	};

	void Prune();

	ImGuiBindingSetFactory& m_Factory;
	std::unordered_map<ImGuiBindingKey, CachedBindingSet, ImGuiBindingKeyHash> m_Sets;
	uint64_t m_FrameIndex = 0;
};

} // namespace Vorna
