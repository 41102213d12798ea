#include "Vorna/Asset/MeshSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetYAML.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshRuntimeSerializer.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <yaml-cpp/yaml.h>

#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorna {

namespace {

YAML::Emitter& operator<<(YAML::Emitter& out, const std::vector<uint32_t>& values)
{
	out << YAML::Flow << YAML::BeginSeq;
	for (uint32_t value : values)
		out << value;
	return out << YAML::EndSeq;
}

template<typename MeshType>
std::string WriteYAML(const MeshType& mesh)
{
	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << "Mesh" << YAML::Value << YAML::BeginMap;
	out << YAML::Key << "MeshSource" << YAML::Value << uint64_t(mesh.GetMeshSource());
	out << YAML::Key << "SubmeshMask" << YAML::Value << (mesh.GetSubmeshMask() == SubmeshMask::None ? "None" : "All");
	if (mesh.GetSubmeshMask() == SubmeshMask::None)
		out << YAML::Key << "SubmeshIndices" << YAML::Value << mesh.GetSubmeshIndices();
	// Kept, so that a mesh asked to make colliders still asks after a save.
	if (mesh.GeneratesColliders())
		out << YAML::Key << "GenerateColliders" << YAML::Value << true;
	out << YAML::EndMap << YAML::EndMap;
	return std::string(out.c_str()) + "\n";
}

void ReadSubmeshConfig(const YAML::Node& meshNode, SubmeshMask& mask, std::vector<uint32_t>& submeshes)
{
	const YAML::Node maskNode = meshNode["SubmeshMask"];
	const YAML::Node indicesNode = meshNode["SubmeshIndices"];
	if (maskNode.IsDefined())
	{
		mask = maskNode.as<std::string>() == "None" ? SubmeshMask::None : SubmeshMask::All;
		submeshes = indicesNode.IsDefined() ? indicesNode.as<std::vector<uint32_t>>() : std::vector<uint32_t>{ 0 };
	}
	else if (indicesNode.IsDefined())
	{
		submeshes = indicesNode.as<std::vector<uint32_t>>();
		mask = submeshes.empty() ? SubmeshMask::All : SubmeshMask::None;
	}
	else
	{
		mask = SubmeshMask::All;
		submeshes = { 0 };
	}
}

template<typename MeshType>
bool ReadYAML(const YAML::Node& data, Ref<MeshType>& mesh)
{
	const YAML::Node meshNode = data["Mesh"];
	if (!meshNode.IsDefined() || !meshNode.IsMap())
		return false;
	const YAML::Node assetNode = meshNode["MeshAsset"];
	const YAML::Node sourceNode = assetNode.IsDefined() ? assetNode : meshNode["MeshSource"];
	if (!sourceNode.IsDefined())
		return false;
	const AssetHandle source = sourceNode.as<uint64_t>();

	SubmeshMask mask = SubmeshMask::All;
	std::vector<uint32_t> submeshes;
	ReadSubmeshConfig(meshNode, mask, submeshes);
	bool generateColliders = false;
	if (const YAML::Node colliders = meshNode["GenerateColliders"]; colliders.IsDefined())
		YAML::convert<bool>::decode(colliders, generateColliders);
	mesh = Ref<MeshType>::Create(source, mask, submeshes, generateColliders);
	return true;
}

// The source a mesh file names, with the same precedence as loading, so a file naming it under
// "MeshAsset" alone still reloads with its source; 0 when there is none.
AssetHandle SourceNamedBy(const YAML::Node& data)
{
	const YAML::Node meshNode = data["Mesh"];
	if (!meshNode.IsDefined() || !meshNode.IsMap())
		return 0;
	for (const char* key : { "MeshAsset", "MeshSource" })
	{
		uint64_t handle = 0;
		if (const YAML::Node node = meshNode[key]; node.IsDefined() && YAML::convert<uint64_t>::decode(node, handle))
			return handle;
	}
	return 0;
}

void RegisterDependenciesFromYAML(const YAML::Node& data, UUID handle)
{
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!manager)
		return;
	manager->DeregisterDependencies(handle);
	manager->RegisterDependency(SourceNamedBy(data), handle);
}

