#pragma once

#include "Vorna/Asset/AssetSerializer.h"

namespace Vorna {

// MuJoCo scenes (MJCF ".xml" files of the asset folder). The editor builds the asset from the root
// file on disk and never writes model files. For a pack, the root file and every file it depends
// on go into one "MJVP" region (MujocoScenePackRegion), from which the runtime builds the asset in
// memory. Stateless; any thread.
class MujocoSceneSerializer : public AssetSerializer
{
public:
	// Model files are the user's: nothing is written.
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// Builds the asset from its root file; true even for a model that does not parse (the asset
	// reports that itself).
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// Gathers the root file and its dependencies and writes the region; false, with `info.Size` 0
	// and nothing written, when the root file is missing, a dependency is missing, empty or lies
	// outside the project folder, or there is no editor asset manager.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// The asset built from the region at the entry's offset; empty when the region is refused.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

} // namespace Vorna
