#include "Vorna/Asset/PrefabSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Prefab.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <yaml-cpp/yaml.h>

namespace Vorna {

std::string PrefabSerializer::SerializeToYAML(const Ref<Prefab>& prefab) const
{
	const Ref<Scene>& scene = prefab->GetScene();
	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << "Prefab" << YAML::Value << YAML::BeginSeq;
	// The scene's own scene entity has no IDComponent and so is never written.
	scene->GetRegistry().each([&](ECS::EntityHandle handle) {
		Entity entity(handle, scene.Raw());
		if (entity && entity.HasComponent<IDComponent>())
			SceneSerializer::SerializeEntity(out, entity, scene);
	});
	out << YAML::EndSeq << YAML::EndMap;
	return out.c_str();
}

bool PrefabSerializer::DeserializeFromYAML(const std::string& text, const Ref<Prefab>& prefab) const
{
	const YAML::Node root = YAML::Load(text);
	if (!root.IsMap() || !root["Prefab"])
		return false;
	SceneSerializer::DeserializeEntities(root["Prefab"], prefab->GetScene(), nullptr);
	return true;
}

Ref<Prefab> PrefabSerializer::ReadPrefab(const std::string& text, const std::string& source) const
{
	Ref<Prefab> prefab = Ref<Prefab>::Create();
	try
	{
		if (DeserializeFromYAML(text, prefab))
			return prefab;
		VN_CORE_ERROR_TAG("AssetManager", "Prefab {} has no \"Prefab\" key", source);
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetManager", "Prefab {} cannot be read: {}", source, exception.what());
	}
	return nullptr;
}

void PrefabSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	const Ref<Prefab> prefab = asset.As<Prefab>();
	if (!prefab || asset->GetAssetType() != AssetType::Prefab)
	{
		VN_CORE_ERROR("PrefabSerializer: {} is not a prefab; nothing written", metadata.FilePath.generic_string());
		return;
	}
	WriteFile(Project::GetActiveAssetDirectory() / metadata.FilePath, prefab);
}

bool PrefabSerializer::WriteFile(const std::filesystem::path& path, const Ref<Prefab>& prefab) const
{
	if (const std::error_code error = WriteFileAtomically(path, SerializeToYAML(prefab)))
	{
		VN_CORE_ERROR("Failed to open prefab file for writing: {0} ({1})", path.string(), error.message());
		return false;
	}
	return true;
}

bool PrefabSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	const std::filesystem::path path = Project::GetActiveAssetDirectory() / metadata.FilePath;
	const std::optional<std::string> text = FileSystem::ReadTextFile(path);
	if (!text || text->empty())
		return false;

	Ref<Prefab> prefab = ReadPrefab(*text, path.string());
	if (!prefab)
		return false;
	prefab->Handle = metadata.Handle;
	asset = prefab;
	return true;
}

bool PrefabSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	const Ref<Prefab> prefab = AssetManager::GetAsset<Prefab>(handle);
	if (!prefab)
	{
		VN_CORE_ERROR_TAG("AssetPack", "Prefab {} is not available for packing", handle);
		return false;
	}
	info.Offset = stream.GetStreamPosition();
	if (!stream.WriteString(SerializeToYAML(prefab)))
		return false;
	info.Size = stream.GetStreamPosition() - info.Offset;
	return true;
}

Ref<Asset> PrefabSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	std::string text;
	if (!stream.ReadString(text))
	{
		VN_CORE_ERROR_TAG("AssetPack", "Prefab at offset {} is cut short", info.PackedOffset);
		return nullptr;
	}
	return ReadPrefab(text, fmt::format("at pack offset {}", info.PackedOffset));
}

} // namespace Vorna
