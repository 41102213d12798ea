#include "Vorna/Script/ScriptGlue/StaticMeshComponentCalls.h"

#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/MeshMaterialSlots.h"

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ResolveComponent;

bool StaticMeshComponent_GetMesh(uint64_t entityID, uint64_t* outHandle)
{
	*outHandle = 0;
	const StaticMeshComponent* component = ResolveComponent<StaticMeshComponent>("StaticMeshComponent_GetMesh", entityID);
	if (!component || !AssetManager::GetAsset<StaticMesh>(component->StaticMesh))
		return false;
	*outHandle = component->StaticMesh;
	return true;
}

void StaticMeshComponent_SetMesh(uint64_t entityID, uint64_t meshHandle)
{
	// The component's overrides stay, slot for slot, for the new mesh.
	if (StaticMeshComponent* component = ResolveComponent<StaticMeshComponent>("StaticMeshComponent_SetMesh", entityID))
		component->StaticMesh = meshHandle;
}

bool StaticMeshComponent_HasMaterial(uint64_t entityID, int32_t index)
{
	uint64_t material = 0;
	const StaticMeshComponent* component = ResolveComponent<StaticMeshComponent>("StaticMeshComponent_HasMaterial", entityID);
	return component && MeshMaterialSlots::ResolveSlot<StaticMesh>(component->MaterialTable, component->StaticMesh, index, &material);
}

bool StaticMeshComponent_GetMaterial(uint64_t entityID, int32_t index, uint64_t* outHandle)
{
	*outHandle = 0;
	const StaticMeshComponent* component = ResolveComponent<StaticMeshComponent>("StaticMeshComponent_GetMaterial", entityID);
	return component && MeshMaterialSlots::ResolveSlot<StaticMesh>(component->MaterialTable, component->StaticMesh, index, outHandle);
}

void StaticMeshComponent_SetMaterial(uint64_t entityID, int32_t index, uint64_t materialHandle)
{
	StaticMeshComponent* component = ResolveComponent<StaticMeshComponent>("StaticMeshComponent_SetMaterial", entityID);
	if (!component)
		return;
	// Bounded by the component's own count: a script replaces or fills a counted slot, never adds one.
	const uint32_t slot = static_cast<uint32_t>(index);
	if (slot < component->MaterialTable->GetMaterialCount())
		component->MaterialTable->SetMaterial(slot, materialHandle);
}

bool StaticMeshComponent_GetVisible(uint64_t entityID)
{
	const StaticMeshComponent* component = ResolveComponent<StaticMeshComponent>("StaticMeshComponent_GetVisible", entityID);
	return component && component->Visible;
}

void StaticMeshComponent_SetVisible(uint64_t entityID, uint32_t visible)
{
	if (StaticMeshComponent* component = ResolveComponent<StaticMeshComponent>("StaticMeshComponent_SetVisible", entityID))
		component->Visible = visible != 0;
}

} // namespace Vorna::InternalCalls
