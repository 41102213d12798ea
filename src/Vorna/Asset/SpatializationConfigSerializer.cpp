#include "Vorna/Asset/SpatializationConfigSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"
#include "Vorna/Audio/SpatializationConfig.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Serialization/DescribedTypeSerialization.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <yaml-cpp/yaml.h>

#include <exception>

namespace Vorna {

std::string SpatializationConfigSerializer::SerializeToYAML(const Ref<SpatializationConfig>& config)
{
	YAML::Emitter out;
	if (!Serialization::Serialize(*config, out, Serialization::EYAMLOptions_WrapInMap))
		return {};
	return std::string(out.c_str()) + "\n";
}

bool SpatializationConfigSerializer::DeserializeFromYAML(const std::string& text, const Ref<SpatializationConfig>& config)
{
	const YAML::Node root = YAML::Load(text);
	if (root.IsDefined() && !root.IsMap() && root.Tag() != SpatializationConfig::GetTypeDescription().Name)
		return false;
	return Serialization::Deserialize(*config, root, &config->LoadedMembers);
}

void SpatializationConfigSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	const std::filesystem::path path = EditorAssetSystem::GetFileSystemPath(metadata);
	if (const std::error_code error = WriteFileAtomically(path, SerializeToYAML(asset.As<SpatializationConfig>())))
		VN_CORE_ERROR_TAG("AssetSerializer", "Could not write spatialization configuration {}: {}", path.string(), error.message());
}

bool SpatializationConfigSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	const std::filesystem::path path = EditorAssetSystem::GetFileSystemPath(metadata);
	try
	{
		FileStreamReader stream(path);
		std::string text;
		if (!stream.IsStreamGood() || stream.ReadAsString(text) == 0)
			return false;

		Ref<SpatializationConfig> config = Ref<SpatializationConfig>::Create();
		if (!DeserializeFromYAML(text, config))
			return false;
		config->Handle = metadata.Handle;
		asset = config;
		return true;
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetSerializer", "Could not read spatialization configuration {}: {}", path.string(), exception.what());
		return false;
	}
}

bool SpatializationConfigSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	Ref<SpatializationConfig> config = AssetManager::GetAsset<SpatializationConfig>(handle);
	if (!config)
		return false;
	info.Offset = stream.GetStreamPosition();
	const bool written = Serialization::Impl::SerializeByType(&stream, *config);
	info.Size = stream.GetStreamPosition() - info.Offset;
	return written;
}

Ref<Asset> SpatializationConfigSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	Ref<SpatializationConfig> config = Ref<SpatializationConfig>::Create();
	if (!Serialization::Impl::DeserializeByType(&stream, *config))
	{
		VN_CORE_ERROR_TAG("AssetSerializer", "Could not read a spatialization configuration from the asset pack");
		return nullptr;
	}
	return config;
}

} // namespace Vorna
