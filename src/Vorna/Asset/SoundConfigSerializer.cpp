#include "Vorna/Asset/SoundConfigSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"
#include "Vorna/Asset/AssetYAMLReads.h"
#include "Vorna/Audio/SoundConfig.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <spdlog/logger.h>
#include <yaml-cpp/yaml.h>

#include <exception>

namespace Vorna {

namespace {

using AssetYAML::GuardedRead;
using AssetYAML::PresenceRead;

void EmitFloat(YAML::Emitter& out, const char* key, float value)
{
	SceneYaml::EmitKeyValue(out, key, value);
}

void EmitBool(YAML::Emitter& out, const char* key, bool value)
{
	SceneYaml::EmitKeyValue(out, key, value);
}

} // namespace

std::string SoundConfigSerializer::SerializeToYAML(const Ref<SoundConfig>& config)
{
	YAML::Emitter out;
	out << YAML::BeginMap;
	if (config->DataSourceAsset != 0)
		SceneYaml::EmitKeyValue(out, "AssetID", config->DataSourceAsset);
	EmitBool(out, "IsLooping", config->bLooping);
	EmitFloat(out, "VolumeMultiplier", config->VolumeMultiplier);
	EmitFloat(out, "PitchMultiplier", config->PitchMultiplier);
	EmitFloat(out, "MasterReverbSend", config->MasterReverbSend);
	EmitFloat(out, "LPFilterValue", config->LPFilterValue);
	EmitFloat(out, "HPFilterValue", config->HPFilterValue);

	const SpatializationConfig& spatialization = *config->Spatialization;
	out << YAML::Key << "Spatialization" << YAML::Value << YAML::BeginMap;
	EmitBool(out, "Enabled", config->bSpatializationEnabled);
	SceneYaml::EmitKeyValue(out, "AttenuationModel", int32_t(spatialization.AttenuationMod));
	EmitFloat(out, "MinGain", spatialization.MinGain);
	EmitFloat(out, "MaxGain", spatialization.MaxGain);
	EmitFloat(out, "MinDistance", spatialization.MinDistance);
	EmitFloat(out, "MaxDistance", spatialization.MaxDistance);
	EmitFloat(out, "ConeInnerAngle", spatialization.ConeInnerAngleInRadians);
	EmitFloat(out, "ConeOuterAngle", spatialization.ConeOuterAngleInRadians);
	EmitFloat(out, "ConeOuterGain", spatialization.ConeOuterGain);
	EmitFloat(out, "DopplerFactor", spatialization.DopplerFactor);
	EmitFloat(out, "Rollor", spatialization.Rolloff);
	EmitBool(out, "AirAbsorptionEnabled", spatialization.AirAbsorptionEnabled);
	EmitBool(out, "SpreadFromSourceSize", spatialization.SpreadFromSourceSize);
	EmitFloat(out, "SourceSize", spatialization.SourceSize);
	EmitFloat(out, "Spread", spatialization.Spread);
	EmitFloat(out, "Focus", spatialization.Focus);
	out << YAML::EndMap;

	out << YAML::EndMap;
	return std::string(out.c_str()) + "\n";
}

bool SoundConfigSerializer::DeserializeFromYAML(const std::string& text, const Ref<SoundConfig>& config, const std::filesystem::path& filePath)
{
	const YAML::Node root = YAML::Load(text);
	if (!root.IsMap())
		throw YAML::Exception(YAML::Mark::null_mark(), "a sound configuration is a map of values");

	// A configuration without a source is an ordinary one (a new configuration has none): only a
	// source that is named but unknown is worth an error.
	const std::optional<uint64_t> source = PresenceRead<uint64_t>(root, "AssetID");
	config->LoadedSource = source && AssetManager::IsAssetHandleValid(*source);
	if (config->LoadedSource)
		config->DataSourceAsset = *source;
	else if (source)
		VN_CORE_ERROR("Tried to load invalid audio source asset (UUID {0}) in SoundConfig: {1}", *source, filePath.string());

	config->bLooping = GuardedRead(root, "IsLooping", false);
	config->VolumeMultiplier = GuardedRead(root, "VolumeMultiplier", 1.0f);
	config->PitchMultiplier = GuardedRead(root, "PitchMultiplier", 1.0f);
	config->MasterReverbSend = GuardedRead(root, "MasterReverbSend", 0.0f);
	config->LPFilterValue = GuardedRead(root, "LPFilterValue", 20000.0f);
	config->HPFilterValue = GuardedRead(root, "HPFilterValue", 0.0f);

	const YAML::Node map = root["Spatialization"];
	config->LoadedSpatialization = map.IsDefined();
	if (!config->LoadedSpatialization)
		return true;
	if (!map.IsMap())
		throw YAML::Exception(map.Mark(), "\"Spatialization\" is a map of values");

	SpatializationConfig& spatialization = *config->Spatialization;
	config->bSpatializationEnabled = PresenceRead<bool>(map, "Enabled").value_or(false);
	spatialization.AttenuationMod = AttenuationModel(PresenceRead<int32_t>(map, "AttenuationModel").value_or(int32_t(AttenuationModel::Inverse)));
	spatialization.MinGain = GuardedRead(map, "MinGain", 0.0f);
	spatialization.MaxGain = GuardedRead(map, "MaxGain", 1.0f);
	spatialization.MinDistance = GuardedRead(map, "MinDistance", 1.0f);
	spatialization.MaxDistance = GuardedRead(map, "MaxDistance", 1000.0f);
	spatialization.ConeInnerAngleInRadians = GuardedRead(map, "ConeInnerAngle", 6.28318501f);
	spatialization.ConeOuterAngleInRadians = GuardedRead(map, "ConeOuterAngle", 6.28318501f);
	spatialization.ConeOuterGain = GuardedRead(map, "ConeOuterGain", 0.0f);
	spatialization.DopplerFactor = GuardedRead(map, "DopplerFactor", 1.0f);
	spatialization.Rolloff = GuardedRead(map, "Rollor", 1.0f);
	spatialization.AirAbsorptionEnabled = GuardedRead(map, "AirAbsorptionEnabled", true);
	spatialization.SpreadFromSourceSize = GuardedRead(map, "SpreadFromSourceSize", true);
	spatialization.SourceSize = GuardedRead(map, "SourceSize", 1.0f);
	spatialization.Spread = GuardedRead(map, "Spread", 1.0f);
	spatialization.Focus = GuardedRead(map, "Focus", 1.0f);
	return true;
}

void SoundConfigSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	const std::filesystem::path path = EditorAssetSystem::GetFileSystemPath(metadata);
	if (const std::error_code error = WriteFileAtomically(path, SerializeToYAML(asset.As<SoundConfig>())))
		VN_CORE_ERROR_TAG("AssetSerializer", "Could not write sound configuration {}: {}", path.string(), error.message());
}

