#include "Vorna/Physics/Decomposition/MeshFlattening.h"

#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <unordered_map>

namespace Vorna::Decomposition {

namespace {

void AppendSubmesh(FlatMeshData& flat, const MeshSource& source, uint32_t submeshIndex)
{
	const std::vector<Submesh>& submeshes = source.GetSubmeshes();
	if (submeshIndex >= submeshes.size())
		return;
	const Submesh& submesh = submeshes[submeshIndex];
	if (submesh.VertexCount == 0 || submesh.IndexCount == 0)
		return;

	const std::vector<Vertex>& vertices = source.GetVertices();
	const uint32_t base = static_cast<uint32_t>(flat.Vertices.size());
	flat.Vertices.reserve(size_t(base) + submesh.VertexCount);
	for (uint32_t i = 0; i < submesh.VertexCount; ++i)
	{
		const uint64_t j = uint64_t(submesh.BaseVertex) + i;
		if (j >= vertices.size())
			break;
		flat.Vertices.push_back(glm::vec3(submesh.Transform * glm::vec4(vertices[j].Position, 1.0f)));
	}

	const std::vector<Index>& indices = source.GetIndices();
	const uint32_t triangleCount = submesh.IndexCount / 3;
	flat.Triangles.reserve(flat.Triangles.size() + triangleCount);
	const uint64_t firstTriangle = submesh.BaseIndex / 3;
	for (uint32_t n = 0; n < triangleCount; ++n)
	{
		const uint64_t t = firstTriangle + n;
		if (t >= indices.size())
			break;
		const Index& index = indices[t];
		flat.Triangles.push_back({ { base + index.V1, base + index.V2, base + index.V3 } });
	}
}

} // namespace

FlatMeshData FlattenStaticMesh(const StaticMesh& mesh, const MeshSource& source)
{
	FlatMeshData flat;
	const std::vector<uint32_t>& listed = mesh.GetSubmeshes();
	if (!listed.empty())
	{
		for (uint32_t submesh : listed)
			AppendSubmesh(flat, source, submesh);
		return flat;
	}
	const uint32_t count = static_cast<uint32_t>(source.GetSubmeshes().size());
	for (uint32_t submesh = 0; submesh < count; ++submesh)
		AppendSubmesh(flat, source, submesh);
	return flat;
}

FlatMeshData StripUnreferencedVertices(const FlatMeshData& mesh)
{
	FlatMeshData stripped;
	if (mesh.Triangles.empty())
		return stripped;

	std::unordered_map<uint32_t, uint32_t> remap;
	remap.reserve(mesh.Triangles.size() * 3);
	for (const Triangle& triangle : mesh.Triangles)
	{
		for (uint32_t index : triangle.Indices)
		{
			if (index >= mesh.Vertices.size())
				continue;
			if (remap.try_emplace(index, static_cast<uint32_t>(stripped.Vertices.size())).second)
				stripped.Vertices.push_back(mesh.Vertices[index]);
		}
	}

	stripped.Triangles.reserve(mesh.Triangles.size());
	for (const Triangle& triangle : mesh.Triangles)
	{
		Triangle renumbered;
		bool kept = true;
		for (int corner = 0; corner < 3 && kept; ++corner)
		{
			const auto it = remap.find(triangle.Indices[corner]);
			kept = it != remap.end();
			if (kept)
				renumbered.Indices[corner] = it->second;
		}
		if (kept)
			stripped.Triangles.push_back(renumbered);
	}
	return stripped;
}

} // namespace Vorna::Decomposition
