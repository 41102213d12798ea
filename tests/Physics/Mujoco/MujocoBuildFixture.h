#pragma once

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Scene/MujocoSceneFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

// Runtime scenes (the fixture's scene is one) with MuJoCo roots and collider proxies placed by
// hand, and the model cache folder of the fixture's project.
class MujocoBuildFixture : public MujocoSceneFixture
{
protected:
	// A MuJoCo scene asset of one of the shared fixture files (quadruped.xml with its torso mesh).
	Ref<MujocoSceneAsset> AddFixtureAsset(const std::string& name, UUID handle = UUID())
	{
		if (!std::filesystem::exists(m_Folder / "meshes"))
		{
			EXPECT_TRUE(WriteMujocoFixtures(m_Folder));
		}
		std::filesystem::copy_file(MujocoFixturesDirectory() / (name + ".xml"), m_Folder / (name + ".xml"),
		                           std::filesystem::copy_options::overwrite_existing);
		auto asset = Ref<MujocoSceneAsset>::Create(m_Folder / (name + ".xml"));
		asset->Handle = handle;
		m_Assets->Known[asset->Handle] = asset;
		return asset;
	}

	// An entity of `scene` with this UUID (a fresh one for 0), placed locally under `parent` when
	// that is valid.
	static Entity AddEntity(Scene& scene, const std::string& name, Entity parent = {}, const glm::vec3& translation = glm::vec3(0.0f), UUID id = 0)
	{
		Entity entity = scene.CreateEntityWithID(id != 0 ? id : UUID(), EntityDomain::Client, name, true);
		if (parent)
			entity.SetParent(parent);
		entity.GetComponent<TransformComponent>().Translation = translation;
		return entity;
	}

	// A MuJoCo root for `asset`, not yet built.
	static Entity AddRoot(Scene& scene, const Ref<MujocoSceneAsset>& asset, const glm::vec3& translation = glm::vec3(0.0f), UUID id = 0)
	{
		Entity root = AddEntity(scene, asset->GetName(), {}, translation, id);
		root.AddComponent<MujocoSceneComponent>(asset->Handle);
		return root;
	}

	// Builds `root`'s instance as the scene does.
	static Ref<MujocoSceneInstance> Build(Entity root, MujocoCompileProgress* progress = nullptr)
	{
		auto instance = Ref<MujocoSceneInstance>::Create(root.GetComponent<MujocoSceneComponent>().MujocoScene, root, progress);
		root.GetComponent<MujocoSceneComponent>().Instance = instance;
		return instance;
	}

	static void SetEuler(Entity entity, const glm::vec3& euler) { entity.GetComponent<TransformComponent>().SetRotationEuler(euler); }

	std::filesystem::path CacheFolder() const { return m_Folder / "Cache" / "Mujoco" / "Models"; }

	// The names of the files in the model cache folder, sorted.
	std::vector<std::string> CacheFiles() const
	{
		std::vector<std::string> names;
		std::error_code error;
		for (const auto& entry : std::filesystem::directory_iterator(CacheFolder(), error))
			names.push_back(entry.path().filename().string());
		std::sort(names.begin(), names.end());
		return names;
	}
};

} // namespace Vorna::TestSupport
