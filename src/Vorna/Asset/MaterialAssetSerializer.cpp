#include "Vorna/Asset/MaterialAssetSerializer.h"

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Asset/AssetYAML.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"

#include <yaml-cpp/yaml.h>

namespace Vorna {

namespace {

constexpr const char* LogTag = "AssetManager";
constexpr const char* MapKeys[] = { "AlbedoMap", "NormalMap", "MetalnessMap", "RoughnessMap" };

// The handle under `key`; 0 when the key is missing or does not hold an unsigned number (logged).
uint64_t ReadMapHandle(const YAML::Node& material, const char* key)
{
	if (!material.IsMap() || !material[key])
		return 0;
	try
	{
		return material[key].as<uint64_t>();
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG(LogTag, "Material map '{}' is not an asset handle: {}", key, exception.what());
		return 0;
	}
}

} // namespace

void MaterialAssetSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>&) const
{
	VN_CORE_WARN_TAG(LogTag, "Material files cannot be written yet; {} left as it is", metadata.FilePath.generic_string());
}

bool MaterialAssetSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>&) const
{
	VN_CORE_WARN_TAG(LogTag, "Material files cannot be loaded yet: {}", metadata.FilePath.generic_string());
	return false;
}

void MaterialAssetSerializer::RegisterDependencies(const AssetMetadata& metadata) const
{
	RegisterDependenciesFromYAML(GetYAML(metadata), metadata.Handle);
}

bool MaterialAssetSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter&, AssetSerializationInfo& info) const
{
	info.Size = 0;
	VN_CORE_WARN_TAG(LogTag, "Materials cannot be packed yet (asset {})", uint64_t(handle));
	return false;
}

Ref<Asset> MaterialAssetSerializer::DeserializeFromAssetPack(FileStreamReader&, const AssetPackFile::AssetInfo&) const
{
	VN_CORE_WARN_TAG(LogTag, "Materials cannot be read from packs yet");
	return nullptr;
}

void MaterialAssetSerializer::RegisterDependenciesFromYAML(const std::string& text, UUID handle) const
{
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!manager)
		return;
	manager->DeregisterDependencies(handle);

	YAML::Node material;
	try
	{
		material = YAML::Load(text)["Material"];
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG(LogTag, "Material file of asset {} is not YAML: {}", uint64_t(handle), exception.what());
	}
	// A dependency of 0 only enters the material in the dependency table, so a material without
	// maps is known to have none.
	for (const char* key : MapKeys)
		manager->RegisterDependency(AssetHandle(material ? ReadMapHandle(material, key) : 0), handle);
}

} // namespace Vorna
