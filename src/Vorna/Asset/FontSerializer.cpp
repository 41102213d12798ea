#include "Vorna/Asset/FontSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Font.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Utilities/FileSystem.h"

namespace Vorna {

bool FontSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	const Ref<Font> font = Ref<Font>::Create(EditorAssetSystem::GetFileSystemPath(metadata));
	font->Handle = metadata.Handle;
	asset = font;
	return true;
}

bool FontSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	info.Offset = stream.IsStreamGood() ? stream.GetStreamPosition() : uint64_t(-1);
	const Ref<Font> font = AssetManager::GetAsset<Font>(handle);
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	if (!font || !manager)
	{
		VN_CORE_ERROR_TAG("AssetPack", "Font {} could not be loaded for the asset pack", uint64_t(handle));
		return false;
	}
	stream.WriteString(font->GetName());
	Buffer bytes = FileSystem::ReadBytes(manager->GetFileSystemPath(handle));
	stream.WriteBuffer(bytes);
	bytes.Release();
	info.Size = stream.GetStreamPosition() - info.Offset;
	return stream.IsStreamGood();
}

Ref<Asset> FontSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	std::string name;
	Buffer bytes;
	if (!stream.ReadString(name) || !stream.ReadBuffer(bytes))
	{
		VN_CORE_ERROR_TAG("AssetPack", "Could not read a font from the asset pack");
		bytes.Release();
		return nullptr;
	}
	Ref<Font> font = Ref<Font>::Create(name, bytes);
	bytes.Release();
	return font;
}

} // namespace Vorna
