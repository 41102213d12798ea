#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MeshFactory.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include "Support/FakeAssetManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace Vorna {

namespace {

class MeshFactoryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
	}
	void TearDown() override { Project::SetActiveState(nullptr, nullptr); }

	static Ref<MeshSource> SourceOf(AssetHandle handle)
	{
		const Ref<StaticMesh> mesh = AssetManager::GetAsset<StaticMesh>(handle);
		return mesh ? AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource()) : nullptr;
	}

	Ref<TestSupport::FakeAssetManager> m_Assets;
};

using EAxis = MeshFactory::EAxis;

struct ShapeCase
{
	std::string Name;
	std::function<AssetHandle()> Create;
	size_t Vertices;
	size_t Triangles;
	glm::vec3 Min, Max;
	// A point inside the (convex) shape: every face points away from it. Unset for shapes whose
	// faces are all degenerate or open.
	std::optional<glm::vec3> Inside;
};

// Counts and boxes from the shapes' definitions: a ring of s vertices repeats its first, so with
// s - 1 a multiple of 4 its extremes lie on the axes.
std::vector<ShapeCase> ShapeCases()
{
	const glm::vec3 origin(0.0f);
	return {
		{ "Plane", [] { return MeshFactory::CreatePlane({ 2.0f, 4.0f }); }, 4, 2, { -1, 0, -2 }, { 1, 0, 2 }, std::nullopt },
		{ "Box", [] { return MeshFactory::CreateBox({ 1.0f, 2.0f, 3.0f }); }, 24, 12, { -0.5f, -1, -1.5f }, { 0.5f, 1, 1.5f }, origin },
		{ "WireframeBox", [] { return MeshFactory::CreateWireframeBox({ 2.0f, 2.0f, 2.0f }); }, 8, 12, { -1, -1, -1 }, { 1, 1, 1 }, std::nullopt },
		{ "Sphere", [] { return MeshFactory::CreateSphere(2.0f, 4); }, 25, 32, { -2, -2, -2 }, { 2, 2, 2 }, origin },
		{ "CapsuleY", [] { return MeshFactory::CreateCapsule(1.0f, 2.0f, EAxis::Y, 5); }, 60, 88, { -1, -2, -1 }, { 1, 2, 1 }, origin },
		{ "CapsuleX", [] { return MeshFactory::CreateCapsule(1.0f, 2.0f, EAxis::X, 5); }, 60, 88, { -2, -1, -1 }, { 2, 1, 1 }, origin },
		{ "CapsuleZ", [] { return MeshFactory::CreateCapsule(1.0f, 2.0f, EAxis::Z, 5); }, 60, 88, { -1, -1, -2 }, { 1, 1, 2 }, origin },
		{ "CapsuleNegativeHeight", [] { return MeshFactory::CreateCapsule(1.0f, -3.0f, EAxis::Y, 5); }, 60, 88, { -1, -1, -1 }, { 1, 1, 1 }, origin },
		{ "CylinderY", [] { return MeshFactory::CreateCylinder(1.0f, 2.0f, EAxis::Y, 5); }, 22, 16, { -1, -1, -1 }, { 1, 1, 1 }, origin },
		{ "CylinderX", [] { return MeshFactory::CreateCylinder(1.0f, 4.0f, EAxis::X, 5); }, 22, 16, { -2, -1, -1 }, { 2, 1, 1 }, origin },
		{ "CylinderZ", [] { return MeshFactory::CreateCylinder(1.0f, 4.0f, EAxis::Z, 5); }, 22, 16, { -1, -1, -2 }, { 1, 1, 2 }, origin },
		// A negative height keeps its sign: the same box, the rings swapped.
		{ "CylinderNegativeHeight", [] { return MeshFactory::CreateCylinder(1.0f, -2.0f, EAxis::Y, 5); }, 22, 16, { -1, -1, -1 }, { 1, 1, 1 }, std::nullopt },
		// Fewer than 2 segments count as 2: every ring is two coincident vertices (t = 0 and 2 pi).
		{ "CapsuleZeroSegments", [] { return MeshFactory::CreateCapsule(1.0f, 2.0f, EAxis::Y, 0); }, 12, 10, { 0, -2, 0 }, { 1, 2, 0 }, std::nullopt },
		{ "CapsuleTwoSegments", [] { return MeshFactory::CreateCapsule(1.0f, 2.0f, EAxis::Y, 2); }, 12, 10, { 0, -2, 0 }, { 1, 2, 0 }, std::nullopt },
		{ "CylinderOneSegment", [] { return MeshFactory::CreateCylinder(1.0f, 2.0f, EAxis::Y, 1); }, 10, 4, { 0, -1, 0 }, { 1, 1, 0 }, std::nullopt },
		{ "Octahedron", [] { return MeshFactory::CreateOctahedron(); }, 24, 8, { -0.125f, 0, -0.125f }, { 0.125f, 1, 0.125f }, glm::vec3(0, 0.25f, 0) },
	};
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what)
{
	for (int axis = 0; axis < 3; ++axis)
		EXPECT_NEAR(actual[axis], expected[axis], 1e-5f) << what << " axis " << axis;
}

