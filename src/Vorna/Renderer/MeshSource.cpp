#include "Vorna/Renderer/MeshSource.h"

namespace Vorna {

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
