#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/MeshComponents.h"

#include "MujocoBuildFixture.h"
#include "Support/DevicelessRenderer.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

namespace Vorna {

namespace {

// A body "tip" with a site of the same name, a hand-made child the body "holder" adopts, a proxy
// geom for entity 123, an unnamed geom, geoms of alpha 0 and 0.5, a hidden group-3 geom and a
// floor plane.
constexpr const char* NamesModel = R"(
<mujoco model="names">
  <asset>
    <material name="clear" rgba="1 0 0 0"/>
    <material name="glass" rgba="0 0 1 0.5" specular="0.3"/>
  </asset>
  <worldbody>
    <geom name="floor" type="plane" size="2 2 0.1"/>
    <body name="tip" pos="0 0 1">
      <freejoint/>
      <site name="tip" pos="0.1 0 0"/>
      <geom name="ghost" type="sphere" size="0.1" material="clear"/>
      <geom name="window" type="box" size="0.1 0.1 0.1" material="glass"/>
      <geom type="capsule" size="0.05 0.1"/>
      <geom name="hidden" type="sphere" size="0.1" group="3"/>
    </body>
    <body name="holder" pos="1 0 0">
      <geom name="pindo_geom_123" type="box" size="0.1 0.1 0.1"/>
    </body>
  </worldbody>
</mujoco>
)";

class MujocoSceneInstanceInstantiateTest : public TestSupport::MujocoBuildFixture
{
protected:
	// Material assets keep their values in the material shaders' storage, which the renderer's
	// shader library lays out, as in a run without a graphics device.
	void SetUp() override
	{
		MujocoBuildFixture::SetUp();
		m_Renderer.Start();
	}
	void TearDown() override
	{
		m_Renderer.Stop();
		MujocoBuildFixture::TearDown();
	}

	std::vector<Entity> ChildrenOf(Entity root)
	{
		std::vector<Entity> children;
		for (UUID id : root.Children())
			children.push_back(GetScene().GetEntityWithUUID(id));
		return children;
	}

	Entity ChildNamed(Entity root, const std::string& name)
	{
		for (Entity child : ChildrenOf(root))
			if (child.Name() == name)
				return child;
		return {};
	}

	size_t MemoryAssetsOfType(AssetType type) const
	{
		size_t count = 0;
		for (const auto& [handle, asset] : m_Assets->MemoryAssets)
			count += asset->GetAssetType() == type ? 1 : 0;
		return count;
	}

	TestSupport::DevicelessRenderer m_Renderer;
};

} // namespace

TEST_F(MujocoSceneInstanceInstantiateTest, TheQuadrupedGetsOneEntityPerNamedBodySiteAndVisibleGeom)
{
	const Ref<MujocoSceneAsset> asset = AddFixtureAsset("quadruped");
	Entity root = AddRoot(GetScene(), asset, { 5, 0, 0 });
	Ref<MujocoSceneInstance> instance = Build(root);
	ASSERT_TRUE(instance->IsCompiled());
	const mjModel* model = instance->GetModel();

	size_t expected = 0;
	for (int body = 1; body < model->nbody; ++body)
		expected += mj_id2name(model, mjOBJ_BODY, body) ? 1 : 0;
	expected += size_t(model->nsite);
	for (int geom = 0; geom < model->ngeom; ++geom)
		expected += model->geom_group[geom] <= 2 ? 1 : 0;
	EXPECT_EQ(root.Children().size(), expected);

	// The torso entity sits at the MuJoCo pose turned into the engine frame, beside the root.
	Entity torso = ChildNamed(root, "torso");
	ASSERT_TRUE(torso);
	const int torsoId = mj_name2id(model, mjOBJ_BODY, "torso");
	EXPECT_EQ(instance->GetBodyEntities()[size_t(torsoId)], torso.GetUUID());
	EXPECT_EQ(torso.GetComponent<MujocoBodyComponent>().ID, torsoId);
	const glm::vec3 position = GetScene().GetWorldSpaceTransform(torso).Translation;
	const double* xpos = instance->GetData()->xpos + 3 * torsoId;
	EXPECT_NEAR(position.x, 5.0 + xpos[0], 1e-5);
	EXPECT_NEAR(position.y, xpos[2], 1e-5);
	EXPECT_NEAR(position.z, -xpos[1], 1e-5);

	// The torso's mesh geom draws the torso mesh, with one material.
	Entity torsoGeom = ChildNamed(root, "torso_geom");
	ASSERT_TRUE(torsoGeom && torsoGeom.HasComponent<StaticMeshComponent>());
	const Ref<StaticMesh> mesh = AssetManager::GetAsset<StaticMesh>(torsoGeom.GetComponent<StaticMeshComponent>().StaticMesh);
	ASSERT_TRUE(mesh);
	const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(mesh->GetMeshSource());
	EXPECT_EQ(source->GetIndices().size(), size_t(model->mesh_facenum[0]));
	EXPECT_EQ(source->GetMaterials().size(), 1u);

	// Again on the same root: nothing new.
	instance->Instantiate(root);
	EXPECT_EQ(root.Children().size(), expected);
	EXPECT_EQ(instance->GetBodyEntities()[size_t(torsoId)], torso.GetUUID());

	// A second instance of the asset shares its meshes: no new mesh is built.
	const size_t meshSources = MemoryAssetsOfType(AssetType::MeshSource);
	Entity second = AddRoot(GetScene(), asset);
	Build(second);
	EXPECT_EQ(second.Children().size(), expected);
	EXPECT_EQ(MemoryAssetsOfType(AssetType::MeshSource), meshSources);
	EXPECT_EQ(ChildNamed(second, "torso_geom").GetComponent<StaticMeshComponent>().StaticMesh, mesh->Handle);
}

