#include "AgentBridge/SceneTools/AssetQueryTools.h"

#include "Panels/ContentBrowserPanel.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/AssetTypes.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Vorna {

namespace {

const std::string NoAssetManager = "ERROR: Asset manager not available";

// One search hit.
struct AssetEntry
{
	AssetHandle Handle = 0;
	std::string RegistryPath;
	std::string FullPath;
	std::string Name;
};

// A handle argument read and looked up; `Error` is the whole reply when it is not empty.
struct ResolvedAsset
{
	Ref<EditorAssetManager> Manager;
	AssetHandle Handle = 0;
	AssetMetadata Metadata;
	std::string Error;
};

std::filesystem::path GetActiveAssetDirectory() { return Project::GetActiveAssetDirectory(); }

std::string AssetName(const AssetMetadata& metadata) { return metadata.FilePath.stem().string(); }

// The stem of a registry path as std::filesystem gives it, without copying: the file name without
// its last extension (a name whose only point leads, ".hidden", is its own stem). A search takes it
// for every registry entry, so it costs no allocation.
std::string_view StemOf(std::string_view registryPath)
{
	const size_t slash = registryPath.rfind('/');
	const std::string_view fileName = slash == std::string_view::npos ? registryPath : registryPath.substr(slash + 1);
	if (fileName == "." || fileName == "..")
		return fileName;
	const size_t point = fileName.rfind('.');
	return point == std::string_view::npos || point == 0 ? fileName : fileName.substr(0, point);
}

// The enumerator's name; "None" for a value outside the enumeration.
std::string TypeName(AssetType type) { return Utils::AssetTypeToString(type); }

// The type whose enumerator name is exactly `text`; nothing for any other text.
std::optional<AssetType> TypeFromExactName(const std::string& text)
{
	for (uint16_t value = 0; value < AssetTypeCount; ++value)
		if (text == Utils::AssetTypeToString(AssetType(value)))
			return AssetType(value);
	return std::nullopt;
}

std::string StatusName(AssetStatus status)
{
	switch (status)
	{
		case AssetStatus::None: return "None";
		case AssetStatus::Ready: return "Ready";
		case AssetStatus::Invalid: return "Invalid";
		case AssetStatus::Loading: return "Loading";
	}
	return "";
}

// The whole text as a base-10 unsigned number, as the standard conversion reads it (leading white
// space and a sign accepted); nothing when it has no digits, is out of range or has text after.
std::optional<uint64_t> ParseWholeDecimal(const std::string& text)
{
	try
	{
		size_t consumed = 0;
		const unsigned long long value = std::stoull(text, &consumed, 10);
		if (consumed != text.size())
			return std::nullopt;
		return value;
	}
	catch (const std::logic_error&)
	{
		return std::nullopt;
	}
}

ResolvedAsset ResolveAssetHandle(const std::string& text)
{
	ResolvedAsset resolved;
	resolved.Manager = Project::GetEditorAssetManager();
	if (!resolved.Manager)
	{
		resolved.Error = NoAssetManager;
		return resolved;
	}
	const std::optional<uint64_t> handle = ParseWholeDecimal(text);
	if (!handle)
	{
		resolved.Error = "ERROR: assetHandle '" + text + "' is not a valid decimal integer.";
		return resolved;
	}
	resolved.Handle = AssetHandle(*handle);
	resolved.Metadata = resolved.Manager->GetMetadata(resolved.Handle);
	if (resolved.Metadata.Handle == 0)
		resolved.Error = "NOT_FOUND: Asset " + text + " is not registered.";
	return resolved;
}

// Agents copy paths as the content browser shows them, under the asset folder's own name
// ("Assets/Meshes/"); registry paths are relative to that folder, so the name is dropped.
std::string RegistryFormOfPrefix(const std::string& prefix, const std::filesystem::path& assetDirectory)
{
	// A configured folder written with a trailing separator ("Assets/") has an empty file name.
	const std::filesystem::path folder = assetDirectory.has_filename() ? assetDirectory : assetDirectory.parent_path();
	const std::string folderName = folder.filename().string() + "/";
	if (folderName.size() > 1 && prefix.starts_with(folderName))
		return prefix.substr(folderName.size());
	return prefix;
}

// The registry entries of one type, in registry-path order so that a listing and its cut-off are
// the same on every call.
std::vector<AssetMetadata> RegisteredAssetsOfType(EditorAssetManager& manager, AssetType type)
{
	std::vector<AssetMetadata> entries;
	for (const AssetHandle handle : manager.GetAllAssetsWithType(type))
	{
		AssetMetadata metadata = manager.GetMetadata(handle);
		if (metadata.Handle != 0)
			entries.push_back(std::move(metadata));
	}
	std::sort(entries.begin(), entries.end(), [](const AssetMetadata& a, const AssetMetadata& b) {
		return a.FilePath.native() != b.FilePath.native() ? a.FilePath.native() < b.FilePath.native() : a.Handle < b.Handle;
	});
	return entries;
}

std::string NoFilterError()
{
	return "ERROR: search_assets requires at least one filter: assetType, pathPrefix, or namePattern. Examples: assetType=\"Material\"; "
		   "pathPrefix=\"Assets/Models/\"; namePattern=\"player\".";
}

} // namespace

