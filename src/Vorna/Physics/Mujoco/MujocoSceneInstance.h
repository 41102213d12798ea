#pragma once

#include "Vorna/Animation/MotionGraph/JointStates.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/Timestep.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Mujoco/MujocoFwd.h"
#include "Vorna/Physics/Mujoco/MujocoPose.h"
#include "Vorna/Physics/Mujoco/MujocoProxyIds.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <atomic>
#include <map>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorna {

class Entity;
class MeshSource;
class MujocoSceneAsset;
class Scene;
struct MujocoBodyComponent;
struct MujocoCompileProgress;
struct StepContext;

namespace Policy {
class PolicyApplier;
}

// The live simulation of one MuJoCo scene in one scene: the compiled model and its data, owned by
// the instance and freed together, built from the MuJoCo scene asset of the root entity that
// carries the MujocoSceneComponent. A failed build leaves a valid instance without model and data
// (or with the model of its last good build), on which every MuJoCo operation does nothing.
//
// In an edited scene the model is the asset's MJCF as MuJoCo compiles it. In a runtime scene (the
// copy made for Play or Simulate) the build also adds the scene's collider proxies and equality
// constraints, keeps compiled models in the project's model cache, and applies the runtime model
// overrides (MujocoModelOverrides.h). Every build ends with a reset to the rest pose and the
// model mirrored under its root as entities (Instantiate).
//
// Every instance that exists is listed process-wide, for the memory totals of the statistics
// panel.
//
// Built and destroyed on the main thread or on the compile job that prepares a play copy;
// GetTotalMemoryStats and GetModelGeneration from any thread; everything else on the main thread.
class MujocoSceneInstance : public RefCounted
{
public:
	// Memory totals over every live instance, in bytes.
	struct MemoryStats
	{
		uint64_t ArenaBytes = 0;     // sum of the data's arena sizes (narena)
		uint64_t PeakArenaBytes = 0; // sum of the data's peak arena use (maxuse_arena)
		uint64_t BufferBytes = 0;    // sum of the data's buffer sizes (nbuffer)
		uint32_t InstanceCount = 0;  // live instances, those without data included
	};

	// One actuator's gain and bias terms, kept while a policy takes the actuator over.
	struct SavedActuatorParams
	{
		double Gain0 = 0.0; // actuator_gainprm[10 i]
		double Bias0 = 0.0; // actuator_biasprm[10 i]
		double Bias1 = 0.0; // actuator_biasprm[10 i + 1]
		double Bias2 = 0.0; // actuator_biasprm[10 i + 2]
	};

	// A body held at a pose by a weld, in the MuJoCo frame.
	struct WeldPose
	{
		glm::vec3 Position = { 0.0f, 0.0f, 0.0f };          // metres, world frame
		glm::quat Rotation = { 1.0f, 0.0f, 0.0f, 0.0f };    // world frame
	};

	// Builds the instance for the MuJoCo scene asset `assetHandle` at `root` (Rebuild). `progress`
	// may be null.
	MujocoSceneInstance(UUID assetHandle, Entity root, MujocoCompileProgress* progress);
	~MujocoSceneInstance() override;

	MujocoSceneInstance(const MujocoSceneInstance&) = delete;
	MujocoSceneInstance& operator=(const MujocoSceneInstance&) = delete;

	// Totals over every instance that exists now; all zero when none does. Any thread.
	static MemoryStats GetTotalMemoryStats();

	// Builds the model for `root` (valid, in its scene): from the model cache when a runtime
	// scene's first build finds its key there, else by parsing the asset's MJCF, adding the
	// runtime scene's proxies and compiling. Every compiled model's arena is grown by at least
	// 64,000,000 bytes before its data is made. On success the new model and data replace the old
	// ones (the simulation starts over from the reference pose) and the generation rises; on
	// failure (unknown asset, parse or compile error, all logged) the instance keeps what it had.
	// Reports its stages to `progress` when it is not null.
	void Rebuild(Entity root, MujocoCompileProgress* progress);

	// Takes the root entity's world matrix: its translation offsets the simulation. Rotation and
	// scale are not carried into MuJoCo; each is reported once per process.
	void SetSceneRootTransform(const glm::mat4& rootWorld);

