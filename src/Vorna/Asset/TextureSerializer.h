#pragma once

#include "Vorna/Asset/AssetSerializer.h"

namespace Vorna {

// Image files (".png", ".jpg", ".jpeg"), which the user brings and the editor never writes. A
// texture's pack form is its runtime record: width, height and format, then mip 0's pixels.
class TextureSerializer : public AssetSerializer
{
public:
	// Nothing: image files are never written through the importer.
	void Serialize(const AssetMetadata& /*metadata*/, const Ref<Asset>& /*asset*/) const override {}
	// Decodes the file (a file that cannot be decoded becomes the error texture, logged). On the
	// main or render thread the GPU image is made at once; on another thread (the asset thread) its
	// upload is queued, which is a success too: the texture is valid once uploaded, and the asset
	// manager runs queued uploads before it takes such a texture in. False, with the asset marked
	// Invalid, when there is nothing to upload.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

} // namespace Vorna
