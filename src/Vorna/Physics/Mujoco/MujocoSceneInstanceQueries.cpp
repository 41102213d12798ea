// Name look-ups, body, geom and site poses and velocities, and contact queries of a MuJoCo scene
// instance, for scripts, editor tools and debug drawing.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include <mujoco/mujoco.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Vorna {

namespace {

glm::vec3 ToVec3(const mjtNum* values)
{
	return { float(values[0]), float(values[1]), float(values[2]) };
}

int FindId(const mjModel* model, mjtObj type, const std::string& name)
{
	return model ? mj_name2id(model, type, name.c_str()) : -1;
}

} // namespace

int MujocoSceneInstance::GetBodyId(const std::string& name) const
{
	return FindId(m_Model, mjOBJ_BODY, name);
}

int MujocoSceneInstance::GetGeomId(const std::string& name) const
{
	return FindId(m_Model, mjOBJ_GEOM, name);
}

int MujocoSceneInstance::GetSiteId(const std::string& name) const
{
	return FindId(m_Model, mjOBJ_SITE, name);
}

glm::vec3 MujocoSceneInstance::GetBodyPositionMj(uint32_t id) const
{
	if (!IsCompiled() || id >= uint32_t(m_Model->nbody))
		return glm::vec3(0.0f);
	return ToVec3(m_Data->xpos + 3 * id);
}

glm::vec3 MujocoSceneInstance::GetBodyPosition(uint32_t id) const
{
	return m_MujocoToEngineRotation * GetBodyPositionMj(id);
}

glm::quat MujocoSceneInstance::GetBodyOrientationMj(uint32_t id) const
{
	if (!IsCompiled() || id >= uint32_t(m_Model->nbody))
		return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
	const mjtNum* q = m_Data->xquat + 4 * id;
	return glm::quat(float(q[0]), float(q[1]), float(q[2]), float(q[3]));
}

glm::quat MujocoSceneInstance::GetBodyOrientation(uint32_t id) const
{
	return m_MujocoToEngineRotation * GetBodyOrientationMj(id);
}

EnginePose MujocoSceneInstance::GetGeomPoseVn(int id) const
{
	if (!IsCompiled() || id < 0 || id >= m_Model->ngeom)
		return {};
	return Utils::PosRotFromMujoco(m_Data->geom_xpos + 3 * id, m_Data->geom_xmat + 9 * id, m_MujocoToEngineRotation, m_SimulationOffset);
}

glm::vec3 MujocoSceneInstance::GetBodyAngularVelocityMj(uint32_t id) const
{
	if (!IsCompiled() || id >= uint32_t(m_Model->nbody))
		return glm::vec3(0.0f);
	return ToVec3(m_Data->cvel + 6 * id);
}

glm::vec3 MujocoSceneInstance::GetBodyAngularVelocity(uint32_t id) const
{
	return m_MujocoToEngineRotation * GetBodyAngularVelocityMj(id);
}

glm::vec3 MujocoSceneInstance::GetBodyLinearVelocityMj(uint32_t id) const
{
	if (!IsCompiled() || id >= uint32_t(m_Model->nbody))
		return glm::vec3(0.0f);
	// cvel is the spatial velocity taken at the centre of mass of the body's whole kinematic tree
	// (that of its root body), not of the body itself: shift it from there to the body's origin.
	const mjtNum* velocity = m_Data->cvel + 6 * id;
	const int root = m_Model->body_rootid[id];
	mjtNum offset[3], turning[3];
	mju_sub3(offset, m_Data->xpos + 3 * id, m_Data->subtree_com + 3 * root);
	mju_cross(turning, velocity, offset);
	return { float(velocity[3] + turning[0]), float(velocity[4] + turning[1]), float(velocity[5] + turning[2]) };
}

glm::vec3 MujocoSceneInstance::GetBodyLinearVelocity(uint32_t id) const
{
	return m_MujocoToEngineRotation * GetBodyLinearVelocityMj(id);
}

