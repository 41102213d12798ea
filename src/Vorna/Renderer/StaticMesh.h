#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshGeometry.h"

#include <cstdint>
#include <vector>

namespace Vorna {

class MeshSource;

// A mesh asset without bones over a MeshSource: the handle of its source, the source's submeshes
// it draws and a material table. Once its source is available it always has at least one
// material: over a source without materials it makes a memory-only "Vorna-Default" one. Main
// thread.
class StaticMesh : public Asset
{
public:
	using SubmeshMask = Vorna::SubmeshMask;

	// Draws every submesh of the mesh source `meshSource` as the asset manager serves it now
	// (none, and no materials, when it serves no such source). `generateColliders` asks for
	// collider assets with it.
	StaticMesh(AssetHandle meshSource, bool generateColliders);
	// Draws the submeshes `mask` and `submeshes` select; the list is kept as asked even when the
	// mask is All.
	StaticMesh(AssetHandle meshSource, SubmeshMask mask, const std::vector<uint32_t>& submeshes, bool generateColliders);
	// Draws the listed submeshes, or all of them for an empty list.
	StaticMesh(AssetHandle meshSource, const std::vector<uint32_t>& submeshes, bool generateColliders);

	static constexpr AssetType GetStaticType() { return AssetType::StaticMesh; }
	AssetType GetAssetType() const override { return GetStaticType(); }
	// The source changed: the asset manager reloads this mesh from its file.
	void OnDependencyUpdated(AssetHandle dependency) override;

	AssetHandle GetMeshSource() const { return m_MeshSource; }
	SubmeshMask GetSubmeshMask() const { return m_SubmeshMask; }
	// The explicit list as asked, kept even when the mask is All.
	const std::vector<uint32_t>& GetSubmeshIndices() const { return m_SubmeshIndices; }
	// The submeshes drawn, each below the source's submesh count.
	const std::vector<uint32_t>& GetSubmeshes() const { return m_Submeshes; }
	// Resolves the drawn submeshes against `source`: all of them, or the listed indices below
	// its submesh count (a repeated index is drawn twice).
	void SetSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& submeshes, const MeshSource& source);
	void SetSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& submeshes, const Ref<MeshSource>& source);
	// The listed submeshes, or all of them for an empty list.
	void SetSubmeshes(const std::vector<uint32_t>& submeshes, const Ref<MeshSource>& source);
	bool GeneratesColliders() const { return m_GenerateColliders; }
	// The mesh's materials by slot. Never null.
	const Ref<MaterialTable>& GetMaterials() const { return m_Materials; }

	// The memory-only "Vorna-Default" material asset made for a source without materials.
	static AssetHandle CreateDefaultMaterial();

private:
	AssetHandle m_MeshSource;
	SubmeshMask m_SubmeshMask = SubmeshMask::All;
	std::vector<uint32_t> m_SubmeshIndices;
	std::vector<uint32_t> m_Submeshes;
	Ref<MaterialTable> m_Materials;
	bool m_GenerateColliders = false;
};

} // namespace Vorna
