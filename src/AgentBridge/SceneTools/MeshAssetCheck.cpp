#include "AgentBridge/SceneTools/MeshAssetCheck.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/AssetMetadata.h"
#include "Vorna/Project/Project.h"

namespace Vorna {

std::string CheckMeshAssetHandle(uint64_t handle, const std::string& valueText, AssetType expected, AssetMetadata& found)
{
	Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	AssetMetadata metadata = manager ? manager->GetMetadata(handle) : AssetMetadata();
	if (!metadata.IsValid())
		return "ERROR: Mesh asset with handle " + valueText + " does not exist in the project";
	// A texture or material in a mesh slot would leave the entity drawing (or colliding with) nothing.
	if (metadata.Type != expected)
	{
		return "ERROR: Asset '" + metadata.FilePath.stem().string() + "' (handle " + valueText + ") is not a " + Utils::AssetTypeToString(expected)
			+ " asset";
	}
	found = std::move(metadata);
	return {};
}

} // namespace Vorna
