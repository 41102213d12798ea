#pragma once

#include "Vorna/Physics/Mujoco/MujocoFwd.h"
#include "Vorna/Policy/CommandStore.h"
#include "Vorna/Policy/PolicyDescriptor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace OnnxBridge {
class Session;
}

namespace Vorna::Policy {

// One learned policy bound to one robot inside one compiled MuJoCo model: the descriptor, the
// ONNX session it runs (borrowed from the applier's cache), the mapping of its actuated joints to
// MuJoCo addresses, its PD gains and the control state of the running policy.
//
// N below is the descriptor's actuated-joint count; every per-joint table is indexed like that
// list. MuJoCo quantities are in the MuJoCo frame (Z up) unless a name ends in `Vn`.
//
// Use: SetSessionCache, SetModel, RequestPolicy, EnsurePolicyLoaded, then SetDecimation and
// OnPolicyLoaded; from then on ApplyControl once per simulated step. Main thread only; no lock.
class PolicyRuntime
{
public:
	using SessionCache = std::unordered_map<std::string, std::unique_ptr<OnnxBridge::Session>>;

	// Per-joint values that replace the descriptor's until ClearGainOverrides; non-finite fields
	// are ignored.
	struct GainOverride
	{
		float Kp = 0.0f;          // N m / rad (N / m for slides)
		float Kd = 0.0f;          // N m s / rad
		float Effort = 0.0f;      // torque limit, N m; 0 or less: the default clamp of 300
		float ActionScale = 0.0f; // action to position offset, rad per action unit
		float DefaultPos = 0.0f;  // rad (m)
	};

	PolicyRuntime();
	~PolicyRuntime();
	PolicyRuntime(const PolicyRuntime&) = delete;
	PolicyRuntime& operator=(const PolicyRuntime&) = delete;

	// --- Loading and set-up ---------------------------------------------------------------------
	// Binds the model and data the runtime reads and writes (not owned); nothing else.
	void SetModel(mjModel* model, mjData* data);
	// The applier's cache of sessions by model path; without one nothing loads.
	void SetSessionCache(SessionCache* cache) { m_SessionCache = cache; }
	// Remembers the policy id (a descriptor path or a registry id) and marks the runtime not loaded.
	void RequestPolicy(std::string_view id);
	// Loads the requested policy's descriptor, model configuration and session; true at once when
	// it is loaded already. False, with the reason logged, on any failure (the runtime stays
	// unloaded): no descriptor, no joints, no network file, a network that does not load or whose
	// fixed input width differs from the observation layout's.
	bool EnsurePolicyLoaded();
	// Inference every `decimation` control steps (1 below 2).
	void SetDecimation(int32_t decimation);
	// The set-up after a successful load: joint tables, mapping, gains, pose repair (primary only),
	// timing and targets. Ends loaded.
	void OnPolicyLoaded();
	// Forgets the policy and its session (the cache keeps it); not loaded afterwards.
	void Unload();

	// Steps of the above, usable on their own.
	bool LoadOnnxSession();
	void FinalizeJointConfigFromMaps();
	void BuildMappings();
	void ComputePDGains();
	void ApplyArmatureTuning();
	void InitializePoseIfUninitialized();
	void InitializeBasePoseIfInvalid();

	// --- Control ----------------------------------------------------------------------------------
	// One control step of one simulated step on `data`: counts the step, runs the network (or takes
	// the external action) on every decimation-th call, and writes PD torques of the driven joints
	// into qfrc_applied. A tick that cannot infer keeps the current targets. Nothing when not loaded.
	void ApplyControl(mjData* data);
	// Chooses which actuated joints get torques; empty: all. A joint that becomes driven starts at
	// its current position.
	void SetDrivenJointMask(const std::unordered_set<std::string>& names);
	void SetGainOverrides(const std::unordered_map<std::string, GainOverride>& overrides);
	// Gains, limits, armature values, scales and defaults back from the descriptor.
	void ClearGainOverrides();
	// Uses `values` (exactly N) in place of inference on the next tick, or on every tick while
	// `keep`. False, changing nothing, for another length.
	bool SetExternalAction(const std::vector<float>& values, bool keep);
	void ClearExternalAction();
	// Commands by 1-based id in the descriptor's command list. The setters write under the declared
	// name itself; the getters resolve aliases. An unknown id: false, or `def`.
	bool SetCommandFloatById(uint32_t id, float value);
	bool SetCommandBoolById(uint32_t id, bool value);
	float GetCommandFloatById(uint32_t id, float def) const;
	bool GetCommandBoolById(uint32_t id, bool def) const;
	// After a simulation reset: targets from the current joint positions, last action 0, external
	// action dropped, decimation count restarted and, for a primary, settling again.
	void ReseedPDTargetsFromCurrentQpos();
	// Clamps the velocity commands "SetVx", "SetVy" (±2 m/s) and "SetYawRate" (±1 rad/s). False
	// without model or data, else the loaded flag. `dt` is not used.
	bool Process(float dt);
	// Writes 0 into qfrc_applied at the dofs this runtime drives, when `data` is the bound data.
	void ZeroAppliedTorques(mjData* data) const;

