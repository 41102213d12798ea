#pragma once

#include "Vorna/Asset/AssetSerializer.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Vorna {

// C# source files (".cs"). Saving a new script asset writes the engine's class template with its
// namespace and class name filled in; loading never reads the file. No state; any thread.
class ScriptFileSerializer : public AssetSerializer
{
public:
	// Writes the filled template to the asset's file through a temporary sibling. Names that are
	// not a C# class name and namespace, a missing template or a file that cannot be written are
	// logged and write nothing.
	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override;
	// A script asset with empty names; the file is not opened. Always true.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;
	// Script files have no pack data: writes nothing, records size 0 and returns true.
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override;
	// Packs hold no script files: empty, logged.
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override;

	// The class template: <engine root>/Resources/Templates/NewClassTemplate.cs; empty without an
	// engine root.
	static std::filesystem::path GetClassTemplatePath();
	// The template with every "$NAMESPACE_NAME$" and "$CLASS_NAME$" replaced. Inserted text is
	// never searched again.
	static std::string FillClassTemplate(std::string text, std::string_view classNamespace, std::string_view className);
};

} // namespace Vorna
