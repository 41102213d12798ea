#pragma once

#include "Vorna/Asset/AssetSerializer.h"

#include <string>

namespace Vorna {

class MaterialAsset;

// The material file (".vmaterial"): one YAML map under "Material" with the material's values, the
// handles of its four texture maps (0 for none) and its flag word. Opaque and transparent
// materials store different values (a transparent one has no metalness and no metalness map). A
// material's pack form is the same text as one length-prefixed string. Stateless; any thread that
// may build materials.
class MaterialAssetSerializer : public AssetSerializer
{
public:
	// Replaces the file with the material's text (through a temporary sibling); a failure is logged.
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// A new material from the file; a missing or empty file gives a default opaque material. False
	// (logged) only for text that is not YAML.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// The file's texture maps become the material's dependencies.
	void RegisterDependencies(const AssetMetadata& metadata) const override;
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// The material of the entry, with handle 0 (the pack loader sets it).
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;

	// The file's text: keys in a fixed order, "Transparent" first and "MaterialFlags" last. A map
	// holding the white texture, or a memory-only texture, is written as 0.
	std::string SerializeToYAML(const Ref<MaterialAsset>& material) const;
	// A new material built from the text, with `handle` set before any map, stored in `out`.
	// Missing keys take the reader's defaults silently, values that do not convert take them with
	// a message on the editor log, and a map whose handle is not a known texture stays cleared.
	// Throws YAML::Exception for text that is not YAML.
	void DeserializeFromYAML(const std::string& text, Ref<MaterialAsset>& out, UUID handle) const;
	// Replaces the dependencies of the material `handle` on the active asset manager by the four
	// map handles the text names (0, or a key missing or unreadable, is no dependency); a text
	// that is not a material leaves it with none.
	void RegisterDependenciesFromYAML(const std::string& text, UUID handle) const;
};

} // namespace Vorna
