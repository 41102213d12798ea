#include "Vorna/Asset/AssetImporter.h"

#include "Vorna/Asset/MeshImport/AssimpMeshImporter.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AudioFileSourceSerializer.h"
#include "Vorna/Asset/ConvexHullSerializer.h"
#include "Vorna/Asset/EnvironmentSerializer.h"
#include "Vorna/Asset/FontSerializer.h"
#include "Vorna/Asset/MaterialAssetSerializer.h"
#include "Vorna/Asset/MeshColliderSerializer.h"
#include "Vorna/Asset/MeshSerializer.h"
#include "Vorna/Asset/MujocoSceneSerializer.h"
#include "Vorna/Asset/OnnxModelSerializer.h"
#include "Vorna/Asset/OnnxPolicySerializer.h"
#include "Vorna/Asset/ParquetFileSerializer.h"
#include "Vorna/Asset/PrefabSerializer.h"
#include "Vorna/Asset/SceneAssetSerializer.h"
#include "Vorna/Asset/ScriptFileSerializer.h"
#include "Vorna/Asset/SoundConfigSerializer.h"
#include "Vorna/Asset/SpatializationConfigSerializer.h"
#include "Vorna/Asset/TextureSerializer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Scene.h"

#include <exception>
#include <functional>
#include <unordered_map>

namespace Vorna {

namespace {

std::unordered_map<AssetType, std::unique_ptr<AssetSerializer>> s_Serializers;

using SerializerFactory = std::function<std::unique_ptr<AssetSerializer>()>;

// One row per asset type that has a serializer, in the order the table is built. Each subsystem
// adds its serializer here when its asset type can be stored.
const std::vector<std::pair<AssetType, SerializerFactory>>& GetSerializerFactories()
{
	static const std::vector<std::pair<AssetType, SerializerFactory>> s_Factories = {
		// Prefabs, scenes, colliders, convex hulls and MuJoCo scenes.
		{ AssetType::Prefab, [] { return std::make_unique<PrefabSerializer>(); } },
		{ AssetType::Scene, [] { return std::make_unique<SceneAssetSerializer>(); } },
		{ AssetType::MeshCollider, [] { return std::make_unique<MeshColliderSerializer>(); } },
		{ AssetType::ConvexHull, [] { return std::make_unique<ConvexHullSerializer>(); } },
		{ AssetType::MujocoScene, [] { return std::make_unique<MujocoSceneSerializer>(); } },
		{ AssetType::Material, [] { return std::make_unique<MaterialAssetSerializer>(); } },
		// Meshes, static meshes and their sources.
		{ AssetType::Mesh, [] { return std::make_unique<MeshSerializer>(); } },
		{ AssetType::StaticMesh, [] { return std::make_unique<StaticMeshSerializer>(); } },
		{ AssetType::MeshSource, [] { return std::make_unique<MeshSourceSerializer>(); } },
		// Files the user brings: images, fonts, environment images and audio files.
		{ AssetType::Texture, [] { return std::make_unique<TextureSerializer>(); } },
		{ AssetType::Font, [] { return std::make_unique<FontSerializer>(); } },
		{ AssetType::EnvMap, [] { return std::make_unique<EnvironmentSerializer>(); } },
		{ AssetType::Audio, [] { return std::make_unique<AudioFileSourceSerializer>(); } },
		// Audio configurations, script files, policy packages and tables
		{ AssetType::SoundConfig, [] { return std::make_unique<SoundConfigSerializer>(); } },
		{ AssetType::SpatializationConfig, [] { return std::make_unique<SpatializationConfigSerializer>(); } },
		{ AssetType::ScriptFile, [] { return std::make_unique<ScriptFileSerializer>(); } },
		{ AssetType::OnnxModel, [] { return std::make_unique<OnnxModelSerializer>(); } },
		{ AssetType::OnnxPolicy, [] { return std::make_unique<OnnxPolicySerializer>(); } },
		{ AssetType::ParquetFile, [] { return std::make_unique<ParquetFileSerializer>(); } },
	};
	return s_Factories;
}

void WarnNoImporter(AssetType type)
{
	VN_CORE_WARN("There's currently no importer for assets of type {0}", Utils::AssetTypeToString(type));
}

} // namespace

void AssetSerializer::RegisterDependencies(const AssetMetadata& metadata) const
{
	if (Ref<AssetManagerBase> manager = Project::GetAssetManager())
		manager->RegisterDependency(0, metadata.Handle);
}

void AssetImporter::Init()
{
	s_Serializers.clear();
	s_Serializers.max_load_factor(1.0f);
	for (const auto& [type, factory] : GetSerializerFactories())
		s_Serializers[type] = factory();
	AssimpMeshImporter::Install();
}

void AssetImporter::Shutdown()
{
	s_Serializers.clear();
}

void AssetImporter::RegisterSerializer(AssetType type, std::unique_ptr<AssetSerializer> serializer)
{
	s_Serializers[type] = std::move(serializer);
}

bool AssetImporter::HasSerializer(AssetType type)
{
	return Find(type) != nullptr;
}

size_t AssetImporter::GetSerializerCount()
{
	return s_Serializers.size();
}

const AssetSerializer* AssetImporter::Find(AssetType type)
{
	const auto it = s_Serializers.find(type);
	return it == s_Serializers.end() ? nullptr : it->second.get();
}

void AssetImporter::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset)
{
	if (!Find(metadata.Type))
	{
		WarnNoImporter(metadata.Type);
		return;
	}
	// The asset's own type decides; it equals the metadata's for every asset the system makes.
	if (const AssetSerializer* serializer = asset ? Find(asset->GetAssetType()) : nullptr)
		serializer->Serialize(metadata, asset);
	else
		WarnNoImporter(asset ? asset->GetAssetType() : AssetType::None);
}

