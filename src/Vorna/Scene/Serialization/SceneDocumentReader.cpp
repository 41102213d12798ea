// The scene-level reader: the document around the entity list.
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneLoadProgress.h"
#include "Vorna/Scene/Serialization/SceneSettingsReader.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

namespace Vorna {

bool SceneSerializer::DeserializeFromYAML(const std::string& yaml, SceneLoadProgress* progress)
{
	const YAML::Node document = YAML::Load(yaml);
	if (!document.IsMap())
		return false;
	const YAML::Node name = document["Scene"];
	if (!name)
		return false;

	m_Scene->SetName(SceneYaml::As<std::string>(name));
	VN_CORE_INFO_TAG("AssetManager", "Deserializing scene '{0}'", m_Scene->GetName());

	if (const YAML::Node settings = document["SceneSettings"])
		ReadSceneSettings(settings, *m_Scene);

	if (const YAML::Node prefabs = document["PrefabManager"])
	{
		PrefabManager& manager = m_Scene->GetPrefabManager();
		for (const YAML::Node& prefab : prefabs)
		{
			const UUID prefabID = prefab["PrefabID"].as<UUID>();
			if (const YAML::Node instances = prefab["Instances"])
			{
				for (const YAML::Node& instance : instances)
					manager.RegisterEntity(prefabID, instance.as<UUID>());
			}
		}
	}

	if (const YAML::Node entities = document["Entities"])
	{
		if (progress)
			progress->IsParsing = false;
		DeserializeEntities(entities, m_Scene, progress);
	}

	m_Scene->SortEntities();
	return true;
}

} // namespace Vorna
