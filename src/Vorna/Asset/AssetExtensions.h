#pragma once

#include "Vorna/Asset/AssetTypes.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Vorna {

// The fixed table that decides, by extension alone, which files of an asset folder are assets
// and of which type. Read-only after static initialisation; any thread.
class AssetExtensions
{
public:
	// Case-insensitive lookup of an extension with its leading dot; None when absent.
	static AssetType GetAssetTypeFromExtension(std::string_view extension);
	// The type of a file by the extension of its name (from its last dot; a name whose only dot
	// is its first character has none); None for anything else.
	static AssetType GetAssetTypeFromPath(const std::filesystem::path& path);
	// An extension that maps to the type (the first in table order); empty when none does.
	static std::string GetDefaultExtensionForAssetType(AssetType type);
};

} // namespace Vorna
