#pragma once

#include "Vorna/Animation/Skeleton.h"
#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Math/AABB.h"
#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/VertexBuffer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorna {

// One vertex of a mesh, in the mesh's own frame. Every vertex begins with its position.
struct Vertex
{
	glm::vec3 Position = { 0.0f, 0.0f, 0.0f }; // metres
	glm::vec3 Normal = { 0.0f, 0.0f, 0.0f };   // unit length, or zero when unknown
	glm::vec3 Tangent = { 0.0f, 0.0f, 0.0f };
	glm::vec3 Binormal = { 0.0f, 0.0f, 0.0f };
	glm::vec2 Texcoord = { 0.0f, 0.0f };
};

// One triangle: three vertex indices, counted from the base vertex of its submesh.
struct Index
{
	uint32_t V1 = 0;
	uint32_t V2 = 0;
	uint32_t V3 = 0;
};

// A contiguous range of a mesh source's vertices and triangles drawn as one part.
struct Submesh
{
	uint32_t BaseVertex = 0;
	uint32_t BaseIndex = 0;   // first triangle's first index, counted in single indices
	uint32_t MaterialIndex = 0; // the material slot the part draws with
	uint32_t IndexCount = 0;  // single indices, three per triangle
	uint32_t VertexCount = 0;
	glm::mat4 Transform = glm::mat4(1.0f); // submesh to mesh frame
	std::string MeshName;
	AABB BoundingBox;      // of the submesh's vertices, submesh frame; an empty box is never culled
	bool IsRigged = false; // skinned through the source's bone influences
};

// One bone the influences of a skinned source name: the pose matrix it takes and the bone's
// offset (inverse bind pose) matrix.
struct BoneInfo
{
	glm::mat4 InverseBindPose = glm::mat4(1.0f);
	uint32_t BoneIndex = 0; // index of the bone in the pose's matrices
};

// One node of a mesh source's node tree; node 0 is the root.
struct MeshNode
{
	static constexpr uint32_t NoParent = 0xFFFFFFFF;

	uint32_t Parent = NoParent;              // index of the parent node
	std::vector<uint32_t> Children;          // node indices, in order
	std::vector<uint32_t> Submeshes;         // submesh indices drawn at this node, in order
	std::string Name;
	glm::mat4 LocalTransform = glm::mat4(1.0f); // relative to the parent node

	bool IsRoot() const { return Parent == NoParent; }
};

// The geometry that Mesh and StaticMesh assets draw from: imported from a mesh file or built
// procedurally. Holds the CPU-side vertex and index lists, the submeshes over them, the material
// assets of its slots and the skeleton of a skinned mesh. Its GPU buffers are made on first use.
class MeshSource : public Asset
{
public:
	MeshSource();
	~MeshSource() override;
	// A single-submesh mesh over all of `vertices` and `indices`, placed by `transform`.
	MeshSource(std::vector<Vertex> vertices, std::vector<Index> indices, const glm::mat4& transform);
	// A mesh over `vertices` and `indices` with these parts, taken as they are (ranges unchecked:
	// readers of the lists check them).
	MeshSource(std::vector<Vertex> vertices, std::vector<Index> indices, std::vector<Submesh> submeshes);

	static constexpr AssetType GetStaticType() { return AssetType::MeshSource; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	const std::vector<Vertex>& GetVertices() const { return m_Vertices; }
	const std::vector<Index>& GetIndices() const { return m_Indices; }
	const std::vector<Submesh>& GetSubmeshes() const { return m_Submeshes; }
	// Material asset handles by slot; callers may append.
	std::vector<AssetHandle>& GetMaterials() { return m_Materials; }
	const std::vector<AssetHandle>& GetMaterials() const { return m_Materials; }

	// The GPU buffers of the vertices (as laid out in Vertex) and indices (unsigned 32-bit), made
	// on first use; null for a mesh without vertices. Main or render thread.
	Ref<VertexBuffer> GetVertexBuffer();
	Ref<IndexBuffer> GetIndexBuffer();
	// Per-vertex bone influences of a skinned mesh; null until set.
	Ref<VertexBuffer> GetBoneInfluenceBuffer() const { return m_BoneInfluenceBuffer; }
	void SetBoneInfluenceBuffer(Ref<VertexBuffer> buffer);
	// The node tree; empty for a procedural source without one. Callers may fill it.
	std::vector<MeshNode>& GetNodes() { return m_Nodes; }
	const std::vector<MeshNode>& GetNodes() const { return m_Nodes; }

	bool HasSkeleton() const { return m_Skeleton != nullptr; }
	// The skeleton, or null when the mesh has no bones.
	const Skeleton* GetSkeleton() const { return m_Skeleton.get(); }
	void SetSkeleton(std::unique_ptr<Skeleton> skeleton) { m_Skeleton = std::move(skeleton); }
	// The bones the influences name, in influence order.
	const std::vector<BoneInfo>& GetBoneInfo() const { return m_BoneInfo; }
	void SetBoneInfo(std::vector<BoneInfo> boneInfo) { m_BoneInfo = std::move(boneInfo); }

private:
	std::vector<Vertex> m_Vertices;
	std::vector<Index> m_Indices;
	std::vector<Submesh> m_Submeshes;
	std::vector<AssetHandle> m_Materials;
	std::vector<MeshNode> m_Nodes;
	std::unique_ptr<Skeleton> m_Skeleton;
	std::vector<BoneInfo> m_BoneInfo;
	Ref<VertexBuffer> m_VertexBuffer;
	Ref<IndexBuffer> m_IndexBuffer;
	Ref<VertexBuffer> m_BoneInfluenceBuffer;
};

} // namespace Vorna
