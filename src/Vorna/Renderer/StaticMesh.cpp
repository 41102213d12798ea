#include "Vorna/Renderer/StaticMesh.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshSource.h"

#include <numeric>

namespace Vorna {

StaticMesh::StaticMesh(AssetHandle meshSource, bool generateColliders)
	: m_MeshSource(meshSource), m_Materials(Ref<MaterialTable>::Create(1u)), m_GenerateColliders(generateColliders)
{
	const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(meshSource);
	if (!source)
		return;
	SetSubmeshes(SubmeshMask::All, {}, *source);
	const std::vector<AssetHandle>& materials = source->GetMaterials();
	for (uint32_t slot = 0; slot < materials.size(); ++slot)
		m_Materials->SetMaterial(slot, materials[slot]);
}

void StaticMesh::SetSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& selection, const MeshSource& source)
{
	const size_t count = source.GetSubmeshes().size();
	m_Submeshes.clear();
	if (mask == SubmeshMask::All)
	{
		m_Submeshes.resize(count);
		std::iota(m_Submeshes.begin(), m_Submeshes.end(), 0u);
		return;
	}
	for (uint32_t index : selection)
	{
		if (index < count)
			m_Submeshes.push_back(index);
	}
}

} // namespace Vorna
