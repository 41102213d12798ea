#pragma once

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"

#include <functional>

namespace Vorna {

// The one entry through which the system reaches assets. Every call holds a reference to the
// active project's asset manager for its duration, so a manager replaced meanwhile stays alive
// until the call returns. Any thread, while a project is active.
class AssetManager
{
public:
	// The asset as T; null when the handle is unknown, the load failed or the asset is not a T.
	template<typename T>
	static Ref<T> GetAsset(AssetHandle handle)
	{
		Ref<AssetManagerBase> manager = Project::GetAssetManager();
		if (!manager)
			return nullptr;
		return CheckedCast<T>(manager->GetAsset(handle), handle);
	}

	// As GetAsset, through the asset thread; the placeholder of the type (or null) until ready.
	template<typename T>
	static AsyncAssetResult<T> GetAssetAsync(AssetHandle handle)
	{
		Ref<AssetManagerBase> manager = Project::GetAssetManager();
		if (!manager)
			return {};
		AsyncAssetResult<Asset> result = manager->GetAssetAsync(handle);
		return { CheckedCast<T>(result.Asset, handle), result.IsReady };
	}

	// Keeps the asset in memory only, giving it a new handle when it has none; returns its handle.
	template<typename T>
	static AssetHandle AddMemoryOnlyAsset(Ref<T> asset)
	{
		if (asset->Handle == 0)
			asset->Handle = AssetHandle();
		Project::GetAssetManager()->AddMemoryOnlyAsset(asset);
		return asset->Handle;
	}

	static bool IsAssetHandleValid(AssetHandle handle);

	// The shared stand-in of a type while its asset loads (white texture, empty environment,
	// default font); null for types without one. Any thread.
	static Ref<Asset> GetPlaceholderAsset(AssetType type);
	// Makes `factory` the source of the placeholder of `type`; the subsystem that owns the shared
	// object registers it when it starts.
	static void RegisterPlaceholder(AssetType type, std::function<Ref<Asset>()> factory);

private:
	template<typename T>
	static Ref<T> CheckedCast(const Ref<Asset>& asset, AssetHandle handle)
	{
		if (!asset)
			return nullptr;
		if constexpr (std::is_same_v<T, Asset>)
			return asset;
		else
		{
			if (dynamic_cast<T*>(asset.Raw()))
				return asset.As<T>();
			ReportTypeMismatch(handle, asset->GetAssetType(), T::GetStaticType());
			return nullptr;
		}
	}

	static void ReportTypeMismatch(AssetHandle handle, AssetType actualType, AssetType requestedType);
};

} // namespace Vorna
