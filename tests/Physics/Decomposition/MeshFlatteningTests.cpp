#include "Vorna/Physics/Decomposition/MeshFlattening.h"

#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace Vorna::Decomposition {

namespace {

using ::testing::ElementsAre;

Submesh MakeSubmesh(uint32_t baseVertex, uint32_t vertexCount, uint32_t baseIndex, uint32_t indexCount, const glm::mat4& transform = glm::mat4(1.0f))
{
	Submesh submesh;
	submesh.BaseVertex = baseVertex;
	submesh.VertexCount = vertexCount;
	submesh.BaseIndex = baseIndex;
	submesh.IndexCount = indexCount;
	submesh.Transform = transform;
	return submesh;
}

// Vertex i sits at (i, 0, 0), so a flattened position names the source vertex it came from.
std::vector<Vertex> NumberedVertices(int count)
{
	std::vector<Vertex> vertices(count);
	for (int i = 0; i < count; ++i)
		vertices[i].Position = { float(i), 0.0f, 0.0f };
	return vertices;
}

std::vector<float> Xs(const FlatMeshData& flat)
{
	std::vector<float> xs;
	for (const glm::vec3& v : flat.Vertices)
		xs.push_back(v.x);
	return xs;
}

// A static mesh that names `selection` of a source with `submeshCount` submeshes (an empty
// selection names none, which flattening reads as all).
StaticMesh SelectingMesh(const std::vector<uint32_t>& selection, size_t submeshCount)
{
	MeshSource selector({}, {}, std::vector<Submesh>(submeshCount));
	StaticMesh mesh(0, false);
	mesh.SetSubmeshes(StaticMesh::SubmeshMask::Selection, selection, selector);
	return mesh;
}

} // namespace

TEST(DecompositionFlattening, SubmeshSelectionAndRanges)
{
	// Submesh 0: vertices 0..2, one triangle. Submesh 1: vertices 3..5 moved by +10 in y, one triangle.
	// Submesh 2: no indices. Submesh 3: runs past the vertex list.
	const std::vector<Index> indices = { { 0, 1, 2 }, { 0, 1, 2 }, { 2, 1, 0 } };
	const std::vector<Submesh> submeshes = {
		MakeSubmesh(0, 3, 0, 3),
		MakeSubmesh(3, 3, 3, 3, glm::translate(glm::mat4(1.0f), { 0, 10, 0 })),
		MakeSubmesh(0, 3, 0, 0),
		MakeSubmesh(5, 4, 6, 3),
	};
	const MeshSource source(NumberedVertices(6), indices, submeshes);

	const FlatMeshData all = FlattenStaticMesh(SelectingMesh({}, 0), source);
	EXPECT_THAT(Xs(all), ElementsAre(0, 1, 2, 3, 4, 5, 5));
	EXPECT_EQ(all.Vertices[3].y, 10.0f);
	EXPECT_THAT(all.Triangles, ElementsAre(Triangle{ { 0, 1, 2 } }, Triangle{ { 3, 4, 5 } }, Triangle{ { 8, 7, 6 } }));

	// Selected 1, 0, 7 and 1 again against a source of eight submeshes; this source has four.
	const FlatMeshData selected = FlattenStaticMesh(SelectingMesh({ 1, 0, 7, 1 }, 8), source);
	EXPECT_THAT(Xs(selected), ElementsAre(3, 4, 5, 0, 1, 2, 3, 4, 5));
	EXPECT_THAT(selected.Triangles, ElementsAre(Triangle{ { 0, 1, 2 } }, Triangle{ { 3, 4, 5 } }, Triangle{ { 6, 7, 8 } }));
}

TEST(DecompositionFlattening, IndexCountsTable)
{
	struct Case
	{
		std::string Name;
		uint32_t BaseIndex;
		uint32_t IndexCount;
		size_t Triangles;
		size_t Vertices;
	};
	const std::vector<Index> indices = { { 0, 1, 2 }, { 1, 2, 3 }, { 2, 3, 0 } };
	const std::vector<Case> cases = {
		{ "two whole triangles", 0, 6, 2, 4 },
		{ "incomplete last triangle dropped", 0, 5, 1, 4 },
		{ "one or two indices give vertices only", 0, 2, 0, 4 },
		{ "first index inside a triangle starts there", 4, 6, 2, 4 },
		{ "triangles past the index list stop", 6, 9, 1, 4 },
		{ "no vertices", 0, 6, 0, 0 },
	};
	for (const Case& c : cases)
	{
		const uint32_t vertexCount = c.Vertices == 0 ? 0 : 4;
		const MeshSource source(NumberedVertices(4), indices, { MakeSubmesh(0, vertexCount, c.BaseIndex, c.IndexCount) });
		const FlatMeshData flat = FlattenStaticMesh(SelectingMesh({}, 0), source);
		EXPECT_EQ(flat.Triangles.size(), c.Triangles) << c.Name;
		EXPECT_EQ(flat.Vertices.size(), c.Vertices) << c.Name;
	}
	const MeshSource empty(NumberedVertices(4), indices, std::vector<Submesh>{});
	EXPECT_TRUE(FlattenStaticMesh(SelectingMesh({}, 0), empty).Vertices.empty());
}

TEST(DecompositionFlattening, StripKeepsUsedVerticesInFirstUseOrder)
{
	FlatMeshData mesh;
	mesh.Vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } };
	mesh.Triangles = { { { 0, 1, 2 } }, { { 2, 3, 9 } } };
	const FlatMeshData stripped = StripUnreferencedVertices(mesh);
	EXPECT_THAT(Xs(stripped), ElementsAre(0, 1, 2, 3));
	EXPECT_THAT(stripped.Triangles, ElementsAre(Triangle{ { 0, 1, 2 } }));

	FlatMeshData scattered;
	scattered.Vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 4, 0, 0 }, { 5, 0, 0 }, { 6, 0, 0 }, { 7, 0, 0 } };
	scattered.Triangles = { { { 4, 4, 7 } }, { { 7, 2, 4 } } };
	const FlatMeshData renumbered = StripUnreferencedVertices(scattered);
	EXPECT_THAT(Xs(renumbered), ElementsAre(4, 7, 2));
	EXPECT_THAT(renumbered.Triangles, ElementsAre(Triangle{ { 0, 0, 1 } }, Triangle{ { 1, 2, 0 } }));

	FlatMeshData noVertices;
	noVertices.Triangles = { { { 0, 1, 2 } } };
	EXPECT_TRUE(StripUnreferencedVertices(noVertices).Triangles.empty());
	EXPECT_TRUE(StripUnreferencedVertices(noVertices).Vertices.empty());
}

} // namespace Vorna::Decomposition
