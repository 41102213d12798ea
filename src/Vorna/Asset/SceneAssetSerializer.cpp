#include "Vorna/Asset/SceneAssetSerializer.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include <yaml-cpp/exceptions.h>

namespace Vorna {

void SceneAssetSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	const Ref<Scene> scene = asset.As<Scene>();
	if (!scene || asset->GetAssetType() != AssetType::Scene)
	{
		VN_CORE_ERROR("SceneAssetSerializer: {} is not a scene; nothing written", metadata.FilePath.generic_string());
		return;
	}
	SceneSerializer(scene).Serialize(Project::GetActiveAssetDirectory() / metadata.FilePath);
}

bool SceneAssetSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	Ref<Scene> placeholder = Ref<Scene>::Create("SceneAsset", false, false);
	placeholder->Handle = metadata.Handle;
	asset = placeholder;
	return true;
}

bool SceneAssetSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	if (!manager)
	{
		VN_CORE_ERROR_TAG("AssetPack", "Scene {} can only be packed from the editor", handle);
		return false;
	}
	Ref<Scene> scene = Ref<Scene>::Create("AssetPackTemp", true, false);
	SceneSerializer serializer(scene);
	const AssetMetadata metadata = manager->GetMetadata(handle);
	if (!serializer.Deserialize(Project::GetActiveAssetDirectory() / metadata.FilePath, nullptr))
		return false;
	return serializer.SerializeToAssetPack(stream, info) && stream.IsStreamGood();
}

Ref<Asset> SceneAssetSerializer::DeserializeFromAssetPack(FileStreamReader&, const AssetPackFile::AssetInfo& info) const
{
	// A pack's asset table never lists scenes; an entry of this type means a damaged pack.
	VN_CORE_ERROR_TAG("AssetPack", "Scene entry at offset {} read as an asset; scenes are read with DeserializeSceneFromAssetPack", info.PackedOffset);
	return nullptr;
}

Ref<Scene> SceneAssetSerializer::DeserializeSceneFromAssetPack(FileStreamReader& stream, const AssetPackFile::SceneInfo& info) const
{
	Ref<Scene> scene = Ref<Scene>::Create("UntitledScene", false, true);
	try
	{
		if (SceneSerializer(scene).DeserializeFromAssetPack(stream, info))
			return scene;
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetPack", "The scene at offset {} cannot be read: {}", info.PackedOffset, exception.what());
	}
	return nullptr;
}

} // namespace Vorna