bool SoundConfigSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	const std::filesystem::path path = EditorAssetSystem::GetFileSystemPath(metadata);
	std::string text;
	try
	{
		FileStreamReader stream(path);
		if (!stream.IsStreamGood() || stream.ReadAsString(text) == 0)
			return false;

		Ref<SoundConfig> config = Ref<SoundConfig>::Create();
		config->Handle = metadata.Handle;
		DeserializeFromYAML(text, config, path);
		asset = config;
		return true;
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetSerializer", "Could not read sound configuration {}: {}", path.string(), exception.what());
		return false;
	}
}

bool SoundConfigSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	Ref<SoundConfig> config = AssetManager::GetAsset<SoundConfig>(handle);
	if (!config)
		return false;
	info.Offset = stream.GetStreamPosition();
	stream.WriteString(SerializeToYAML(config));
	info.Size = stream.GetStreamPosition() - info.Offset;
	return stream.IsStreamGood();
}

Ref<Asset> SoundConfigSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	std::string text;
	if (!stream.ReadString(text))
	{
		VN_CORE_ERROR_TAG("AssetSerializer", "Could not read a sound configuration from the asset pack");
		return nullptr;
	}
	try
	{
		Ref<SoundConfig> config = Ref<SoundConfig>::Create();
		DeserializeFromYAML(text, config, "asset pack");
		return config;
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetSerializer", "Could not read a sound configuration from the asset pack: {}", exception.what());
		return nullptr;
	}
}

} // namespace Vorna
