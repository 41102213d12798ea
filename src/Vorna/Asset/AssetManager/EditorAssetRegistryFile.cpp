// The registry file of EditorAssetManager: reading the project's and the external registries,
// finding moved files again, and writing the project's registry back.

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"

#include "Vorna/Asset/AssetManager/AssetRegistryFileParser.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/NumberText.h"
#include "Vorna/Utilities/StringUtils.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include <sys/stat.h>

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
	std::string text{ std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>() };
	if (stream.bad())
		return std::nullopt;
	return text;
}

// What tells one version of a file from another: any write or rename changes its identity, size
// or change time. Empty when the file cannot be looked at.
std::optional<std::string> FileVersion(const fs::path& path)
{
	struct stat status{};
	if (::stat(path.c_str(), &status) != 0)
		return std::nullopt;
	return fmt::format("{}:{}:{}:{}.{}:{}.{}", status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
		status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
}

// A handle as the registry stores it: unsigned decimal, leading zeros allowed. Anything else
// (a sign, a hexadecimal or octal form, letters) is no handle rather than a guess at one.
std::optional<uint64_t> ParseHandle(const std::optional<std::string>& text)
{
	return text ? NumberText::ParseInteger<uint64_t>(*text) : std::nullopt;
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

bool EditorAssetManager::ActiveProjectHasFolder()
{
	return !Project::GetActive()->GetConfig().ProjectDirectory.empty();
}

fs::path EditorAssetManager::GetRegistryPath()
{
	const ProjectConfig& config = Project::GetActive()->GetConfig();
	return config.ProjectDirectory / config.AssetRegistryPath;
}

EditorAssetManager::RegistryFileRead EditorAssetManager::ReadRegistryFile(const fs::path& path)
{
	RegistryFileRead read;
	// The version is taken before reading: a change made meanwhile makes the next write happen.
	read.Version = FileVersion(path);
	read.Exists = FileSystem::Exists(path);
	if (!read.Exists)
		return read;
	std::optional<std::string> text = ReadText(path);
	if (text)
		read.Parsed = ParseAssetRegistryFile(std::move(*text), read.Contents, read.Error);
	return read;
}

bool EditorAssetManager::ReportRegistryRead(const RegistryFileRead& read, const fs::path& path)
{
	if (!read.Exists || read.Parsed)
		return true;
	if (read.Error.empty())
		VN_CORE_ERROR_TAG("AssetManager", "Failed to open asset registry file {}", path.string());
	else
		VN_CORE_ERROR_TAG("AssetManager", "Asset Registry {} is corrupted! {}", path.string(), read.Error);
	return false;
}

void EditorAssetManager::LoadAssetRegistry()
{
	const fs::path registryPath = GetRegistryPath();
	LoadAssetRegistry(ReadRegistryFile(registryPath), registryPath, nullptr);
}

void EditorAssetManager::LoadAssetRegistry(RegistryFileRead read, const fs::path& registryPath, const AssetFolderListing* listing)
{
	VN_CORE_INFO_TAG("AssetManager", "Loading Asset Registry");
	m_RegistryFileState = {};
	m_RegistryFileWritable = ReportRegistryRead(read, registryPath) && (!read.Exists || AddRegistryFile(read.Contents, registryPath, 0, listing));
	if (m_RegistryFileWritable && read.Exists)
		m_RegistryFileState = { EntriesAsWritten(read.Contents), std::move(read.Version) };
	VN_CORE_INFO_TAG("AssetManager", "Loaded {} asset entries", m_AssetRegistry.Count());
	if (!m_RegistryFileWritable)
		VN_CORE_ERROR_TAG("AssetManager", "The asset registry {} is left unchanged this session so that its handles can be recovered; repair or remove it and reopen the project", registryPath.string());
}

void EditorAssetManager::LoadExternalAssetRegistries()
{
	LoadExternalAssetRegistries(nullptr);
}

void EditorAssetManager::LoadExternalAssetRegistries(const AssetFolderListing* listing)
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

	// Registries are searched without following links to folders. The open's walk followed them;
	// when it met none, it holds the same files in the same order.
	std::vector<fs::path> candidates;
	if (listing && !listing->FollowedLinks)
	{
		for (const ListedFile& file : listing->Files)
		{
			if (file.Path.extension() == ".vnr")
				candidates.push_back(file.Path);
		}
	}
	else
	{
		std::error_code error;
		for (fs::recursive_directory_iterator it(assetDirectory, fs::directory_options::skip_permission_denied, error), end; !error && it != end; it.increment(error))
		{
			if (it->path().extension() == ".vnr")
				candidates.push_back(it->path());
		}
	}

	for (const fs::path& path : candidates)
	{
		std::error_code typeError;
		if (!fs::is_regular_file(path, typeError))
			continue;
		if (isSameFile(path, projectRegistry) || isSameFile(path, audioRegistry) || path.filename().string().starts_with("AudioCommandsRegistry"))
			continue;

		VN_CORE_INFO_TAG("AssetManager", "Loading external asset registry {}", path.string());
		const RegistryFileRead read = ReadRegistryFile(path);
		if (!read.Exists || !ReportRegistryRead(read, path))
			continue;
		UUID registryHandle = 0;
		if (read.Contents.Handle)
		{
			if (const std::optional<uint64_t> handle = ParseHandle(read.Contents.Handle))
				registryHandle = *handle;
			else
				VN_CORE_WARN_TAG("AssetManager", "Asset registry {}: its Handle '{}' is not an unsigned decimal number; reading it as a registry without a handle", path.string(), *read.Contents.Handle);
		}
		AddRegistryFile(read.Contents, path, registryHandle, listing);
	}
}

bool EditorAssetManager::LoadAssetRegistryFromFile(const fs::path& path, UUID registryHandle)
{
	const RegistryFileRead read = ReadRegistryFile(path);
	if (!ReportRegistryRead(read, path))
		return false;
	return !read.Exists || AddRegistryFile(read.Contents, path, registryHandle, nullptr);
}

bool EditorAssetManager::AddRegistryFile(const AssetRegistryFileContents& contents, const fs::path& path, UUID registryHandle, const AssetFolderListing* listing)
{
	if (!contents.HasAssetList)
	{
		if (registryHandle != 0)
			return true;
		VN_CORE_ERROR_TAG("AssetManager", "Asset Registry {} is corrupted!", path.string());
		return false;
	}
	AddRegistryEntries(contents, path, registryHandle, listing);
	return true;
}

void EditorAssetManager::AddRegistryEntries(const AssetRegistryFileContents& contents, const fs::path& registryPath, UUID registryHandle, const AssetFolderListing* listing)
{
	const fs::path assetDirectory = Project::GetActiveAssetDirectory();
	const fs::path registryFolder = registryPath.parent_path();
	FileNameIndex files;
	{
		std::unique_lock lock(m_AssetRegistryMutex);
		m_AssetRegistry.Reserve(m_AssetRegistry.Count() + contents.Items.size());
	}
	auto fileExists = [&](const fs::path& relativePath) {
		return (listing && listing->RelativePaths.contains(relativePath.generic_string())) || FileSystem::Exists(assetDirectory / relativePath);
	};

	for (const AssetRegistryFileItem& item : contents.Items)
	{
		if (!item.IsMap || !item.Handle || !item.FilePath)
		{
			VN_CORE_WARN_TAG("AssetManager", "Skipping an entry of asset registry {} (line {}): it needs a numeric Handle and a FilePath", registryPath.string(), item.Line);
			continue;
		}
		const std::optional<uint64_t> handle = ParseHandle(item.Handle);
		if (!handle)
		{
			VN_CORE_WARN_TAG("AssetManager", "Skipping the entry '{}' of asset registry {} (line {}): its Handle '{}' is not an unsigned decimal number",
				*item.FilePath, registryPath.string(), item.Line, *item.Handle);
			continue;
		}

		const std::string& storedPath = *item.FilePath;
		AssetMetadata metadata;
		metadata.Handle = *handle;
		metadata.RegistryHandle = registryHandle;
		metadata.Type = Utils::AssetTypeFromString(item.Type.value_or(std::string()));
		metadata.FilePath = storedPath;
		bool found = fileExists(metadata.FilePath);
		// Registries exported together with their files name them relative to themselves. Only a
		// file found there changes the path: a missing file keeps the path it was stored with.
		if (!found)
		{
			std::error_code error;
			const fs::path besideRegistry = fs::relative((registryFolder / storedPath).lexically_normal(), assetDirectory, error);
			if (!error && !besideRegistry.empty() && fileExists(besideRegistry))
			{
				metadata.FilePath = besideRegistry;
				found = true;
			}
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
		if (!found && !RelocateMissingAsset(metadata, storedPath, registryPath, files))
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

std::optional<std::vector<EditorAssetManager::RegistryFileEntry>> EditorAssetManager::EntriesAsWritten(const AssetRegistryFileContents& contents)
{
	std::vector<RegistryFileEntry> entries;
	entries.reserve(contents.Items.size());
	for (const AssetRegistryFileItem& item : contents.Items)
	{
		const std::optional<uint64_t> handle = ParseHandle(item.Handle);
		if (!item.IsMap || !handle || !item.FilePath || !item.Type)
			return std::nullopt;
		const AssetType type = Utils::AssetTypeFromString(*item.Type);
		if (*item.Type != Utils::AssetTypeToString(type))
			return std::nullopt;
		entries.push_back({ *handle, fs::path(*item.FilePath).generic_string(), type });
	}
	std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Handle < b.Handle; });
	return entries;
}

std::vector<EditorAssetManager::RegistryFileEntry> EditorAssetManager::CollectRegistryFileEntries()
{
	std::vector<RegistryFileEntry> entries;
	{
		std::shared_lock lock(m_AssetRegistryMutex);
		entries.reserve(m_AssetRegistry.Count());
		for (const auto& [handle, metadata] : m_AssetRegistry)
		{
			// External entries are not ours; entries whose file is missing are kept.
			if (metadata.RegistryHandle == 0)
				entries.push_back({ uint64_t(handle), metadata.FilePath.generic_string(), metadata.Type });
		}
	}
	// Handles in unsigned order.
	std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Handle < b.Handle; });
	return entries;
}

