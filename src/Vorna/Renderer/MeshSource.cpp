#include "Vorna/Renderer/MeshSource.h"

#include "Vorna/Core/Hash.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/PackedVertex.h"
#include "Vorna/Renderer/VertexBuffer.h"

#include <glm/common.hpp>

namespace Vorna {

namespace {

MeshSource::AnimationImporter& Importer()
{
	static MeshSource::AnimationImporter s_Importer;
	return s_Importer;
}

void HashCombine(uint64_t& key, uint64_t value)
{
	key ^= value + 0x9e3779b9ull + (key << 6) + (key >> 2);
}

} // namespace

MeshSource::MeshSource() = default;
MeshSource::~MeshSource() = default;

MeshSource::MeshSource(std::vector<Vertex> vertices, std::vector<Index> indices, const glm::mat4& transform)
	: m_Vertices(std::move(vertices)), m_Indices(std::move(indices))
{
	Handle = AssetHandle();
	Submesh& submesh = m_Submeshes.emplace_back();
	submesh.VertexCount = static_cast<uint32_t>(m_Vertices.size());
	submesh.IndexCount = static_cast<uint32_t>(m_Indices.size() * 3);
	submesh.Transform = transform;

	// The indices are used as stored: the only submesh starts at vertex 0.
	std::vector<Triangle>& triangles = m_TriangleCache[0];
	triangles.reserve(m_Indices.size());
	const auto vertexAt = [this](uint32_t index) { return index < m_Vertices.size() ? m_Vertices[index] : Vertex{}; };
	for (const Index& index : m_Indices)
		triangles.push_back({ vertexAt(index.V1), vertexAt(index.V2), vertexAt(index.V3) });

	ComputeBoundingBox();
	submesh.BoundingBox = m_BoundingBox;
}

MeshSource::MeshSource(std::vector<Vertex> vertices, std::vector<Index> indices, std::vector<Submesh> submeshes)
	: m_Submeshes(std::move(submeshes)), m_Vertices(std::move(vertices)), m_Indices(std::move(indices))
{
	Handle = AssetHandle();
	ComputeBoundingBox();
}

void MeshSource::ComputeBoundingBox()
{
	m_BoundingBox = AABB();
	for (const Vertex& vertex : m_Vertices)
	{
		m_BoundingBox.Min = glm::min(m_BoundingBox.Min, vertex.Position);
		m_BoundingBox.Max = glm::max(m_BoundingBox.Max, vertex.Position);
	}
}

Ref<VertexBuffer> MeshSource::GetVertexBuffer()
{
	if (!m_VertexBuffer && !m_Vertices.empty())
	{
		std::vector<PackedVertex> packed(m_Vertices.begin(), m_Vertices.end());
		m_VertexBuffer = Ref<VertexBuffer>::Create(Buffer(packed.data(), packed.size() * sizeof(PackedVertex)));
	}
	return m_VertexBuffer;
}

Ref<IndexBuffer> MeshSource::GetIndexBuffer()
{
	if (!m_IndexBuffer && !m_Indices.empty())
		m_IndexBuffer = Ref<IndexBuffer>::Create(Buffer(m_Indices.data(), m_Indices.size() * sizeof(Index)));
	return m_IndexBuffer;
}

Ref<VertexBuffer> MeshSource::GetBoneInfluenceBuffer() const
{
	if (!m_BoneInfluenceBuffer && !m_BoneInfluences.empty())
	{
		m_BoneInfluenceBuffer = Ref<VertexBuffer>::Create(
			Buffer(const_cast<BoneInfluence*>(m_BoneInfluences.data()), m_BoneInfluences.size() * sizeof(BoneInfluence)));
	}
	return m_BoneInfluenceBuffer;
}

void MeshSource::SetBoneInfluenceBuffer(Ref<VertexBuffer> buffer)
{
	m_BoneInfluenceBuffer = std::move(buffer);
}

const std::vector<Triangle>& MeshSource::GetTriangleCache(uint32_t submeshIndex) const
{
	static const std::vector<Triangle> s_None;
	const auto entry = m_TriangleCache.find(submeshIndex);
	return entry == m_TriangleCache.end() ? s_None : entry->second;
}

uint64_t MeshSource::GetAnimationKey(const std::string& name, const AnimationImportOptions& options)
{
	uint64_t key = 0;
	HashCombine(key, Hash::FNV1a64(name.data(), name.size()));
	HashCombine(key, options.ExtractRootMotion ? 1 : 0);
	HashCombine(key, options.RootBoneIndex);
	for (int axis = 0; axis < 3; ++axis)
		HashCombine(key, options.RootTranslationMask[axis] ? 1 : 0);
	for (int axis = 0; axis < 3; ++axis)
		HashCombine(key, options.RootRotationMask[axis] ? 1 : 0);
	HashCombine(key, options.DiscardRootMotion ? 1 : 0);
	return key;
}

void MeshSource::SetAnimationImporter(AnimationImporter importer)
{
	Importer() = std::move(importer);
}

const Animation* MeshSource::GetAnimation(const std::string& animationName, const Skeleton& skeleton, bool extractRootMotion, uint32_t rootBoneIndex,
										  const glm::bvec3& rootTranslationMask, const glm::bvec3& rootRotationMask, bool discardRootMotion) const
{
	return GetAnimation(animationName, skeleton,
						AnimationImportOptions{ extractRootMotion, rootBoneIndex, rootTranslationMask, rootRotationMask, discardRootMotion });
}

const Animation* MeshSource::GetAnimation(const std::string& name, const Skeleton& skeleton, const AnimationImportOptions& options) const
{
	std::unique_ptr<Animation>& entry = m_Animations[GetAnimationKey(name, options)];
	if (entry)
	{
		if (!entry->GetSkeleton())
			entry->SetSkeleton(&skeleton);
		return entry.get();
	}

	if (m_Runtime)
	{
		VN_CORE_ERROR_TAG("Mesh", "Animation '{}' was not packed with mesh source {}", name, uint64_t(Handle));
		return nullptr;
	}
	// A failed import leaves the entry empty, so a later call tries again.
	if (const AnimationImporter& importer = Importer())
		entry = importer(*this, name, skeleton, options);
	else
		VN_CORE_ERROR_TAG("Mesh", "No importer for animation '{}' of mesh source {}", name, uint64_t(Handle));
	return entry.get();
}

} // namespace Vorna
