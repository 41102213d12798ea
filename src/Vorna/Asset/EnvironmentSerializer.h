#pragma once

#include "Vorna/Asset/AssetSerializer.h"

namespace Vorna {

// Equirectangular HDR images (".hdr"), which the user brings and the editor never writes, turned
// into an environment's radiance and irradiance cubes. Its pack form is the two cube records with
// every face and mip level (radiance first), so a packed environment lights as it did in the
// editor without its source image.
class EnvironmentSerializer : public AssetSerializer
{
public:
	// Nothing: environment images are never written through the importer.
	void Serialize(const AssetMetadata& /*metadata*/, const Ref<Asset>& /*asset*/) const override {}
	// On the main or render thread the maps are built at once. On another thread the environment
	// starts with black maps and the build is queued for the render thread, where the two built maps
	// replace the black pair together. An image that cannot be used gives black maps (logged) and is
	// still a loaded environment.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// Reads both cubes back from the GPU. Main or render thread.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Main or render thread.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

} // namespace Vorna
