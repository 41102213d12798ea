// The registry file of EditorAssetManager: reading the project's and the external registries,
// finding moved files again, and writing the project's registry back.

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/StringUtils.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace Vorna {

namespace fs = std::filesystem;

// Every file and folder of the asset folder by lower-cased name, in walking order; built on the
// first missing entry of one registry read, so a partial checkout with many missing files costs
// one walk instead of one per entry.
struct EditorAssetManager::FileNameIndex
{
	std::unordered_map<std::string, std::vector<fs::path>> Entries;
	bool Built = false;

	const std::vector<fs::path>* Find(const fs::path& assetDirectory, const std::string& fileName)
	{
		if (!Built)
			Build(assetDirectory);
		const auto it = Entries.find(Utils::String::ToLowerCopy(fileName));
		return it == Entries.end() ? nullptr : &it->second;
	}

private:
	void Build(const fs::path& assetDirectory)
	{
		Built = true;
		std::error_code error;
		for (fs::recursive_directory_iterator it(assetDirectory, fs::directory_options::skip_permission_denied, error), end; !error && it != end; it.increment(error))
			Entries[Utils::String::ToLowerCopy(it->path().filename().string())].push_back(it->path());
	}
};

namespace {

// The registry file's text; nullopt when it cannot be opened or read.
std::optional<std::string> ReadText(const fs::path& path)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		return std::nullopt;
	std::stringstream text;
	text << stream.rdbuf();
	if (stream.bad())
		return std::nullopt;
	return text.str();
}

// Whether the map has the key with a plain value (asking an absent key anything else throws).
bool HasScalar(const YAML::Node& map, const char* key)
{
	const YAML::Node value = map[key];
	return value.IsDefined() && value.IsScalar();
}

// One entry as stored; false when a key the entry cannot do without is absent or unusable.
bool ReadEntry(const YAML::Node& item, uint64_t& handle, std::string& filePath, std::string& typeName)
{
	if (!item.IsMap() || !HasScalar(item, "Handle") || !HasScalar(item, "FilePath"))
		return false;
	try
	{
		handle = item["Handle"].as<uint64_t>();
		filePath = item["FilePath"].as<std::string>();
		typeName = HasScalar(item, "Type") ? item["Type"].as<std::string>() : std::string();
	}
	catch (const YAML::Exception&)
	{
		return false;
	}
	return true;
}

// The number of pieces of the candidate's path (split at either slash) that are empty or occur
// anywhere in the path the registry stored: the more of its folders the stored path names, the
// more likely the candidate is the moved file.
uint32_t ScoreCandidate(const fs::path& candidate, const std::string& storedPath)
{
	uint32_t score = 0;
	for (const std::string& piece : Utils::SplitString(candidate.string(), "/\\"))
	{
		if (piece.empty() || storedPath.find(piece) != std::string::npos)
			score++;
	}
	return score;
}

} // namespace

void EditorAssetManager::LoadAssetRegistry()
{
	VN_CORE_INFO_TAG("AssetManager", "Loading Asset Registry");
	const Ref<Project> project = Project::GetActive();
	const fs::path registryPath = project->GetConfig().ProjectDirectory / project->GetConfig().AssetRegistryPath;

	m_RegistryFileWritable = LoadAssetRegistryFromFile(registryPath, 0);
	VN_CORE_INFO_TAG("AssetManager", "Loaded {} asset entries", m_AssetRegistry.Count());
	if (!m_RegistryFileWritable)
		VN_CORE_ERROR_TAG("AssetManager", "The asset registry {} is left unchanged this session so that its handles can be recovered; repair or remove it and reopen the project", registryPath.string());
}

void EditorAssetManager::LoadExternalAssetRegistries()
{
	const Ref<Project> project = Project::GetActive();
	const ProjectConfig& config = project->GetConfig();
	const fs::path assetDirectory = Project::GetActiveAssetDirectory();
	if (assetDirectory.empty() || !FileSystem::IsDirectory(assetDirectory))
		return;

	const fs::path projectRegistry = config.ProjectDirectory / config.AssetRegistryPath;
	const fs::path audioRegistry = config.ProjectDirectory / config.AudioCommandsRegistryPath;
	auto isSameFile = [](const fs::path& a, const fs::path& b) {
		std::error_code error;
		return fs::equivalent(a, b, error) && !error;
	};

	std::error_code error;
	for (fs::recursive_directory_iterator it(assetDirectory, fs::directory_options::skip_permission_denied, error), end; !error && it != end; it.increment(error))
	{
		const fs::path& path = it->path();
		std::error_code typeError;
		if (path.extension() != ".vnr" || !it->is_regular_file(typeError))
			continue;
		if (isSameFile(path, projectRegistry) || isSameFile(path, audioRegistry) || path.filename().string().starts_with("AudioCommandsRegistry"))
			continue;

		VN_CORE_INFO_TAG("AssetManager", "Loading external asset registry {}", path.string());
		UUID registryHandle = 0;
		if (const std::optional<std::string> text = ReadText(path))
		{
			try
			{
				const YAML::Node root = YAML::Load(*text);
				if (root.IsMap() && HasScalar(root, "Handle"))
					registryHandle = root["Handle"].as<uint64_t>();
			}
			catch (const YAML::Exception&)
			{
				// Reported by the read below.
			}
		}
		LoadAssetRegistryFromFile(path, registryHandle);
	}
}

