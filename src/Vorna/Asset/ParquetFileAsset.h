#pragma once

#include "Vorna/Asset/Asset.h"

namespace Vorna {

// A Parquet table (".parquet", ".parq", ".pq"). The data viewers read the file themselves; the asset only gives it a handle.
class ParquetFileAsset : public Asset
{
public:
	static constexpr AssetType GetStaticType() { return AssetType::ParquetFile; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

} // namespace Vorna
