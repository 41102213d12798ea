#pragma once

#include "Vorna/Asset/AssetMetadata.h"
#include "Vorna/Serialization/AssetPackFile.h"

namespace Vorna {

class FileStreamReader;
class FileStreamWriter;

// Where a serializer wrote one asset or scene into a pack stream.
struct AssetSerializationInfo
{
	uint64_t Offset = 0; // absolute stream position where writing began
	uint64_t Size = 0;   // bytes written from there
};

// Writes and reads the assets of one type, in their files and in asset packs. Serializers keep no
// state between calls, so one serves several threads at once.
class AssetSerializer
{
public:
	virtual ~AssetSerializer() = default;

	// Writes the asset to the file the metadata names.
	virtual void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const = 0;
	// Builds the asset from its file with the metadata's handle; false when the file cannot be
	// turned into an asset.
	virtual bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const = 0;
	// Tells the active asset manager what the asset depends on; by default nothing, which still
	// enters the asset in the dependency table.
	virtual void RegisterDependencies(const AssetMetadata& metadata) const;
	// Writes the asset's pack form at the stream's position and fills `info`; false on failure.
	virtual bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const = 0;
	// Reads the pack form at the entry's offset; empty on failure. The caller sets the handle.
	virtual Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const = 0;
};

} // namespace Vorna
