#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <vector>

namespace Vorna {

// The batch of one frame's submissions: same mesh, submesh, material and selection.
struct MeshKey
{
	UUID MeshHandle = 0;
	UUID MaterialHandle = 0; // as configured in the tables, also when the error material draws
	uint32_t SubmeshIndex = 0;
	bool IsSelected = false;

	// Mesh, then submesh, then material, then selection (false first); unsigned throughout.
	bool operator<(const MeshKey& other) const
	{
		if (uint64_t(MeshHandle) != uint64_t(other.MeshHandle))
			return uint64_t(MeshHandle) < uint64_t(other.MeshHandle);
		if (SubmeshIndex != other.SubmeshIndex)
			return SubmeshIndex < other.SubmeshIndex;
		if (uint64_t(MaterialHandle) != uint64_t(other.MaterialHandle))
			return uint64_t(MaterialHandle) < uint64_t(other.MaterialHandle);
		return IsSelected < other.IsSelected;
	}
	bool operator==(const MeshKey& other) const = default;
};

// A dynamic (possibly skinned) mesh batch.
struct DrawCommand
{
	Ref<Vorna::Mesh> Mesh;
	Ref<Vorna::MeshSource> MeshSource;
	uint32_t SubmeshIndex = 0;
	Ref<Vorna::MaterialTable> MaterialTable;
	Ref<Material> OverrideMaterial; // stored; only the debug lists draw with it
	uint32_t InstanceCount = 0;
	uint32_t InstanceOffset = 0; // first instance of the key's block this entry draws
	bool IsRigged = false;
};

// A static mesh batch.
struct StaticDrawCommand
{
	Ref<Vorna::StaticMesh> StaticMesh;
	Ref<Vorna::MeshSource> MeshSource;
	uint32_t SubmeshIndex = 0;
	Ref<Vorna::MaterialTable> MaterialTable;
	Ref<Material> OverrideMaterial;
	uint32_t InstanceCount = 0;
	uint32_t InstanceOffset = 0;
};

// Rows 0 to 2 of an instance's world matrix (row i holds component i of each column); the fourth
// row (0, 0, 0, 1) is implied. 48 bytes, the element of "InstanceTransforms".
struct TransformVertexData
{
	glm::vec4 MRow[3];

	static TransformVertexData FromMatrix(const glm::mat4& m)
	{
		TransformVertexData data;
		for (int row = 0; row < 3; ++row)
			data.MRow[row] = glm::vec4(m[0][row], m[1][row], m[2][row], m[3][row]);
		return data;
	}
};
static_assert(sizeof(TransformVertexData) == 48);

struct TransformMapData
{
	std::vector<uint32_t> Transforms; // indices into the frame's transform array, submission order
	uint32_t TransformOffset = 0;     // first element in "ObjectIndexes"; set by PreRender
};

// Shadow views: 0-3 cascades, 4-19 spot-shadow slots 0-15, 20-27 point-shadow slots 0-7.
struct ShadowTransformMapData
{
	static constexpr uint32_t CascadeViews = 4;
	static constexpr uint32_t SpotViews = 16;
	static constexpr uint32_t PointViews = 8;
	static constexpr uint32_t FirstSpotView = CascadeViews;
	static constexpr uint32_t FirstPointView = CascadeViews + SpotViews;
	static constexpr uint32_t ViewCount = CascadeViews + SpotViews + PointViews;

	std::array<TransformMapData, ViewCount> Views;
};

struct BoneTransformsMapData
{
	std::vector<glm::mat4> BoneTransforms; // bone count matrices per instance, submission order
	uint32_t BoneTransformsBaseIndex = 0;  // first matrix in "BoneTransforms"; set by PreRender
	uint32_t BoneCount = 0;                // matrices per instance
};

// Every frame container is an ordered map in key order; nodes come from the renderer's pool so that
// a steady frame allocates nothing.
template<typename Value>
using MeshKeyMap = std::pmr::map<MeshKey, Value>;

} // namespace Vorna
