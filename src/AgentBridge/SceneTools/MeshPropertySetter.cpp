#include "AgentBridge/SceneTools/MeshPropertySetter.h"

#include "AgentBridge/SceneTools/MeshAssetCheck.h"
#include "AgentBridge/SceneTools/PushUndoIfChanged.h"
#include "AgentBridge/SceneTools/SceneToolText.h"
#include "AgentBridge/Tools/AgentHelpers.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/AssetMetadata.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Vorna {

namespace {

constexpr std::string_view MaterialPrefix = "Material";
// Far above any mesh's slot count; a larger number is a typing slip, and one near 2^32 would wrap
// the table's count (slot + 1) to 0.
constexpr uint64_t MaxMaterialSlot = 1023;

std::string InvalidSlotReply(const std::string& property)
{
	return "ERROR: Invalid material index in property name '" + property + "'. Expected format: 'Material', 'Material0', 'Material1', etc.";
}

std::string MaterialNotFoundReply(const std::string& value)
{
	return "ERROR: Material '" + value + "' not found. Pass a numeric asset handle, or a material name that exists in the project's asset registry.";
}

// The material registered under `value`: the stem of its file (a trailing ".vmat" dropped from the
// value), or its whole relative path. Walks copies taken under the manager's lock, never the live
// registry the asset thread inserts into; the lowest handle wins when several match.
std::optional<AssetHandle> FindMaterialByName(EditorAssetManager& manager, const std::string& value)
{
	std::string_view name = value;
	if (name.ends_with(".vmat"))
		name.remove_suffix(5);

	std::unordered_set<AssetHandle> handles = manager.GetAllAssetsWithType(AssetType::Material);
	std::vector<AssetHandle> ordered(handles.begin(), handles.end());
	std::sort(ordered.begin(), ordered.end(), [](AssetHandle a, AssetHandle b) { return uint64_t(a) < uint64_t(b); });
	for (AssetHandle handle : ordered)
	{
		const AssetMetadata metadata = manager.GetMetadata(handle);
		if (metadata.Type != AssetType::Material)
			continue;
		if (metadata.FilePath.stem().string() == name || metadata.FilePath.generic_string() == value)
			return metadata.Handle;
	}
	return std::nullopt;
}

std::string SetMaterialProperty(const std::string& property, const std::string& value, OwnedMaterialTable& table)
{
	uint64_t slot = 0;
	if (property.size() > MaterialPrefix.size())
	{
		if (!SceneToolText::ParseAssetHandle(property.substr(MaterialPrefix.size()), slot) || slot > MaxMaterialSlot)
			return InvalidSlotReply(property);
	}

	Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	uint64_t handle = 0;
	bool wholeNumber = false;
	if (!SceneToolText::ParseAssetHandle(value, handle, &wholeNumber) || !wholeNumber)
	{
		std::optional<AssetHandle> found = manager ? FindMaterialByName(*manager, value) : std::nullopt;
		if (!found)
			return MaterialNotFoundReply(value);
		handle = *found;
	}

	if (!table.Table)
		table.Table = Ref<MaterialTable>::Create(1u);

	const uint32_t slotNumber = uint32_t(slot);
	if (handle == 0)
	{
		// Clearing a slot past the end still extends the table, as setting one does.
		table->ClearMaterial(slotNumber);
		table->SetMaterialCount(std::max(table->GetMaterialCount(), slotNumber + 1));
		return "SUCCESS: Cleared Material[" + std::to_string(slotNumber) + "]";
	}

	const AssetMetadata metadata = manager ? manager->GetMetadata(handle) : AssetMetadata();
	if (!metadata.IsValid())
		return "ERROR: Material asset with handle " + value + " does not exist in the project";
	if (metadata.Type != AssetType::Material)
		return "ERROR: Asset '" + metadata.FilePath.stem().string() + "' (handle " + value + ") is not a Material asset";
	table->SetMaterial(slotNumber, metadata.Handle);
	return "SUCCESS: Set Material[" + std::to_string(slotNumber) + "] to '" + metadata.FilePath.stem().string() + "' (Handle: " + std::to_string(handle) + ")";
}

// Parses the handle, checks that it names a mesh of the component's kind, and stores it.
std::string ValidateAndSetMeshHandle(const std::string& value, UUID& meshHandle, AssetType expected)
{
	uint64_t handle = 0;
	if (!SceneToolText::ParseAssetHandle(value, handle))
		return "ERROR: Invalid asset handle format for mesh. Expected a number.";
	AssetMetadata metadata;
	if (std::string error = CheckMeshAssetHandle(handle, value, expected, metadata); !error.empty())
		return error;
	meshHandle = UUID(handle);
	return "SUCCESS: Set mesh to '" + metadata.FilePath.stem().string() + "' (Handle: " + std::to_string(handle) + ")";
}

// The static mesh and the submesh differ only in names and in the kind of mesh they hold.
template<typename T>
struct MeshKind;

template<>
struct MeshKind<StaticMeshComponent>
{
	static constexpr std::string_view Name = "StaticMesh";
	static constexpr std::string_view TypeName = "StaticMeshComponent";
	static constexpr AssetType MeshType = AssetType::StaticMesh;
	static UUID& Handle(StaticMeshComponent& component) { return component.StaticMesh; }
};

template<>
struct MeshKind<SubmeshComponent>
{
	static constexpr std::string_view Name = "Submesh";
	static constexpr std::string_view TypeName = "SubmeshComponent";
	static constexpr AssetType MeshType = AssetType::Mesh;
	static UUID& Handle(SubmeshComponent& component) { return component.Mesh; }
};

template<typename T>
std::string SetMeshComponentProperty(Entity& entity, const std::string& property, const std::string& value)
{
	using Kind = MeshKind<T>;
	return PushUndoIfChanged<T>(entity, [&]() -> std::string {
		T* component = entity.TryGetComponent<T>();
		if (!component)
			return "ERROR: Entity does not have " + std::string(Kind::TypeName);
		if (std::string_view(property).starts_with(MaterialPrefix))
			return SetMaterialProperty(property, value, component->MaterialTable);
		if (property == Kind::Name || property == "Mesh" || property == "MeshHandle")
		{
			std::string reply = ValidateAndSetMeshHandle(value, Kind::Handle(*component), Kind::MeshType);
			if (reply.starts_with("SUCCESS"))
				reply.replace(0, 7, "SUCCESS: Set " + std::string(Kind::Name));
			return reply;
		}
		return "ERROR: Unknown property '" + property + "' for " + std::string(Kind::TypeName) + ". Available: " + std::string(Kind::Name)
			+ ", Mesh, MeshHandle, Material (or Material0, Material1, Material2, etc.)";
	});
}

} // namespace

std::string MeshPropertySetter::SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& componentType, const std::string& property,
	const std::string& value)
{
	if (!scene)
		return SceneToolText::NoActiveScene;
	auto [target, error] = AgentHelpers::ResolveEntity(scene, entity);
	if (!error.empty())
		return error;

	if (SceneToolText::IsComponentName(componentType, "StaticMesh"))
		return SetMeshComponentProperty<StaticMeshComponent>(target, property, value);
	if (SceneToolText::IsComponentName(componentType, "Submesh"))
		return SetMeshComponentProperty<SubmeshComponent>(target, property, value);
	return "ERROR: Unknown mesh component '" + componentType + "'. Supported: StaticMesh, Submesh";
}

} // namespace Vorna