	// Writes the positions and velocities of every joint that is not free from `states` into the
	// data, within the sizes of both; free bases keep their simulated pose. Null states or a
	// missing model do nothing. Callers follow with KinematicUpdate.
	void ApplyJointStates(const JointStates* states);
	// Keeps a copy of `states` (not null) as the targets of the next control phase.
	void SetPendingJointStates(const JointStates* states);
	const std::optional<JointStates>& GetPendingJointStates() const { return m_PendingJointStates; }
	void ClearPendingJointStates() { m_PendingJointStates.reset(); }
	// Puts the joints at the model's first keyframe (its reference positions when it has none) and
	// stops them; nothing without a model. Saving a scene uses it to store the initial pose.
	void ResetQposToInitial();
	// Recomputes body poses from the joint positions without stepping; nothing without a model.
	void KinematicUpdate();
	// Puts the simulation back to its initial state: keyframe 0's positions, velocities and controls
	// when the model has one, else qpos0 at rest; unless `keepRuntimeState`, the time goes back to 0
	// and the actuators get their authored gains, biases and force ranges back. Clears the solver's
	// warm start, recomputes the derived quantities, reseeds the policies, restarts the motion
	// graphs of the robot controllers this instance serves (no other robot's) and sets the reset
	// flag. Nothing without a model.
	void ResetToInitialState(bool keepRuntimeState);
	// ResetToInitialState(false), the poses written to the entities and their Euler angles made
	// canonical (CanonicalizeDrivenRotations); logs how many bodies, geoms and sites it covered.
	// The scene hierarchy's "reset to canonical pose" command. Nothing without a model or scene.
	void ResetToCanonicalPoseAndSync(const Ref<Scene>& scene);
	// Recomputes the cached Euler angles of every entity this instance drives from its rotation
	// with the standard decomposition, dropping the turns that incremental updates accumulate. The
	// rotations themselves do not change.
	void CanonicalizeDrivenRotations(Scene& scene);
	// True once after each ResetToInitialState, then false until the next: the dataset recorders
	// take it to mark the first row they record after a reset.
	bool ConsumeResetFlag() { return std::exchange(m_ResetDone, false); }
	// One MuJoCo step split into the scene's phases, each of one model time step (set by the
	// build from the runner's period): acquisition (queued wrenches, policies, sanitising, the
	// first half step), control (control law, policies, gravity compensation) and physics (the
	// second half step, the instability report, the wrench queue emptied). The step context is not
	// read. Nothing without a model.
	void SimulateAcquisition(const StepContext& step);
	void SimulateControl(const StepContext& step);
	void SimulatePhysics(const StepContext& step);
	// `count` whole MuJoCo steps in one call, the queued wrenches acting on each; 0 steps leave the
	// time as it is (the queue is still emptied). Nothing without a model.
	void SimulateWithSubsteps(const StepContext& step, size_t count);

	// The export phase of the instance itself: nothing (the scene's export writes the poses).
	void SimulateExport(const StepContext& step);
	// Whole MuJoCo steps until the simulated time has advanced by at least `dt`, holding welded
	// free bodies at their poses after each. No step for dt <= 0 or a time step <= 0, and never more
	// than ceil(dt / timestep) + 1 steps.
	void Simulate(Timestep dt);
	// Loads the queued body wrenches into the data's applied Cartesian forces (zeroed first; only
	// a buffer of nbody x 6 values is added). The queue itself is kept.
	void SetupWrenches();
	// Empties the queued body wrenches.
	void ClearWrenches();
	// Holds every dof driven by an automatically controlled joint actuator against its bias force
	// (gravity, Coriolis) through qfrc_applied; unactuated dofs get 0; dofs of manual actuators and
	// of policy-driven joints keep what their owner wrote.
	void ApplyGravityCompensation();
	// Logs, once per instance, the first dof whose velocity or acceleration is not finite or runs
	// away (|qvel| > 200, |qacc| > 100000), with `phase` naming the caller. Changes nothing.
	void LogInstabilitySnapshotIfNeeded(const char* phase);

	// The control law: turns the pending joint-state targets (the current state where none) into
	// actuator controls, guarded against bad targets and runaway joints. Nothing while the
	// instance is controlled manually.
	void RecalculateControls();
	// Repairs non-finite, out-of-range or runaway positions and velocities of automatically
	// controlled joints before a step.
	void SanitizeJointStateBeforeControl();
	// Copies each actuator's control into its activation, for actuators that have one.
	void ActivateControls();
	// Puts the actuators' gain and bias parameters and force ranges back as the build left them.
	void RestoreAuthoredActuatorParams();
	// Sets or clears the "controlled manually" switch: while set, scripts write the controls and the
	// control law writes none.
	void SetJointStateBypass(bool bypass) { m_JointStateBypass = bypass; }
	bool IsJointStateBypassed() const { return m_JointStateBypass; }

