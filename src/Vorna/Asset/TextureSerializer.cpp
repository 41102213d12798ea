#include "Vorna/Asset/TextureSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/RenderThread.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/TextureRuntimeSerializer.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

namespace Vorna {

bool TextureSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	const Ref<Texture2D> texture = Texture2D::Create(TextureSpecification(), EditorAssetSystem::GetFileSystemPath(metadata));
	texture->Handle = metadata.Handle;
	asset = texture;

	const bool rendererThread = Application::IsMainThread() || RenderThread::IsCurrentThreadRT();
	const bool loaded = rendererThread ? texture->GetImage() && texture->GetImage()->GetHandle() : texture->HasLoadedPixels();
	if (!loaded)
		texture->SetFlag(AssetFlag::Invalid);
	return loaded;
}

bool TextureSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	info.Offset = stream.IsStreamGood() ? stream.GetStreamPosition() : uint64_t(-1);
	const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(handle);
	if (!texture)
	{
		VN_CORE_ERROR_TAG("AssetPack", "Texture {} could not be loaded for the asset pack", uint64_t(handle));
		return false;
	}
	info.Size = TextureRuntimeSerializer::SerializeTexture2DToFile(texture, stream);
	return info.Size != 0;
}

Ref<Asset> TextureSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	return TextureRuntimeSerializer::DeserializeTexture2D(stream);
}

} // namespace Vorna
