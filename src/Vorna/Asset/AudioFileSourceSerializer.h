#pragma once

#include "Vorna/Asset/AssetSerializer.h"

namespace Vorna {

// Audio files (".wav", ".ogg"), which the user brings and the editor never writes. The asset is the
// file's information (AudioFile); packs hold nothing for it.
class AudioFileSourceSerializer : public AssetSerializer
{
public:
	// Nothing: audio files are never written through the importer.
	void Serialize(const AssetMetadata& /*metadata*/, const Ref<Asset>& /*asset*/) const override {}
	// Always true: a file whose information cannot be read is an AudioFile of zeros.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// Writes nothing, leaves `info` as it is, and returns true.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// An AudioFile of zeros; reads nothing.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

} // namespace Vorna
