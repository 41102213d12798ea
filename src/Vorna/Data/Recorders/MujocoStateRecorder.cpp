#include "Vorna/Data/Recorders/MujocoStateRecorder.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoEntityNames.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <mujoco/mujoco.h>

#include <fmt/format.h>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace Vorna::Data {

namespace {

constexpr std::array<const char*, 7> FreeJointSuffixes = { "_x", "_y", "_z", "_qw", "_qx", "_qy", "_qz" };
constexpr std::array<const char*, 4> BallJointSuffixes = { "_qw", "_qx", "_qy", "_qz" };
constexpr std::array<const char*, 1> NoSuffix = { "" };

std::span<const char* const> SuffixesOf(const mjModel& model, int32_t joint)
{
	switch (model.jnt_type[joint])
	{
		case mjJNT_FREE: return FreeJointSuffixes;
		case mjJNT_BALL: return BallJointSuffixes;
		default: return NoSuffix;
	}
}

std::string NameOr(const mjModel& model, int type, int32_t id, const char* fallback)
{
	const char* name = mj_id2name(&model, type, id);
	return name ? std::string(name) : fmt::format("{}_{}", fallback, id);
}

// The first label not taken yet: the label itself, else "<label>_L1", "<label>_L2", ...
std::string MakeUnique(const std::string& label, std::unordered_set<std::string>& taken)
{
	std::string unique = label;
	for (uint32_t k = 1; taken.contains(unique); ++k)
		unique = fmt::format("{}_L{}", label, k);
	taken.insert(unique);
	return unique;
}

// Calls `visit(entity, instance)` for every MuJoCo scene with an instance, in the order of the
// registry's view of MujocoSceneComponent.
void ForEachMujocoScene(Scene& scene, const std::function<void(Entity, MujocoSceneInstance&)>& visit)
{
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<MujocoSceneComponent>())
	{
		Entity entity(handle, &scene);
		if (const Ref<MujocoSceneInstance>& instance = entity.GetComponent<MujocoSceneComponent>().Instance)
			visit(entity, *instance);
	}
}

// The name a dataset gives the robot: the MJCF model's "model" attribute, else the name of the
// asset file it was compiled from. MuJoCo names a model without the attribute "MuJoCo Model".
std::string RobotTypeOf(const MujocoSceneInstance& instance)
{
	const mjModel& model = *instance.GetModel();
	const std::string name = model.names ? std::string(model.names) : std::string();
	if (!name.empty() && name != "MuJoCo Model")
		return name;
	if (Ref<MujocoSceneAsset> asset = AssetManager::GetAsset<MujocoSceneAsset>(instance.GetAssetHandle()))
		return asset->GetName();
	return {};
}

} // namespace

size_t MujocoStateRecorder::ModelKeyHash::operator()(const ModelKey& key) const
{
	return std::hash<const void*>()(key.Model) ^ (std::hash<uint64_t>()(key.Generation) * 0x9E3779B97F4A7C15ull);
}

MujocoStateRecorder::MujocoStateRecorder(Scene* scene, JointSelection joints) : DataRecorder(scene), m_Joints(joints)
{
}

PolicyReadout MujocoStateRecorder::ReadPolicyState(const MujocoSceneInstance& instance) const
{
	return ReadPolicies(instance);
}

bool MujocoStateRecorder::InitMetaData()
{
	return InitMujocoMetaData();
}

const MujocoModelTables& MujocoStateRecorder::TablesFor(const MujocoSceneInstance& instance)
{
	const ModelKey key{ instance.GetModel(), instance.GetModelGeneration() };
	auto it = m_ModelTables.find(key);
	if (it == m_ModelTables.end())
		it = m_ModelTables.emplace(key, MujocoModelTables::Build(*instance.GetModel(), m_Joints)).first;
	return it->second;
}

void MujocoStateRecorder::AppendNames(const MujocoSceneInstance& instance, const MujocoModelTables& tables)
{
	const mjModel& model = *instance.GetModel();
	SessionMeta& meta = m_Info->Meta;
	const size_t base = meta.ActionNames.size();
	for (int32_t actuator = 0; actuator < model.nu; ++actuator)
		meta.ActionNames.push_back(NameOr(model, mjOBJ_ACTUATOR, actuator, "actuator"));

	// A joint is labelled after the first actuator that drives it; an undriven one after the
	// entity it was made for, when the model builder made it for one, else by its own name.
	auto labelOf = [&](int32_t joint, const std::string& source) -> std::string {
		for (int32_t actuator = 0; actuator < model.nu; ++actuator)
		{
			if (tables.DrivenJoints[size_t(actuator)] == joint)
				return meta.ActionNames[base + size_t(actuator)];
		}
		if (const std::optional<UUID> id = EntityOfMujocoJointName(source))
		{
			if (Entity entity = m_Scene->TryGetEntityWithUUID(*id))
				return entity.Name();
		}
		return source;
	};

	std::unordered_set<std::string> taken;
	for (int32_t joint = 0; joint < model.njnt; ++joint)
	{
		if (m_Joints == JointSelection::Actuated && !tables.ActuatedJoints[size_t(joint)])
			continue;
		const std::string source = NameOr(model, mjOBJ_JOINT, joint, "joint");
		const std::string label = MakeUnique(labelOf(joint, source), taken);
		for (const char* suffix : SuffixesOf(model, joint))
		{
			meta.ObservationNames.push_back(label + suffix);
			meta.ObservationIdNames.push_back(source + suffix);
		}
	}
}

