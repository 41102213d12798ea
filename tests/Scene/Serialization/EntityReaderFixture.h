#pragma once

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Serialization/SceneLoadProgress.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "Scene/MujocoSceneFixture.h"

#include <yaml-cpp/yaml.h>

#include <string>

namespace Vorna::TestSupport {

// A scene with an active project (fake asset manager) into which entity lists are read from YAML text.
class EntityReaderFixture : public MujocoSceneFixture
{
protected:
	// Reads the entity list `yaml` (a YAML sequence of entity records) into the scene.
	void ReadEntities(const std::string& yaml, SceneLoadProgress* progress = nullptr)
	{
		SceneSerializer::DeserializeEntities(YAML::Load(yaml), m_Scene, progress);
	}

	// Reads a one-record list and returns the record's entity.
	Entity ReadOne(const std::string& yaml)
	{
		ReadEntities(yaml);
		const auto& entities = GetScene().GetEntityMap();
		EXPECT_EQ(entities.size(), 1u) << yaml;
		return entities.empty() ? Entity() : entities.begin()->second;
	}

	// Registers an asset of type T under a fresh handle.
	template<typename T>
	Ref<T> AddAsset()
	{
		auto asset = Ref<T>::Create();
		asset->Handle = UUID();
		m_Assets->Known[asset->Handle] = asset;
		return asset;
	}
};

} // namespace Vorna::TestSupport