	// Mirrors the model under `root` (its MuJoCo scene root): an entity per named body and site and
	// per geom of a visible group, posed from the current data, geoms with their mesh and material.
	// A second run finds the entities of the first and refreshes them. Nothing for an invalid root,
	// no model or an unknown asset. Main thread or the compile job.
	void Instantiate(Entity root);
	// The state a build leaves: joints at the rest pose with the controls that hold it, activations
	// from the controls, solver state cleared, one forward pass, actuated dofs rebuilt (manual flags
	// cleared), an empty wrench queue.
	void Reset();
	// Zeroes the solver's warm start and cached outputs so no earlier state leaks into the next step.
	void ClearTransientSolverState();
	// One forward pass (mj_forward); nothing without a model.
	void ForwardUpdate();

	// Entity UUIDs by MuJoCo body, geom and site id; 0 where no entity stands for one.
	const std::vector<UUID>& GetBodyEntities() const { return m_BodyEntities; }
	const std::vector<UUID>& GetGeomEntities() const { return m_GeomEntities; }
	const std::vector<UUID>& GetSiteEntities() const { return m_SiteEntities; }
	// The queued body wrenches: nbody x (force xyz, torque xyz), MuJoCo frame, at the centres of mass.
	std::vector<float>& GetWrenchBuffer() { return m_WrenchBuffer; }
	// One byte per dof: 1 for a dof moved by a joint-transmission actuator.
	const std::vector<uint8_t>& GetActuatedDofs() const { return m_ActuatedDofs; }
	// Replaces the policy applier (null leaves the instance without one).
	void SetPolicyApplier(std::unique_ptr<Policy::PolicyApplier> applier);
	// The guards report each kind of repair once per process; this lets each test see its own.
	static void ResetGuardReports();

	// --- Simulation to entities and back (MujocoSceneInstanceSync.cpp) ---------------------------

	// Brings the body, geom and site poses up to the joints' current state (a step leaves them one
	// step behind) and writes them into the entities that stand for them (local transforms solved
	// against each entity's parent; scale never written).
	// Entities that no longer exist are skipped; planes are never moved; a collider proxy is moved
	// only when it has a joint, this instance owns it and the scene runs. Timed under "Mujoco Sync"
	// while the application's profiler is on. Nothing without a model or scene.
	void SyncTransforms(const Ref<Scene>& scene);
	// Moves body `bodyId` (the caller checks it) to the entity's world pose through SetBodyPose:
	// a free body moves, a static child of the world is relocated, an articulated body refuses.
	void SyncBody(const Ref<Scene>& scene, Entity entity, int bodyId);
	// The same with the component's body id; nothing when it is not a body of the model.
	void SyncBody(const Ref<Scene>& scene, Entity entity, const MujocoBodyComponent& body);
	// Moves the body of collider proxy `entity` to the entity's pose: the id is this model's own
	// for the proxy (a scene with several MuJoCo roots gives each model its own ids). Nothing for
	// an entity that is no proxy of this model. Scripts' teleports use it.
	void SyncProxy(const Ref<Scene>& scene, Entity entity);
	// Moves the body of every collider proxy in this model to its entity's pose (box, sphere,
	// capsule, cylinder, then mesh colliders), then one forward pass.
	void SyncProxiesFromScene(const Ref<Scene>& scene);
	// Works out the engine-space vertices and normals of every flex whose mesh slot is filled. No
	// slot is filled yet, so it visits no flex.
	void SyncFlexMeshes(const Ref<Scene>& scene);

	// --- Look-ups and queries (MujocoSceneInstanceQueries.cpp) -----------------------------------
	// Names ending in Mj take or give MuJoCo-frame values (Z up); the others give engine-frame
	// values: the MuJoCo value turned by the MuJoCo-to-engine rotation, the root's offset added only
	// where said. Ids not below their count, or no model or data, give the neutral value named.

	// The id of the body, geom or site with this name; -1 when absent or without a model.
	int GetBodyId(const std::string& name) const;
	int GetGeomId(const std::string& name) const;
	int GetSiteId(const std::string& name) const;

