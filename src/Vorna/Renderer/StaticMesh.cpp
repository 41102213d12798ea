#include "Vorna/Renderer/StaticMesh.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/SubmeshSelection.h"

namespace Vorna {

StaticMesh::StaticMesh(AssetHandle meshSource, bool generateColliders)
	: StaticMesh(meshSource, SubmeshMask::All, {}, generateColliders)
{
}

StaticMesh::StaticMesh(AssetHandle meshSource, const std::vector<uint32_t>& submeshes, bool generateColliders)
	: StaticMesh(meshSource, MaskForList(submeshes), submeshes, generateColliders)
{
}

StaticMesh::StaticMesh(AssetHandle meshSource, SubmeshMask mask, const std::vector<uint32_t>& submeshes, bool generateColliders)
	: m_MeshSource(meshSource), m_SubmeshMask(mask), m_SubmeshIndices(submeshes), m_Materials(Ref<MaterialTable>::Create(0u)),
	  m_GenerateColliders(generateColliders)
{
	Handle = AssetHandle();
	const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(meshSource);
	if (!source)
		return;
	SetSubmeshes(mask, submeshes, *source);
	const std::vector<AssetHandle>& materials = source->GetMaterials();
	for (uint32_t slot = 0; slot < materials.size(); ++slot)
		m_Materials->SetMaterial(slot, materials[slot]);
	if (materials.empty())
		m_Materials->SetMaterial(0, CreateDefaultMaterial());
}

AssetHandle StaticMesh::CreateDefaultMaterial()
{
	Ref<Shader> shader;
	if (const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary(); library && library->GetShaders().contains("VornaPBR_Static"))
		shader = library->Get("VornaPBR_Static");
	// Without the shader (no renderer) the asset still names the default, with no parameters kept.
	// The named material is made in place: a copy would bake binding sets, which a run without a
	// graphics device cannot.
	const Ref<MaterialAsset> asset = Ref<MaterialAsset>::Create(false);
	asset->SetMaterial(Ref<Material>::Create(shader, "Vorna-Default"));
	asset->SetDefaults();
	return AssetManager::AddMemoryOnlyAsset(asset);
}

void StaticMesh::OnDependencyUpdated(AssetHandle)
{
	if (Ref<AssetManagerBase> manager = Project::GetAssetManager())
		manager->ReloadDataAsync(Handle);
}

void StaticMesh::SetSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& submeshes, const MeshSource& source)
{
	m_SubmeshMask = mask;
	m_SubmeshIndices = submeshes;
	m_Submeshes = SelectSubmeshes(mask, submeshes, source.GetSubmeshes().size());
}

void StaticMesh::SetSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& submeshes, const Ref<MeshSource>& source)
{
	SetSubmeshes(mask, submeshes, *source);
}

void StaticMesh::SetSubmeshes(const std::vector<uint32_t>& submeshes, const Ref<MeshSource>& source)
{
	SetSubmeshes(MaskForList(submeshes), submeshes, *source);
}

} // namespace Vorna
