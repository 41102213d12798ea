#include "Vorna/Asset/EnvironmentSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/RenderThread.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/TextureRuntimeSerializer.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

namespace Vorna {

bool EnvironmentSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	const std::string path = EditorAssetSystem::GetFileSystemPath(metadata).string();
	if (Application::IsMainThread() || RenderThread::IsCurrentThreadRT())
	{
		const auto [radiance, irradiance] = Renderer::CreateEnvironmentMap(path);
		if (!radiance || !irradiance)
			return false;
		Ref<Environment> environment = Ref<Environment>::Create(radiance, irradiance);
		environment->Handle = metadata.Handle;
		asset = environment;
		return true;
	}

	// GPU cube maps are built on the renderer's threads only: black until the queued build has run.
	Ref<Environment> environment = Ref<Environment>::Create(Renderer::GetBlackCubeTexture(), Renderer::GetBlackCubeTexture());
	environment->Handle = metadata.Handle;
	Renderer::SubmitTransfer([environment, path] {
		const auto [radiance, irradiance] = Renderer::CreateEnvironmentMap(path);
		if (radiance && irradiance)
			environment->SetMaps(radiance, irradiance);
	});
	asset = environment;
	return true;
}

bool EnvironmentSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	info.Offset = stream.IsStreamGood() ? stream.GetStreamPosition() : uint64_t(-1);
	const Ref<Environment> environment = AssetManager::GetAsset<Environment>(handle);
	if (!environment)
	{
		VN_CORE_ERROR_TAG("AssetPack", "Environment {} could not be loaded for the asset pack", uint64_t(handle));
		return false;
	}
	const auto [radiance, irradiance] = environment->GetMaps();
	const bool written = TextureRuntimeSerializer::SerializeToFile(radiance, stream) != 0 && TextureRuntimeSerializer::SerializeToFile(irradiance, stream) != 0;
	info.Size = stream.GetStreamPosition() - info.Offset;
	return written;
}

Ref<Asset> EnvironmentSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	const Ref<TextureCube> radiance = TextureRuntimeSerializer::DeserializeTextureCube(stream);
	const Ref<TextureCube> irradiance = radiance ? TextureRuntimeSerializer::DeserializeTextureCube(stream) : nullptr;
	if (!radiance || !irradiance)
	{
		VN_CORE_ERROR_TAG("AssetPack", "Could not read an environment from the asset pack");
		return nullptr;
	}
	return Ref<Environment>::Create(radiance, irradiance);
}

} // namespace Vorna