bool EditorAssetManager::LoadAssetRegistryFromFile(const fs::path& path, UUID registryHandle)
{
	if (!FileSystem::Exists(path))
		return true;
	const std::optional<std::string> text = ReadText(path);
	if (!text)
	{
		VN_CORE_ERROR_TAG("AssetManager", "Failed to open asset registry file {}", path.string());
		return false;
	}

	YAML::Node root;
	try
	{
		root = YAML::Load(*text);
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetManager", "Asset Registry {} is corrupted! {}", path.string(), exception.what());
		return false;
	}

	const YAML::Node assets = root.IsMap() ? root["Assets"] : YAML::Node();
	if (!assets.IsDefined() || !(assets.IsSequence() || assets.IsNull()))
	{
		if (registryHandle != 0)
			return true;
		VN_CORE_ERROR_TAG("AssetManager", "Asset Registry {} is corrupted!", path.string());
		return false;
	}
	AddRegistryEntries(assets, path, registryHandle);
	return true;
}

void EditorAssetManager::AddRegistryEntries(const YAML::Node& assets, const fs::path& registryPath, UUID registryHandle)
{
	const fs::path assetDirectory = Project::GetActiveAssetDirectory();
	const fs::path registryFolder = registryPath.parent_path();
	FileNameIndex files;

	for (const YAML::Node& item : assets)
	{
		uint64_t handle = 0;
		std::string storedPath;
		std::string typeName;
		if (!ReadEntry(item, handle, storedPath, typeName))
		{
			VN_CORE_WARN_TAG("AssetManager", "Skipping an entry of asset registry {} (line {}): it needs a numeric Handle and a FilePath", registryPath.string(), item.Mark().line + 1);
			continue;
		}

		AssetMetadata metadata;
		metadata.Handle = handle;
		metadata.RegistryHandle = registryHandle;
		metadata.Type = Utils::AssetTypeFromString(typeName);
		metadata.FilePath = storedPath;
		// Registries exported together with their files name them relative to themselves.
		if (!FileSystem::Exists(assetDirectory / metadata.FilePath))
		{
			std::error_code error;
			const fs::path besideRegistry = fs::relative((registryFolder / storedPath).lexically_normal(), assetDirectory, error);
			if (!error && !besideRegistry.empty())
				metadata.FilePath = besideRegistry;
		}

		if (metadata.Handle == 0)
		{
			VN_CORE_WARN_TAG("AssetManager", "AssetHandle for {} is 0", metadata.FilePath.generic_string());
			continue;
		}
		if (m_AssetRegistry.Contains(metadata.Handle))
		{
			VN_CORE_WARN_TAG("AssetManager", "Duplicate asset handle {} encountered while loading registry {}, skipping", metadata.Handle, registryPath.string());
			continue;
		}
		if (metadata.Type == AssetType::None)
			continue;

		const AssetType extensionType = GetAssetTypeFromPath(metadata.FilePath);
		if (metadata.Type != extensionType)
		{
			VN_CORE_WARN_TAG("AssetManager", "Mismatch between stored AssetType and extension type when reading asset registry!");
			metadata.Type = extensionType;
		}

		// An entry whose file cannot be found keeps its handle: the file may come back (a partial
		// checkout, a drive not mounted) and everything that refers to the handle stays valid.
		if (!FileSystem::Exists(assetDirectory / metadata.FilePath) && !RelocateMissingAsset(metadata, storedPath, registryPath, files))
			VN_CORE_WARN_TAG("AssetManager", "Keeping asset {} registered as missing: '{}'", metadata.Handle, metadata.FilePath.generic_string());

		SetMetadata(metadata.Handle, metadata);
	}
}

