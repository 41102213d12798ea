#include "Vorna/Physics/Decomposition/HullPostProcess.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Vorna::Decomposition {

namespace {

bool InRange(const Triangle& triangle, size_t vertexCount)
{
	return triangle[0] < vertexCount && triangle[1] < vertexCount && triangle[2] < vertexCount;
}

} // namespace

bool AllTrianglesInRange(const FlatMeshData& piece)
{
	for (const Triangle& triangle : piece.Triangles)
	{
		if (!InRange(triangle, piece.Vertices.size()))
			return false;
	}
	return true;
}

FlatMeshData KeepTrianglesInRange(const FlatMeshData& piece)
{
	FlatMeshData kept;
	kept.Vertices = piece.Vertices;
	kept.Triangles.reserve(piece.Triangles.size());
	for (const Triangle& triangle : piece.Triangles)
	{
		if (InRange(triangle, piece.Vertices.size()))
			kept.Triangles.push_back(triangle);
	}
	return kept;
}

void PadHull(ConvexHull& hull, float padding)
{
	if (!(padding > 0.0f) || hull.Vertices.empty())
		return;
	glm::vec3 sum(0.0f);
	for (const glm::vec3& vertex : hull.Vertices)
		sum += vertex;
	const glm::vec3 mean = sum * (1.0f / float(hull.Vertices.size()));
	for (glm::vec3& vertex : hull.Vertices)
	{
		const glm::vec3 offset = vertex - mean;
		const float lengthSquared = glm::dot(offset, offset);
		if (lengthSquared > 1e-12f)
			vertex += offset * (padding / std::sqrt(lengthSquared));
		else
			vertex.x += padding;
	}
}

} // namespace Vorna::Decomposition
