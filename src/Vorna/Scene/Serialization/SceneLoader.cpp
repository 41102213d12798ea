// The scene serializer's loading entry points: scene files, asset-pack records, the entity list
// and the scan of a scene file for the prefabs it references.
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/AssetSerializer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneEntityReader.h"
#include "Vorna/Scene/Serialization/SceneLoadProgress.h"
#include "Vorna/Scene/Serialization/SceneTextHash.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include <fstream>
#include <iterator>

namespace Vorna {

namespace {

// The whole file as text; empty with `error` filled when it is not a readable regular file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error)
{
	std::error_code status;
	if (!std::filesystem::is_regular_file(path, status))
	{
		error = std::filesystem::exists(path, status) ? "the path is not a file" : "the file does not exist";
		return std::nullopt;
	}

	std::ifstream stream(path, std::ios::binary);
	if (!stream)
	{
		error = "the file cannot be opened";
		return std::nullopt;
	}
	std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
	if (stream.bad())
	{
		error = "the file cannot be read";
		return std::nullopt;
	}
	return text;
}

void ReportFailedLoad(const std::filesystem::path& path, const std::string& reason, SceneLoadProgress* progress)
{
	EditorAppLog::Error("Failed to deserialize scene '{0}': {1}", path.string(), reason);
	if (progress)
		progress->SetFailed(reason);
}

} // namespace

void SceneSerializer::DeserializeEntities(const YAML::Node& entities, Ref<Scene> scene, SceneLoadProgress* progress)
{
	SceneEntityReader(std::move(scene), progress).Read(entities);
}

bool SceneSerializer::Deserialize(const std::filesystem::path& path, SceneLoadProgress* progress)
{
	std::string error;
	const std::optional<std::string> text = ReadWholeFile(path, error);
	if (!text)
	{
		ReportFailedLoad(path, error, progress);
		return false;
	}

	try
	{
		if (!DeserializeFromYAML(*text, progress))
		{
			ReportFailedLoad(path, "the file holds no scene (no \"Scene\" key)", progress);
			return false;
		}
		// The scene as it was read, at the rest pose every save shows. Its saved state is what it
		// writes now, not the text read: a hand-edited file or one from an older version differs in
		// form only, and must not count as changed the moment it opens.
		ApplyRestPose();
		m_Scene->SetLastSerializedHash(m_Scene->ComputeSerializedHash());
	}
	catch (const std::exception& exception)
	{
		ReportFailedLoad(path, exception.what(), progress);
		return false;
	}

	const Ref<EditorAssetManager> assets = Project::GetEditorAssetManager();
	m_Scene->Handle = assets ? assets->GetAssetHandleFromFilePath(path) : AssetHandle(0);
	if (m_Scene->GetName() == "UntitledScene")
		m_Scene->SetName(path.stem().string());
	if (progress)
		progress->IsComplete = true;
	return true;
}

bool SceneSerializer::DeserializeRuntime(UUID)
{
	return false;
}

void SceneSerializer::SerializeRuntime(UUID)
{
}

bool SceneSerializer::SerializeToAssetPack(FileStreamWriter& stream, AssetSerializationInfo& info)
{
	YAML::Emitter out;
	SerializeToYAML(out, true);

	info.Offset = stream.GetStreamPosition();
	stream.WriteString(std::string_view(out.c_str(), out.size()));
	info.Size = stream.GetStreamPosition() - info.Offset;
	return true;
}

bool SceneSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::SceneInfo& sceneInfo)
{
	stream.SetStreamPosition(sceneInfo.PackedOffset);
	std::string text;
	// The record's length comes from the pack; a damaged one must not become a huge allocation.
	if (!stream.ReadString(text))
	{
		VN_CORE_ERROR_TAG("SceneSerializer", "The scene record at offset {} of the asset pack is damaged", sceneInfo.PackedOffset);
		return false;
	}
	return DeserializeFromYAML(text, nullptr);
}

bool SceneSerializer::DeserializeReferencedPrefabs(const std::filesystem::path& path, std::unordered_set<UUID>& prefabs)
{
	std::string error;
	const std::optional<std::string> text = ReadWholeFile(path, error);
	const YAML::Node document = YAML::Load(text.value_or(std::string()));
	if (!document.IsMap() || !document["Scene"])
		return false;

	// Only the older "StoredFields" entries carried a field type that marks prefab references.
	constexpr uint32_t LegacyPrefabFieldType = 18;
	for (const YAML::Node& entity : document["Entities"])
	{
		const YAML::Node script = entity["ScriptComponent"];
		if (!script.IsDefined() || !script.IsMap())
			continue;
		for (const YAML::Node& field : script["StoredFields"])
		{
			const std::string name = SceneYaml::As<std::string>(field["Name"]);
			if (SceneYaml::As<uint32_t>(field["Type"]) != LegacyPrefabFieldType)
				continue;
			const UUID handle = SceneYaml::As<uint64_t>(field["Data"]);
			if (AssetManager::IsAssetHandleValid(handle))
			{
				VN_CORE_INFO("Adding {}", name);
				prefabs.insert(handle);
			}
		}
	}
	return !prefabs.empty();
}

} // namespace Vorna
