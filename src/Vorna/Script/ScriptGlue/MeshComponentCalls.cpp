#include "Vorna/Script/ScriptGlue/MeshComponentCalls.h"

#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/MeshMaterialSlots.h"

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ResolveComponent;

bool MeshComponent_GetMesh(uint64_t entityID, uint64_t* outHandle)
{
	*outHandle = 0;
	const SubmeshComponent* component = ResolveComponent<SubmeshComponent>("MeshComponent_GetMesh", entityID);
	if (!component || !AssetManager::GetAsset<Mesh>(component->Mesh))
		return false;
	*outHandle = component->Mesh;
	return true;
}

void MeshComponent_SetMesh(uint64_t entityID, uint64_t meshHandle)
{
	if (SubmeshComponent* component = ResolveComponent<SubmeshComponent>("MeshComponent_SetMesh", entityID))
		component->Mesh = meshHandle;
}

bool MeshComponent_GetVisible(uint64_t entityID)
{
	const SubmeshComponent* component = ResolveComponent<SubmeshComponent>("MeshComponent_GetVisible", entityID);
	return component && component->Visible;
}

void MeshComponent_SetVisible(uint64_t entityID, bool visible)
{
	if (SubmeshComponent* component = ResolveComponent<SubmeshComponent>("MeshComponent_SetVisible", entityID))
		component->Visible = visible;
}

bool MeshComponent_HasMaterial(uint64_t entityID, int32_t index)
{
	uint64_t material = 0;
	const SubmeshComponent* component = ResolveComponent<SubmeshComponent>("MeshComponent_HasMaterial", entityID);
	return component && MeshMaterialSlots::ResolveSlot<Mesh>(component->MaterialTable, component->Mesh, index, &material);
}

bool MeshComponent_GetMaterial(uint64_t entityID, int32_t index, uint64_t* outHandle)
{
	*outHandle = 0;
	const SubmeshComponent* component = ResolveComponent<SubmeshComponent>("MeshComponent_GetMaterial", entityID);
	return component && MeshMaterialSlots::ResolveSlot<Mesh>(component->MaterialTable, component->Mesh, index, outHandle);
}

bool MeshComponent_GetIsRigged(uint64_t entityID)
{
	const SubmeshComponent* component = ResolveComponent<SubmeshComponent>("MeshComponent_GetIsRigged", entityID);
	if (!component)
		return false;
	const Ref<Mesh> mesh = AssetManager::GetAsset<Mesh>(component->Mesh);
	const Ref<MeshSource> source = mesh ? AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource()) : nullptr;
	if (!source || component->SubmeshIndex >= source->GetSubmeshes().size())
		return false;
	return source->GetSubmeshes()[component->SubmeshIndex].IsRigged;
}

} // namespace Vorna::InternalCalls
