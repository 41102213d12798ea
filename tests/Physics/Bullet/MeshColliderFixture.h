#pragma once

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Physics/Bullet/BulletCookingFactory.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/MeshColliderCache.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include "BulletWorldFixture.h"
#include "Support/FakeAssetManager.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <vector>

namespace Vorna::TestSupport {

// One submesh of a test mesh: its corner positions and triangles (indices from its first vertex).
struct TestSubmesh
{
	std::vector<glm::vec3> Points;
	std::vector<Index> Triangles;
	glm::mat4 Transform{ 1.0f };
};

// An axis-aligned box of the given half extents around `centre`: 8 corners, 12 triangles.
inline TestSubmesh BoxSubmesh(const glm::vec3& halfSize, const glm::vec3& centre = glm::vec3(0.0f))
{
	TestSubmesh box;
	for (int i = 0; i < 8; ++i)
		box.Points.push_back(centre + halfSize * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
	box.Triangles = { { 0, 2, 1 }, { 1, 2, 3 }, { 4, 5, 6 }, { 5, 7, 6 }, { 0, 1, 4 }, { 1, 5, 4 },
		{ 2, 6, 3 }, { 3, 6, 7 }, { 0, 4, 2 }, { 2, 4, 6 }, { 1, 3, 5 }, { 3, 7, 5 } };
	return box;
}

// A flat square in the XZ plane at height y: no hull can be made of it.
inline TestSubmesh FlatSubmesh(float halfSize, float y = 0.0f)
{
	return { { { -halfSize, y, -halfSize }, { halfSize, y, -halfSize }, { -halfSize, y, halfSize }, { halfSize, y, halfSize } }, { { 0, 2, 1 }, { 1, 2, 3 } } };
}

// A Bullet world over a project whose cache folder is a private temporary folder, with an asset
// manager that serves the meshes and collider assets tests make.
class MeshColliderFixture : public BulletWorldFixture
{
protected:
	void SetUp() override
	{
		const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
		m_Root = std::filesystem::temp_directory_path() / (std::string(test->test_suite_name()) + "." + test->name());
		std::filesystem::remove_all(m_Root);
		std::filesystem::create_directories(m_Root);
		Assets = Ref<FakeAssetManager>::Create();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Root;
		Project::SetActiveState(project, Assets);
		BulletWorldFixture::SetUp();
	}

	void TearDown() override
	{
		BulletWorldFixture::TearDown();
		Project::SetActiveState(nullptr, nullptr);
		std::error_code error;
		std::filesystem::remove_all(m_Root, error);
	}

	// Registers a mesh source with these submeshes (laid one after another) and a static mesh
	// drawing them all; returns the static mesh's handle.
	AssetHandle AddMesh(const std::vector<TestSubmesh>& parts)
	{
		std::vector<Vertex> vertices;
		std::vector<Index> indices;
		std::vector<Submesh> submeshes;
		for (const TestSubmesh& part : parts)
		{
			Submesh submesh;
			submesh.BaseVertex = uint32_t(vertices.size());
			submesh.BaseIndex = uint32_t(indices.size() * 3);
			submesh.IndexCount = uint32_t(part.Triangles.size() * 3);
			submesh.VertexCount = uint32_t(part.Points.size());
			submesh.Transform = part.Transform;
			submesh.MeshName = "Part" + std::to_string(submeshes.size());
			submeshes.push_back(submesh);
			for (const glm::vec3& p : part.Points)
				vertices.push_back({ p });
			indices.insert(indices.end(), part.Triangles.begin(), part.Triangles.end());
		}
		Source = Ref<MeshSource>::Create(std::move(vertices), std::move(indices), std::move(submeshes));
		Source->Handle = AssetHandle();
		Assets->Known[Source->Handle] = Source;
		auto mesh = Ref<StaticMesh>::Create(Source->Handle, false);
		mesh->Handle = AssetHandle();
		Assets->Known[mesh->Handle] = mesh;
		return mesh->Handle;
	}

	// A collider asset stored in the project (not memory-only) over the mesh.
	Ref<MeshColliderAsset> AddCollider(AssetHandle mesh, ECollisionComplexity complexity = ECollisionComplexity::Default)
	{
		auto collider = Ref<MeshColliderAsset>::Create(mesh, ColliderMaterial{});
		collider->Handle = AssetHandle();
		collider->CollisionComplexity = complexity;
		Assets->Known[collider->Handle] = collider;
		return collider;
	}

	BulletCookingFactory& Factory() { return static_cast<BulletCookingFactory&>(*PhysicsSystem::GetPhysicsAPI()->GetMeshCookingFactory()); }
	MeshColliderCache& Cache() { return PhysicsSystem::GetMeshCache(); }

	// An entity with a mesh collider over the asset and a body of `type`.
	Entity AddMeshBody(const std::string& name, const Ref<MeshColliderAsset>& collider, const glm::vec3& position, EBodyType type)
	{
		Entity entity = GetScene().CreateEntity(name);
		entity.GetComponent<TransformComponent>().Translation = position;
		MeshColliderComponent& component = entity.AddComponent<MeshColliderComponent>();
		component.ColliderHandle = collider->Handle;
		component.CollisionComplexity = collider->CollisionComplexity;
		entity.AddComponent<RigidBodyComponent>().BodyType = type;
		return entity;
	}

	Ref<FakeAssetManager> Assets;
	Ref<MeshSource> Source; // of the last mesh added
	std::filesystem::path m_Root;
};

} // namespace Vorna::TestSupport
