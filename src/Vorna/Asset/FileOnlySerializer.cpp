#include "Vorna/Asset/FileOnlySerializer.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Serialization/FileStreamWriter.h"

namespace Vorna {

void FileOnlySerializer::Serialize(const AssetMetadata&, const Ref<Asset>&) const
{
}

bool FileOnlySerializer::SerializeToAssetPack(UUID, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	info.Offset = stream.GetStreamPosition();
	info.Size = 0;
	return true;
}

Ref<Asset> FileOnlySerializer::DeserializeFromAssetPack(FileStreamReader&, const AssetPackFile::AssetInfo& info) const
{
	VN_CORE_ERROR_TAG("AssetSerializer", "Assets of type {} have no data in asset packs", Utils::AssetTypeToString(info.Type));
	return nullptr;
}

} // namespace Vorna
