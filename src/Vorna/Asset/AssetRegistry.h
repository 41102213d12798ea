#pragma once

#include "Vorna/Asset/AssetMetadata.h"

#include <string>
#include <unordered_map>

namespace Vorna {

// The metadata of one project's assets, keyed by handle, with an index from file path to handle
// so that finding the asset of a file does not walk every entry. It has no lock of its own: its
// owner guards it.
class AssetRegistry
{
public:
	using Map = std::unordered_map<AssetHandle, AssetMetadata>;

	// The record of a present handle; an absent handle is a caller error (check Contains first).
	const AssetMetadata& Get(AssetHandle handle) const { return m_AssetRegistry.at(handle); }
	// Inserts the record or replaces every field of the present one.
	void Set(AssetHandle handle, const AssetMetadata& metadata);
	bool Contains(AssetHandle handle) const { return m_AssetRegistry.contains(handle); }
	// An absent handle is ignored.
	void Remove(AssetHandle handle);
	void Clear();
	// Makes room for `count` entries in all, so that reading a large registry does not rehash.
	void Reserve(size_t count);

	// The handle of an entry whose FilePath equals `filePath` after lexical normalisation; 0 when
	// none does. When several entries share the path, which one is returned is unspecified.
	AssetHandle FindByPath(const std::filesystem::path& filePath) const;

	size_t Count() const { return m_AssetRegistry.size(); }
	// Read-only iteration: every change goes through Set so the path index stays right.
	Map::const_iterator begin() const { return m_AssetRegistry.begin(); }
	Map::const_iterator end() const { return m_AssetRegistry.end(); }

private:
	static std::string PathKey(const std::filesystem::path& filePath);
	void RemoveFromPathIndex(AssetHandle handle, const std::filesystem::path& filePath);

	Map m_AssetRegistry;
	std::unordered_multimap<std::string, AssetHandle> m_PathIndex;
};

} // namespace Vorna
