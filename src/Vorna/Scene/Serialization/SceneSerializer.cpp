#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/PolicyIdsEnum.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PrefabManager.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSettingsWriter.h"
#include "Vorna/Scene/Serialization/SceneTextHash.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace Vorna {

namespace {

using SceneYaml::EmitKeyValue;

void EmitPrefabManager(YAML::Emitter& out, PrefabManager& prefabManager)
{
	// By prefab UUID, so the text does not depend on the hash table's history.
	std::map<uint64_t, const std::vector<UUID>*> prefabs;
	for (const auto& [prefab, instances] : prefabManager.GetInstances())
	{
		if (!instances.empty())
			prefabs.emplace(uint64_t(prefab), &instances);
	}

	SceneYaml::EmitMapSequence(out, "PrefabManager", prefabs, [&](const auto& entry) {
		EmitKeyValue(out, "PrefabID", UUID(entry.first));
		out << YAML::Key << "Instances" << YAML::Value << YAML::BeginSeq;
		for (UUID instance : *entry.second)
			SceneYaml::Emit(out, instance);
		out << YAML::EndSeq;
	});
}

void EmitEntities(YAML::Emitter& out, const Ref<Scene>& scene)
{
	// The pool is walked from its last element to its first; of two entities with one UUID the
	// one met last is written.
	std::map<uint64_t, ECS::EntityHandle> byUUID;
	for (ECS::EntityHandle handle : scene->GetRegistry().view<IDComponent>())
		byUUID[uint64_t(scene->GetRegistry().get<IDComponent>(handle).ID)] = handle;

	out << YAML::Key << "Entities" << YAML::Value << YAML::BeginSeq;
	for (const auto& [uuid, handle] : byUUID)
		SceneSerializer::SerializeEntity(out, Entity(handle, scene.Raw()), scene);
	out << YAML::EndSeq;
}

// The audio engine has no master reverb yet, so its section is an empty map.
void EmitSceneAudio(YAML::Emitter& out)
{
	out << YAML::Key << "SceneAudio" << YAML::Value << YAML::BeginMap << YAML::EndMap;
}

std::vector<PolicyIdEntry> CollectPolicyIds(Scene& scene)
{
	std::vector<PolicyIdEntry> slots;
	for (ECS::EntityHandle handle : scene.GetRegistry().view<RobotControllerComponent>())
	{
		for (const PolicySlot& slot : scene.GetRegistry().get<RobotControllerComponent>(handle).Policies)
		{
			if (!slot.Name.empty() && slot.Id != 0)
				slots.emplace_back(slot.Name, slot.Id);
		}
	}
	return slots;
}

// The scene file's text: the document with the editor camera, ending with a line break as text
// files do.
std::string EmitFileText(SceneSerializer& serializer)
{
	YAML::Emitter out;
	serializer.SerializeToYAML(out, true);
	std::string text;
	text.reserve(out.size() + 1);
	text.append(out.c_str(), out.size());
	text += '\n';
	return text;
}

void ExportPolicyIds(Scene& scene, const std::filesystem::path& scenePath)
{
	const std::vector<PolicyIdEntry> slots = CollectPolicyIds(scene);
	if (slots.empty())
		return;
	std::string error;
	if (!WriteScenePolicyIdsEnum(Project::GetActive(), scenePath.stem().string(), slots, error))
		VN_CORE_WARN("SceneSerializer: {}", error);
}

} // namespace

SceneSerializer::SceneSerializer(const Ref<Scene>& scene) : m_Scene(scene)
{
	VN_CORE_VERIFY(m_Scene, "SceneSerializer needs a scene");
}

void SceneSerializer::ApplyRestPose()
{
	ECS::Registry& registry = m_Scene->GetRegistry();
	for (ECS::EntityHandle handle : registry.view<AnimationComponent>())
	{
		if (const Ref<AnimationGraph::AnimationGraph>& graph = registry.get<AnimationComponent>(handle).AnimationGraphInstance)
			graph->Init(nullptr);
	}
	m_Scene->UpdateAnimation(StepContext{}, false, nullptr);

	for (ECS::EntityHandle handle : registry.view<RobotControllerComponent>())
	{
		if (const Ref<MotionGraph::MotionGraph>& graph = registry.get<RobotControllerComponent>(handle).MotionGraphInstance)
			graph->Init(nullptr);
		const MujocoSceneComponent* mujoco = registry.try_get<MujocoSceneComponent>(handle);
		if (mujoco && mujoco->Instance)
			mujoco->Instance->ResetQposToInitial();
	}
	m_Scene->UpdateRobotControllers(StepContext{}, false, nullptr);
}

void SceneSerializer::SerializeToYAML(YAML::Emitter& out, bool includeEditorCamera)
{
	ApplyRestPose();

	// Numbers are written as text by SceneYaml; these only matter for anything streamed directly.
	out.SetFloatPrecision(9);
	out.SetDoublePrecision(17);
	out << YAML::BeginMap;
	EmitKeyValue(out, "Scene", m_Scene->GetName());
	EmitSceneSettings(out, *m_Scene, includeEditorCamera);
	EmitPrefabManager(out, m_Scene->GetPrefabManager());
	EmitEntities(out, m_Scene);
	EmitSceneAudio(out);
	out << YAML::EndMap;
}

std::string SceneSerializer::SerializeToString(bool includeEditorCamera)
{
	YAML::Emitter out;
	SerializeToYAML(out, includeEditorCamera);
	return std::string(out.c_str(), out.size());
}

bool SceneSerializer::Serialize(const std::filesystem::path& path)
{
	// One emission serves the file and the saved-state hash: hashing the written text leaves out
	// the editor camera, as the unsaved-changes check's own text does.
	const std::string text = EmitFileText(*this);
	return WriteFile(path, text, HashSceneText(text));
}

bool SceneSerializer::Serialize(const std::filesystem::path& path, uint64_t sceneHash)
{
	return WriteFile(path, EmitFileText(*this), sceneHash);
}

bool SceneSerializer::WriteFile(const std::filesystem::path& path, std::string_view text, uint64_t sceneHash)
{
	if (const std::error_code error = WriteFileAtomically(path, text))
	{
		VN_CORE_ERROR_TAG("SceneSerializer", "Failed to save scene '{}' to '{}': {}", m_Scene->GetName(), path.string(), error.message());
		return false;
	}

	// An autosave only protects against a crash; the scene still has unsaved changes.
	if (path.extension() == AutosaveExtension)
		return true;

	ExportPolicyIds(*m_Scene, path);
	m_Scene->SetLastSerializedHash(sceneHash);
	return true;
}

std::filesystem::path SceneSerializer::GetAutosavePath(const std::filesystem::path& scenePath)
{
	std::filesystem::path autosave = scenePath;
	autosave += AutosaveExtension;
	return autosave;
}

uint64_t Scene::ComputeSerializedHash()
{
	Ref<Scene> self(this);
	return HashSceneText(SceneSerializer(self).SerializeToString(false));
}

bool Scene::HasUnsavedChanges()
{
	return ComputeSerializedHash() != m_LastSerializedHash;
}

} // namespace Vorna
