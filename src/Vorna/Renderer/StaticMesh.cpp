#include "Vorna/Renderer/StaticMesh.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Renderer/MeshSource.h"

#include <numeric>

namespace Vorna {

StaticMesh::StaticMesh(AssetHandle meshSource, bool generateColliders) : m_MeshSource(meshSource), m_GenerateColliders(generateColliders)
{
	if (const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(meshSource))
	{
		m_Submeshes.resize(source->GetSubmeshes().size());
		std::iota(m_Submeshes.begin(), m_Submeshes.end(), 0u);
	}
}

} // namespace Vorna
