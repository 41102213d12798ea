#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshFactory.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include "Support/FakeAssetManager.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <array>
#include <vector>

namespace Vorna {

namespace {

// A box mesh of 8 corners and 12 outward-wound triangles, used by a collision geom so that MuJoCo
// also computes its convex hull.
constexpr const char* BoxMeshModel = R"(
<mujoco>
  <asset>
    <mesh name="box" vertex="-1 -0.5 -0.25  1 -0.5 -0.25  1 0.5 -0.25  -1 0.5 -0.25  -1 -0.5 0.25  1 -0.5 0.25  1 0.5 0.25  -1 0.5 0.25"
          face="0 2 1  0 3 2  4 5 6  4 6 7  0 1 5  0 5 4  1 2 6  1 6 5  2 3 7  2 7 6  3 0 4  3 4 7"/>
  </asset>
  <worldbody>
    <geom type="mesh" mesh="box"/>
  </worldbody>
</mujoco>
)";

class MeshFactoryMujocoTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		std::array<char, 1000> error{};
		mjSpec* spec = mj_parseXMLString(BoxMeshModel, nullptr, error.data(), int(error.size()));
		ASSERT_NE(spec, nullptr) << error.data();
		m_Model = mj_compile(spec, nullptr);
		mj_deleteSpec(spec);
		ASSERT_NE(m_Model, nullptr);
	}

	void TearDown() override
	{
		mj_deleteModel(m_Model);
		Project::SetActiveState(nullptr, nullptr);
	}

	Ref<MeshSource> SourceOf(AssetHandle handle)
	{
		const Ref<StaticMesh> mesh = AssetManager::GetAsset<StaticMesh>(handle);
		EXPECT_TRUE(mesh);
		return mesh ? AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource()) : nullptr;
	}

	glm::vec3 MeshVertex(int i) const
	{
		const float* v = m_Model->mesh_vert + 3 * (m_Model->mesh_vertadr[0] + i);
		return { v[0], v[1], v[2] };
	}
	std::array<int, 3> Face(int f) const
	{
		const int* face = m_Model->mesh_face + 3 * (m_Model->mesh_faceadr[0] + f);
		return { face[0], face[1], face[2] };
	}

	Ref<TestSupport::FakeAssetManager> m_Assets;
	mjModel* m_Model = nullptr;
};

} // namespace

TEST_F(MeshFactoryMujocoTest, WithoutNormalDataCornersGetTheAreaWeightedSumOfTheirFaces)
{
	m_Model->mesh_normalnum[0] = 0;
	const Ref<MeshSource> source = SourceOf(MeshFactory::CreateFromMujocoVisualMesh(m_Model, 0));
	ASSERT_TRUE(source);
	const int vertices = m_Model->mesh_vertnum[0];
	ASSERT_EQ(source->GetVertices().size(), size_t(vertices));
	ASSERT_EQ(source->GetIndices().size(), size_t(m_Model->mesh_facenum[0]));

	// Each triangle's cross product has the length of twice its area: summing them weights by area.
	std::vector<glm::dvec3> expected(size_t(vertices), glm::dvec3(0.0));
	glm::dvec3 centre(0.0);
	for (int v = 0; v < vertices; ++v)
		centre += glm::dvec3(MeshVertex(v)) / double(vertices);
	for (int f = 0; f < m_Model->mesh_facenum[0]; ++f)
	{
		const auto [a, b, c] = Face(f);
		const glm::dvec3 normal = glm::cross(glm::dvec3(MeshVertex(b) - MeshVertex(a)), glm::dvec3(MeshVertex(c) - MeshVertex(a)));
		for (int corner : { a, b, c })
			expected[size_t(corner)] += normal;
	}
	for (int v = 0; v < vertices; ++v)
	{
		const glm::vec3 normal = source->GetVertices()[size_t(v)].Normal;
		const glm::vec3 want = glm::vec3(glm::normalize(expected[size_t(v)]));
		EXPECT_NEAR(glm::length(normal - want), 0.0f, 1e-5f) << "corner " << v;
		EXPECT_GT(glm::dot(glm::dvec3(normal), glm::dvec3(MeshVertex(v)) - centre), 0.0) << "corner " << v << " points inward";
	}
}

TEST_F(MeshFactoryMujocoTest, PerCornerNormalDataIsSummedAtEachVertex)
{
	ASSERT_GE(m_Model->mesh_normalnum[0], 2);
	float* normals = m_Model->mesh_normal + 3 * m_Model->mesh_normaladr[0];
	normals[0] = 1, normals[1] = 0, normals[2] = 0; // normal 0: +X
	normals[3] = 0, normals[4] = 1, normals[5] = 0; // normal 1: +Y
	std::vector<glm::vec3> expected(size_t(m_Model->mesh_vertnum[0]), glm::vec3(0.0f));
	for (int f = 0; f < m_Model->mesh_facenum[0]; ++f)
	{
		int* cornerNormals = m_Model->mesh_facenormal + 3 * (m_Model->mesh_faceadr[0] + f);
		cornerNormals[0] = 0, cornerNormals[1] = 1, cornerNormals[2] = 1;
		const auto [a, b, c] = Face(f);
		expected[size_t(a)] += glm::vec3(1, 0, 0);
		expected[size_t(b)] += glm::vec3(0, 1, 0);
		expected[size_t(c)] += glm::vec3(0, 1, 0);
	}

	const Ref<MeshSource> source = SourceOf(MeshFactory::CreateFromMujocoVisualMesh(m_Model, 0));
	ASSERT_TRUE(source);
	for (size_t v = 0; v < expected.size(); ++v)
		EXPECT_NEAR(glm::length(source->GetVertices()[v].Normal - glm::normalize(expected[v])), 0.0f, 1e-6f) << "vertex " << v;
}

