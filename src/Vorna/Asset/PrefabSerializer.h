#pragma once

#include "Vorna/Asset/AssetSerializer.h"

#include <filesystem>
#include <string>

namespace Vorna {

class Prefab;

// The prefab file (".vprefab"): one YAML map whose only key, "Prefab", holds the template
// entities in the scene file's entity form, the entity created last first. The pack form is the
// same text as one length-prefixed string. Stateless; any thread.
class PrefabSerializer : public AssetSerializer
{
public:
	// Writes the prefab's text through a temporary sibling; a failed write is logged and leaves
	// the old file.
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// False, `asset` untouched, when the file is missing, empty, not YAML, has no "Prefab" key or
	// holds an entity that cannot be read.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// False when the asset manager holds no prefab for the handle.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Empty when the string cannot be read or does not hold a readable prefab.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;

	// Writes the prefab's text to `path` through a temporary sibling renamed over it. False, with
	// the reason logged and any old file left as it was, when it cannot be written.
	bool WriteFile(const std::filesystem::path& path, const Ref<Prefab>& prefab) const;

	// The file text of the prefab.
	std::string SerializeToYAML(const Ref<Prefab>& prefab) const;
	// Fills the prefab's scene from file text. False when the text has no "Prefab" key; throws
	// YAML::Exception for text that is not YAML or an entity that cannot be read.
	bool DeserializeFromYAML(const std::string& text, const Ref<Prefab>& prefab) const;

private:
	// DeserializeFromYAML on a new prefab; null, with the reason logged, on any failure.
	Ref<Prefab> ReadPrefab(const std::string& text, const std::string& source) const;
};

} // namespace Vorna
