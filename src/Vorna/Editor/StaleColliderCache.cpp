#include "Vorna/Editor/StaleColliderCache.h"

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/FileSystem.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <limits>
#include <optional>
#include <string>

namespace Vorna {

namespace {

bool IsCancelled(const StaleColliderCancelFlag& cancel)
{
	return cancel && cancel->load();
}

// The number the text starts with, read as strtoull reads base 10 (leading blanks and a plus sign
// skipped, anything after the digits ignored); none when there are no digits, the value does not
// fit 64 bits, or it is 0 (no asset has that handle).
std::optional<uint64_t> LeadingHandle(const std::string& text)
{
	size_t at = 0;
	while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
		++at;
	if (at < text.size() && text[at] == '+')
		++at;
	uint64_t value = 0;
	const size_t firstDigit = at;
	for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
	{
		const uint64_t digit = uint64_t(text[at] - '0');
		if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
			return std::nullopt;
		value = value * 10 + digit;
	}
	if (at == firstDigit || value == 0)
		return std::nullopt;
	return value;
}

// "Mesh-<collider>-Simple.vmc": the text between the stem's first and second dash.
std::optional<uint64_t> JoltFileHandle(const std::filesystem::path& path)
{
	const std::string name = path.filename().string();
	if (path.extension() != ".vmc" || !name.starts_with("Mesh-"))
		return std::nullopt;
	const std::string stem = path.stem().string();
	const size_t first = stem.find('-');
	const size_t second = stem.find('-', first + 1);
	if (second == std::string::npos || second == first + 1)
		return std::nullopt;
	return LeadingHandle(stem.substr(first + 1, second - first - 1));
}

// "<mesh>-<key>.mjcch": the text before the first dash.
std::optional<uint64_t> ConvexFileHandle(const std::filesystem::path& path)
{
	if (path.extension() != ".mjcch")
		return std::nullopt;
	const std::string name = path.filename().string();
	const size_t dash = name.find('-');
	if (dash == std::string::npos || dash == 0)
		return std::nullopt;
	return LeadingHandle(name.substr(0, dash));
}

uint64_t SizeOf(const std::filesystem::path& path)
{
	std::error_code error;
	const uintmax_t size = std::filesystem::file_size(path, error);
	return error ? 0 : uint64_t(size);
}

bool FolderExists(const std::filesystem::path& path)
{
	std::error_code error;
	return std::filesystem::exists(path, error);
}

// A non-zero unsigned handle held by a scalar node.
std::optional<uint64_t> HandleOf(const YAML::Node& node)
{
	uint64_t value = 0;
	if (!node || !node.IsScalar() || !YAML::convert<uint64_t>::decode(node, value) || value == 0)
		return std::nullopt;
	return value;
}

void VisitFile(const std::filesystem::path& path, std::unordered_set<uint64_t>& colliders, std::unordered_set<uint64_t>& meshes, uint32_t& failures)
{
	try
	{
		const YAML::Node root = YAML::LoadFile(path.string());
		VisitYamlForColliderReferences(root, colliders, meshes);
	}
	catch (...)
	{
		++failures;
	}
}

void WalkReferences(const std::filesystem::path& assetDirectory, std::unordered_set<uint64_t>& colliders, std::unordered_set<uint64_t>& meshes,
                    StaleColliderScanResult& result, const StaleColliderCancelFlag& cancel, bool& cancelled)
{
	if (!FolderExists(assetDirectory))
		return;
	std::error_code error;
	std::filesystem::recursive_directory_iterator entries(assetDirectory, std::filesystem::directory_options::skip_permission_denied, error);
	for (const std::filesystem::recursive_directory_iterator end; !error && entries != end; entries.increment(error))
	{
		if (IsCancelled(cancel))
		{
			cancelled = true;
			return;
		}
		std::error_code typeError;
		const std::filesystem::path& path = entries->path();
		if (!entries->is_regular_file(typeError) || (path.extension() != ".vscene" && path.extension() != ".vprefab"))
			continue;
		VisitFile(path, colliders, meshes, result.ParseFailures);
	}
}

// Lists the candidates of one cache folder whose handle is not referenced; false when cancelled.
template<typename HandleOfFile>
bool ListStale(const std::filesystem::path& folder, const std::unordered_set<uint64_t>& referenced, HandleOfFile handleOf,
               std::vector<std::filesystem::path>& stale, uint64_t& bytes, const StaleColliderCancelFlag& cancel)
{
	if (!FolderExists(folder))
		return true;
	std::error_code error;
	std::filesystem::directory_iterator entries(folder, error);
	for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error))
	{
		if (IsCancelled(cancel))
			return false;
		std::error_code typeError;
		if (!entries->is_regular_file(typeError))
			continue;
		const std::optional<uint64_t> handle = handleOf(entries->path());
		if (!handle || referenced.contains(*handle))
			continue;
		stale.push_back(entries->path());
		bytes += SizeOf(entries->path());
	}
	return true;
}

