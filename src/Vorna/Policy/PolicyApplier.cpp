#include "Vorna/Policy/PolicyApplier.h"

#include "Vorna/OnnxBridge/Session.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/PolicyRuntime.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace Vorna::Policy {

PolicyApplier::PolicyApplier() = default;

PolicyApplier::~PolicyApplier()
{
	Clear();
}

void PolicyApplier::Clear()
{
	// Runtimes borrow their sessions from the cache: they go first.
	m_Loaded.clear();
	m_ApplyOrder.clear();
	m_Runtimes.clear();
	m_SessionCache.clear();
	m_BoundModel = nullptr;
	m_BoundData = nullptr;
	m_BoundGeneration = 0;
}

void PolicyApplier::LoadSlot(SlotRuntime& entry, const std::string& path, Scene& scene, mjModel* model, mjData* data)
{
	PolicyRuntime& runtime = *entry.Runtime;
	runtime.SetModel(model, data);
	runtime.RequestPolicy(path);
	if (!runtime.EnsurePolicyLoaded())
		return;
	int32_t decimation = runtime.GetDescriptor().Decimation;
	if (decimation <= 0)
	{
		const uint32_t substeps = scene.GetSettings().MujocoSettings.Substeps;
		decimation = substeps > 1 ? int32_t(std::min<uint32_t>(substeps, uint32_t(std::numeric_limits<int32_t>::max()))) : 1;
	}
	runtime.SetDecimation(decimation);
	runtime.OnPolicyLoaded();
	entry.DescriptorPath = path;
}

void PolicyApplier::SyncRuntimes(Scene* scene, mjModel* model, mjData* data)
{
	if (!scene || !model || !data)
		return;

	std::unordered_set<SlotKey, SlotKeyHash> seen;
	bool modelReplaced = false;
	bool generationKnown = false;
	for (ECS::EntityHandle handle : scene->GetAllEntitiesWith<RobotControllerComponent, MujocoSceneComponent>())
	{
		const Entity robot(handle, scene);
		const Ref<MujocoSceneInstance>& instance = robot.GetComponent<MujocoSceneComponent>().Instance;
		if (!instance || instance->GetModel() != model)
			continue;

		if (!generationKnown)
		{
			// A model rebuilt in place may reuse the old addresses: the generation tells them apart.
			generationKnown = true;
			const uint64_t generation = instance->GetModelGeneration();
			modelReplaced = generation != m_BoundGeneration || model != m_BoundModel || data != m_BoundData;
			if (modelReplaced)
			{
				for (auto& [key, entry] : m_Runtimes)
					entry.DescriptorPath.clear();
				m_ApplyOrder.clear();
				m_BoundModel = model;
				m_BoundData = data;
				m_BoundGeneration = generation;
			}
		}

		const UUID entityId = robot.GetComponent<IDComponent>().ID;
		for (const PolicySlot& slot : robot.GetComponent<RobotControllerComponent>().Policies)
		{
			if (!slot.Active || slot.DescriptorPath.empty() || slot.Id == 0)
				continue;
			const SlotKey key{ entityId, slot.Id };
			seen.insert(key);
			SlotRuntime& entry = m_Runtimes[key];
			const bool pathChanged = entry.DescriptorPath != slot.DescriptorPath;
			if (!entry.Runtime)
				entry.Runtime = std::make_unique<PolicyRuntime>();
			entry.Runtime->SetSessionCache(&m_SessionCache);
			entry.Priority = slot.Priority;
			entry.ClampObservationForUnclaimedJoints = slot.ClampObservationForUnclaimedJoints;
			std::unordered_set<std::string> drivenJoints(slot.DrivenJoints.begin(), slot.DrivenJoints.end());
			const bool jointsChanged = drivenJoints != entry.DrivenJoints;
			entry.DrivenJoints = std::move(drivenJoints);
			if (pathChanged)
				LoadSlot(entry, slot.DescriptorPath, *scene, model, data);
			const bool loadedNow = pathChanged && entry.DescriptorPath == slot.DescriptorPath;
			if (entry.Runtime->IsLoaded())
			{
				// The mask is the same as last time unless the whitelist changed or a load reset it;
				// setting it again every step would only cost allocations.
				if (jointsChanged || loadedNow)
					entry.Runtime->SetDrivenJointMask(entry.DrivenJoints);
				entry.Runtime->SetClampObservationForUnclaimedJoints(entry.ClampObservationForUnclaimedJoints);
			}
		}
	}

	for (auto it = m_Runtimes.begin(); it != m_Runtimes.end();)
	{
		if (seen.contains(it->first))
		{
			++it;
			continue;
		}
		// The dropped policy's torques must not keep acting; only data it is still bound to is
		// written, never a model that was replaced.
		if (generationKnown && !modelReplaced && it->second.Runtime && it->second.Runtime->IsLoaded())
			it->second.Runtime->ZeroAppliedTorques(data);
		std::erase(m_ApplyOrder, it->second.Runtime.get());
		it = m_Runtimes.erase(it);
	}
}

