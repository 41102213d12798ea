#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Mujoco/MujocoFwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace OnnxBridge {
class Session;
}

namespace Vorna {
class Scene;
}

namespace Vorna::Policy {

class PolicyRuntime;

// Runs the learned control policies of one MuJoCo scene instance: one runtime per active policy
// slot (keyed by robot entity and slot id) of every robot of the instance, loaded from the slot's
// descriptor and following changes of the slots, and the ONNX sessions they share. Each Apply runs
// the loaded runtimes in priority order: the first as the primary policy, the others as overlays.
//
// A rebuilt model (the instance's model generation changed) rebinds every runtime to the new
// model and data and sets it up again before it runs, so no runtime outlives the model it mapped.
//
// The step hooks and queries are virtual so that tests can stand in a recording applier.
// Main thread only; no lock.
class PolicyApplier
{
public:
	struct SlotKey
	{
		UUID EntityID;
		uint32_t SlotId = 0;
		bool operator==(const SlotKey&) const = default;
	};
	struct SlotKeyHash
	{
		size_t operator()(const SlotKey& key) const { return size_t(uint64_t(key.EntityID) ^ (uint64_t(key.SlotId) << 1)); }
	};
	struct SlotRuntime
	{
		std::unique_ptr<PolicyRuntime> Runtime;
		std::string DescriptorPath; // the slot path the runtime last loaded; empty until then
		int32_t Priority = 0;       // lower runs first
		std::unordered_set<std::string> DrivenJoints;
		bool ClampObservationForUnclaimedJoints = false;
	};

	PolicyApplier();
	virtual ~PolicyApplier();

	PolicyApplier(const PolicyApplier&) = delete;
	PolicyApplier& operator=(const PolicyApplier&) = delete;

	// Drops every runtime, then every cached session.
	virtual void Clear();
	// Brings the runtimes in line with the slots of the robots whose instance owns `model`: creates,
	// loads, reloads on a changed path or a rebuilt model, refreshes priority, driven joints and the
	// clamp flag, and drops runtimes of slots that are gone. Nothing when any argument is null.
	void SyncRuntimes(Scene* scene, mjModel* model, mjData* data);
	// SyncRuntimes only: loads without running a control step.
	virtual void EnsureRuntimesLoaded(Scene* scene, mjModel* model, mjData* data);
	// Synchronises, then runs one control step of every loaded runtime in priority order. One call
	// per simulated step. Nothing when any argument is null.
	virtual void Apply(Scene* scene, mjModel* model, mjData* data);
	// After a simulation reset: every loaded runtime re-seeds its targets from the current pose.
	virtual void ReseedAllPolicyRuntimes();

	// True when any runtime is loaded.
	virtual bool HasReadySlot() const;
	// True when a loaded runtime drives the MuJoCo joint `jointId`; false for a negative id.
	virtual bool ControlsJointId(int jointId) const;
	// True when any runtime had a control tick in its last control step.
	bool DidAnyInferThisStep() const;
	// The runtime of (entity, slot id), loaded or not; null when there is none. Creates nothing.
	PolicyRuntime* GetSlotRuntime(UUID entityId, uint32_t slotId) const;
	// Per MuJoCo joint id (njnt entries): the PD target of the runtime that last wrote the joint's
	// torque, rad (m); NaN for joints no loaded runtime drives. Empty without a model or when no
	// runtime is loaded. Valid until the next call.
	const std::vector<double>& CollectJointTargets(const mjModel* model);

	size_t GetSessionCount() const { return m_SessionCache.size(); }

private:
	void LoadSlot(SlotRuntime& entry, const std::string& path, Scene& scene, mjModel* model, mjData* data);

	std::unordered_map<std::string, std::unique_ptr<OnnxBridge::Session>> m_SessionCache; // by model path
	std::unordered_map<SlotKey, SlotRuntime, SlotKeyHash> m_Runtimes;
	// The model the runtimes are bound to; a change of any of the three means a rebuilt model.
	const mjModel* m_BoundModel = nullptr;
	const mjData* m_BoundData = nullptr;
	uint64_t m_BoundGeneration = 0;
	std::vector<const SlotRuntime*> m_Loaded;  // reused by Apply, so a step allocates nothing
	std::vector<PolicyRuntime*> m_ApplyOrder; // the loaded runtimes in the order of the last Apply
	std::vector<double> m_JointTargets;
};

} // namespace Vorna::Policy
