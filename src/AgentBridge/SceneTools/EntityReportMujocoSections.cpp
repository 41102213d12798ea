#include "AgentBridge/SceneTools/EntityReportMujocoSections.h"
#include "AgentBridge/SceneTools/EntityReport.h"

#include "Vorna/Animation/MotionGraph/IdentifierNames.h"
#include "Vorna/Animation/MotionGraph/MotionGraphAsset.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Value.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include <mujoco/mujoco.h>

#include <fmt/format.h>

#include <ostream>

namespace Vorna {

namespace {

// "<label><stem of the asset's file>", or "<label><Unknown>" when the lookup fails. A handle the
// registry does not hold (or no open project) gives an empty name.
void WriteAssetName(std::ostream& out, const char* label, UUID handle)
{
	std::string name;
	try
	{
		if (Ref<EditorAssetManager> manager = Project::GetEditorAssetManager())
			name = manager->GetMetadata(handle).FilePath.stem().string();
	}
	catch (const std::exception&)
	{
		name = "<Unknown>";
	}
	out << label << name << "\n";
}

const char* NameOrUnnamed(const mjModel& model, int kind, int64_t index)
{
	const char* name = mj_id2name(&model, kind, int(index));
	return name ? name : "<unnamed>";
}

void WriteNameList(std::ostream& out, const char* label, const mjModel& model, int kind, int64_t count)
{
	out << "  " << label << " (" << count << "):\n";
	for (int64_t index = 0; index < count; ++index)
		out << "    [" << index << "] " << NameOrUnnamed(model, kind, index) << "\n";
}

// The name line of a body or geom that the model may not have.
void WriteModelObjectName(std::ostream& out, Entity entity, const char* label, int kind, int32_t index, mjtSize mjModel::*count)
{
	Ref<MujocoSceneInstance> instance = FindOwningMujocoInstance(entity);
	if (!instance)
	{
		out << "  " << label << ": <unresolved (no ancestor MujocoSceneComponent)>\n";
		return;
	}
	const mjModel* model = instance->GetModel();
	if (!model || index < 0 || index >= model->*count)
	{
		out << "  " << label << ": <out of range>\n";
		return;
	}
	out << "  " << label << ": " << NameOrUnnamed(*model, kind, index) << "\n";
}

// The exposed inputs of the running graph, else of the compiled asset, else a note that neither
// is there.
void WriteExposedInputs(std::ostream& out, const RobotControllerComponent& controller)
{
	if (const Ref<MotionGraph::MotionGraph>& instance = controller.MotionGraphInstance)
	{
		const MotionGraph::GraphInputs& inputs = instance->GetInputs();
		const std::vector<Identifier>& events = instance->GetInputEvents();
		out << "  Exposed Inputs (" << inputs.size() + events.size() << "):\n";
		for (const auto& [id, value] : inputs)
			out << "    [" << DescribeIdentifier(Identifier::FromHash(id)) << "]: " << DescribeChocType(value) << "\n";
		for (const Identifier& event : events)
			out << "    [" << DescribeIdentifier(event) << "]: trigger\n";
		return;
	}

	Ref<MotionGraphAsset> asset = controller.MotionGraph != 0 ? AssetManager::GetAsset<MotionGraphAsset>(controller.MotionGraph) : nullptr;
	if (asset && asset->GetPrototype())
	{
		const MotionGraph::GraphInputs& inputs = asset->GetPrototype()->GetInputs();
		out << "  Exposed Inputs (" << inputs.size() << "):\n";
		for (const auto& [id, value] : inputs)
			out << "    [" << DescribeIdentifier(Identifier::FromHash(id)) << "]: " << DescribeChocType(value) << "\n";
		return;
	}
	out << "  Exposed Inputs: (motion graph not loaded)\n";
}

void WritePolicySlots(std::ostream& out, const std::vector<PolicySlot>& slots)
{
	out << "  Policy Slots (" << slots.size() << "):\n";
	for (size_t index = 0; index < slots.size(); ++index)
	{
		const PolicySlot& slot = slots[index];
		out << "    [" << index << "] Id=" << slot.Id << " Name=\"" << slot.Name << "\" DescriptorPath=\"" << slot.DescriptorPath
			<< "\" Active=" << (slot.Active ? "true" : "false") << " Priority=" << slot.Priority << " DrivenJoints=[";
		for (size_t joint = 0; joint < slot.DrivenJoints.size(); ++joint)
			out << (joint == 0 ? "" : ", ") << slot.DrivenJoints[joint];
		out << "]\n";
	}
}

} // namespace

std::string DescribeIdentifier(const Identifier& id)
{
	const std::string name = MotionGraph::GetName(id);
	if (!name.empty())
		return "Identifier(\"" + name + "\")";
	return fmt::format("Identifier(0x{:x})", id.GetHash());
}

std::string DescribeChocType(const ValueView& value)
{
	switch (value->GetKind())
	{
		case ValueKind::Void: return "void";
		case ValueKind::Bool: return "bool";
		case ValueKind::Int32: return "int";
		case ValueKind::Int64: return "long";
		case ValueKind::Float32: return "float";
		case ValueKind::Float64: return "double";
		case ValueKind::String: return "string";
		case ValueKind::Vector: return "vector";
		case ValueKind::Array: return "array";
		case ValueKind::Object:
		{
			const std::string_view className = value->GetObjectClassName();
			return className.empty() ? "object" : std::string(className);
		}
	}
	return "unknown";
}

Ref<MujocoSceneInstance> FindOwningMujocoInstance(Entity entity)
{
	for (Entity current = entity; current; current = current.GetParent())
	{
		const MujocoSceneComponent* scene = current.TryGetComponent<MujocoSceneComponent>();
		if (scene && scene->Instance)
			return scene->Instance;
	}
	return nullptr;
}

void WriteRobotControllerSection(std::ostream& out, const RobotControllerComponent& controller)
{
	out << "- RobotControllerComponent:\n"
		<< "  Motion Graph Handle: " << uint64_t(controller.MotionGraph) << "\n";
	if (controller.MotionGraph != 0)
		WriteAssetName(out, "  Motion Graph Name: ", controller.MotionGraph);
	else
		out << "  Motion Graph Name: <none>\n";
	WriteExposedInputs(out, controller);
	WritePolicySlots(out, controller.Policies);
	out << "\n";
}

void WriteMujocoSceneSection(std::ostream& out, const MujocoSceneComponent& scene)
{
	out << "- MujocoSceneComponent:\n"
		<< "  MujocoScene Handle: " << uint64_t(scene.MujocoScene) << "\n";
	if (scene.MujocoScene != 0)
		WriteAssetName(out, "  MujocoScene Name: ", scene.MujocoScene);

	const mjModel* model = scene.Instance ? scene.Instance->GetModel() : nullptr;
	if (model)
	{
		WriteNameList(out, "Actuators", *model, mjOBJ_ACTUATOR, model->nu);
		WriteNameList(out, "Joints", *model, mjOBJ_JOINT, model->njnt);
		WriteNameList(out, "Bodies", *model, mjOBJ_BODY, model->nbody);
	}
	else
	{
		out << "  (model not instantiated; actuators/joints/bodies unavailable in edit mode)\n";
	}
	out << "\n";
}

void WriteMujocoBodySection(std::ostream& out, Entity entity, const MujocoBodyComponent& body)
{
	out << "- MujocoBodyComponent:\n"
		<< "  ID: " << body.ID << "\n";
	WriteModelObjectName(out, entity, "Body Name", mjOBJ_BODY, body.ID, &mjModel::nbody);
	out << "\n";
}

void WriteMujocoGeomSection(std::ostream& out, Entity entity, const MujocoGeomComponent& geom)
{
	out << "- MujocoGeomComponent:\n"
		<< "  ID: " << geom.ID << "\n"
		<< "  Type: " << geom.Type << "\n";
	WriteModelObjectName(out, entity, "Geom Name", mjOBJ_GEOM, geom.ID, &mjModel::ngeom);
	out << "\n";
}

// The report's entry points for these components (the entity has the component).
namespace EntityReport {

void WriteRobotControllerSection(std::ostream& out, const Entity& entity)
{
	Vorna::WriteRobotControllerSection(out, entity.GetComponent<RobotControllerComponent>());
}

void WriteMujocoSceneSection(std::ostream& out, const Entity& entity) { Vorna::WriteMujocoSceneSection(out, entity.GetComponent<MujocoSceneComponent>()); }

void WriteMujocoBodySection(std::ostream& out, const Entity& entity)
{
	Vorna::WriteMujocoBodySection(out, entity, entity.GetComponent<MujocoBodyComponent>());
}

void WriteMujocoGeomSection(std::ostream& out, const Entity& entity)
{
	Vorna::WriteMujocoGeomSection(out, entity, entity.GetComponent<MujocoGeomComponent>());
}

} // namespace EntityReport

} // namespace Vorna