void PolicyApplier::EnsureRuntimesLoaded(Scene* scene, mjModel* model, mjData* data)
{
	SyncRuntimes(scene, model, data);
}

void PolicyApplier::Apply(Scene* scene, mjModel* model, mjData* data)
{
	if (!scene || !model || !data)
		return;
	SyncRuntimes(scene, model, data);

	m_Loaded.clear();
	for (const auto& [key, entry] : m_Runtimes)
	{
		if (entry.Runtime && entry.Runtime->IsLoaded())
			m_Loaded.push_back(&entry);
	}
	std::sort(m_Loaded.begin(), m_Loaded.end(), [](const SlotRuntime* a, const SlotRuntime* b) { return a->Priority < b->Priority; });

	m_ApplyOrder.clear();
	for (size_t i = 0; i < m_Loaded.size(); ++i)
	{
		PolicyRuntime& runtime = *m_Loaded[i]->Runtime;
		runtime.SetOverlay(i != 0);
		runtime.ApplyControl(data);
		m_ApplyOrder.push_back(&runtime);
	}
}

void PolicyApplier::ReseedAllPolicyRuntimes()
{
	for (auto& [key, entry] : m_Runtimes)
	{
		if (entry.Runtime && entry.Runtime->IsLoaded())
			entry.Runtime->ReseedPDTargetsFromCurrentQpos();
	}
}

bool PolicyApplier::HasReadySlot() const
{
	return std::any_of(m_Runtimes.begin(), m_Runtimes.end(), [](const auto& item) { return item.second.Runtime && item.second.Runtime->IsLoaded(); });
}

bool PolicyApplier::ControlsJointId(int jointId) const
{
	if (jointId < 0)
		return false;
	for (const auto& [key, entry] : m_Runtimes)
	{
		if (entry.Runtime && entry.Runtime->IsLoaded() && entry.Runtime->GetDrivenJointIds().contains(jointId))
			return true;
	}
	return false;
}

bool PolicyApplier::DidAnyInferThisStep() const
{
	return std::any_of(m_Runtimes.begin(), m_Runtimes.end(),
	                   [](const auto& item) { return item.second.Runtime && item.second.Runtime->InferredThisStep(); });
}

PolicyRuntime* PolicyApplier::GetSlotRuntime(UUID entityId, uint32_t slotId) const
{
	const auto it = m_Runtimes.find(SlotKey{ entityId, slotId });
	return it != m_Runtimes.end() ? it->second.Runtime.get() : nullptr;
}

const std::vector<double>& PolicyApplier::CollectJointTargets(const mjModel* model)
{
	m_JointTargets.clear();
	if (!model || !HasReadySlot())
		return m_JointTargets;
	m_JointTargets.assign(size_t(model->njnt), std::numeric_limits<double>::quiet_NaN());
	// In apply order: a later runtime's torque overwrote an earlier one's on a shared joint.
	for (const PolicyRuntime* runtime : m_ApplyOrder)
	{
		if (!runtime->IsLoaded() || runtime->GetModel() != model)
			continue;
		const std::vector<int32_t>& ids = runtime->GetJointIds();
		const std::vector<float>& targets = runtime->GetPDTargets();
		const std::vector<bool>& mask = runtime->GetDrivenMask();
		for (size_t i = 0; i < ids.size() && i < targets.size(); ++i)
		{
			if ((i < mask.size() && !mask[i]) || ids[i] < 0 || ids[i] >= model->njnt)
				continue;
			m_JointTargets[size_t(ids[i])] = targets[i];
		}
	}
	return m_JointTargets;
}

} // namespace Vorna::Policy
