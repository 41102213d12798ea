#pragma once

#include "Vorna/Asset/AssetSerializer.h"

#include <filesystem>
#include <string>

namespace YAML {
class Node;
}

namespace Vorna {

class Mesh;
class MeshSource;
class StaticMesh;

// The asset file of a mesh (".vmesh") or static mesh (".vsmesh"), one YAML map under "Mesh":
// "MeshSource" (handle), "SubmeshMask" ("All" or "None"), "SubmeshIndices" (a flow sequence,
// written only for None) and "GenerateColliders" (written only when true). A reader also takes
// the source from "MeshAsset", which wins over "MeshSource".
std::string SerializeToYAML(const Ref<Mesh>& mesh);
std::string SerializeToYAML(const Ref<StaticMesh>& mesh);
// A new mesh (random handle) from the document; false when it has no "Mesh" map or no source
// key. Throws the YAML library's exception for a value of the wrong type.
bool DeserializeFromYAML(const YAML::Node& data, Ref<Mesh>& mesh);
bool DeserializeFromYAML(const YAML::Node& data, Ref<StaticMesh>& mesh);
// Makes the asset manager reload mesh `handle` when the source the document names changes.
void RegisterMeshDependenciesFromYAML(const YAML::Node& data, UUID handle);
void RegisterStaticMeshDependenciesFromYAML(const YAML::Node& data, UUID handle);

// Writes the file of a mesh or static mesh through a temporary sibling renamed over `path`; false,
// with "Failed to serialize mesh to file '<path>'" logged, when it cannot.
bool WriteMeshFile(const std::filesystem::path& path, const std::string& text);

// Mesh files in the project and their YAML text in asset packs.
class MeshSerializer : public AssetSerializer
{
public:
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	void RegisterDependencies(const AssetMetadata& metadata) const override;
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

// Static mesh files, as MeshSerializer.
class StaticMeshSerializer : public AssetSerializer
{
public:
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	void RegisterDependencies(const AssetMetadata& metadata) const override;
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

// Mesh sources: their files are model files, never written; packs hold the "VNMS" block. Loading
// a model file needs the mesh importer, which installs itself with SetImporter.
class MeshSourceSerializer : public AssetSerializer
{
public:
	// Turns the model file at an absolute path into a source; null (having logged why) on failure.
	using Importer = Ref<MeshSource> (*)(const std::filesystem::path& path);
	static void SetImporter(Importer importer);

	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;
};

} // namespace Vorna
