#include "Vorna/Renderer/Mesh.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/SubmeshSelection.h"

namespace Vorna {

Mesh::Mesh(AssetHandle meshSource, bool generateColliders)
	: Mesh(meshSource, SubmeshMask::All, {}, generateColliders)
{
}

Mesh::Mesh(AssetHandle meshSource, const std::vector<uint32_t>& submeshes, bool generateColliders)
	: Mesh(meshSource, MaskForList(submeshes), submeshes, generateColliders)
{
}

Mesh::Mesh(AssetHandle meshSource, SubmeshMask mask, const std::vector<uint32_t>& submeshes, bool generateColliders)
	: m_MeshSource(meshSource), m_SubmeshMask(mask), m_SubmeshIndices(submeshes), m_Materials(Ref<MaterialTable>::Create(0u)),
	  m_GenerateColliders(generateColliders)
{
	Handle = AssetHandle();
	const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(meshSource);
	if (!source)
		return;
	SetSubmeshes(mask, submeshes, source);
	const std::vector<AssetHandle>& materials = source->GetMaterials();
	for (uint32_t slot = 0; slot < materials.size(); ++slot)
		m_Materials->SetMaterial(slot, materials[slot]);
}

void Mesh::OnDependencyUpdated(AssetHandle)
{
	if (Ref<AssetManagerBase> manager = Project::GetAssetManager())
		manager->ReloadDataAsync(Handle);
}

void Mesh::SetSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& submeshes, const Ref<MeshSource>& source)
{
	m_SubmeshMask = mask;
	m_SubmeshIndices = submeshes;
	m_Submeshes = SelectSubmeshes(mask, submeshes, source->GetSubmeshes().size());
}

void Mesh::SetSubmeshes(const std::vector<uint32_t>& submeshes, const Ref<MeshSource>& source)
{
	SetSubmeshes(MaskForList(submeshes), submeshes, source);
}

const Skeleton* Mesh::GetSkeleton() const
{
	const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(m_MeshSource);
	return source ? source->GetSkeleton() : nullptr;
}

} // namespace Vorna
