// The asset pack builder: AssetPack::CreateFromActiveProject.

#include "Vorna/Serialization/AssetPack.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Audio/AudioCommandRegistry.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Serialization/AssetPackSerializer.h"
#include "Vorna/Utilities/FileSystem.h"

#include <spdlog/logger.h>

#include <unordered_map>

namespace Vorna {

namespace {

constexpr const char* LogTag = "AssetPack";

using HandleSet = std::unordered_set<AssetHandle>;

// Messages for the user of the editor: the editor application log.
template<typename... Args>
void AppLog(spdlog::level::level_enum level, fmt::format_string<Args...> format, Args&&... args)
{
	if (const auto& logger = Log::GetEditorAppLogger())
		logger->log(level, fmt::format(format, std::forward<Args>(args)...));
}

void AddProgress(std::atomic<float>& progress, float step)
{
	progress.store(progress.load() + step);
}

// Everything one build needs, held for its whole length.
struct BuildContext
{
	Ref<Project> ActiveProject;
	Ref<EditorAssetManager> Manager;
	std::filesystem::path ProjectDirectory; // normalised, for the containment test
	std::filesystem::path AssetDirectory;

	std::filesystem::path FileOf(const AssetMetadata& metadata) const { return AssetDirectory / metadata.FilePath; }

	// Whether the asset's file lies inside the project folder. Registries can name files anywhere
	// (external registries, hand edits); a pack must not carry files from outside the project.
	bool IsInsideProject(const AssetMetadata& metadata) const
	{
		std::error_code error;
		const std::filesystem::path file = std::filesystem::weakly_canonical(FileOf(metadata), error);
		if (error)
			return false;
		const auto [projectEnd, fileAt] = std::mismatch(ProjectDirectory.begin(), ProjectDirectory.end(), file.begin(), file.end());
		return projectEnd == ProjectDirectory.end();
	}

