// The entity reader's second pass: robot controllers, read once every MuJoCo scene instance of the
// list exists, because their motion graph instances are built on those compiled models.
#include "Vorna/Scene/Serialization/SceneEntityReader.h"

#include "Vorna/Animation/MotionGraph/MotionGraphAsset.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneFilePaths.h"

namespace Vorna {

namespace {

constexpr const char* LogTag = "SceneSerializer";

// Writes the file's value into the input, converted to the input's current kind; inputs of other
// kinds keep their value. Throws the YAML library's conversion error when the value does not fit.
void AssignGraphInput(Value& input, const YAML::Node& value)
{
	switch (input.GetKind())
	{
		case ValueKind::Bool: input = Value(SceneYaml::As<bool>(value)); break;
		case ValueKind::Int32: input = Value(SceneYaml::As<int32_t>(value)); break;
		case ValueKind::Int64: input = Value(SceneYaml::As<int64_t>(value)); break;
		case ValueKind::Float32: input = Value(SceneYaml::As<float>(value)); break;
		case ValueKind::Float64: input = Value(SceneYaml::As<double>(value)); break;
		case ValueKind::Object:
		{
			if (input.GetObjectClassName() != "vec<3,float,0>" || input.Size() < 3)
				break;
			const glm::vec3 vector = value.as<glm::vec3>();
			for (uint32_t i = 0; i < 3; ++i)
				input.SetMember(input.GetObjectMemberAt(i).Name, Value(vector[int(i)]));
			break;
		}
		default: break;
	}
}

void ReadGraphInputs(const YAML::Node& inputs, MotionGraph::MotionGraph& graph)
{
	for (const auto& entry : inputs)
	{
		const uint32_t id = SceneYaml::As<uint32_t>(entry.first);
		Value* input = graph.TryGetInput(id);
		if (!input)
		{
			EditorAppLog::Warn("Input with id {0} was not found in animation graph, while deserializing animation component.", id);
			continue;
		}
		try
		{
			AssignGraphInput(*input, entry.second);
		}
		catch (const YAML::Exception& error)
		{
			EditorAppLog::Warn("Input with id {0}: {1} while derializing animation component.", id, error.what());
		}
	}
}

PolicySlot ReadPolicySlot(const YAML::Node& node, Entity entity)
{
	PolicySlot slot;
	slot.Id = SceneYaml::As<uint32_t>(node["Id"], 0);
	slot.Name = SceneYaml::As<std::string>(node["Name"], "");
	slot.DescriptorPath = SceneYaml::As<std::string>(node["DescriptorPath"], "");
	slot.Active = SceneYaml::As<bool>(node["Active"], false);
	slot.Priority = SceneYaml::As<int32_t>(node["Priority"], 0);
	slot.ClampObservationForUnclaimedJoints = SceneYaml::As<bool>(node["ClampObservationForUnclaimedJoints"], true);
	if (const YAML::Node joints = node["DrivenJoints"]; SceneEntityReader::IsSequence(joints))
	{
		for (const YAML::Node& joint : joints)
			slot.DrivenJoints.push_back(SceneYaml::As<std::string>(joint));
	}

	if (!SceneFilePaths::IsInsideProject(slot.DescriptorPath))
	{
		VN_CORE_ERROR_TAG(LogTag, "Entity {}: the descriptor path '{}' of policy {} lies outside the project folder; it is cleared", entity.GetUUID(), slot.DescriptorPath, slot.Id);
		slot.DescriptorPath.clear();
	}
	return slot;
}

} // namespace

void SceneEntityReader::ReadRobotControllers()
{
	for (const auto& [entity, node] : m_RobotControllers)
		ReadRobotController(node, entity);
}

void SceneEntityReader::ReadRobotController(const YAML::Node& node, Entity entity)
{
	RobotControllerComponent* controller = AddComponentOrSkip<RobotControllerComponent>(entity, "RobotControllerComponent");
	if (!controller)
		return;

	controller->MotionGraph = CheckAssetReference(node["MotionGraph"].as<UUID>(UUID(0)), AssetType::MotionGraph);
	if (controller->MotionGraph != 0)
	{
		Ref<MotionGraphAsset> graph = AssetManager::GetAsset<MotionGraphAsset>(controller->MotionGraph);
		Ref<MujocoSceneInstance> instance = graph && graph->GetPrototype() ? m_Scene->FindMujocoInstance(entity) : nullptr;
		if (instance)
			controller->MotionGraphInstance = graph->CreateInstance(instance->GetAssetHandle(), instance->GetModel(), instance->GetData(), controller->MotionGraphInstance);
	}

	if (const YAML::Node inputs = node["GraphInputs"]; inputs && controller->MotionGraphInstance)
		ReadGraphInputs(inputs, *controller->MotionGraphInstance);

	if (const YAML::Node policies = node["Policies"])
	{
		controller->Policies.clear();
		controller->Policies.reserve(policies.size());
		for (const YAML::Node& policy : policies)
			controller->Policies.push_back(ReadPolicySlot(policy, entity));
	}
}

} // namespace Vorna
