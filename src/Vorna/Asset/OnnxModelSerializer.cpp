#include "Vorna/Asset/OnnxModelSerializer.h"

#include "Vorna/Asset/OnnxModelAsset.h"

namespace Vorna {

bool OnnxModelSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	asset = Ref<OnnxModelAsset>::Create();
	asset->Handle = metadata.Handle;
	return true;
}

} // namespace Vorna
