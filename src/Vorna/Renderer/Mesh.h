#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshGeometry.h"

#include <cstdint>
#include <vector>

namespace Vorna {

class MeshSource;
class Skeleton;

// A skinned or node-structured mesh asset over a MeshSource: entering a scene it becomes a tree of
// entities, one per node of the source that draws something or carries a bone. It selects the
// submeshes it draws and carries one material slot per material of its source (none over a
// source without materials). Main thread.
class Mesh : public Asset
{
public:
	// Draws every submesh of the source.
	explicit Mesh(AssetHandle meshSource, bool generateColliders = false);
	// Draws the submeshes `mask` and `submeshes` select; the list is kept as asked even when the
	// mask is All.
	Mesh(AssetHandle meshSource, SubmeshMask mask, const std::vector<uint32_t>& submeshes, bool generateColliders);
	// Draws the listed submeshes, or all of them for an empty list.
	Mesh(AssetHandle meshSource, const std::vector<uint32_t>& submeshes, bool generateColliders);

	static constexpr AssetType GetStaticType() { return AssetType::Mesh; }
	AssetType GetAssetType() const override { return GetStaticType(); }
	// The source changed: the asset manager reloads this mesh from its file.
	void OnDependencyUpdated(AssetHandle dependency) override;

	AssetHandle GetMeshSource() const { return m_MeshSource; }
	SubmeshMask GetSubmeshMask() const { return m_SubmeshMask; }
	const std::vector<uint32_t>& GetSubmeshIndices() const { return m_SubmeshIndices; }
	// The submeshes drawn, each below the source's submesh count (listed indices the source does
	// not have are left out, so nothing reads past its list).
	const std::vector<uint32_t>& GetSubmeshes() const { return m_Submeshes; }
	void SetSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& submeshes, const Ref<MeshSource>& source);
	void SetSubmeshes(const std::vector<uint32_t>& submeshes, const Ref<MeshSource>& source);
	bool GeneratesColliders() const { return m_GenerateColliders; }
	// Never null.
	const Ref<MaterialTable>& GetMaterials() const { return m_Materials; }
	// The source's skeleton; null when the source is not available or has none.
	const Skeleton* GetSkeleton() const;

private:
	AssetHandle m_MeshSource;
	SubmeshMask m_SubmeshMask = SubmeshMask::All;
	std::vector<uint32_t> m_SubmeshIndices;
	std::vector<uint32_t> m_Submeshes;
	Ref<MaterialTable> m_Materials;
	bool m_GenerateColliders = false;
};

} // namespace Vorna