	// --- Queries ----------------------------------------------------------------------------------
	// True when `name` is one of the descriptor's actuated joints.
	bool ControlsJointName(std::string_view name) const;
	// Base pose of the free base joint from the bound data: MuJoCo x, y (metres) and yaw (rad about
	// Z). 0 without data (π/2 for the engine-frame yaw) and on a model without a free joint.
	float GetBaseX() const;
	float GetBaseY() const;
	float GetBaseYaw() const;
	// The same in the engine frame (Y up): engine X = -MuJoCo x, engine Z = MuJoCo y.
	float GetBaseXVn() const;
	float GetBaseZVn() const;
	float GetBaseYawVn() const;

	bool IsLoaded() const { return m_Loaded; }
	const std::string& GetLoadedPolicyId() const { return m_LoadedPolicyId; }
	const std::string& GetRequestedPolicyId() const { return m_RequestedPolicyId; }
	const std::vector<std::string>& GetCommandNames() const { return m_CommandNames; }
	const std::vector<float>& GetLastAction() const { return m_LastAction; }
	const std::vector<float>& GetPDTargets() const { return m_PDTargets; }
	const std::vector<int32_t>& GetJointIds() const { return m_JointIds; }
	const std::vector<bool>& GetDrivenMask() const { return m_DrivenMask; }
	const std::unordered_set<int32_t>& GetDrivenJointIds() const { return m_DrivenJointIds; }
	const PolicyDescriptor& GetDescriptor() const { return m_Descriptor; }
	CommandStore& GetCommands() { return m_Commands; }
	int32_t GetDecimation() const { return m_Decimation; }
	float GetControlPeriod() const { return m_ControlPeriod; } // seconds
	const mjModel* GetModel() const { return m_Model; }
	const mjData* GetData() const { return m_Data; }

	bool IsOverlay() const { return m_Overlay; }
	void SetOverlay(bool overlay) { m_Overlay = overlay; }
	void SetClampObservationForUnclaimedJoints(bool clamp) { m_ClampUnclaimed = clamp; }
	// Whether the last control step was a control tick (inference, external action or settling).
	bool InferredThisStep() const { return m_InferredThisStep; }

private:
	// The network's action for this tick into m_Action; false when it cannot run (then the targets
	// stay); `unloaded` is set when the output was too short.
	bool InferAction(bool& unloaded);
	void TakeExternalAction();
	void UpdateTargetsFromAction();
	void ApplyTorques(mjData* data);
	const char* JointName(size_t joint) const;
	bool HasFreeBase() const { return m_HasFreeBase && m_Data; }

	PolicyDescriptor m_Descriptor;
	CommandStore m_Commands;
	std::string m_RequestedPolicyId;
	std::string m_LoadedPolicyId;
	mjModel* m_Model = nullptr;
	mjData* m_Data = nullptr;
	int32_t m_BaseQposAddress = 0;
	int32_t m_BaseDofAddress = 0;
	bool m_HasFreeBase = false; // the model has a free joint: the base getters read it
	bool m_Loaded = false;
	bool m_Overlay = false;
	OnnxBridge::Session* m_Session = nullptr; // owned by the cache
	SessionCache* m_SessionCache = nullptr;
	std::string m_InputName = "observation";
	std::string m_OutputName = "action";
	// The output's shape when the model fixes it (a batch of 1): the network then writes straight
	// into m_Output. Empty for a dynamic output, which ONNX Runtime allocates per run.
	std::vector<int64_t> m_OutputShape;
	std::vector<const char*> m_InputNames;  // m_InputName's text, as RunPreallocated takes it
	std::vector<const char*> m_OutputNames; // m_OutputName's text

	std::vector<int32_t> m_JointQposAddresses; // per joint; -1: unmapped
	std::vector<int32_t> m_JointDofAddresses;  // per joint; -1: unmapped
	std::vector<int32_t> m_JointIds;           // per joint; -1: unmapped
	std::unordered_set<int32_t> m_DrivenJointIds;
	std::vector<bool> m_DrivenMask;
	bool m_ClampUnclaimed = false;
	std::vector<float> m_DefaultPositions; // rad (m)
	std::vector<float> m_ActionScales;
	std::vector<float> m_Kp;
	std::vector<float> m_Kd;
	std::vector<float> m_EffortLimits; // N m (N)
	std::vector<float> m_Armature;
	std::vector<int32_t> m_FrozenJointIndices;
	std::vector<float> m_LastAction;
	std::vector<float> m_PDTargets; // rad (m)
	std::vector<std::string> m_CommandNames;

	int32_t m_Decimation = 1;
	float m_ControlPeriod = 0.0f;     // seconds between inference ticks
	int32_t m_StepsSinceTick = 0;     // control steps counted since the last tick
	int32_t m_SettleTicks = 20;
	int32_t m_SettleTicksRemaining = 0;
	bool m_TorqueFaultLogged = false;
	bool m_InferredThisStep = false;
	std::vector<float> m_ExternalAction;
	bool m_ExternalActionActive = false;
	bool m_ExternalActionKept = false;

	// Reused per tick, so a tick allocates only what ONNX Runtime does.
	std::vector<float> m_Action;
	std::vector<float> m_Observation;
	std::vector<float> m_Input; // the observation in a buffer that stays put, so the session keeps its tensor
	std::vector<float> m_Output;
};

} // namespace Vorna::Policy
