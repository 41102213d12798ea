#pragma once

#include "Vorna/Asset/AssetSerializer.h"

#include <string>

namespace Vorna {

// The material file (".vmaterial"): a YAML map under "Material" with the material's values and the
// handles of its four texture maps ("AlbedoMap", "NormalMap", "MetalnessMap", "RoughnessMap"; 0 for
// none). So far only the texture dependencies are read from it: writing and loading materials, and
// their pack form, fail (logged) as they did before materials had a serializer. Stateless; any thread.
class MaterialAssetSerializer : public AssetSerializer
{
public:
	// Nothing is written (logged).
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// False (logged): no material is built from the file yet.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// The file's texture maps become the material's dependencies.
	void RegisterDependencies(const AssetMetadata& metadata) const override;
	// False (logged).
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Empty (logged).
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;

	// Replaces the dependencies of the material `handle` on the active asset manager by the four
	// map handles the text names (0, or a key missing or unreadable, is no dependency); a text
	// that is not a material leaves it with none.
	void RegisterDependenciesFromYAML(const std::string& text, UUID handle) const;
};

} // namespace Vorna
