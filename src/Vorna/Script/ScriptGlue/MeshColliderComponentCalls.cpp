#include "Vorna/Script/ScriptGlue/MeshColliderComponentCalls.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Script/ScriptGlue/ColliderMaterialSetter.h"
#include "Vorna/Script/ScriptGlue/MeshColliderQueries.h"

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ResolveComponent;

// The collider asset of the entity's mesh collider; null (silently) when it cannot be loaded.
Ref<MeshColliderAsset> ColliderAsset(std::string_view call, uint64_t entityID)
{
	const auto* collider = ResolveComponent<MeshColliderComponent>(call, entityID);
	if (!collider || !Project::GetAssetManager())
		return nullptr;
	return AssetManager::GetAsset<MeshColliderAsset>(collider->ColliderHandle);
}

} // namespace

bool MeshColliderComponent_IsMeshStatic(uint64_t entityID)
{
	Ref<MeshColliderAsset> asset = ColliderAsset("MeshColliderComponent_IsMeshStatic", entityID);
	return asset && IsKnownStaticMesh(asset->ColliderMesh);
}

bool MeshColliderComponent_IsColliderMeshValid(uint64_t entityID, uint64_t meshHandle)
{
	Ref<MeshColliderAsset> asset = ColliderAsset("MeshColliderComponent_IsColliderMeshValid", entityID);
	return asset && asset->ColliderMesh == AssetHandle(meshHandle);
}

bool MeshColliderComponent_GetColliderMesh(uint64_t entityID, uint64_t* outMeshHandle)
{
	Ref<MeshColliderAsset> asset = ColliderAsset("MeshColliderComponent_GetColliderMesh", entityID);
	if (!asset || !outMeshHandle)
		return false;
	const bool known = IsKnownAsset(asset->ColliderMesh);
	*outMeshHandle = known ? uint64_t(asset->ColliderMesh) : 0;
	return known;
}

bool MeshColliderComponent_GetMaterial(uint64_t entityID, ColliderMaterial* outResult)
{
	const auto* collider = ResolveComponent<MeshColliderComponent>("MeshColliderComponent_GetMaterial", entityID);
	if (!collider || !outResult)
		return false;
	*outResult = GetColliderMaterial(*collider);
	return true;
}

void MeshColliderComponent_SetMaterial(uint64_t entityID, const ColliderMaterial* value)
{
	// Mesh shapes keep the surface they were cooked with; the component takes the new one.
	SetColliderMaterial<MeshColliderComponent>("MeshColliderComponent_SetMaterial", entityID, value, { ShapeType::ConvexMesh, ShapeType::TriangleMesh });
}

} // namespace Vorna::InternalCalls
