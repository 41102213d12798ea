#pragma once

#include "Vorna/Asset/AssetSerializer.h"

#include <string>

namespace Vorna {

class MeshColliderAsset;

// The mesh collider file (".vmc"): one YAML map of the collider's settings, read key by key with
// a fallback for each key that is missing or does not convert, so any YAML map loads. The pack
// form is the same text as one length-prefixed string. Stateless; any thread.
class MeshColliderSerializer : public AssetSerializer
{
public:
	// Writes the collider's text through a temporary sibling; a failed write is logged and leaves
	// the old file.
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// False, `asset` untouched, when the file is missing, empty or not YAML.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// False when the asset manager holds no collider for the handle.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Empty when the string cannot be read or is not YAML.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;

	// The file text of the collider.
	std::string SerializeToYAML(const Ref<MeshColliderAsset>& asset) const;
	// Sets every member of the collider from the text (fallbacks for what is missing); true.
	// Throws YAML::Exception for text that is not YAML.
	bool DeserializeFromYAML(const std::string& text, const Ref<MeshColliderAsset>& asset) const;

private:
	// A default collider filled from the text; null, logged, when the text is not YAML.
	Ref<MeshColliderAsset> ReadCollider(const std::string& text, const std::string& source) const;
};

} // namespace Vorna