	// Body frame origin (xpos); zero when invalid. GetBodyPosition has the engine's axes but no offset.
	glm::vec3 GetBodyPositionMj(uint32_t id) const;
	glm::vec3 GetBodyPosition(uint32_t id) const;
	// Body frame orientation (xquat); the identity (turned into the engine frame) when invalid.
	glm::quat GetBodyOrientationMj(uint32_t id) const;
	glm::quat GetBodyOrientation(uint32_t id) const;
	// The geom's world pose in the engine frame, offset included; origin and identity when invalid.
	EnginePose GetGeomPoseVn(int id) const;
	// Angular velocity of the body, rad/s, world axes; zero when invalid.
	glm::vec3 GetBodyAngularVelocityMj(uint32_t id) const;
	glm::vec3 GetBodyAngularVelocity(uint32_t id) const;
	// Linear velocity of the body frame origin, m/s, world axes; zero when invalid.
	glm::vec3 GetBodyLinearVelocityMj(uint32_t id) const;
	glm::vec3 GetBodyLinearVelocity(uint32_t id) const;
	// Linear velocity, m/s in engine axes, of the body's material point at the engine world
	// position `point`. Zero with an error logged when the id is not a body of the model.
	glm::vec3 GetBodyLinearVelocityAtPoint(int id, const glm::vec3& point) const;
	// The body's centre of mass (xipos), MuJoCo world frame. Zero with an error logged when the id
	// is not a body of the model.
	glm::vec3 GetBodyCenterOfMassMj(int id) const;
	// Site position and linear velocity (m/s), MuJoCo world frame; zero when invalid.
	glm::vec3 GetSitePositionMj(uint32_t id) const;
	glm::vec3 GetSiteLinearVelocityMj(uint32_t id) const;

	// True when some current contact involves the geom; false when invalid.
	bool IsGeomInContact(uint32_t geomId) const;
	// Sum of the magnitudes of the normal and friction forces (N) of the geom's current contacts,
	// over every constraint row of each (a pyramidal cone's edges add up to the normal force); 0
	// when invalid or without contacts.
	float GetGeomContactForce(uint32_t geomId) const;
	// True when a geom that is not listed in `footGeoms` touches a world geom; with an empty list,
	// true when anything touches a world geom. Contacts between two world geoms or two non-world
	// geoms do not count. False without a model. Robot scripts use it to tell a fall.
	bool HasNonFootGroundContact(std::span<const uint32_t> footGeoms) const;

	// --- Forces, poses and welds (MujocoSceneInstancePosing.cpp) --------------------------------
	// Body ids come from scripts and tools: an id that is not a body of the model is refused with
	// an error under the tag "Mujoco" and changes nothing; the functions then return false.

	// Queues `force` (N, engine world axes) acting at `point` (engine world position) on the body
	// for the next step: the force and its torque about the body's centre of mass add to the body's
	// wrench. False when refused or without a model.
	bool AddBodyForceWorld(int bodyId, const glm::vec3& force, const glm::vec3& point);
	// Queues `torque` (N m, engine world axes) on the body for the next step.
	bool AddBodyTorqueWorld(int bodyId, const glm::vec3& torque);
	// Puts the body at `position` and `rotation` (MuJoCo world frame) and recomputes the body poses:
	// a free body gets the pose and stops; a jointless child of the world is relocated in the
	// model; a body whose first joint is not free is refused with a warning (its joints say where
	// it is), a jointless deeper body is left alone. True when a pose was written.
	bool SetBodyPose(uint32_t bodyId, const glm::vec3& position, const glm::quat& rotation);
	// SetBodyPose, and, when `persist`, holds the body there in every time-driven step (Simulate)
	// until UnweldBody; a new weld replaces the body's earlier one. True when a pose was written.
	bool WeldBody(uint32_t bodyId, const glm::vec3& position, const glm::quat& rotation, bool persist = true);
	// Releases the body's weld, if any.
	void UnweldBody(uint32_t bodyId) { m_Welds.erase(bodyId); }

	// --- Picking and selection (MujocoSceneInstancePicking.cpp) ---------------------------------

	// The entity of the root body (the child of the world) above the geom's body; the null entity
	// for an invalid geom, no scene, a geom of the world, or a root body without a live entity.
	Entity GetRootBodyForGeom(const Ref<Scene>& scene, int geomId) const;
	// The entity of the lowest-id child of the world that has a live entity; else the null entity.
	Entity GetFirstRootBody(const Ref<Scene>& scene) const;
	// True when the entity of the geom's body, or of a body above it short of the world, is
	// selected in any selection context; false for an invalid geom or without a model.
	bool IsGeomOwnedBySelectedBody(int geomId) const;