void EditorAssetManager::WriteRegistryToFile()
{
	if (!ActiveProjectHasFolder())
		return;
	const fs::path registryPath = GetRegistryPath();
	if (!m_RegistryFileWritable)
	{
		VN_CORE_WARN_TAG("AssetManager", "Not writing asset registry {}: it could not be read when the project was opened", registryPath.string());
		return;
	}

	std::vector<RegistryFileEntry> entries = CollectRegistryFileEntries();
	if (m_RegistryFileState.Entries == entries && m_RegistryFileState.Version && m_RegistryFileState.Version == FileVersion(registryPath))
		return;
	VN_CORE_INFO_TAG("AssetManager", "Serializing asset registry with {} entries", entries.size());

	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << "Assets" << YAML::Value << YAML::BeginSeq;
	for (const RegistryFileEntry& entry : entries)
	{
		out << YAML::BeginMap;
		// As text: the emitter's own number output follows the process locale, which may group digits.
		out << YAML::Key << "Handle" << YAML::Value << NumberText::FormatInteger(entry.Handle);
		out << YAML::Key << "FilePath" << YAML::Value << entry.FilePath;
		out << YAML::Key << "Type" << YAML::Value << Utils::AssetTypeToString(entry.Type);
		out << YAML::EndMap;
	}
	out << YAML::EndSeq << YAML::EndMap;
	if (!out.good())
	{
		VN_CORE_ERROR_TAG("AssetManager", "Could not write asset registry {}: {}", registryPath.string(), out.GetLastError());
		return;
	}

	if (const std::error_code error = WriteFileAtomically(registryPath, std::string_view(out.c_str(), out.size())))
	{
		VN_CORE_ERROR_TAG("AssetManager", "Could not write asset registry {}: {}", registryPath.string(), error.message());
		m_RegistryFileState = {};
		return;
	}
	m_RegistryFileState = { std::move(entries), FileVersion(registryPath) };
}

} // namespace Vorna
