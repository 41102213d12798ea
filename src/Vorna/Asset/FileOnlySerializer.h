#pragma once

#include "Vorna/Asset/AssetSerializer.h"

namespace Vorna {

// Base of the serializers of files that other subsystems read themselves (ONNX networks, policy
// packages, Parquet tables): the importer never writes them, and packs hold no data for them.
class FileOnlySerializer : public AssetSerializer
{
public:
	// Nothing: these files are never written through the importer.
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// Writes nothing, records the stream's position and size 0, and returns true.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Packs hold no data for these types: empty, logged.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

} // namespace Vorna
