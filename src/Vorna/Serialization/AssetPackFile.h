#pragma once

#include "Vorna/Asset/AssetTypes.h"

#include <cstdint>
#include <map>

namespace Vorna {

// In-memory form of an asset pack's header and index. FileHeader and AssetInfo are written to
// the pack byte for byte, so their layout is fixed.
struct AssetPackFile
{
	struct AssetInfo
	{
		uint64_t PackedOffset = 0; // file offset of the asset's data
		uint64_t PackedSize = 0;   // bytes of the asset's data
		AssetType Type = AssetType::None;
		uint16_t Flags = 0;
		uint32_t Padding = 0;
	};

	struct SceneInfo
	{
		uint64_t PackedOffset = 0;
		uint64_t PackedSize = 0;
		uint16_t Flags = 0;
		std::map<uint64_t, AssetInfo> Assets; // the assets the scene uses, by handle
	};

	struct IndexTable
	{
		uint64_t AppBinaryOffset = 0;
		uint64_t AppBinarySize = 0; // including its 8-byte length prefix
		std::map<uint64_t, SceneInfo> Scenes;
	};

	struct FileHeader
	{
		char HeaderID[4] = { 'V', 'N', 'A', 'P' };
		uint32_t Version = 3;
		uint64_t BuildVersion = 0; // build date and time as YYYYMMDDhhmm
	};

	FileHeader Header;
	IndexTable Index;
};

static_assert(sizeof(AssetPackFile::FileHeader) == 16);
static_assert(sizeof(AssetPackFile::AssetInfo) == 24);

} // namespace Vorna