TEST_F(MeshFactoryMujocoTest, UnusableGeometryGivesTheNullHandle)
{
	// The hull is a usable mesh of its own first.
	const Ref<MeshSource> hull = SourceOf(MeshFactory::CreateFromMujocoColliderMesh(m_Model, 0));
	ASSERT_TRUE(hull);
	EXPECT_EQ(hull->GetVertices().size(), size_t(m_Model->mesh_graph[m_Model->mesh_graphadr[0]]));
	EXPECT_FALSE(hull->GetIndices().empty());
	EXPECT_EQ(MeshFactory::CreateFromMujocoColliderMesh(nullptr, 0), AssetHandle(0));
	EXPECT_EQ(MeshFactory::CreateFromMujocoColliderMesh(m_Model, 1), AssetHandle(0));
	EXPECT_EQ(MeshFactory::CreateFromMujocoColliderMesh(m_Model, -1), AssetHandle(0));

	// A hull vertex id beyond the mesh's vertices spoils the whole hull.
	int* graph = m_Model->mesh_graph + m_Model->mesh_graphadr[0];
	int& firstGlobalId = graph[2 + graph[0]];
	const int savedId = firstGlobalId;
	firstGlobalId = m_Model->mesh_vertnum[0];
	EXPECT_EQ(MeshFactory::CreateFromMujocoColliderMesh(m_Model, 0), AssetHandle(0));
	firstGlobalId = savedId;

	// Without a hull only the visual mesh remains.
	m_Model->mesh_graphadr[0] = -1;
	EXPECT_EQ(MeshFactory::CreateFromMujocoColliderMesh(m_Model, 0), AssetHandle(0));
	EXPECT_NE(MeshFactory::CreateFromMujocoVisualMesh(m_Model, 0), AssetHandle(0));

	// Faces that all name vertices beyond the mesh leave nothing to draw.
	const size_t before = m_Assets->MemoryAssets.size();
	for (int f = 0; f < m_Model->mesh_facenum[0]; ++f)
		m_Model->mesh_face[3 * (m_Model->mesh_faceadr[0] + f) + 1] = m_Model->mesh_vertnum[0];
	EXPECT_EQ(MeshFactory::CreateFromMujocoVisualMesh(m_Model, 0), AssetHandle(0));
	EXPECT_EQ(m_Assets->MemoryAssets.size(), before) << "nothing is registered for an empty mesh";
}

TEST_F(MeshFactoryMujocoTest, PrimitivesAreClosedAndWoundOutward)
{
	const struct
	{
		const char* Name;
		AssetHandle Mesh;
	} cases[] = {
		{ "box", MeshFactory::CreateBox({ 2, 1, 0.5f }) },
		{ "sphere", MeshFactory::CreateSphere(0.5f, 30) },
		{ "capsule along Z", MeshFactory::CreateCapsule(0.2f, 1.0f, MeshFactory::EAxis::Z, 30) },
		{ "cylinder along X", MeshFactory::CreateCylinder(0.3f, 2.0f, MeshFactory::EAxis::X, 30) },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const Ref<MeshSource> source = SourceOf(c.Mesh);
		ASSERT_TRUE(source);
		// For a closed surface wound outward, the signed volume (divergence theorem) is positive
		// and every vertex normal points away from the centre.
		double volume = 0.0;
		const std::vector<Vertex>& vertices = source->GetVertices();
		for (const Index& triangle : source->GetIndices())
			volume += glm::dot(glm::dvec3(vertices[triangle.V1].Position),
			                   glm::cross(glm::dvec3(vertices[triangle.V2].Position), glm::dvec3(vertices[triangle.V3].Position))) / 6.0;
		EXPECT_GT(volume, 0.0);
		for (const Vertex& vertex : vertices)
			EXPECT_GE(glm::dot(vertex.Normal, vertex.Position), -1e-5f);
	}
	// Box volume is exact; the capsule along Z reaches 0.5 + 0.2 up the Z axis.
	double boxVolume = 0.0;
	const Ref<MeshSource> box = SourceOf(cases[0].Mesh);
	for (const Index& t : box->GetIndices())
		boxVolume += glm::dot(glm::dvec3(box->GetVertices()[t.V1].Position),
		                      glm::cross(glm::dvec3(box->GetVertices()[t.V2].Position), glm::dvec3(box->GetVertices()[t.V3].Position))) / 6.0;
	EXPECT_NEAR(boxVolume, 1.0, 1e-6);
	float top = 0.0f;
	for (const Vertex& vertex : SourceOf(cases[2].Mesh)->GetVertices())
		top = std::max(top, vertex.Position.z);
	EXPECT_NEAR(top, 0.7f, 1e-6f);
}

} // namespace Vorna
