#include "Vorna/Renderer/StaticMesh.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Renderer/MeshSource.h"

#include <numeric>

namespace Vorna {

StaticMesh::StaticMesh(AssetHandle meshSource, bool generateColliders) : m_MeshSource(meshSource), m_GenerateColliders(generateColliders)
{
	if (const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(meshSource))
		SetSubmeshes(SubmeshMask::All, {}, *source);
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
