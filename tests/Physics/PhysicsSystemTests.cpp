#include "Vorna/Physics/PhysicsSystem.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include "Support/FakeAssetManager.h"

#include <gtest/gtest.h>

namespace Vorna {

class PhysicsSystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), Assets);
		m_Scene = Ref<Scene>::Create("Level1");
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		Log::Shutdown();
	}

	Ref<TestSupport::FakeAssetManager> Assets;
	Ref<Scene> m_Scene;
};

// A mesh collider that names no asset gets a memory-only one over the entity's mesh (submesh
// index taken from a submesh component); an existing asset is returned as it is; without a mesh
// there is nothing to make.
TEST_F(PhysicsSystemTest, MeshCollidersWithoutAnAssetGetOneFromTheEntitysMesh)
{
	Entity submeshed = m_Scene->CreateEntity("Submeshed");
	SubmeshComponent& submesh = submeshed.AddComponent<SubmeshComponent>();
	submesh.Mesh = 55;
	submesh.SubmeshIndex = 3;
	MeshColliderComponent& fromSubmesh = submeshed.AddComponent<MeshColliderComponent>();

	Ref<MeshColliderAsset> made = PhysicsSystem::GetOrCreateColliderAsset(submeshed, fromSubmesh);
	ASSERT_TRUE(made);
	EXPECT_EQ(made->ColliderMesh, 55u);
	EXPECT_EQ(made->Material, (ColliderMaterial{ 0.5f, 0.15f }));
	EXPECT_EQ(fromSubmesh.ColliderHandle, made->Handle);
	EXPECT_EQ(fromSubmesh.SubmeshIndex, 3u);
	EXPECT_TRUE(Assets->IsMemoryAsset(made->Handle));
	EXPECT_EQ(PhysicsSystem::GetOrCreateColliderAsset(submeshed, fromSubmesh), made) << "an existing asset is never replaced";

	Entity staticMeshed = m_Scene->CreateEntity("StaticMeshed");
	staticMeshed.AddComponent<StaticMeshComponent>().StaticMesh = 77;
	MeshColliderComponent& fromStaticMesh = staticMeshed.AddComponent<MeshColliderComponent>();
	fromStaticMesh.SubmeshIndex = 2;
	Ref<MeshColliderAsset> second = PhysicsSystem::GetOrCreateColliderAsset(staticMeshed, fromStaticMesh);
	ASSERT_TRUE(second);
	EXPECT_NE(second->Handle, made->Handle);
	EXPECT_EQ(second->ColliderMesh, 77u);
	EXPECT_EQ(fromStaticMesh.SubmeshIndex, 2u);

	Entity bare = m_Scene->CreateEntity("Bare");
	MeshColliderComponent& nothing = bare.AddComponent<MeshColliderComponent>();
	EXPECT_FALSE(PhysicsSystem::GetOrCreateColliderAsset(bare, nothing));
	EXPECT_EQ(nothing.ColliderHandle, 0u);
}

} // namespace Vorna
