#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// One item of a registry file's "Assets" list as the file holds it: the text of each key the
// item gives a plain value (the first occurrence of a key counts), nothing interpreted yet.
struct AssetRegistryFileItem
{
	bool IsMap = true; // false: the item is a scalar or a list, and holds no keys
	std::optional<std::string> Handle;
	std::optional<std::string> FilePath;
	std::optional<std::string> Type;
	uint32_t Line = 0; // 1-based line where the item begins

	bool operator==(const AssetRegistryFileItem&) const = default;
};

// What a registry file holds: its top-level "Handle" and the items of its "Assets" list. Every
// other key is ignored.
struct AssetRegistryFileContents
{
	// True when "Assets" is a list or empty; false when it is absent or of another kind.
	bool HasAssetList = false;
	std::optional<std::string> Handle; // the text of the top-level "Handle"
	std::vector<AssetRegistryFileItem> Items;

	bool operator==(const AssetRegistryFileContents&) const = default;
};

// Reads registry text. A project's registry can list tens of thousands of assets, which the YAML
// parser takes several times longer to read than the asset folder takes to walk: text laid out
// exactly as the registry writer lays it out, with values that YAML reads as themselves, is read
// line by line; any other text goes to the YAML parser (its events, without a document tree).
// Both give the same contents. False, with the parser's message in `error`, when the text is not
// YAML. Any thread.
bool ParseAssetRegistryFile(std::string text, AssetRegistryFileContents& contents, std::string& error);
// The same through the YAML parser alone, whatever the layout.
bool ParseAssetRegistryFileAsYaml(std::string text, AssetRegistryFileContents& contents, std::string& error);

} // namespace Vorna
