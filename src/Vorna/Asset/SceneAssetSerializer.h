#pragma once

#include "Vorna/Asset/AssetSerializer.h"

namespace Vorna {

class Scene;

// Scenes as assets. In the editor a scene asset is only a placeholder: the editor opens scenes
// through the scene serializer, so loading one never reads its file. The real work is packing:
// a scene file becomes its YAML text inside an asset pack, and the runtime rebuilds the scene
// from there. Stateless; any thread.
class SceneAssetSerializer : public AssetSerializer
{
public:
	// Writes the scene to its scene file (through the scene serializer).
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// A placeholder scene named "SceneAsset" with the metadata's handle; always true, even for a
	// missing file.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// Reads the scene file into a temporary scene and writes its text into the pack; false when
	// the file cannot be read (the scene serializer says why) or the write fails.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Scenes are not entries of a pack's asset table: logs an error and returns empty.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;

	// The scene at the entry's offset, named "UntitledScene" with its hooks connected; empty when
	// the record cannot be read.
	Ref<Scene> DeserializeSceneFromAssetPack(FileStreamReader& stream, const AssetPackFile::SceneInfo& info) const;
};

} // namespace Vorna