bool MujocoStateRecorder::InitMujocoMetaData()
{
	SessionMeta& meta = m_Info->Meta;
	meta.ActionNames.clear();
	meta.ObservationNames.clear();
	meta.ObservationIdNames.clear();
	meta.RobotType.clear();
	m_ModelTables.clear();
	m_WidthErrorsReported.clear();
	m_ActionWidth = 0;
	m_ObservationWidth = 0;
	if (!m_Scene)
	{
		VN_CORE_ERROR_TAG("Data", "[DataRecorder] Recording refused: the recorder has no scene.");
		return false;
	}

	uint64_t instances = 0;
	Entity first;
	bool consistent = true;
	ForEachMujocoScene(*m_Scene, [&](Entity entity, MujocoSceneInstance& instance) {
		++instances;
		if (!instance.GetModel())
		{
			VN_CORE_WARN_TAG("Data", "[DataRecorder] '{}' has no compiled MuJoCo model and is not recorded.", entity.Name());
			return;
		}
		const MujocoModelTables& tables = TablesFor(instance);
		if (!first)
		{
			first = entity;
			meta.RobotType = RobotTypeOf(instance);
			m_ActionWidth = tables.ActionWidth;
			m_ObservationWidth = tables.ObservationWidth;
			AppendNames(instance, tables);
			return;
		}
		if (tables.ActionWidth != m_ActionWidth || tables.ObservationWidth != m_ObservationWidth)
		{
			VN_CORE_ERROR_TAG("Data", "[DataRecorder] Recording refused: '{}' has rows of {} action and {} observation values, but '{}' (whose names the dataset uses) has {} and {}.",
				entity.Name(), tables.ActionWidth, tables.ObservationWidth, first.Name(), m_ActionWidth, m_ObservationWidth);
			consistent = false;
		}
	});
	m_Info->EstimatedEntityCount = std::max<uint64_t>(instances, 1);

	if (!first)
	{
		VN_CORE_ERROR_TAG("Data", "[DataRecorder] Recording refused: no MuJoCo scene with a compiled model to record.");
		return false;
	}
	if (m_ObservationWidth == 0)
	{
		VN_CORE_ERROR_TAG("Data", "[DataRecorder] Recording refused: '{}' has no {}joints to record.", first.Name(), m_Joints == JointSelection::Actuated ? "actuated " : "");
		return false;
	}
	return consistent;
}

void MujocoStateRecorder::UpdateData(const StepContext& ctx)
{
	if (m_CurrentBatch)
		ExtractAndAppendToBatch(ctx, *m_CurrentBatch);
}

void MujocoStateRecorder::ExtractAndAppendToBatch(const StepContext&, TimeSliceBuffer& batch)
{
	if (!m_Scene || !m_Info)
		return;
	ForEachMujocoScene(*m_Scene, [&](Entity entity, MujocoSceneInstance& instance) {
		const mjModel* model = instance.GetModel();
		const mjData* data = instance.GetData();
		if (!model || !data)
			return;

		uint8_t flags = 0;
		const PolicyReadout policy = ReadPolicyState(instance);
		if (policy.InferredThisStep)
			flags |= TimeSliceBuffer::NewPolicyStepFlag;
		if (instance.ConsumeResetFlag())
			flags |= TimeSliceBuffer::PostResetFlag;

		const MujocoModelTables& tables = TablesFor(instance);
		const UUID id = entity.GetUUID();
		if (tables.ActionWidth != m_ActionWidth || tables.ObservationWidth != m_ObservationWidth)
		{
			// The model was rebuilt with another shape: its rows no longer fit the dataset's columns.
			if (m_WidthErrorsReported.insert(uint64_t(id)).second)
				VN_CORE_ERROR_TAG("Data", "[DataRecorder] '{}' now has rows of {} action and {} observation values where the dataset has {} and {}; its rows are left out from episode {} frame {} on.",
					entity.Name(), tables.ActionWidth, tables.ObservationWidth, m_ActionWidth, m_ObservationWidth, m_Info->EpisodeIndex, m_Info->FrameCount);
			return;
		}
		AppendMujocoRow(batch, MakeRowHeader(uint64_t(id)), flags, *model, *data, tables, m_Joints, policy);
	});
}

} // namespace Vorna::Data
