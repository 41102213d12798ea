// Render meshes from the geometry of a compiled MuJoCo model.
#include "Vorna/Renderer/MeshFactory.h"

#include "Vorna/Renderer/MeshSource.h"

#include <glm/geometric.hpp>
#include <mujoco/mujoco.h>

#include <unordered_map>

namespace Vorna {

namespace {

bool InRange(int value, int count) { return value >= 0 && value < count; }

glm::vec3 ReadVertex(const mjModel* model, int vertex)
{
	const float* position = model->mesh_vert + 3 * vertex;
	return { position[0], position[1], position[2] };
}

// Adds the face's unnormalised normal to its three corners: larger faces weigh more.
void AddFaceNormal(std::vector<Vertex>& vertices, const Index& face)
{
	Vertex& a = vertices[face.V1];
	Vertex& b = vertices[face.V2];
	Vertex& c = vertices[face.V3];
	const glm::vec3 normal = glm::cross(b.Position - a.Position, c.Position - a.Position);
	a.Normal += normal;
	b.Normal += normal;
	c.Normal += normal;
}

void NormalizeNormals(std::vector<Vertex>& vertices)
{
	for (Vertex& vertex : vertices)
	{
		if (glm::dot(vertex.Normal, vertex.Normal) > 0.0f)
			vertex.Normal = glm::normalize(vertex.Normal);
	}
}

} // namespace

AssetHandle MeshFactory::CreateFromMujocoVisualMesh(const mjModel* model, int meshId)
{
	const int vertexAddress = model->mesh_vertadr[meshId], vertexCount = model->mesh_vertnum[meshId];
	const int faceAddress = model->mesh_faceadr[meshId], faceCount = model->mesh_facenum[meshId];
	const int normalAddress = model->mesh_normaladr[meshId], normalCount = model->mesh_normalnum[meshId];
	const bool hasNormals = normalAddress >= 0 && normalCount > 0;

	std::vector<Vertex> vertices(size_t(std::max(vertexCount, 0)));
	for (int i = 0; i < vertexCount; ++i)
		vertices[size_t(i)].Position = ReadVertex(model, vertexAddress + i);

	std::vector<Index> indices;
	indices.reserve(size_t(std::max(faceCount, 0)));
	for (int face = 0; face < faceCount; ++face)
	{
		const int* corners = model->mesh_face + 3 * (faceAddress + face);
		if (!InRange(corners[0], vertexCount) || !InRange(corners[1], vertexCount) || !InRange(corners[2], vertexCount))
			continue;
		const Index& triangle = indices.emplace_back(Index{ uint32_t(corners[0]), uint32_t(corners[1]), uint32_t(corners[2]) });

		const int* normals = model->mesh_facenormal + 3 * (faceAddress + face);
		if (hasNormals && InRange(normals[0], normalCount) && InRange(normals[1], normalCount) && InRange(normals[2], normalCount))
		{
			for (int corner = 0; corner < 3; ++corner)
			{
				const float* normal = model->mesh_normal + 3 * (normalAddress + normals[corner]);
				vertices[size_t(corners[corner])].Normal += glm::vec3(normal[0], normal[1], normal[2]);
			}
		}
		else
		{
			AddFaceNormal(vertices, triangle);
		}
	}
	NormalizeNormals(vertices);
	return RegisterMesh(std::move(vertices), std::move(indices));
}

AssetHandle MeshFactory::CreateFromMujocoColliderMesh(const mjModel* model, int meshId)
{
	if (!model || !InRange(meshId, model->nmesh))
		return AssetHandle(0);
	const int graphAddress = model->mesh_graphadr[meshId];
	const int vertexAddress = model->mesh_vertadr[meshId], vertexCount = model->mesh_vertnum[meshId];
	if (graphAddress < 0 || vertexCount <= 0)
		return AssetHandle(0);

	// Hull graph: V, F, V edge addresses, V global vertex ids, V + 3F edge ids, 3F face vertex ids.
	const int* graph = model->mesh_graph + graphAddress;
	const int hullVertices = graph[0], hullFaces = graph[1];
	if (hullVertices <= 0 || hullFaces <= 0)
		return AssetHandle(0);
	const int* globalIds = graph + 2 + hullVertices;
	const int* faceIds = graph + 2 + 3 * hullVertices + 3 * hullFaces;

	std::vector<Vertex> vertices(static_cast<size_t>(hullVertices));
	std::unordered_map<int, uint32_t> localOf;
	localOf.reserve(size_t(hullVertices));
	for (int i = 0; i < hullVertices; ++i)
	{
		if (!InRange(globalIds[i], vertexCount))
			return AssetHandle(0);
		localOf[globalIds[i]] = uint32_t(i);
		vertices[size_t(i)].Position = ReadVertex(model, vertexAddress + globalIds[i]);
	}

	std::vector<Index> indices;
	indices.reserve(size_t(hullFaces));
	for (int face = 0; face < hullFaces; ++face)
	{
		const int* corners = faceIds + 3 * face;
		const auto a = localOf.find(corners[0]), b = localOf.find(corners[1]), c = localOf.find(corners[2]);
		if (a == localOf.end() || b == localOf.end() || c == localOf.end())
			continue;
		AddFaceNormal(vertices, indices.emplace_back(Index{ a->second, b->second, c->second }));
	}
	NormalizeNormals(vertices);
	return RegisterMesh(std::move(vertices), std::move(indices));
}

} // namespace Vorna
