#pragma once

#include "Vorna/Animation/Animation.h"
#include "Vorna/Animation/Skeleton.h"
#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/MeshGeometry.h"
#include "Vorna/Renderer/VertexBuffer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorna {

// What a clip is imported with: the options of an animation asset, passed through to the importer.
struct AnimationImportOptions
{
	bool ExtractRootMotion = false;
	uint32_t RootBoneIndex = 0;
	glm::bvec3 RootTranslationMask{ false };
	glm::bvec3 RootRotationMask{ false };
	bool DiscardRootMotion = false;
};

// The geometry that Mesh and StaticMesh assets draw from: imported from a mesh file, built
// procedurally or read from an asset pack. Holds the CPU-side vertex and index lists, the
// submeshes over them, the node tree, the material assets of its slots and, for a skinned mesh,
// the skeleton, bone influences and a cache of animation clips. Its GPU buffers (vertices in the
// 28-byte packed form) are made on first use. Filled once, then read; only the clip cache grows.
// Main thread.
class MeshSource : public Asset
{
public:
	using AnimationCache = std::unordered_map<uint64_t, std::unique_ptr<Animation>>;
	// Imports clip `name` of the source's file for `skeleton`; null when it cannot.
	using AnimationImporter = std::function<std::unique_ptr<Animation>(const MeshSource& source, const std::string& name, const Skeleton& skeleton,
																	   const AnimationImportOptions& options)>;

	// An empty source (every member empty or zero), as importers and pack readers start from.
	MeshSource();
	~MeshSource() override;
	// A single-submesh mesh over all of `vertices` and `indices`, placed by `transform`, with the
	// triangle cache of submesh 0 and the bounding box of all positions.
	MeshSource(std::vector<Vertex> vertices, std::vector<Index> indices, const glm::mat4& transform);
	// A mesh over `vertices` and `indices` with these parts, taken as they are (ranges unchecked:
	// readers of the lists check them), with the bounding box of all positions.
	MeshSource(std::vector<Vertex> vertices, std::vector<Index> indices, std::vector<Submesh> submeshes);

