#pragma once

#include <string>

namespace Vorna {

// The agent's queries of the project's assets; handles are decimal text. Main thread.
class AssetQueryTools
{
public:
	// Matches of every non-empty filter (at least one is needed), grouped by type; a `maxResults`
	// below 1 means 500.
	static std::string SearchAssets(const std::string& assetType, const std::string& pathPrefix, const std::string& namePattern, int maxResults);
	// Makes the content browser rescan; `assetType` is only echoed.
	static std::string RefreshAssets(const std::string& assetType);
	static std::string GetAssetDependencies(const std::string& assetHandle);
	static std::string GetAssetMetadata(const std::string& assetHandle);
};

} // namespace Vorna