glm::vec3 MujocoSceneInstance::GetBodyLinearVelocityAtPoint(int id, const glm::vec3& point) const
{
	if (!IsValidBodyId(id, "GetBodyLinearVelocityAtPoint"))
		return glm::vec3(0.0f);
	// A rigid body's point moves with its origin's velocity plus the turn about that origin.
	const glm::vec3 origin = m_SimulationOffset + m_MujocoToEngineRotation * ToVec3(m_Data->xpos + 3 * id);
	return GetBodyLinearVelocity(uint32_t(id)) + glm::cross(GetBodyAngularVelocity(uint32_t(id)), point - origin);
}

glm::vec3 MujocoSceneInstance::GetBodyCenterOfMassMj(int id) const
{
	if (!IsValidBodyId(id, "GetBodyCenterOfMassMj"))
		return glm::vec3(0.0f);
	return ToVec3(m_Data->xipos + 3 * id);
}

glm::vec3 MujocoSceneInstance::GetSitePositionMj(uint32_t id) const
{
	if (!IsCompiled() || id >= uint32_t(m_Model->nsite))
		return glm::vec3(0.0f);
	return ToVec3(m_Data->site_xpos + 3 * id);
}

glm::vec3 MujocoSceneInstance::GetSiteLinearVelocityMj(uint32_t id) const
{
	if (!IsCompiled() || id >= uint32_t(m_Model->nsite))
		return glm::vec3(0.0f);
	mjtNum velocity[6];
	mj_objectVelocity(m_Model, m_Data, mjOBJ_SITE, int(id), velocity, 0);
	return ToVec3(velocity + 3);
}

bool MujocoSceneInstance::IsGeomInContact(uint32_t geomId) const
{
	if (!IsCompiled() || geomId >= uint32_t(m_Model->ngeom))
		return false;
	const int geom = int(geomId);
	return std::any_of(m_Data->contact, m_Data->contact + m_Data->ncon, [geom](const mjContact& contact) { return contact.geom[0] == geom || contact.geom[1] == geom; });
}

float MujocoSceneInstance::GetGeomContactForce(uint32_t geomId) const
{
	if (!IsCompiled() || geomId >= uint32_t(m_Model->ngeom))
		return 0.0f;
	const int geom = int(geomId);
	float total = 0.0f;
	for (int i = 0; i < m_Data->ncon; ++i)
	{
		const mjContact& contact = m_Data->contact[i];
		if ((contact.geom[0] != geom && contact.geom[1] != geom) || contact.efc_address < 0 || contact.dim < 1)
			continue;
		// The normal and the friction rows of the contact, as far as the constraint rows reach. A
		// pyramidal cone has one row per pyramid edge, 2 (dim - 1) of them, whose forces add up to
		// the normal force; reading only dim rows would drop part of it.
		const bool pyramidal = m_Model->opt.cone == mjCONE_PYRAMIDAL && contact.dim > 1;
		const int rows = pyramidal ? 2 * (contact.dim - 1) : contact.dim;
		const int end = std::min(contact.efc_address + rows, m_Data->nefc);
		for (int row = contact.efc_address; row < end; ++row)
			total += float(std::abs(m_Data->efc_force[row]));
	}
	return total;
}

bool MujocoSceneInstance::HasNonFootGroundContact(std::span<const uint32_t> footGeoms) const
{
	if (!IsCompiled())
		return false;
	const int* owner = m_Model->geom_bodyid;
	for (int i = 0; i < m_Data->ncon; ++i)
	{
		const mjContact& contact = m_Data->contact[i];
		// A flex in contact has no geom id; a flex is no foot and no ground.
		if (contact.geom[0] < 0 || contact.geom[1] < 0)
			continue;
		const bool firstOnGround = owner[contact.geom[0]] == 0;
		const bool secondOnGround = owner[contact.geom[1]] == 0;
		if (firstOnGround == secondOnGround)
			continue;
		const uint32_t other = uint32_t(firstOnGround ? contact.geom[1] : contact.geom[0]);
		if (std::find(footGeoms.begin(), footGeoms.end(), other) == footGeoms.end())
			return true;
	}
	return false;
}

} // namespace Vorna