bool EditorAssetManager::RelocateMissingAsset(AssetMetadata& metadata, const std::string& storedPath, const fs::path& registryPath, FileNameIndex& files)
{
	const fs::path assetDirectory = Project::GetActiveAssetDirectory();
	const std::string fileName = metadata.FilePath.filename().string();
	const std::vector<fs::path>* sameName = files.Find(assetDirectory, fileName);

	// File names are case-sensitive here: a path that matches a file only when case is ignored
	// (a project made on a case-insensitive system) means that file, and the user should know.
	if (sameName)
	{
		for (const fs::path& candidate : *sameName)
		{
			const fs::path relativeCandidate = candidate.lexically_relative(assetDirectory);
			if (Utils::String::EqualsIgnoreCase(relativeCandidate.generic_string(), metadata.FilePath.generic_string()))
			{
				VN_CORE_WARN_TAG("AssetManager", "Registry file '{}' names '{}', but the file on disk is '{}': file names are case-sensitive on this system; using the file on disk",
					registryPath.string(), metadata.FilePath.generic_string(), relativeCandidate.generic_string());
				metadata.FilePath = relativeCandidate;
				return true;
			}
		}
	}

	VN_CORE_WARN_TAG("AssetManager", "Missing asset '{0}' detected in registry file '{1}', trying to locate...", metadata.FilePath.generic_string(), registryPath.string());
	uint32_t bestScore = 0;
	fs::path bestCandidate;
	if (sameName)
	{
		for (const fs::path& candidate : *sameName)
		{
			if (candidate.filename() != fileName)
				continue;
			if (bestScore != 0)
				VN_CORE_WARN_TAG("AssetManager", "Multiple candidates found...");
			const uint32_t score = ScoreCandidate(candidate, storedPath);
			VN_CORE_WARN("'{0}' has a score of {1}, best score is {2}", candidate.string(), score, bestScore);
			if (score > bestScore)
			{
				bestScore = score;
				bestCandidate = candidate;
			}
		}
	}

	if (bestScore == 0)
	{
		VN_CORE_ERROR("[AssetManager] Failed to locate a potential match for '{0}'", metadata.FilePath.generic_string());
		return false;
	}
	std::error_code error;
	const fs::path relocated = fs::relative(bestCandidate, assetDirectory, error);
	metadata.FilePath = error || relocated.empty() ? bestCandidate.lexically_relative(assetDirectory) : relocated;
	VN_CORE_WARN_TAG("AssetManager", "Found most likely match '{0}'", metadata.FilePath.generic_string());
	return true;
}

void EditorAssetManager::WriteRegistryToFile()
{
	const Ref<Project> project = Project::GetActive();
	const fs::path registryPath = project->GetConfig().ProjectDirectory / project->GetConfig().AssetRegistryPath;
	if (!m_RegistryFileWritable)
	{
		VN_CORE_WARN_TAG("AssetManager", "Not writing asset registry {}: it could not be read when the project was opened", registryPath.string());
		return;
	}

	// Handles in unsigned order; entries whose file is missing are kept, external ones are not ours.
	std::map<uint64_t, std::pair<std::string, AssetType>> sortedEntries;
	{
		std::shared_lock lock(m_AssetRegistryMutex);
		for (const auto& [handle, metadata] : m_AssetRegistry)
		{
			if (metadata.RegistryHandle == 0)
				sortedEntries.emplace(uint64_t(handle), std::pair(metadata.FilePath.generic_string(), metadata.Type));
		}
	}
	VN_CORE_INFO_TAG("AssetManager", "Serializing asset registry with {} entries", sortedEntries.size());

	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << "Assets" << YAML::Value << YAML::BeginSeq;
	for (const auto& [handle, entry] : sortedEntries)
	{
		out << YAML::BeginMap;
		out << YAML::Key << "Handle" << YAML::Value << handle;
		out << YAML::Key << "FilePath" << YAML::Value << entry.first;
		out << YAML::Key << "Type" << YAML::Value << Utils::AssetTypeToString(entry.second);
		out << YAML::EndMap;
	}
	out << YAML::EndSeq << YAML::EndMap;
	if (!out.good())
	{
		VN_CORE_ERROR_TAG("AssetManager", "Could not write asset registry {}: {}", registryPath.string(), out.GetLastError());
		return;
	}

	if (const std::error_code error = WriteFileAtomically(registryPath, std::string_view(out.c_str(), out.size())))
		VN_CORE_ERROR_TAG("AssetManager", "Could not write asset registry {}: {}", registryPath.string(), error.message());
}

} // namespace Vorna