std::string AssetQueryTools::SearchAssets(const std::string& assetType, const std::string& pathPrefix, const std::string& namePattern, int maxResults)
{
	if (assetType.empty() && pathPrefix.empty() && namePattern.empty())
		return NoFilterError();
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	if (!manager)
		return NoAssetManager;

	std::optional<AssetType> requestedType;
	if (!assetType.empty())
	{
		requestedType = TypeFromExactName(assetType == "Script" ? "ScriptFile" : assetType);
		if (!requestedType)
			return "ERROR: Unknown asset type '" + assetType + "'.";
	}
	const size_t limit = maxResults < 1 ? 500 : size_t(maxResults);
	const std::filesystem::path assetDirectory = GetActiveAssetDirectory();
	const std::string prefix = RegistryFormOfPrefix(pathPrefix, assetDirectory);

	std::map<AssetType, std::vector<AssetEntry>> groups;
	size_t matches = 0;
	size_t kept = 0;
	for (uint16_t value = 0; value < AssetTypeCount; ++value)
	{
		const AssetType type = AssetType(value);
		if (requestedType && type != *requestedType)
			continue;
		for (const AssetMetadata& metadata : RegisteredAssetsOfType(*manager, type))
		{
			// Registry paths use "/" separators, so the path's own text is the registry path.
			const std::string_view registryPath = metadata.FilePath.native();
			if (!pathPrefix.empty() && !registryPath.starts_with(prefix))
				continue;
			const std::string_view name = StemOf(registryPath);
			if (!namePattern.empty() && !Utils::String::ContainsIgnoreCase(name, namePattern))
				continue;
			++matches;
			if (kept >= limit)
				continue;
			groups[type].push_back({ metadata.Handle, std::string(registryPath), (assetDirectory / metadata.FilePath).string(), std::string(name) });
			++kept;
		}
	}

	std::ostringstream reply;
	for (const auto& [type, entries] : groups)
	{
		reply << TypeName(type) << " Assets (" << entries.size() << "):\n";
		for (const AssetEntry& entry : entries)
			reply << "- " << entry.Name << " (" << entry.FullPath << ") [Handle: " << uint64_t(entry.Handle) << "]\n";
		reply << "\n";
	}
	if (matches > kept)
	{
		const size_t left = matches - kept;
		reply << "... " << left << " asset" << (left == 1 ? "" : "s")
			  << " truncated; refine filters (pathPrefix / namePattern / assetType) or raise maxResults (default 500).\n";
	}
	if (matches == 0)
		reply << "No assets matched the given filters.\n";
	return reply.str();
}

std::string AssetQueryTools::GetAssetDependencies(const std::string& assetHandle)
{
	const ResolvedAsset asset = ResolveAssetHandle(assetHandle);
	if (!asset.Error.empty())
		return asset.Error;

	const std::unordered_set<AssetHandle> found = asset.Manager->GetDependencies(asset.Handle);
	std::vector<AssetHandle> dependencies(found.begin(), found.end());
	std::sort(dependencies.begin(), dependencies.end());

	std::ostringstream reply;
	reply << AssetName(asset.Metadata) << " (" << asset.Metadata.FilePath.generic_string() << ") [Handle: " << uint64_t(asset.Handle) << "]";
	if (dependencies.empty())
	{
		reply << " has no dependencies.";
		return reply.str();
	}
	reply << " depends on " << dependencies.size() << " asset" << (dependencies.size() == 1 ? "" : "s") << ":\n";
	for (const AssetHandle dependency : dependencies)
	{
		const AssetMetadata metadata = asset.Manager->GetMetadata(dependency);
		if (metadata.Handle == 0)
		{
			reply << "- <missing asset> [Handle: " << uint64_t(dependency) << "]\n";
			continue;
		}
		reply << "- " << AssetName(metadata) << " (" << metadata.FilePath.generic_string() << ") [Handle: " << uint64_t(dependency) << "] ["
			  << TypeName(metadata.Type) << "]\n";
	}
	return reply.str();
}

std::string AssetQueryTools::GetAssetMetadata(const std::string& assetHandle)
{
	const ResolvedAsset asset = ResolveAssetHandle(assetHandle);
	if (!asset.Error.empty())
		return asset.Error;

	const AssetMetadata& metadata = asset.Metadata;
	std::ostringstream reply;
	reply << "Asset " << uint64_t(asset.Handle) << ":\n";
	reply << "  Name:          " << AssetName(metadata) << "\n";
	reply << "  Type:          " << TypeName(metadata.Type) << "\n";
	reply << "  RelativePath:  " << metadata.FilePath.generic_string() << "\n";
	reply << "  AbsolutePath:  " << (GetActiveAssetDirectory() / metadata.FilePath).string() << "\n";
	reply << "  Status:        " << StatusName(metadata.Status) << "\n";
	reply << "  IsDataLoaded:  " << (metadata.IsDataLoaded ? "true" : "false") << "\n";
	reply << "  LastWriteTime: " << metadata.LastWriteTime << "\n";
	return reply.str();
}

std::string AssetQueryTools::RefreshAssets(const std::string& assetType)
{
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	if (!manager)
		return NoAssetManager;
	try
	{
		// Without a content browser (headless, or before the panel is made) the asset manager
		// rescans the folder itself, so a file written behind the editor's back is registered.
		if (ContentBrowserPanel* contentBrowser = ContentBrowserPanel::s_Instance)
			contentBrowser->Refresh();
		else
			manager->ReloadAssets();
	}
	catch (const std::exception& exception)
	{
		return std::string("ERROR: Failed to refresh assets: ") + exception.what();
	}
	if (assetType.empty())
		return "SUCCESS: Refreshed all assets. The content browser has rescanned the asset directory.";
	return "SUCCESS: Refreshed assets. The content browser has rescanned the asset directory. (Note: assetType filter '" + assetType
		+ "' is currently ignored - all assets are refreshed)";
}

} // namespace Vorna