	// True when a loaded policy of this instance is ready to drive it.
	bool HasActivePolicySlot() const;
	// True when a loaded policy drives the MuJoCo joint `jointId`.
	bool AnyActivePolicyControlsJointId(int jointId) const;
	Policy::PolicyApplier* GetPolicyApplier() const { return m_PolicyApplier.get(); }

	// Torque-policy actuator hooks (MujocoSceneInstanceTorquePolicy.cpp). While a policy is loaded,
	// the MJCF actuators of the joints it drives would fight its torques: they get gain, bias and
	// control 0, and the other joint actuators keep their saved gain and bias. The saved table is
	// taken from the model the first time either of these runs, and again after every rebuild.
	// Nothing without model and data.
	void NeutralizeActuatorsForTorquePolicy();
	// Holds every joint actuator no policy drives (and whose control is not set by hand) at its
	// joint's reference position within the joint and control ranges (a motor at 0), with no applied
	// force on its dof; non-joint actuators get control 0. Nothing without model and data.
	void StabilizeFingerJointsForTorquePolicy();
	// Puts the saved gain and bias back on every actuator once no policy is loaded any more (after
	// neutralisation); nothing otherwise.
	void RestoreActuatorsAfterTorquePolicy();
	// Sets an actuator's position gain and bias (gainprm[0], biasprm[0]) in the saved table and,
	// unless a loaded policy drives its joint (the value then waits in the table), in the model.
	// False, changing nothing, without a model or for `actuatorId` >= nu.
	bool SetActuatorGainPrms(uint32_t actuatorId, float gain, float bias);
	// qfrc_applied[dofIndex] = value (N m or N). False without model and data or for dofIndex >= nv.
	bool SetQfrcAppliedByDof(uint32_t dofIndex, float value);
	const std::vector<SavedActuatorParams>& GetSavedActuatorParams() const { return m_SavedActuatorParams; }

	// One byte per actuator: 1 when its inverse-kinematics drive is switched off and its control
	// is set by hand. Empty until the model's actuated joints are worked out.
	std::vector<uint8_t>& GetManualActuatorFlags() { return m_ManualActuators; }
	const std::vector<uint8_t>& GetManualActuatorFlags() const { return m_ManualActuators; }

	mjModel* GetModel() const { return m_Model; }
	mjData* GetData() const { return m_Data; }
	bool IsCompiled() const { return m_Model && m_Data; }
	// Raised whenever the model or the data changes (every successful build, a cache load included): whoever
	// keeps model-derived state (policy runtimes, say) compares it to know when to rebuild theirs.
	// No two models of the process share a value, so caches keyed by model address and generation
	// never mistake a rebuilt model at its predecessor's address for it. 0 before the first
	// successful build. Any thread.
	uint64_t GetModelGeneration() const { return m_ModelGeneration.load(std::memory_order_acquire); }
	// This model's ids of the collider proxy with this entity UUID; null for an entity that is no
	// proxy of this model. Runtime scenes only; a scene with several MuJoCo roots gives each its own.
	const MujocoProxyIds* FindProxyIds(UUID entity) const;
	// The actuators' gain (nu x 10) and bias (nu x 10) parameters and force ranges (nu x 2) as the
	// last build left them, overrides included; empty for a model without actuators.
	const std::vector<double>& GetAuthoredGainParams() const { return m_AuthoredGainParams; }
	const std::vector<double>& GetAuthoredBiasParams() const { return m_AuthoredBiasParams; }
	const std::vector<double>& GetAuthoredForceRanges() const { return m_AuthoredForceRanges; }
	// The MuJoCo scene asset the instance is built from.
	UUID GetAssetHandle() const { return m_AssetHandle; }
	// The scene the instance was last built in; null before the first build.
	Scene* GetScene() const { return m_Scene; }

	// Engine-frame position of the root entity, subtracted before positions go into MuJoCo.
	const glm::vec3& GetSimulationOffset() const { return m_SimulationOffset; }
	// Turns MuJoCo-frame vectors into engine-frame vectors.
	const glm::quat& GetMujocoToEngineRotation() const { return m_MujocoToEngineRotation; }
	// Turns engine-frame vectors into MuJoCo-frame vectors (the engine is Y up, MuJoCo Z up).
	const glm::quat& GetAxisVnToMj() const { return m_EngineToMujocoRotation; }

private:
	// Replaces the model and data (either pair may be null), freeing the old data, then the old
	// model, and raises the generation. Under the live-list lock, so the memory totals never read a
	// freed data.
	void ReplaceModel(mjModel* model, mjData* data);

