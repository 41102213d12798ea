#include "Vorna/Asset/ScriptFileSerializer.h"

#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"
#include "Vorna/Asset/ScriptFileAsset.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/CSharpNames.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace Vorna {

namespace {

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view replacement)
{
	for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + replacement.size()))
		text.replace(at, placeholder.size(), replacement);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		return std::nullopt;
	std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
	if (stream.bad())
		return std::nullopt;
	return text;
}

} // namespace

std::filesystem::path ScriptFileSerializer::GetClassTemplatePath()
{
	const std::filesystem::path root = FileSystem::TryGetEngineRoot();
	return root.empty() ? root : root / "Resources" / "Templates" / "NewClassTemplate.cs";
}

std::string ScriptFileSerializer::FillClassTemplate(std::string text, std::string_view classNamespace, std::string_view className)
{
	ReplaceAll(text, "$NAMESPACE_NAME$", classNamespace);
	ReplaceAll(text, "$CLASS_NAME$", className);
	return text;
}

void ScriptFileSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	const Ref<ScriptFileAsset> script = asset.As<ScriptFileAsset>();
	const std::filesystem::path path = EditorAssetSystem::GetFileSystemPath(metadata);
	if (!CSharpNames::IsNamespace(script->ClassNamespace) || !CSharpNames::IsIdentifier(script->ClassName))
	{
		VN_CORE_ERROR_TAG("AssetSerializer", "Not writing {}: namespace '{}' and class name '{}' must be C# names", path.string(), script->ClassNamespace, script->ClassName);
		return;
	}

	const std::filesystem::path templatePath = GetClassTemplatePath();
	const std::optional<std::string> templateText = templatePath.empty() ? std::nullopt : ReadWholeFile(templatePath);
	if (!templateText)
	{
		VN_CORE_ERROR_TAG("AssetSerializer", "Not writing {}: the class template '{}' cannot be read", path.string(), templatePath.string());
		return;
	}

	const std::string source = FillClassTemplate(*templateText, script->ClassNamespace, script->ClassName);
	if (const std::error_code error = WriteFileAtomically(path, source))
		VN_CORE_ERROR_TAG("AssetSerializer", "Could not write script file {}: {}", path.string(), error.message());
}

bool ScriptFileSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	Ref<ScriptFileAsset> script = Ref<ScriptFileAsset>::Create("", "");
	script->Handle = metadata.Handle;
	asset = script;
	return true;
}

bool ScriptFileSerializer::SerializeToAssetPack(UUID, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	info.Offset = stream.GetStreamPosition();
	info.Size = 0;
	return true;
}

Ref<Asset> ScriptFileSerializer::DeserializeFromAssetPack(FileStreamReader&, const AssetPackFile::AssetInfo&) const
{
	VN_CORE_ERROR_TAG("AssetSerializer", "Script files are not stored in asset packs");
	return nullptr;
}

} // namespace Vorna