bool AssetImporter::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset)
{
	const AssetSerializer* serializer = Find(metadata.Type);
	if (!serializer)
	{
		WarnNoImporter(metadata.Type);
		return false;
	}
	// A serializer that throws fails this one load; the thread that asked (often the asset
	// thread) must live on.
	try
	{
		return serializer->TryLoadData(metadata, asset) && asset;
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetImporter", "Loading {} threw: {}", metadata.FilePath.generic_string(), exception.what());
	}
	catch (...)
	{
		VN_CORE_ERROR_TAG("AssetImporter", "Loading {} threw an unknown exception", metadata.FilePath.generic_string());
	}
	asset = nullptr;
	return false;
}

void AssetImporter::RegisterDependencies(const AssetMetadata& metadata)
{
	const AssetSerializer* serializer = Find(metadata.Type);
	if (!serializer)
	{
		WarnNoImporter(metadata.Type);
		return;
	}
	serializer->RegisterDependencies(metadata);
}

bool AssetImporter::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info)
{
	info.Size = 0;
	Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!manager || !manager->IsAssetHandleValid(handle))
		return false;

	if (!AssetManager::GetAsset<Asset>(handle))
	{
		VN_CORE_WARN("Failed to get asset with handle {0}", handle);
		return false;
	}

	const AssetType type = manager->GetAssetType(handle);
	const AssetSerializer* serializer = Find(type);
	if (!serializer)
	{
		VN_CORE_WARN("There's currently no serializer for assets of type {0}", Utils::AssetTypeToString(type));
		return false;
	}
	return serializer->SerializeToAssetPack(handle, stream, info);
}

Ref<Asset> AssetImporter::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info)
{
	const AssetSerializer* serializer = Find(info.Type);
	return serializer ? serializer->DeserializeFromAssetPack(stream, info) : nullptr;
}

Ref<Scene> AssetImporter::DeserializeSceneFromAssetPack(FileStreamReader& stream, const AssetPackFile::SceneInfo& info)
{
	const auto* serializer = dynamic_cast<const SceneAssetSerializer*>(Find(AssetType::Scene));
	return serializer ? serializer->DeserializeSceneFromAssetPack(stream, info) : nullptr;
}

} // namespace Vorna
