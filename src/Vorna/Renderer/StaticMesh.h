#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/MaterialTable.h"

#include <cstdint>
#include <vector>

namespace Vorna {

class MeshSource;

// A mesh asset without bones over a MeshSource: the handle of its source and the source's
// submeshes it draws.
class StaticMesh : public Asset
{
public:
	enum class SubmeshMask : uint8_t
	{
		All,      // every submesh of the source, in order
		Selection // the selected submeshes that the source has, in selection order
	};

	// Draws every submesh of the mesh source `meshSource` as the asset manager serves it now
	// (none when it serves no such source). `generateColliders` asks for collider assets with it.
	StaticMesh(AssetHandle meshSource, bool generateColliders);

	static constexpr AssetType GetStaticType() { return AssetType::StaticMesh; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	AssetHandle GetMeshSource() const { return m_MeshSource; }
	const std::vector<uint32_t>& GetSubmeshes() const { return m_Submeshes; }
	// Resolves the drawn submeshes against `source`: all of them, or the selected indices below
	// its submesh count (a repeated index is drawn twice).
	void SetSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& selection, const MeshSource& source);
	bool GeneratesColliders() const { return m_GenerateColliders; }
	// The mesh's materials by slot: those of its source when it was made (one empty slot when the
	// source has none). Never null.
	const Ref<MaterialTable>& GetMaterials() const { return m_Materials; }

private:
	AssetHandle m_MeshSource;
	std::vector<uint32_t> m_Submeshes;
	Ref<MaterialTable> m_Materials;
	bool m_GenerateColliders = false;
};

} // namespace Vorna
