// Forces and torques queued for the next step, direct posing of bodies and welds.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Core/Log.h"

#include <mujoco/mujoco.h>

#include <algorithm>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Mujoco";

void WritePose(mjtNum* position, mjtNum* quaternion, const glm::vec3& p, const glm::quat& q)
{
	position[0] = p.x;
	position[1] = p.y;
	position[2] = p.z;
	quaternion[0] = q.w;
	quaternion[1] = q.x;
	quaternion[2] = q.y;
	quaternion[3] = q.z;
}

} // namespace

bool MujocoSceneInstance::IsValidBodyId(int64_t bodyId, const char* operation) const
{
	if (!IsCompiled())
		return false;
	if (bodyId >= 0 && bodyId < m_Model->nbody)
		return true;
	VN_CORE_ERROR_TAG(LogTag, "{} refused: body id {} is not a body of the model (nbody {})", operation, bodyId, m_Model->nbody);
	return false;
}

bool MujocoSceneInstance::AddBodyForceWorld(int bodyId, const glm::vec3& force, const glm::vec3& point)
{
	if (!IsValidBodyId(bodyId, "AddBodyForceWorld") || m_WrenchBuffer.size() != size_t(m_Model->nbody) * 6)
		return false;
	const glm::vec3 f = m_EngineToMujocoRotation * force;
	const glm::vec3 p = m_EngineToMujocoRotation * (point - m_SimulationOffset);
	const mjtNum* com = m_Data->xipos + 3 * bodyId;
	// MuJoCo applies the wrench at the centre of mass: a force off it also turns the body.
	const glm::vec3 torque = glm::cross(p - glm::vec3(float(com[0]), float(com[1]), float(com[2])), f);
	float* wrench = m_WrenchBuffer.data() + 6 * size_t(bodyId);
	for (int axis = 0; axis < 3; ++axis)
	{
		wrench[axis] += f[axis];
		wrench[3 + axis] += torque[axis];
	}
	return true;
}

bool MujocoSceneInstance::AddBodyTorqueWorld(int bodyId, const glm::vec3& torque)
{
	if (!IsValidBodyId(bodyId, "AddBodyTorqueWorld") || m_WrenchBuffer.size() != size_t(m_Model->nbody) * 6)
		return false;
	const glm::vec3 t = m_EngineToMujocoRotation * torque;
	float* wrench = m_WrenchBuffer.data() + 6 * size_t(bodyId);
	for (int axis = 0; axis < 3; ++axis)
		wrench[3 + axis] += t[axis];
	return true;
}

bool MujocoSceneInstance::SetBodyPose(uint32_t bodyId, const glm::vec3& position, const glm::quat& rotation)
{
	if (!IsValidBodyId(bodyId, "SetBodyPose"))
		return false;
	const mjModel* model = m_Model;
	const int body = int(bodyId);
	const int joint = model->body_jntnum[body] > 0 ? model->body_jntadr[body] : -1;
	if (joint >= 0 && model->jnt_type[joint] != mjJNT_FREE)
	{
		VN_CORE_WARN_TAG(LogTag, "SetBodyPose skipped for body {}: non-FREE joint (type {}). Use joint state to position articulated bodies.", bodyId,
		                 model->jnt_type[joint]);
		return false;
	}

	bool written = false;
	if (joint >= 0)
	{
		mjtNum* qpos = m_Data->qpos + model->jnt_qposadr[joint];
		WritePose(qpos, qpos + 3, position, rotation);
		const int dof = model->jnt_dofadr[joint];
		if (dof >= 0 && dof + 6 <= model->nv)
			std::fill_n(m_Data->qvel + dof, 6, mjtNum(0));
		written = true;
	}
	else if (model->body_parentid[body] == 0 && body != 0)
	{
		// A static body hangs on the world by its model pose alone: moving it means editing the model.
		WritePose(m_Model->body_pos + 3 * body, m_Model->body_quat + 4 * body, position, rotation);
		written = true;
	}
	mj_kinematics(m_Model, m_Data);
	return written;
}

bool MujocoSceneInstance::WeldBody(uint32_t bodyId, const glm::vec3& position, const glm::quat& rotation, bool persist)
{
	if (!IsValidBodyId(bodyId, "WeldBody"))
		return false;
	if (persist)
		m_Welds[bodyId] = WeldPose{ position, rotation };
	return SetBodyPose(bodyId, position, rotation);
}

} // namespace Vorna