glm::vec3 FaceNormal(const Triangle& triangle)
{
	return glm::cross(triangle.V1.Position - triangle.V0.Position, triangle.V2.Position - triangle.V0.Position);
}

} // namespace

// Each shape: its vertex and triangle counts and box, one submesh with that box, the default
// material, and every face with area wound counter-clockwise seen from outside.
TEST_F(MeshFactoryTest, ShapesHaveTheirCountsBoxesAndOutwardWinding)
{
	for (const ShapeCase& shape : ShapeCases())
	{
		SCOPED_TRACE(shape.Name);
		const AssetHandle handle = shape.Create();
		const Ref<MeshSource> source = SourceOf(handle);
		ASSERT_TRUE(source);
		EXPECT_EQ(source->GetVertices().size(), shape.Vertices);
		EXPECT_EQ(source->GetIndices().size(), shape.Triangles);
		ExpectNear(source->GetBoundingBox().Min, shape.Min, "min");
		ExpectNear(source->GetBoundingBox().Max, shape.Max, "max");
		ASSERT_EQ(source->GetSubmeshes().size(), 1u);
		ExpectNear(source->GetSubmeshes()[0].BoundingBox.Min, shape.Min, "submesh min");
		EXPECT_EQ(AssetManager::GetAsset<StaticMesh>(handle)->GetMaterials()->GetMaterialCount(), 1u);

		const std::vector<Triangle>& triangles = source->GetTriangleCache(0);
		ASSERT_EQ(triangles.size(), shape.Triangles);
		bool anyFace = false;
		for (size_t i = 0; i < triangles.size(); ++i)
		{
			const glm::vec3 normal = FaceNormal(triangles[i]);
			if (glm::length(normal) < 1e-6f)
				continue;
			anyFace = true;
			const glm::vec3 centroid = (triangles[i].V0.Position + triangles[i].V1.Position + triangles[i].V2.Position) / 3.0f;
			if (shape.Name == "Plane")
				EXPECT_GT(normal.y, 0.0f) << "triangle " << i;
			else if (shape.Inside)
				EXPECT_GT(glm::dot(normal, centroid - *shape.Inside), 0.0f) << "triangle " << i;
		}
		const bool degenerate = shape.Name.find("Segment") != std::string::npos || shape.Name == "WireframeBox";
		EXPECT_EQ(anyFace, !degenerate);
	}
}

TEST_F(MeshFactoryTest, EdgesOfTheWireframeBoxAreDegenerateTrianglesInEdgeOrder)
{
	const Ref<MeshSource> source = SourceOf(MeshFactory::CreateWireframeBox({ 2.0f, 2.0f, 2.0f }));
	ASSERT_TRUE(source);
	const uint32_t edges[12][2] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 }, { 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } };
	for (size_t i = 0; i < 12; ++i)
	{
		const Index& index = source->GetIndices()[i];
		EXPECT_TRUE(index.V1 == edges[i][0] && index.V2 == edges[i][1] && index.V3 == edges[i][1]) << "edge " << i;
	}
	// Every edge joins corners that differ along one axis only.
	for (const Index& index : source->GetIndices())
	{
		const glm::vec3 d = glm::abs(source->GetVertices()[index.V1].Position - source->GetVertices()[index.V2].Position);
		EXPECT_FLOAT_EQ(d.x + d.y + d.z, 2.0f);
	}
}

TEST_F(MeshFactoryTest, SphereSeamColumnsMeetAndZeroSegmentsMakeNothing)
{
	const Ref<MeshSource> source = SourceOf(MeshFactory::CreateSphere(1.0f, 4));
	ASSERT_TRUE(source);
	const std::vector<Vertex>& vertices = source->GetVertices();
	// Row 2 is the equator: its first and last columns are separate vertices at one place.
	const Vertex& first = vertices[2 * 5];
	const Vertex& last = vertices[2 * 5 + 4];
	ExpectNear(first.Position, last.Position, "seam");
	EXPECT_EQ(first.Texcoord.x, 0.0f);
	EXPECT_EQ(last.Texcoord.x, 1.0f);
	ExpectNear(vertices[0].Position, { 0, 1, 0 }, "row 0 is the top pole");

	EXPECT_EQ(MeshFactory::CreateSphere(1.0f, 0), AssetHandle(0));
}

TEST_F(MeshFactoryTest, EveryCallMakesItsOwnSourceAndMesh)
{
	const AssetHandle first = MeshFactory::CreateBox(glm::vec3(1.0f));
	const AssetHandle second = MeshFactory::CreateBox(glm::vec3(1.0f));
	EXPECT_NE(first, second);
	EXPECT_NE(SourceOf(first), SourceOf(second));
}

} // namespace Vorna