std::filesystem::path FileOf(const AssetMetadata& metadata)
{
	return Project::GetActiveAssetDirectory() / metadata.FilePath;
}

// The parsed document of an asset's file; null for a missing, empty or malformed file (logged).
std::optional<YAML::Node> LoadDocument(const AssetMetadata& metadata)
{
	const std::string text = GetYAML(metadata);
	if (text.empty())
		return std::nullopt;
	try
	{
		return YAML::Load(text);
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetManager", "Mesh file {} is not valid YAML: {}", metadata.FilePath.generic_string(), exception.what());
		return std::nullopt;
	}
}

template<typename MeshType>
bool LoadMesh(const AssetMetadata& metadata, Ref<Asset>& asset)
{
	const std::optional<YAML::Node> document = LoadDocument(metadata);
	if (!document)
		return false;
	Ref<MeshType> mesh;
	try
	{
		if (!ReadYAML(*document, mesh))
			return false;
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetManager", "Mesh file {} holds a value of the wrong type: {}", metadata.FilePath.generic_string(), exception.what());
		return false;
	}
	mesh->Handle = metadata.Handle;
	RegisterDependenciesFromYAML(*document, metadata.Handle);
	asset = mesh;
	return true;
}

template<typename MeshType>
bool PackMesh(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info)
{
	const Ref<MeshType> mesh = AssetManager::GetAsset<MeshType>(handle);
	if (!mesh)
	{
		VN_CORE_ERROR_TAG("AssetPack", "Mesh {} is not available for packing", uint64_t(handle));
		return false;
	}
	info.Offset = stream.GetStreamPosition();
	const bool written = stream.WriteString(WriteYAML(*mesh));
	info.Size = stream.GetStreamPosition() - info.Offset;
	return written;
}

template<typename MeshType>
Ref<Asset> UnpackMesh(FileStreamReader& stream, const AssetPackFile::AssetInfo& info)
{
	stream.SetStreamPosition(info.PackedOffset);
	std::string text;
	Ref<MeshType> mesh;
	try
	{
		if (stream.ReadString(text) && ReadYAML(YAML::Load(text), mesh))
			return mesh;
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetPack", "Mesh at pack offset {} cannot be read: {}", info.PackedOffset, exception.what());
		return nullptr;
	}
	VN_CORE_ERROR_TAG("AssetPack", "Mesh at pack offset {} is damaged", info.PackedOffset);
	return nullptr;
}

MeshSourceSerializer::Importer s_Importer = nullptr;

// The memory-only materials and textures of each mesh source asset's last import. Loads run on the
// main thread and the asset thread alike.
std::mutex s_ImportedAssetsMutex;
std::unordered_map<AssetHandle, std::vector<AssetHandle>> s_ImportedAssets;

// Records what the new import of `handle` made and removes what its previous import made, which
// nothing refers to any more once the new source replaces the old one. A failed import keeps the
// previous ones: the old source still draws with them.
void ReplaceImportedAssets(AssetHandle handle, const std::vector<AssetHandle>& made)
{
	std::vector<AssetHandle> previous;
	{
		std::scoped_lock lock(s_ImportedAssetsMutex);
		previous = std::exchange(s_ImportedAssets[handle], made);
	}
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!manager)
		return;
	for (AssetHandle asset : previous)
		if (manager->IsMemoryAsset(asset))
			manager->RemoveAsset(asset);
}

} // namespace

std::string SerializeToYAML(const Ref<Mesh>& mesh)
{
	return WriteYAML(*mesh);
}

std::string SerializeToYAML(const Ref<StaticMesh>& mesh)
{
	return WriteYAML(*mesh);
}

