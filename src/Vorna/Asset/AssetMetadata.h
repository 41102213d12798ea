#pragma once

#include "Vorna/Asset/Asset.h"

#include <filesystem>

namespace Vorna {

// Where an asset stands in asynchronous loading.
enum class AssetStatus : uint32_t
{
	None = 0,    // nothing requested
	Ready = 1,   // a background load finished and the main thread took the result over
	Invalid = 2,
	Loading = 3  // a background load was requested and not yet taken over
};

// A registry's record of one asset. The default record (Handle 0) is the empty metadata that
// every failed lookup returns.
struct AssetMetadata
{
	AssetHandle Handle = 0;
	UUID RegistryHandle = 0; // 0 for the project's own registry, else the external registry's handle
	AssetType Type = AssetType::None;
	std::filesystem::path FilePath; // relative to the project's asset folder, "/" separators
	AssetStatus Status = AssetStatus::None;
	uint64_t LastWriteTime = 0; // file modification time in seconds; 0 = not taken
	bool IsDataLoaded = false;

	bool IsValid() const { return Handle != 0; }
};

} // namespace Vorna