	std::string MissingList(const std::string& header, const HandleSet& missing) const
	{
		std::string message = header;
		for (AssetHandle handle : missing)
		{
			const std::string path = Manager->GetMetadata(handle).FilePath.generic_string();
			message += fmt::format("   {}: {}\n", handle, path.empty() ? "<unknown>" : path);
		}
		return message;
	}
};

// Adds the contents of the prefabs the scene uses to its used set; their missing assets are reported.
void AddPrefabContents(const BuildContext& context, HandleSet& used)
{
	const HandleSet snapshot = used;
	for (AssetHandle handle : snapshot)
	{
		const AssetMetadata metadata = context.Manager->GetMetadata(handle);
		if (metadata.Type != AssetType::Prefab)
			continue;
		const Ref<Prefab> prefab = AssetManager::GetAsset<Prefab>(handle);
		if (!prefab)
		{
			AppLog(spdlog::level::warn, "Prefab \"{}\" could not be loaded; its contents are not in the asset pack", metadata.FilePath.generic_string());
			continue;
		}
		auto [prefabUsed, prefabMissing] = prefab->GetAssetList(true);
		used.merge(prefabUsed);
		if (!prefabMissing.empty())
			AppLog(spdlog::level::warn, "{}", context.MissingList(fmt::format("Prefab \"{}\" has missing assets:\n", metadata.FilePath.generic_string()), prefabMissing));
	}
}

// Leaves out, with a warning, the assets whose files lie outside the project folder.
void DropOutsideFiles(const BuildContext& context, HandleSet& used)
{
	std::erase_if(used, [&](AssetHandle handle) {
		if (context.Manager->IsMemoryAsset(handle))
			return false;
		const AssetMetadata metadata = context.Manager->GetMetadata(handle);
		if (context.IsInsideProject(metadata))
			return false;
		AppLog(spdlog::level::warn, "Asset {} ({}) lies outside the project folder; it is left out of the asset pack", handle, metadata.FilePath.generic_string());
		return true;
	});
}

void LogProjectAssets(const BuildContext& context, const HandleSet& projectAssets)
{
	AppLog(spdlog::level::info, "Project contains {} used assets", projectAssets.size());
	VN_CORE_TRACE("Complete AssetPack:");
	for (AssetHandle handle : projectAssets)
	{
		const char* typeName = Utils::AssetTypeToString(context.Manager->GetAssetType(handle));
		if (context.Manager->IsMemoryAsset(handle))
			VN_CORE_TRACE("{}: {} ({}{})", typeName, handle, "Memory", "");
		else
			VN_CORE_TRACE("{}: {} ({}{})", typeName, handle, "Physical: ", context.Manager->GetMetadata(handle).FilePath.generic_string());
	}
}

void LogSerializedAssets(const BuildContext& context, const AssetPackFile& file)
{
	std::unordered_map<uint64_t, AssetPackFile::AssetInfo> merged;
	for (const auto& [sceneHandle, scene] : file.Index.Scenes)
	{
		for (const auto& [assetHandle, asset] : scene.Assets)
			merged.try_emplace(assetHandle, asset);
	}
	VN_CORE_TRACE_TAG(LogTag, "Serialized Assets:");
	for (const auto& [handle, asset] : merged)
	{
		const AssetMetadata metadata = context.Manager->GetMetadata(handle);
		VN_CORE_TRACE_TAG(LogTag, "{}: {} (offset = {}, size = {})", Utils::AssetTypeToString(metadata.Type), metadata.FilePath.generic_string(), asset.PackedOffset, asset.PackedSize);
	}
}

// The assembly's bytes; empty when there is no file or it is empty.
Buffer ReadAssembly(const std::filesystem::path& path)
{
	std::error_code error;
	if (!std::filesystem::is_regular_file(path, error))
		return {};
	return FileSystem::ReadBytes(path);
}

} // namespace

Ref<AssetPack> AssetPack::CreateFromActiveProject(std::atomic<float>& progress, EntityDomain domain)
{
	// The project and its manager must stay the ones the build began with: a project switch
	// waits until the build is done.
	const auto activation = Project::LockActivation();
	BuildContext context;
	context.ActiveProject = Project::GetActive();
	context.Manager = Project::GetEditorAssetManager();
	progress.store(0.0f);
	if (!context.ActiveProject || !context.Manager)
	{
		AppLog(spdlog::level::err, "Asset packs are built from a project open in the editor; no such project is active");
		return nullptr;
	}
	const ProjectConfig& config = context.ActiveProject->GetConfig();
	std::error_code error;
	context.ProjectDirectory = std::filesystem::weakly_canonical(config.ProjectDirectory, error);
	context.AssetDirectory = config.ProjectDirectory / config.AssetDirectory;

	AssetPackFile file;
	file.Header.BuildVersion = Platform::GetCurrentDateTimeU64();

	const HandleSet scenes = context.Manager->GetAllAssetsWithType(AssetType::Scene);
	if (scenes.empty())
	{
		AppLog(spdlog::level::err, "There are no scenes in the project.  Nothing to serialize to asset pack!");
		return nullptr;
	}

	const bool server = domain == EntityDomain::Server;
	HandleSet alwaysIncluded;
	if (!server)
	{
		alwaysIncluded = AudioCommandRegistry::GetAllAssets();
		alwaysIncluded.merge(context.Manager->GetAllAssetsWithType(AssetType::SoundGraphSound));
		alwaysIncluded.merge(context.Manager->GetAllAssetsWithType(AssetType::Audio));
		DropOutsideFiles(context, alwaysIncluded);
	}
	HandleSet projectAssets = alwaysIncluded;

	const float step = 0.5f / float(scenes.size());
	for (AssetHandle sceneHandle : scenes)
	{
		const AssetMetadata metadata = context.Manager->GetMetadata(sceneHandle);
		Ref<Scene> scene = Ref<Scene>::Create("AssetPack", true, false);
		SceneSerializer serializer(scene);
		VN_CORE_TRACE("Deserializing Scene: {}", metadata.FilePath.generic_string());
		if (!context.IsInsideProject(metadata))
		{
			AppLog(spdlog::level::warn, "Scene {} ({}) lies outside the project folder; it is left out of the asset pack", sceneHandle, metadata.FilePath.generic_string());
			AddProgress(progress, step);
			continue;
		}
		if (!serializer.Deserialize(context.FileOf(metadata), nullptr))
		{
			AppLog(spdlog::level::err, "Failed to deserialize Scene: {} ({})", metadata.FilePath.generic_string(), sceneHandle);
			AddProgress(progress, step);
			continue;
		}

		auto [used, missing] = scene->GetAssetList(domain);
		used.erase(sceneHandle); // a scene is never an asset of its own entry
		VN_CORE_TRACE("  Scene has {} used assets", used.size());
		AddPrefabContents(context, used);
		if (!server)
			used.insert(alwaysIncluded.begin(), alwaysIncluded.end());
		DropOutsideFiles(context, used);

		AssetPackFile::SceneInfo& sceneInfo = file.Index.Scenes[sceneHandle];
		for (AssetHandle handle : used)
			sceneInfo.Assets[handle].Type = context.Manager->GetAssetType(handle);

		if (!missing.empty())
			AppLog(spdlog::level::warn, "{}", context.MissingList(fmt::format("Scene \"{}\" has missing assets:\n", metadata.FilePath.generic_string()), missing));
		projectAssets.merge(used);
		AddProgress(progress, step);
	}

	LogProjectAssets(context, projectAssets);

	if (!server)
	{
		Buffer binary = ReadAssembly(Project::GetScriptModuleFilePath());
		if (binary.Size == 0)
			AppLog(spdlog::level::warn, "Client application binary is empty!");
		if (!AssetPackSerializer::Serialize(context.AssetDirectory / "AssetPack.vap", file, binary, progress))
			AppLog(spdlog::level::err, "Could not write the asset pack {}", (context.AssetDirectory / "AssetPack.vap").string());
	}
	else
	{
		Buffer binary = ReadAssembly(Project::GetServerScriptModuleFilePath());
		if (binary.Size == 0)
		{
			binary.Release();
			AppLog(spdlog::level::warn, "Server application binary is empty!  Skipping server asset pack generation.");
		}
		else
		{
			if (!AssetPackSerializer::Serialize(context.AssetDirectory / "ServerAssetPack.vap", file, binary, progress))
				AppLog(spdlog::level::err, "Could not write the asset pack {}", (context.AssetDirectory / "ServerAssetPack.vap").string());
		}
	}
	progress.store(1.0f);

	LogSerializedAssets(context, file);
	return nullptr;
}

} // namespace Vorna
