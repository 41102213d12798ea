#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Serialization/AssetPackFile.h"

#include <atomic>
#include <cstdint>
#include <filesystem>

namespace Vorna {

// Writes an asset pack (".vap") from a filled index and reads a pack's header and index back.
// Layout: the 16-byte header, the index (app binary offset and size, scenes in ascending handle,
// each followed by its asset entries in ascending handle), the application binary with its
// 64-bit length, then the data of every scene and of every asset, each asset once. Little-endian.
// Stateless; any thread, one call per file at a time.
class AssetPackSerializer
{
public:
	static constexpr uint32_t CurrentVersion = 3;
	static constexpr uint64_t SceneRecordSize = 30; // handle, offset, size, flags, asset count
	static constexpr uint64_t AssetRecordSize = 32; // handle and the 24 bytes of AssetInfo

	// Writes the pack through a temporary sibling renamed over `path`, so an earlier pack stays
	// whole until the new one is complete. Fills in the binary's offset and size and the offset
	// and size of every entry whose data was written. Takes over `appBinary` and releases it.
	// Raises `progress` by 0.4 over the scenes and by 0.1 at the end. False (logged) when the file
	// could not be written; the earlier file is then left as it was.
	static bool Serialize(const std::filesystem::path& path, AssetPackFile& file, Buffer appBinary, std::atomic<float>& progress);

	// Reads the header and the index into `file`. False, `file` unchanged, when the file cannot
	// be opened, is not a pack ("VNAP"), is of another version (logged) or ends inside the index.
	static bool DeserializeIndex(const std::filesystem::path& path, AssetPackFile& file);

	// Bytes of the index from offset 16: 20, plus 30 per scene and 32 per asset entry.
	static uint64_t CalculateIndexTableSize(const AssetPackFile& file);
};

} // namespace Vorna
