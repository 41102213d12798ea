// Resetting a MuJoCo scene instance: to the state its build leaves, to its initial state, and to
// the canonical pose of its MJCF with the entities following.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Animation/MotionUtils.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Policy/PolicyApplier.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <mujoco/mujoco.h>

#include <algorithm>

namespace Vorna {

namespace {

// Restarts the motion graphs of the robot controllers that `instance` serves; robots that another
// instance simulates keep theirs running.
void RestartServedMotionGraphs(Scene& scene, const MujocoSceneInstance* instance)
{
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<RobotControllerComponent>())
	{
		const Entity entity(handle, &scene);
		const Ref<MotionGraph::MotionGraph>& graph = entity.GetComponent<RobotControllerComponent>().MotionGraphInstance;
		if (graph && scene.FindMujocoInstance(entity).Raw() == instance)
			graph->Init(nullptr);
	}
}

} // namespace

void MujocoSceneInstance::Reset()
{
	if (!IsCompiled())
		return;
	// Manual control ends with a reset, before the controls that hold the rest pose are set: an
	// actuator left manual would keep a control from before.
	BuildActuatedDofIndices();
	JointStates restPose;
	Utils::Motion::SetJointStatesFromRestPose(&restPose, m_Model);
	ApplyJointStates(&restPose);

	// Every actuator starts with the control that holds the rest pose.
	SetPendingJointStates(&restPose);
	RecalculateControls();
	ClearPendingJointStates();
	ActivateControls();

	ClearTransientSolverState();
	mj_forward(m_Model, m_Data);
	m_WrenchBuffer.assign(size_t(m_Model->nbody) * 6, 0.0f);
}

void MujocoSceneInstance::ResetToInitialState(bool keepRuntimeState)
{
	if (!IsCompiled())
		return;
	const mjtNum time = m_Data->time;
	mj_resetData(m_Model, m_Data);
	// Gains changed at run time (by scripts or a torque policy) belong to the run, not the robot.
	if (!keepRuntimeState)
		RestoreAuthoredActuatorParams();
	if (m_Model->nkey > 0 && m_Model->key_qpos)
	{
		std::copy_n(m_Model->key_qpos, m_Model->nq, m_Data->qpos);
		if (m_Model->key_qvel)
			std::copy_n(m_Model->key_qvel, m_Model->nv, m_Data->qvel);
		if (m_Model->key_ctrl)
			std::copy_n(m_Model->key_ctrl, m_Model->nu, m_Data->ctrl);
	}
	if (keepRuntimeState)
		m_Data->time = time;

	// No warm start or cached solver output of the old state may leak into the first step.
	ClearTransientSolverState();
	mj_forward(m_Model, m_Data);

	if (m_PolicyApplier)
	{
		if (m_Scene)
			m_PolicyApplier->EnsureRuntimesLoaded(m_Scene, m_Model, m_Data);
		m_PolicyApplier->ReseedAllPolicyRuntimes();
	}
	if (m_Scene)
		RestartServedMotionGraphs(*m_Scene, this);
	m_ResetDone = true;
}

void MujocoSceneInstance::ResetToCanonicalPoseAndSync(const Ref<Scene>& scene)
{
	if (!IsCompiled() || !scene)
		return;
	ResetToInitialState(false);
	SyncTransforms(scene);
	CanonicalizeDrivenRotations(*scene);
	VN_CORE_INFO_TAG("Mujoco", "Reset {} bodies / {} geoms / {} sites to MJCF canonical pose", m_BodyEntities.size(), m_GeomEntities.size(),
	                 m_SiteEntities.size());
}

void MujocoSceneInstance::CanonicalizeDrivenRotations(Scene& scene)
{
	for (const std::vector<UUID>* table : { &m_BodyEntities, &m_GeomEntities, &m_SiteEntities })
	{
		for (const UUID id : *table)
		{
			if (id == 0)
				continue;
			if (Entity entity = scene.TryGetEntityWithUUID(id))
			{
				if (TransformComponent* transform = entity.TryGetComponent<TransformComponent>())
					transform->CanonicalizeRotationEuler();
			}
		}
	}
}

void MujocoSceneInstance::ClearTransientSolverState()
{
	if (!IsCompiled())
		return;
	const size_t dofs = size_t(m_Model->nv);
	for (mjtNum* values : { m_Data->qacc_warmstart, m_Data->qacc, m_Data->qacc_smooth, m_Data->qfrc_smooth, m_Data->qfrc_constraint })
		std::fill_n(values, dofs, mjtNum(0));
	std::fill_n(m_Data->act_dot, m_Model->na, mjtNum(0));
	const size_t bodyValues = size_t(m_Model->nbody) * 6;
	for (mjtNum* values : { m_Data->cacc, m_Data->cfrc_int, m_Data->cfrc_ext })
		std::fill_n(values, bodyValues, mjtNum(0));
}

void MujocoSceneInstance::ForwardUpdate()
{
	if (IsCompiled())
		mj_forward(m_Model, m_Data);
}

} // namespace Vorna
