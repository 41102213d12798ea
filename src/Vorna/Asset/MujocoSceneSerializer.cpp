#include "Vorna/Asset/MujocoSceneSerializer.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/MujocoScenePackRegion.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

namespace Vorna {

void MujocoSceneSerializer::Serialize(const AssetMetadata&, const Ref<Asset>&) const
{
}

bool MujocoSceneSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	Ref<MujocoSceneAsset> scene = Ref<MujocoSceneAsset>::Create(Project::GetActiveAssetDirectory() / metadata.FilePath);
	scene->Handle = metadata.Handle;
	asset = scene;
	return true;
}

bool MujocoSceneSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	info.Offset = stream.GetStreamPosition();
	info.Size = 0;
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	if (!manager)
	{
		EditorAppLog::Error("MuJoCo scene {} can only be packed from the editor", handle);
		return false;
	}
	const AssetMetadata metadata = manager->GetMetadata(handle);
	// Every file is read before anything is written, so a refused scene leaves no bytes behind.
	std::optional<MujocoScenePack> pack = MujocoScenePack::Gather(Project::GetActiveAssetDirectory() / metadata.FilePath, Project::GetProjectDirectory());
	if (!pack || !MujocoScenePackRegion::Write(stream, metadata.FilePath, *pack))
		return false;
	info.Size = stream.GetStreamPosition() - info.Offset;
	return true;
}

Ref<Asset> MujocoSceneSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	std::optional<MujocoScenePack> pack = MujocoScenePackRegion::Read(stream, info.PackedSize);
	if (!pack)
		return nullptr;
	return std::move(*pack).CreateAsset();
}

} // namespace Vorna
