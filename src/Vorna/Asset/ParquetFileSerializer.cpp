#include "Vorna/Asset/ParquetFileSerializer.h"

#include "Vorna/Asset/ParquetFileAsset.h"

namespace Vorna {

bool ParquetFileSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	asset = Ref<ParquetFileAsset>::Create();
	asset->Handle = metadata.Handle;
	return true;
}

} // namespace Vorna
