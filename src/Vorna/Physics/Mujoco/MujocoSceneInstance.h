#pragma once

#include "Vorna/Animation/MotionGraph/JointStates.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Mujoco/MujocoFwd.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace Vorna {

class Entity;
class Scene;
struct MujocoCompileProgress;
struct StepContext;

// The live simulation of one MuJoCo scene in one scene: the compiled model and its data, owned by
// the instance and freed together, built from the MuJoCo scene asset of the root entity that
// carries the MujocoSceneComponent. A failed build leaves a valid instance without model and data,
// on which every MuJoCo operation does nothing.
//
// This is the MuJoCo bridge's instance type as far as the scene needs it so far: it compiles the
// asset's MJCF as it stands and drives joints kinematically. The compiled-model cache, collider
// proxies, model overrides, instantiation of bodies as entities and the stepping phases come with
// the bridge.
//
// Built on the main thread or on the compile job that prepares a play copy; everything else on
// the main thread.
class MujocoSceneInstance : public RefCounted
{
public:
	// Builds the instance for the MuJoCo scene asset `assetHandle` at `root` (Rebuild). `progress`
	// may be null.
	MujocoSceneInstance(UUID assetHandle, Entity root, MujocoCompileProgress* progress);
	~MujocoSceneInstance() override;

	MujocoSceneInstance(const MujocoSceneInstance&) = delete;
	MujocoSceneInstance& operator=(const MujocoSceneInstance&) = delete;

	// Compiles the asset's MJCF for `root`. On success the new model and data replace the old
	// ones; on failure (unknown asset, parse or compile error, all logged) the instance keeps what
	// it had. Reports its stages to `progress` when it is not null.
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
	// One MuJoCo step split into the scene's phases: the first half step (positions, forces) with
	// the step's length as the model's time step, the control phase, and the second half step
	// (integration). Control laws, policies and queued forces come with the bridge; until then the
	// control phase leaves the model's controls as they are. Nothing without a model.
	void SimulateAcquisition(const StepContext& step);
	void SimulateControl(const StepContext& step);
	void SimulatePhysics(const StepContext& step);
	// `count` whole MuJoCo steps of the step's length / `count` each (at least one), in one call.
	// Nothing without a model.
	void SimulateWithSubsteps(const StepContext& step, size_t count);

	// Writes the simulated poses back to the entities that stand for the model's bodies, geoms and
	// sites. The instance gets such entities when the bridge instantiates the model; until then it
	// drives none and there is nothing to write.
	void SyncTransforms(const Ref<Scene>& scene);

	mjModel* GetModel() const { return m_Model; }
	mjData* GetData() const { return m_Data; }
	bool IsCompiled() const { return m_Model && m_Data; }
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
	// Frees the data, then the model.
	void ReleaseModel();

	std::optional<JointStates> m_PendingJointStates;
	glm::vec3 m_SimulationOffset = { 0.0f, 0.0f, 0.0f };
	glm::quat m_MujocoToEngineRotation = { 0.70710677f, -0.70710677f, 0.0f, 0.0f }; // -90 degrees about X
	glm::quat m_EngineToMujocoRotation = { 0.70710677f, 0.70710677f, 0.0f, 0.0f };  // +90 degrees about X
	UUID m_AssetHandle;
	mjModel* m_Model = nullptr; // owned
	mjData* m_Data = nullptr;   // owned; always made for m_Model
	Scene* m_Scene = nullptr;
};

} // namespace Vorna
