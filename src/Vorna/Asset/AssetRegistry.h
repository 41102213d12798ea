#pragma once

#include "Vorna/Asset/AssetMetadata.h"

#include <unordered_map>

namespace Vorna {

// The metadata of one project's assets, keyed by handle. It has no lock of its own: its owner
// guards it.
class AssetRegistry
{
public:
	using Map = std::unordered_map<AssetHandle, AssetMetadata>;

	// The record of a present handle; an absent handle is a caller error (check Contains first).
	const AssetMetadata& Get(AssetHandle handle) const { return m_AssetRegistry.at(handle); }
	// Inserts the record or replaces every field of the present one.
	void Set(AssetHandle handle, const AssetMetadata& metadata) { m_AssetRegistry[handle] = metadata; }
	bool Contains(AssetHandle handle) const { return m_AssetRegistry.contains(handle); }
	// An absent handle is ignored.
	void Remove(AssetHandle handle) { m_AssetRegistry.erase(handle); }
	void Clear() { m_AssetRegistry.clear(); }

	size_t Count() const { return m_AssetRegistry.size(); }
	Map::iterator begin() { return m_AssetRegistry.begin(); }
	Map::iterator end() { return m_AssetRegistry.end(); }
	Map::const_iterator begin() const { return m_AssetRegistry.begin(); }
	Map::const_iterator end() const { return m_AssetRegistry.end(); }

private:
	Map m_AssetRegistry;
};

} // namespace Vorna
