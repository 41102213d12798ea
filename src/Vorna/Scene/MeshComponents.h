#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Renderer/MaterialTable.h"

#include <cstdint>
#include <utility>
#include <vector>

// Components that draw meshes. Asset references are asset handles (0 = none).
namespace Vorna {

// The root of an entity hierarchy built from a mesh asset.
struct MeshComponent
{
	UUID Mesh = 0; // the mesh asset the hierarchy below was built from
};

// Marks an entity as a member of a mesh hierarchy.
struct MeshTagComponent
{
	UUID MeshEntity; // meant to name the hierarchy's root; a fresh random value unless given
};

// A mesh component's own material table. Per-entity overrides must never be shared between two
// components, or editing one entity's materials would repaint another: copying the holder copies
// the table. Assigning a Ref installs that very table.
struct OwnedMaterialTable
{
	Ref<MaterialTable> Table = Ref<MaterialTable>::Create(1u);

	OwnedMaterialTable() = default;
	OwnedMaterialTable(Ref<MaterialTable> table) : Table(std::move(table)) {}
	OwnedMaterialTable(const OwnedMaterialTable& other) : Table(Ref<MaterialTable>::Create(other.Table)) {}
	OwnedMaterialTable(OwnedMaterialTable&&) noexcept = default;
	OwnedMaterialTable& operator=(const OwnedMaterialTable& other)
	{
		if (this != &other)
			Table = Ref<MaterialTable>::Create(other.Table);
		return *this;
	}
	OwnedMaterialTable& operator=(OwnedMaterialTable&&) noexcept = default;

	MaterialTable* operator->() const { return Table.Raw(); }
	operator const Ref<MaterialTable>&() const { return Table; }
};

// Draws one submesh of a mesh asset.
struct SubmeshComponent
{
	UUID Mesh = 0;
	OwnedMaterialTable MaterialTable;   // overrides by slot; one empty slot at first
	std::vector<UUID> BoneEntityIds;    // entities standing for the skeleton's bones, in skeleton order; never saved
	uint32_t SubmeshIndex = 0;          // index of the submesh inside the mesh asset
	bool Visible = true;
};

// Draws a whole static mesh.
struct StaticMeshComponent
{
	UUID StaticMesh = 0;
	OwnedMaterialTable MaterialTable; // overrides by slot; one empty slot at first
	bool Visible = true;
};

// A Width × Height grid of copies of one static mesh.
struct TileRendererComponent
{
	UUID StaticMesh = 0;
	uint32_t Width = 128;  // tiles along one axis
	uint32_t Height = 128; // tiles along the other axis
	std::vector<Ref<MaterialTable>> Materials{ Ref<MaterialTable>::Create(1u) }; // the material variants a tile can use
	std::vector<uint8_t> MaterialIDs{ 1 };                                       // variant per tile; scripts replace it
};

} // namespace Vorna