bool DeserializeFromYAML(const YAML::Node& data, Ref<Mesh>& mesh)
{
	return ReadYAML(data, mesh);
}

bool DeserializeFromYAML(const YAML::Node& data, Ref<StaticMesh>& mesh)
{
	return ReadYAML(data, mesh);
}

void RegisterMeshDependenciesFromYAML(const YAML::Node& data, UUID handle)
{
	RegisterDependenciesFromYAML(data, handle);
}

void RegisterStaticMeshDependenciesFromYAML(const YAML::Node& data, UUID handle)
{
	RegisterDependenciesFromYAML(data, handle);
}

bool WriteMeshFile(const std::filesystem::path& path, const std::string& text)
{
	if (const std::error_code error = WriteFileAtomically(path, text))
	{
		VN_CORE_ERROR_TAG("AssetManager", "Failed to serialize mesh to file '{0}' ({1})", path.string(), error.message());
		return false;
	}
	return true;
}

void MeshSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	if (const Ref<Mesh> mesh = asset.As<Mesh>(); mesh && asset->GetAssetType() == AssetType::Mesh)
		WriteMeshFile(FileOf(metadata), SerializeToYAML(mesh));
	else
		VN_CORE_ERROR_TAG("AssetManager", "Failed to serialize mesh to file '{0}': the asset is not a mesh", FileOf(metadata).string());
}

bool MeshSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	return LoadMesh<Mesh>(metadata, asset);
}

void MeshSerializer::RegisterDependencies(const AssetMetadata& metadata) const
{
	if (const std::optional<YAML::Node> document = LoadDocument(metadata))
		RegisterMeshDependenciesFromYAML(*document, metadata.Handle);
}

bool MeshSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	return PackMesh<Mesh>(handle, stream, info);
}

Ref<Asset> MeshSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	return UnpackMesh<Mesh>(stream, info);
}

void StaticMeshSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	if (const Ref<StaticMesh> mesh = asset.As<StaticMesh>(); mesh && asset->GetAssetType() == AssetType::StaticMesh)
		WriteMeshFile(FileOf(metadata), SerializeToYAML(mesh));
	else
		VN_CORE_ERROR_TAG("AssetManager", "Failed to serialize mesh to file '{0}': the asset is not a static mesh", FileOf(metadata).string());
}

bool StaticMeshSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	return LoadMesh<StaticMesh>(metadata, asset);
}

void StaticMeshSerializer::RegisterDependencies(const AssetMetadata& metadata) const
{
	if (const std::optional<YAML::Node> document = LoadDocument(metadata))
		RegisterStaticMeshDependenciesFromYAML(*document, metadata.Handle);
}

bool StaticMeshSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	return PackMesh<StaticMesh>(handle, stream, info);
}

Ref<Asset> StaticMeshSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	return UnpackMesh<StaticMesh>(stream, info);
}

void MeshSourceSerializer::SetImporter(Importer importer)
{
	s_Importer = importer;
}

void MeshSourceSerializer::Serialize(const AssetMetadata&, const Ref<Asset>&) const
{
	// A mesh source's file is the model file itself, never written.
}

bool MeshSourceSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	if (!s_Importer)
	{
		VN_CORE_ERROR_TAG("AssetManager", "No mesh importer to load {}", metadata.FilePath.generic_string());
		return false;
	}
	const Ref<MeshSource> source = s_Importer(FileOf(metadata));
	if (!source)
		return false;
	source->Handle = metadata.Handle;
	ReplaceImportedAssets(metadata.Handle, source->GetImportedAssets());
	asset = source;
	return true;
}

bool MeshSourceSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	return MeshRuntimeSerializer::SerializeToAssetPack(handle, stream, info);
}

Ref<Asset> MeshSourceSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	return MeshRuntimeSerializer::DeserializeFromAssetPack(stream, info);
}

} // namespace Vorna
