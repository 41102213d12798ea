#include "Vorna/Script/ScriptGlue/MeshColliderQueries.h"

#include "Vorna/Asset/AssetManager.h"

namespace Vorna::InternalCalls {

bool IsKnownAsset(AssetHandle handle)
{
	return Project::GetAssetManager() && AssetManager::IsAssetHandleValid(handle);
}

bool IsKnownStaticMesh(AssetHandle handle)
{
	if (!IsKnownAsset(handle))
		return false;
	Ref<AssetManagerBase> manager = Project::GetAssetManager();
	return manager && manager->GetAssetType(handle) == AssetType::StaticMesh;
}

} // namespace Vorna::InternalCalls
