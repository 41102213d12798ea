#pragma once

#include "Vorna/Asset/Asset.h"

#include <cstdint>
#include <vector>

namespace Vorna {

// A mesh asset without bones over a MeshSource: the handle of its source and the source's
// submeshes it draws.
class StaticMesh : public Asset
{
public:
	// Draws every submesh of the mesh source `meshSource` as the asset manager serves it now
	// (none when it serves no such source). `generateColliders` asks for collider assets with it.
	StaticMesh(AssetHandle meshSource, bool generateColliders);

	static constexpr AssetType GetStaticType() { return AssetType::StaticMesh; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	AssetHandle GetMeshSource() const { return m_MeshSource; }
	const std::vector<uint32_t>& GetSubmeshes() const { return m_Submeshes; }
	bool GeneratesColliders() const { return m_GenerateColliders; }

private:
	AssetHandle m_MeshSource;
	std::vector<uint32_t> m_Submeshes;
	bool m_GenerateColliders = false;
};

} // namespace Vorna