	static constexpr AssetType GetStaticType() { return AssetType::MeshSource; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// The lists below may be filled by importers and readers before the GPU buffers are made.
	std::vector<Vertex>& GetVertices() { return m_Vertices; }
	const std::vector<Vertex>& GetVertices() const { return m_Vertices; }
	std::vector<Index>& GetIndices() { return m_Indices; }
	const std::vector<Index>& GetIndices() const { return m_Indices; }
	std::vector<Submesh>& GetSubmeshes() { return m_Submeshes; }
	const std::vector<Submesh>& GetSubmeshes() const { return m_Submeshes; }
	// Material asset handles by slot (Submesh::MaterialIndex); callers may append.
	std::vector<AssetHandle>& GetMaterials() { return m_Materials; }
	const std::vector<AssetHandle>& GetMaterials() const { return m_Materials; }
	// The node tree; empty for a procedural source without one. Callers may fill it.
	std::vector<MeshNode>& GetNodes() { return m_Nodes; }
	const std::vector<MeshNode>& GetNodes() const { return m_Nodes; }
	// One influence per vertex of a skinned source, else empty.
	std::vector<BoneInfluence>& GetBoneInfluences() { return m_BoneInfluences; }
	const std::vector<BoneInfluence>& GetBoneInfluences() const { return m_BoneInfluences; }
	std::vector<BoneInfo>& GetBoneInfo() { return m_BoneInfo; }
	const std::vector<BoneInfo>& GetBoneInfo() const { return m_BoneInfo; }
	void SetBoneInfo(std::vector<BoneInfo> boneInfo) { m_BoneInfo = std::move(boneInfo); }

	// The GPU buffers of the vertices (PackedVertex, 28 bytes each) and indices (three unsigned
	// 32-bit per triangle), made on first use; null for a mesh without vertices or indices. Main
	// or render thread.
	Ref<VertexBuffer> GetVertexBuffer();
	Ref<IndexBuffer> GetIndexBuffer();
	// Per-vertex bone influences (32-byte records) of a skinned mesh, made on first use from the
	// influences unless set; null without influences.
	Ref<VertexBuffer> GetBoneInfluenceBuffer() const;
	void SetBoneInfluenceBuffer(Ref<VertexBuffer> buffer);

	bool HasSkeleton() const { return m_Skeleton != nullptr; }
	// The skeleton, or null when the mesh has no bones.
	const Skeleton* GetSkeleton() const { return m_Skeleton.get(); }
	void SetSkeleton(std::unique_ptr<Skeleton> skeleton) { m_Skeleton = std::move(skeleton); }
	// Scene-to-skeleton transform of a skinned source; zero otherwise.
	const glm::mat4& GetSkeletonTransform() const { return m_SkeletonTransform; }
	void SetSkeletonTransform(const glm::mat4& transform) { m_SkeletonTransform = transform; }

	// Names of the clips found in the source's file.
	std::vector<std::string> GetAnimationNames() const { return m_AnimationNames; }
	void SetAnimationNames(std::vector<std::string> names) { m_AnimationNames = std::move(names); }
	// The clip `name` with these options, from the cache or imported into it (a cached clip read
	// from a pack takes `skeleton` on first use). Null when it cannot be imported, with an error
	// line for a pack-loaded source, which has only the clips it was packed with.
	const Animation* GetAnimation(const std::string& name, const Skeleton& skeleton, const AnimationImportOptions& options) const;
	const Animation* GetAnimation(const std::string& animationName, const Skeleton& skeleton, bool extractRootMotion, uint32_t rootBoneIndex,
								  const glm::bvec3& rootTranslationMask, const glm::bvec3& rootRotationMask, bool discardRootMotion) const;
	// The cache key of a clip: the name's 64-bit FNV-1a and the options folded in order with
	// key ^= value + 0x9e3779b9 + (key << 6) + (key >> 2). Stored in packs, so it must never change.
	static uint64_t GetAnimationKey(const std::string& name, const AnimationImportOptions& options);
	// The clip cache by key; an entry may be null (a failed import).
	AnimationCache& GetAnimationCache() { return m_Animations; }
	const AnimationCache& GetAnimationCache() const { return m_Animations; }
	// Makes `importer` the one that GetAnimation asks for clips it has not cached; the mesh
	// importer installs it. Main thread.
	static void SetAnimationImporter(AnimationImporter importer);

	// Triangles of the submesh for picking on the CPU; empty for a submesh without cached
	// triangles (sources built from submesh lists or read from packs have none).
	const std::vector<Triangle>& GetTriangleCache(uint32_t submeshIndex) const;
	// Box of all vertex positions (inverted for a source without vertices made by a constructor;
	// zero for one read from a pack).
	const AABB& GetBoundingBox() const { return m_BoundingBox; }
	void SetBoundingBox(const AABB& box) { m_BoundingBox = box; }
	void SetTriangleCache(uint32_t submeshIndex, std::vector<Triangle> triangles) { m_TriangleCache[submeshIndex] = std::move(triangles); }
	// The memory-only materials and textures that importing the source's file made; a later
	// import of the same asset removes them.
	const std::vector<AssetHandle>& GetImportedAssets() const { return m_ImportedAssets; }
	void SetImportedAssets(std::vector<AssetHandle> handles) { m_ImportedAssets = std::move(handles); }
	const std::string& GetFilePath() const { return m_FilePath; }
	void SetFilePath(std::string path) { m_FilePath = std::move(path); }
	// True for a source read from an asset pack: its file cannot be imported again.
	bool IsRuntime() const { return m_Runtime; }
	void SetRuntime(bool runtime) { m_Runtime = runtime; }

	// Nothing to dump: the CPU copy of the vertices is kept.
	void DumpVertexBuffer() {}

private:
	void ComputeBoundingBox();

	std::vector<Submesh> m_Submeshes;
	std::vector<Vertex> m_Vertices;
	std::vector<Index> m_Indices;
	std::vector<BoneInfluence> m_BoneInfluences;
	std::vector<BoneInfo> m_BoneInfo;
	std::unique_ptr<Skeleton> m_Skeleton;
	glm::mat4 m_SkeletonTransform = glm::mat4(0.0f);
	std::vector<std::string> m_AnimationNames;
	mutable AnimationCache m_Animations;
	std::vector<AssetHandle> m_Materials;
	std::vector<AssetHandle> m_ImportedAssets;
	std::unordered_map<uint32_t, std::vector<Triangle>> m_TriangleCache;
	AABB m_BoundingBox{ glm::vec3(0.0f), glm::vec3(0.0f) };
	std::string m_FilePath;
	std::vector<MeshNode> m_Nodes;
	bool m_Runtime = false;

	Ref<VertexBuffer> m_VertexBuffer;
	Ref<IndexBuffer> m_IndexBuffer;
	mutable Ref<VertexBuffer> m_BoneInfluenceBuffer;
};

} // namespace Vorna