	// Build steps (MujocoSceneInstanceBuild.cpp).
	bool TryLoadCachedModel(const std::filesystem::path& path);
	bool CompileSpec(mjSpec* spec, const mjVFS* vfs, const MujocoSceneAsset& asset);
	void PlaceRootBodies(Entity root);
	void SnapshotAuthoredActuatorParams();
	void BuildActuatedDofIndices();
	void ResetAfterBuild();
	// Sync steps on a scene the caller keeps alive (the build has no reference of its own).
	void SyncProxiesFromScene(Scene& scene);
	void SyncBody(Scene& scene, Entity entity, int bodyId);
	bool IsValidBodyId(int64_t bodyId, const char* operation) const;

	// Instantiation steps (MujocoSceneInstanceInstantiate.cpp).
	UUID InstantiateGeom(Scene& scene, Entity root, MujocoSceneAsset& asset, int geom, const std::map<int, Entity>& geomChildren);
	// Stepping steps (MujocoSceneInstanceStep.cpp): one whole step as a substep runs it.
	void StepOnce(const char* phase);
	// Before a first half step: the two torque-policy hooks while a policy is loaded, else the
	// saved actuator parameters back once.
	void PrepareActuatorsForPolicies();
	void TakeSavedActuatorParams();
	bool IsManualActuator(int actuator) const;
	bool IsPolicyJoint(int joint) const;

private:
	std::vector<UUID> m_GeomEntities; // per MuJoCo geom id; 0: no entity
	std::vector<UUID> m_BodyEntities; // per MuJoCo body id; 0: no entity (always so for the world)
	std::vector<UUID> m_SiteEntities; // per MuJoCo site id
	std::vector<uint64_t> m_FlexMeshHandles; // per flex; 0: the flex has no mesh
	std::vector<Ref<MeshSource>> m_FlexMeshSources; // per flex
	std::vector<float> m_WrenchBuffer; // nbody x (force xyz, torque xyz), MuJoCo frame; queued until the next step
	std::vector<uint8_t> m_ActuatedDofs; // nv bytes: 1 for a dof moved by a joint-transmission actuator
	std::vector<uint8_t> m_ManualActuators; // nu bytes: 1 for an actuator whose control is set by hand
	std::vector<uint8_t> m_GravityCompensationMask; // nv bytes
	std::unordered_map<uint32_t, WeldPose> m_Welds; // MuJoCo body id -> held pose
	std::vector<double> m_BiasForces; // nv generalised forces
	std::optional<JointStates> m_PendingJointStates;
	glm::vec3 m_SimulationOffset = { 0.0f, 0.0f, 0.0f }; // root translation, engine frame, metres
	glm::quat m_MujocoToEngineRotation = { 0.70710677f, -0.70710677f, 0.0f, 0.0f }; // -90 degrees about X
	glm::quat m_EngineToMujocoRotation = { 0.70710677f, 0.70710677f, 0.0f, 0.0f };  // +90 degrees about X
	bool m_JointStateBypass = false; // controlled manually: the control law writes no control
	UUID m_AssetHandle;
	mjModel* m_Model = nullptr; // owned
	mjData* m_Data = nullptr;   // owned; always made for m_Model
	Scene* m_Scene = nullptr;
	bool m_InstabilityLogged = false;
	std::vector<SavedActuatorParams> m_SavedActuatorParams; // per actuator of the model it was taken from
	bool m_HasSavedActuatorParams = false;
	uint64_t m_SavedActuatorParamsGeneration = 0; // the model generation the table was taken from
	bool m_ActuatorsNeutralizedForPolicy = false; // gains were zeroed for a policy; restored once none is loaded
	std::unique_ptr<Policy::PolicyApplier> m_PolicyApplier;
	bool m_ResetDone = false; // set by a reset to the initial state; the MuJoCo recorder clears it
	std::vector<double> m_AuthoredGainParams;  // nu x 10, actuator_gainprm after the last build
	std::vector<double> m_AuthoredBiasParams;  // nu x 10, actuator_biasprm
	std::vector<double> m_AuthoredForceRanges; // nu x 2, actuator_forcerange
	MujocoProxyIdTable m_ProxyIds; // this model's ids of the scene's proxies (runtime scenes)
	std::atomic<uint64_t> m_ModelGeneration = 0;

	// Every instance that exists, in construction order; no references held.
	static std::vector<MujocoSceneInstance*> s_LiveInstances;
	// Guards s_LiveInstances and, for listed instances, the swap of model and data.
	static std::mutex s_LiveInstancesMutex;
};

} // namespace Vorna
