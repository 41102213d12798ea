#pragma once

#include "Vorna/Asset/AssetSerializer.h"

#include <filesystem>
#include <string>

namespace Vorna {

class SoundConfig;

// Sound configurations (".vsoundc"): a YAML map of the configuration's values with its
// spatialization under "Spatialization". The pack entry is the same text as one string. No state;
// any thread.
class SoundConfigSerializer : public AssetSerializer
{
public:
	// Writes the file through a temporary sibling; a failure is logged and the old file stays.
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// Reads the file into a new configuration (a reload is taken into the live object later, on
	// the main thread). False, the reference untouched, for a missing, empty or unreadable file.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// False when the asset cannot be fetched as a sound configuration.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Empty (logged) when the entry cannot be read.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;

	// The configuration's YAML text.
	static std::string SerializeToYAML(const Ref<SoundConfig>& config);
	// Reads the text into the configuration, in place: missing keys and values that do not convert
	// get their defaults (the latter logged); without "AssetID", or with a source the asset
	// manager does not know (logged, naming `filePath`), the previous source is kept; without
	// "Spatialization" the
	// spatialization values are kept. Throws the YAML library's errors for text that does not
	// parse or a root that is not a map.
	static bool DeserializeFromYAML(const std::string& text, const Ref<SoundConfig>& config, const std::filesystem::path& filePath = {});
};

} // namespace Vorna
