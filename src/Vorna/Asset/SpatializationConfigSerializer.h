#pragma once

#include "Vorna/Asset/AssetSerializer.h"

#include <string>

namespace Vorna {

class SpatializationConfig;

// Spatialization configurations (".vspatconfig"): the type's described YAML form under
// "SpatializationConfig", and in packs its 54-byte binary record. No state; any thread.
class SpatializationConfigSerializer : public AssetSerializer
{
public:
	// Writes the file through a temporary sibling; a failure is logged and the old file stays.
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// Reads the file into a new configuration (a reload is taken into the live object later, on
	// the main thread). False, the reference untouched, for a missing, empty or unreadable file, a
	// document without the configuration, or a member that does not convert.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// False, nothing written, when the asset cannot be fetched.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Empty (logged) when the record cannot be read.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;

	// The configuration's YAML text.
	static std::string SerializeToYAML(const Ref<SpatializationConfig>& config);
	// Reads the text into the configuration, in place, recording the members read in its
	// LoadedMembers; false as the generic reader says. Throws the YAML library's errors for text
	// that does not parse.
	static bool DeserializeFromYAML(const std::string& text, const Ref<SpatializationConfig>& config);
};

} // namespace Vorna