void DeleteAll(const std::vector<std::filesystem::path>& paths, StaleColliderDeleteResult& result, const StaleColliderCancelFlag& cancel, bool& cancelled)
{
	for (const std::filesystem::path& path : paths)
	{
		if (IsCancelled(cancel))
		{
			cancelled = true;
			return;
		}
		const uint64_t size = SizeOf(path);
		if (FileSystem::DeleteFile(path))
		{
			++result.DeletedCount;
			result.FreedBytes += size;
		}
		else
		{
			++result.FailedCount;
			result.FailedPaths.push_back(path);
		}
	}
}

} // namespace

std::unordered_set<uint64_t> CollectMeshColliderHandles()
{
	std::unordered_set<uint64_t> handles;
	if (const Ref<AssetManagerBase> manager = Project::GetAssetManager())
	{
		for (const AssetHandle handle : manager->GetAllAssetsWithType(AssetType::MeshCollider))
			handles.insert(uint64_t(handle));
	}
	handles.erase(0);
	return handles;
}

void VisitYamlForColliderReferences(const YAML::Node& node, std::unordered_set<uint64_t>& referencedColliders,
                                    std::unordered_set<uint64_t>& referencedMeshes)
{
	if (!node.IsDefined())
		return;
	if (node.IsSequence())
	{
		for (const YAML::Node& element : node)
			VisitYamlForColliderReferences(element, referencedColliders, referencedMeshes);
		return;
	}
	if (!node.IsMap())
		return;

	if (const std::optional<uint64_t> collider = HandleOf(node["ColliderHandle"]))
		referencedColliders.insert(*collider);
	if (const std::optional<uint64_t> mesh = HandleOf(node["StaticMesh"]))
	{
		bool decomposes = HandleOf(node["ConvexHullAsset"]).has_value();
		if (!decomposes)
		{
			const YAML::Node flag = node["UseConvexDecomposition"];
			bool value = false;
			decomposes = flag && flag.IsScalar() && YAML::convert<bool>::decode(flag, value) && value;
		}
		if (decomposes)
			referencedMeshes.insert(*mesh);
	}
	for (const auto& entry : node)
		VisitYamlForColliderReferences(entry.second, referencedColliders, referencedMeshes);
}

StaleColliderScanResult ScanStaleColliderCache(const std::filesystem::path& assetDirectory, const std::filesystem::path& cacheDirectory,
                                               std::unordered_set<uint64_t> referencedColliders, const StaleColliderCancelFlag& cancel)
{
	StaleColliderScanResult result;
	std::unordered_set<uint64_t> referencedMeshes;
	bool cancelled = false;
	WalkReferences(assetDirectory, referencedColliders, referencedMeshes, result, cancel, cancelled);
	if (cancelled)
		return result;
	if (!ListStale(cacheDirectory / "Colliders" / "Jolt", referencedColliders, JoltFileHandle, result.StaleJoltFiles, result.StaleBytes, cancel))
		return result;
	ListStale(cacheDirectory / "Mujoco" / "Convex", referencedMeshes, ConvexFileHandle, result.StaleMujocoFiles, result.StaleBytes, cancel);
	return result;
}

StaleColliderDeleteResult DeleteStaleColliderFiles(const StaleColliderScanResult& scan, const StaleColliderCancelFlag& cancel)
{
	StaleColliderDeleteResult result;
	bool cancelled = false;
	DeleteAll(scan.StaleJoltFiles, result, cancel, cancelled);
	if (!cancelled)
		DeleteAll(scan.StaleMujocoFiles, result, cancel, cancelled);
	return result;
}

} // namespace Vorna
