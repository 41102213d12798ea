#include "Vorna/Renderer/MeshSource.h"

#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/VertexBuffer.h"

namespace Vorna {

MeshSource::MeshSource() = default;
MeshSource::~MeshSource() = default;

Ref<VertexBuffer> MeshSource::GetVertexBuffer()
{
	if (!m_VertexBuffer && !m_Vertices.empty())
		m_VertexBuffer = Ref<VertexBuffer>::Create(Buffer(m_Vertices.data(), m_Vertices.size() * sizeof(Vertex)));
	return m_VertexBuffer;
}

Ref<IndexBuffer> MeshSource::GetIndexBuffer()
{
	if (!m_IndexBuffer && !m_Indices.empty())
		m_IndexBuffer = Ref<IndexBuffer>::Create(Buffer(m_Indices.data(), m_Indices.size() * sizeof(Index)));
	return m_IndexBuffer;
}

void MeshSource::SetBoneInfluenceBuffer(Ref<VertexBuffer> buffer)
{
	m_BoneInfluenceBuffer = std::move(buffer);
}

MeshSource::MeshSource(std::vector<Vertex> vertices, std::vector<Index> indices, const glm::mat4& transform)
	: m_Vertices(std::move(vertices)), m_Indices(std::move(indices))
{
	Submesh& submesh = m_Submeshes.emplace_back();
	submesh.VertexCount = static_cast<uint32_t>(m_Vertices.size());
	submesh.IndexCount = static_cast<uint32_t>(m_Indices.size() * 3);
	submesh.Transform = transform;
}

MeshSource::MeshSource(std::vector<Vertex> vertices, std::vector<Index> indices, std::vector<Submesh> submeshes)
	: m_Vertices(std::move(vertices)), m_Indices(std::move(indices)), m_Submeshes(std::move(submeshes))
{
}

} // namespace Vorna
