#pragma once

#include "Vorna/Asset/AssetSerializer.h"

namespace Vorna {

// The convex hull file (".vchull", ConvexHullFormat): the hulls of one decomposition, its
// settings and its source mesh, which is registered as the asset's dependency. The pack region
// holds the same bytes as the file. Stateless; any thread.
class ConvexHullSerializer : public AssetSerializer
{
public:
	// Writes the file through a temporary sibling. An asset of another type, or a failed write,
	// is logged and leaves the old file.
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// False when the file cannot be opened (silently), is not "VHCH" version 1 or is damaged
	// (both logged); `asset` is then untouched.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// Registers the source mesh as the asset's dependency; nothing for source mesh 0 or a file
	// that cannot be read (warned).
	void RegisterDependencies(const AssetMetadata& metadata) const override;
	// False when the asset manager holds no convex hull asset for the handle or a write failed.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Empty when the region is not "VHCH" version 1 (silently) or is damaged (logged).
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

} // namespace Vorna