TEST_F(MujocoSceneInstanceInstantiateTest, NamesProxiesVisibilityAndPlanes)
{
	const Ref<MujocoSceneAsset> asset = AddMujocoAsset("names", NamesModel);
	Entity root = AddRoot(GetScene(), asset);
	Entity handMade = AddEntity(GetScene(), "holder", root);
	Entity proxy = AddEntity(GetScene(), "proxy", {}, { 7, 7, 7 }, UUID(123));
	Ref<MujocoSceneInstance> instance = Build(root);
	ASSERT_TRUE(instance->IsCompiled());
	const mjModel* model = instance->GetModel();

	EXPECT_EQ(ChildNamed(root, "holder"), handMade) << "a body adopts the child that bears its name";
	EXPECT_EQ(handMade.GetComponent<MujocoBodyComponent>().ID, mj_name2id(model, mjOBJ_BODY, "holder"));

	// The site named like its body has an entity of its own; the body's keeps the body's pose.
	Entity body = ChildNamed(root, "tip");
	Entity site = ChildNamed(root, "tip (site)");
	ASSERT_TRUE(body && site);
	EXPECT_EQ(instance->GetSiteEntities()[0], site.GetUUID());
	EXPECT_NEAR(GetScene().GetWorldSpaceTransform(site).Translation.x - GetScene().GetWorldSpaceTransform(body).Translation.x, 0.1f, 1e-6f);

	EXPECT_FALSE(ChildNamed(root, "hidden")) << "group 3 is not visible";
	EXPECT_FALSE(ChildNamed(root, "hidden (collider)"));
	EXPECT_EQ(instance->GetGeomEntities()[size_t(mj_name2id(model, mjOBJ_GEOM, "hidden"))], UUID(0));

	EXPECT_FALSE(ChildNamed(root, "ghost").GetComponent<StaticMeshComponent>().Visible) << "alpha 0";
	Entity window = ChildNamed(root, "window");
	EXPECT_TRUE(window.GetComponent<StaticMeshComponent>().Visible);
	const Ref<StaticMesh> windowMesh = AssetManager::GetAsset<StaticMesh>(window.GetComponent<StaticMeshComponent>().StaticMesh);
	const Ref<MaterialAsset> glass = AssetManager::GetAsset<MaterialAsset>(AssetManager::GetAsset<MeshSource>(windowMesh->GetMeshSource())->GetMaterials()[0]);
	ASSERT_TRUE(glass);
	EXPECT_TRUE(glass->IsTransparent());
	EXPECT_NEAR(glass->GetTransparency(), 0.5f, 1e-6f);
	EXPECT_NEAR(glass->GetRoughness(), 0.7f, 1e-6f);
	EXPECT_EQ(glass->GetAlbedoColor(), glm::vec3(0, 0, 1));

	const int unnamed = mj_name2id(model, mjOBJ_GEOM, "window") + 1;
	EXPECT_TRUE(ChildNamed(root, fmt::format("geom_{}", unnamed)));

	// The proxy geom is registered against its scene entity, which keeps its own place.
	const int proxyGeom = mj_name2id(model, mjOBJ_GEOM, "pindo_geom_123");
	EXPECT_EQ(instance->GetGeomEntities()[size_t(proxyGeom)], UUID(123));
	EXPECT_EQ(proxy.GetComponent<MujocoGeomComponent>().ID, proxyGeom);
	EXPECT_EQ(proxy.GetComponent<TransformComponent>().Translation, glm::vec3(7, 7, 7));
	EXPECT_FALSE(proxy.HasComponent<StaticMeshComponent>());

	// The plane keeps whatever rotation its entity has.
	Entity floor = ChildNamed(root, "floor");
	EXPECT_EQ(floor.GetComponent<TransformComponent>().GetRotation(), glm::quat(1, 0, 0, 0));
	const glm::quat tilted = glm::angleAxis(0.3f, glm::vec3(0, 0, 1));
	floor.GetComponent<TransformComponent>().SetRotation(tilted);
	instance->Instantiate(root);
	EXPECT_NEAR(glm::dot(floor.GetComponent<TransformComponent>().GetRotation(), tilted), 1.0f, 1e-6f);
}

TEST_F(MujocoSceneInstanceInstantiateTest, NothingIsCreatedWithoutAModel)
{
	Entity root = AddRoot(GetScene(), AddMujocoAsset("broken", "<mujoco><worldbody><body><geom type='nope'/></body></worldbody></mujoco>"));
	Ref<MujocoSceneInstance> instance = Build(root);
	ASSERT_FALSE(instance->IsCompiled());
	instance->Instantiate(root);
	instance->Instantiate(Entity());
	EXPECT_TRUE(root.Children().empty());
}

} // namespace Vorna
