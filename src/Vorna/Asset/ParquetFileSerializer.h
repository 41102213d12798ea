#pragma once

#include "Vorna/Asset/FileOnlySerializer.h"

namespace Vorna {

// Parquet tables (".parquet", ".parq", ".pq"): the asset only gives the file a handle. No state; any thread.
class ParquetFileSerializer : public FileOnlySerializer
{
public:
	// The asset with the metadata's handle; the file is not opened. Always true.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
};

} // namespace Vorna
