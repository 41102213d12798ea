#pragma once

#include "Vorna/Asset/AssetSerializer.h"

namespace Vorna {

// Font files (".ttf", ".ttc", ".otf"), which the user brings and the editor never writes. A font's
// pack form is its name (the stem of its file) as a string, then the whole font file as a buffer.
class FontSerializer : public AssetSerializer
{
public:
	// Nothing: font files are never written through the importer.
	void Serialize(const AssetMetadata& /*metadata*/, const Ref<Asset>& /*asset*/) const override {}
	// Always true: a file that cannot be read leaves the font without atlas (logged by the font).
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// An unreadable font file is packed as an empty buffer. Needs the editor asset manager.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

} // namespace Vorna
