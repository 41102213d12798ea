// The MujocoSceneComponent calls of model sizes and time, names by id, whole state arrays and single
// entries, actuator and joint parameters, gains and policy claims, resets, the body tree, and the
// pose and descriptor records. All in MuJoCo's frame.
#include "Vorna/Script/ScriptGlue/MujocoSceneComponentCalls.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/PolicyApplier.h"
#include "Vorna/Script/ScriptGlue/MujocoSceneCallSupport.h"

#include <mujoco/mujoco.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <algorithm>

namespace Vorna::InternalCalls {

using MujocoCalls::FindTarget;
using MujocoCalls::IsBelow;
using MujocoCalls::Target;

namespace {

const glm::quat IdentityRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

// A model count as scripts see it; 0 without a model.
int32_t ModelCount(std::string_view call, uint64_t entityID, int64_t mjModel::*count)
{
	const Target target = FindTarget(call, entityID);
	return target.Model ? static_cast<int32_t>(target.Model->*count) : 0;
}

Tessel::String NameOf(std::string_view call, uint64_t entityID, uint32_t id, int objectType, int64_t mjModel::*count)
{
	const Target target = FindTarget(call, entityID);
	const char* name = target.Model && IsBelow(id, target.Model->*count) ? mj_id2name(target.Model, objectType, static_cast<int>(id)) : nullptr;
	return Tessel::String::New(name ? name : "");
}

// The number of elements a whole-array call moves: the smaller of the script's count and the
// model's size, both as signed 32-bit numbers (a negative count comes back as it is).
int32_t ElementCount(int32_t count, int64_t size)
{
	return std::min(count, static_cast<int32_t>(size));
}

int32_t CopyOut(std::string_view call, uint64_t entityID, mjtNum* mjData::*array, int64_t mjModel::*size, float* out, int32_t capacity)
{
	const Target target = FindTarget(call, entityID);
	if (!target.Data || !out)
		return 0;
	const int32_t n = ElementCount(capacity, target.Model->*size);
	const mjtNum* values = target.Data->*array;
	for (int32_t i = 0; i < n; ++i)
		out[i] = static_cast<float>(values[i]);
	return n;
}

int32_t CopyIn(std::string_view call, uint64_t entityID, mjtNum* mjData::*array, int64_t mjModel::*size, const float* values, int32_t count)
{
	const Target target = FindTarget(call, entityID);
	if (!target.Data || !values)
		return 0;
	const int32_t n = ElementCount(count, target.Model->*size);
	std::copy_n(values, std::max(n, 0), target.Data->*array);
	return n;
}

bool SetEntry(std::string_view call, uint64_t entityID, mjtNum* mjData::*array, int64_t mjModel::*size, uint32_t index, float value)
{
	const Target target = FindTarget(call, entityID);
	if (!target.Data || !IsBelow(index, target.Model->*size))
		return false;
	(target.Data->*array)[index] = value;
	return true;
}

// Writes 0 to each output present, then the stored range of object `id`; true when `limited`.
bool WriteRange(const mjtNum* range, const mjtByte* limited, uint32_t id, bool valid, float* outLow, float* outHigh)
{
	if (outLow)
		*outLow = 0.0f;
	if (outHigh)
		*outHigh = 0.0f;
	if (!valid)
		return false;
	if (outLow)
		*outLow = static_cast<float>(range[2 * id]);
	if (outHigh)
		*outHigh = static_cast<float>(range[2 * id + 1]);
	return limited[id] != 0;
}

// The joint a joint-transmission actuator drives; -1 for other transmissions.
int32_t TransmissionJoint(const mjModel* model, uint32_t actuatorID)
{
	const int type = model->actuator_trntype[actuatorID];
	return type == mjTRN_JOINT || type == mjTRN_JOINTINPARENT ? model->actuator_trnid[2 * actuatorID] : -1;
}

glm::vec3 ToVec3(const mjtNum* values)
{
	return { static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]) };
}

// The rotation of a row-major MuJoCo matrix, rounded to float first; GLM's largest-component
// conversion (column-major: column c, row r holds entry 3r + c).
glm::quat ToQuat(const mjtNum* matrix)
{
	glm::mat3 rotation;
	for (int row = 0; row < 3; ++row)
		for (int column = 0; column < 3; ++column)
			rotation[column][row] = static_cast<float>(matrix[3 * row + column]);
	return glm::quat_cast(rotation);
}

template<typename T>
void WriteIf(T* out, const T& value)
{
	if (out)
		*out = value;
}

} // namespace

int32_t MujocoSceneComponent_GetModelNq(uint64_t entityID)
{
	return ModelCount(__func__, entityID, &mjModel::nq);
}

int32_t MujocoSceneComponent_GetModelNv(uint64_t entityID)
{
	return ModelCount(__func__, entityID, &mjModel::nv);
}

int32_t MujocoSceneComponent_GetModelNu(uint64_t entityID)
{
	return ModelCount(__func__, entityID, &mjModel::nu);
}

int32_t MujocoSceneComponent_GetModelNjnt(uint64_t entityID)
{
	return ModelCount(__func__, entityID, &mjModel::njnt);
}

double MujocoSceneComponent_GetMujocoTime(uint64_t entityID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Data ? target.Data->time : 0.0;
}

Tessel::String MujocoSceneComponent_GetJointNameByIndex(uint64_t entityID, uint32_t jointID)
{
	return NameOf(__func__, entityID, jointID, mjOBJ_JOINT, &mjModel::njnt);
}

Tessel::String MujocoSceneComponent_GetActuatorNameByIndex(uint64_t entityID, uint32_t actuatorID)
{
	return NameOf(__func__, entityID, actuatorID, mjOBJ_ACTUATOR, &mjModel::nu);
}

int32_t MujocoSceneComponent_GetFullQpos(uint64_t entityID, float* outValues, int32_t capacity)
{
	return CopyOut(__func__, entityID, &mjData::qpos, &mjModel::nq, outValues, capacity);
}

int32_t MujocoSceneComponent_GetFullQvel(uint64_t entityID, float* outValues, int32_t capacity)
{
	return CopyOut(__func__, entityID, &mjData::qvel, &mjModel::nv, outValues, capacity);
}

int32_t MujocoSceneComponent_GetFullCtrl(uint64_t entityID, float* outValues, int32_t capacity)
{
	return CopyOut(__func__, entityID, &mjData::ctrl, &mjModel::nu, outValues, capacity);
}

int32_t MujocoSceneComponent_SetFullCtrl(uint64_t entityID, const float* values, int32_t count)
{
	return CopyIn(__func__, entityID, &mjData::ctrl, &mjModel::nu, values, count);
}

bool MujocoSceneComponent_SetCtrlByIndex(uint64_t entityID, uint32_t actuatorID, float value)
{
	return SetEntry(__func__, entityID, &mjData::ctrl, &mjModel::nu, actuatorID, value);
}

int32_t MujocoSceneComponent_GetActuatorIndexByName(uint64_t entityID, Tessel::String actuatorName)
{
	return MujocoCalls::FindNamedId(FindTarget(__func__, entityID).Model, mjOBJ_ACTUATOR, actuatorName);
}

bool MujocoSceneComponent_GetActuatorCtrlRange(uint64_t entityID, uint32_t actuatorID, float* outLow, float* outHigh)
{
	const Target target = FindTarget(__func__, entityID);
	const bool valid = target.Model && IsBelow(actuatorID, target.Model->nu);
	return WriteRange(valid ? target.Model->actuator_ctrlrange : nullptr, valid ? target.Model->actuator_ctrllimited : nullptr, actuatorID, valid, outLow,
	                  outHigh);
}

int32_t MujocoSceneComponent_GetActuatorTrnJointID(uint64_t entityID, uint32_t actuatorID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Model && IsBelow(actuatorID, target.Model->nu) ? TransmissionJoint(target.Model, actuatorID) : -1;
}

bool MujocoSceneComponent_GetJointRange(uint64_t entityID, uint32_t jointID, float* outLow, float* outHigh)
{
	const Target target = FindTarget(__func__, entityID);
	const bool valid = target.Model && IsBelow(jointID, target.Model->njnt);
	return WriteRange(valid ? target.Model->jnt_range : nullptr, valid ? target.Model->jnt_limited : nullptr, jointID, valid, outLow, outHigh);
}

int32_t MujocoSceneComponent_GetJointType(uint64_t entityID, uint32_t jointID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Model && IsBelow(jointID, target.Model->njnt) ? target.Model->jnt_type[jointID] : -1;
}

int32_t MujocoSceneComponent_SetFullQpos(uint64_t entityID, const float* values, int32_t count)
{
	return CopyIn(__func__, entityID, &mjData::qpos, &mjModel::nq, values, count);
}

bool MujocoSceneComponent_SetQposByIndex(uint64_t entityID, uint32_t qposIndex, float value)
{
	return SetEntry(__func__, entityID, &mjData::qpos, &mjModel::nq, qposIndex, value);
}

void MujocoSceneComponent_ReseedPolicyPDTargets(uint64_t entityID)
{
	const Target target = FindTarget(__func__, entityID);
	if (Policy::PolicyApplier* applier = target.Instance ? target.Instance->GetPolicyApplier() : nullptr)
		applier->ReseedAllPolicyRuntimes();
}

void MujocoSceneComponent_ResetToInitialState(uint64_t entityID, uint32_t keep)
{
	if (const Target target = FindTarget(__func__, entityID); target.Instance)
		target.Instance->ResetToInitialState(keep != 0);
}

bool MujocoSceneComponent_GetActuatorGainPrms(uint64_t entityID, uint32_t actuatorID, float* outGain, float* outBias)
{
	WriteIf(outGain, 0.0f);
	WriteIf(outBias, 0.0f);
	const Target target = FindTarget(__func__, entityID);
	if (!target.Model || !IsBelow(actuatorID, target.Model->nu))
		return false;
	WriteIf(outGain, static_cast<float>(target.Model->actuator_gainprm[mjNGAIN * actuatorID]));
	WriteIf(outBias, static_cast<float>(target.Model->actuator_biasprm[mjNBIAS * actuatorID]));
	return true;
}

bool MujocoSceneComponent_IsActuatorClaimedByPolicy(uint64_t entityID, uint32_t actuatorID)
{
	const Target target = FindTarget(__func__, entityID);
	if (!target.Model || !IsBelow(actuatorID, target.Model->nu))
		return false;
	const int32_t joint = TransmissionJoint(target.Model, actuatorID);
	const Policy::PolicyApplier* applier = target.Instance->GetPolicyApplier();
	return joint >= 0 && applier && applier->ControlsJointId(joint);
}

bool MujocoSceneComponent_SetActuatorGainPrms(uint64_t entityID, uint32_t actuatorID, float gain, float bias)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Instance && target.Instance->SetActuatorGainPrms(actuatorID, gain, bias);
}

bool MujocoSceneComponent_SetQfrcAppliedByDof(uint64_t entityID, uint32_t dofIndex, float value)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Instance && target.Instance->SetQfrcAppliedByDof(dofIndex, value);
}

int32_t MujocoSceneComponent_GetModelNbody(uint64_t entityID)
{
	return ModelCount(__func__, entityID, &mjModel::nbody);
}

int32_t MujocoSceneComponent_GetModelNsite(uint64_t entityID)
{
	return ModelCount(__func__, entityID, &mjModel::nsite);
}

int32_t MujocoSceneComponent_GetModelNgeom(uint64_t entityID)
{
	return ModelCount(__func__, entityID, &mjModel::ngeom);
}

Tessel::String MujocoSceneComponent_GetBodyNameByIndex(uint64_t entityID, uint32_t bodyID)
{
	return NameOf(__func__, entityID, bodyID, mjOBJ_BODY, &mjModel::nbody);
}

Tessel::String MujocoSceneComponent_GetSiteNameByIndex(uint64_t entityID, uint32_t siteID)
{
	return NameOf(__func__, entityID, siteID, mjOBJ_SITE, &mjModel::nsite);
}

Tessel::String MujocoSceneComponent_GetGeomNameByIndex(uint64_t entityID, uint32_t geomID)
{
	return NameOf(__func__, entityID, geomID, mjOBJ_GEOM, &mjModel::ngeom);
}

int32_t MujocoSceneComponent_GetBodyParentID(uint64_t entityID, uint32_t bodyID)
{
	const Target target = FindTarget(__func__, entityID);
	// The world body has no parent (MuJoCo lists it as its own).
	return target.Model && bodyID != 0 && IsBelow(bodyID, target.Model->nbody) ? target.Model->body_parentid[bodyID] : -1;
}

int32_t MujocoSceneComponent_GetBodyRootID(uint64_t entityID, uint32_t bodyID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Model && IsBelow(bodyID, target.Model->nbody) ? target.Model->body_rootid[bodyID] : -1;
}

float MujocoSceneComponent_GetBodyMass(uint64_t entityID, uint32_t bodyID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Model && IsBelow(bodyID, target.Model->nbody) ? static_cast<float>(target.Model->body_mass[bodyID]) : 0.0f;
}

int32_t MujocoSceneComponent_GetBodyFreeJointIndex(uint64_t entityID, uint32_t bodyID)
{
	const Target target = FindTarget(__func__, entityID);
	if (!target.Model || !IsBelow(bodyID, target.Model->nbody))
		return -1;
	const mjModel* model = target.Model;
	const int first = model->body_jntadr[bodyID];
	const int count = model->body_jntnum[bodyID];
	if (first < 0 || count < 1)
		return -1;
	const int end = static_cast<int>(std::min<int64_t>(int64_t(first) + count, model->njnt));
	for (int joint = first; joint < end; ++joint)
		if (model->jnt_type[joint] == mjJNT_FREE)
			return joint;
	return -1;
}

bool MujocoSceneComponent_GetBodyPoseMjFull(uint64_t entityID, uint32_t bodyID, glm::vec3* outPosition, glm::quat* outRotation, glm::vec3* outLinearVelocity,
                                            glm::vec3* outAngularVelocity)
{
	WriteIf(outPosition, glm::vec3(0.0f));
	WriteIf(outRotation, IdentityRotation);
	WriteIf(outLinearVelocity, glm::vec3(0.0f));
	WriteIf(outAngularVelocity, glm::vec3(0.0f));
	const Target target = FindTarget(__func__, entityID);
	if (!target.Model || !IsBelow(bodyID, target.Model->nbody))
		return false;
	// The instance's getters answer the defaults when it has no data.
	WriteIf(outPosition, target.Instance->GetBodyPositionMj(bodyID));
	WriteIf(outRotation, target.Instance->GetBodyOrientationMj(bodyID));
	WriteIf(outLinearVelocity, target.Instance->GetBodyLinearVelocityMj(bodyID));
	WriteIf(outAngularVelocity, target.Instance->GetBodyAngularVelocityMj(bodyID));
	return true;
}

bool MujocoSceneComponent_GetSiteDescriptor(uint64_t entityID, uint32_t siteID, int32_t* outBodyID, int32_t* outType, glm::vec3* outSize)
{
	WriteIf(outBodyID, -1);
	WriteIf(outType, -1);
	WriteIf(outSize, glm::vec3(0.0f));
	const Target target = FindTarget(__func__, entityID);
	if (!target.Model || !IsBelow(siteID, target.Model->nsite))
		return false;
	WriteIf(outBodyID, target.Model->site_bodyid[siteID]);
	WriteIf(outType, target.Model->site_type[siteID]);
	WriteIf(outSize, ToVec3(target.Model->site_size + 3 * siteID));
	return true;
}

bool MujocoSceneComponent_GetSitePoseMjFull(uint64_t entityID, uint32_t siteID, glm::vec3* outPosition, glm::quat* outRotation, glm::vec3* outLinearVelocity)
{
	WriteIf(outPosition, glm::vec3(0.0f));
	WriteIf(outRotation, IdentityRotation);
	WriteIf(outLinearVelocity, glm::vec3(0.0f));
	const Target target = FindTarget(__func__, entityID);
	if (!target.Data || !IsBelow(siteID, target.Model->nsite))
		return false;
	WriteIf(outPosition, ToVec3(target.Data->site_xpos + 3 * siteID));
	WriteIf(outRotation, ToQuat(target.Data->site_xmat + 9 * siteID));
	WriteIf(outLinearVelocity, target.Instance->GetSiteLinearVelocityMj(siteID));
	return true;
}

bool MujocoSceneComponent_GetGeomDescriptor(uint64_t entityID, uint32_t geomID, int32_t* outBodyID, int32_t* outType, int32_t* outGroup, int32_t* outContype,
                                            int32_t* outConaffinity, glm::vec3* outSize)
{
	WriteIf(outBodyID, -1);
	WriteIf(outType, -1);
	WriteIf(outGroup, -1);
	WriteIf(outContype, 0);
	WriteIf(outConaffinity, 0);
	WriteIf(outSize, glm::vec3(0.0f));
	const Target target = FindTarget(__func__, entityID);
	if (!target.Model || !IsBelow(geomID, target.Model->ngeom))
		return false;
	const mjModel* model = target.Model;
	WriteIf(outBodyID, model->geom_bodyid[geomID]);
	WriteIf(outType, model->geom_type[geomID]);
	WriteIf(outGroup, model->geom_group[geomID]);
	WriteIf(outContype, model->geom_contype[geomID]);
	WriteIf(outConaffinity, model->geom_conaffinity[geomID]);
	WriteIf(outSize, ToVec3(model->geom_size + 3 * geomID));
	return true;
}

bool MujocoSceneComponent_GetGeomPoseMj(uint64_t entityID, uint32_t geomID, glm::vec3* outPosition, glm::quat* outRotation)
{
	WriteIf(outPosition, glm::vec3(0.0f));
	WriteIf(outRotation, IdentityRotation);
	const Target target = FindTarget(__func__, entityID);
	if (!target.Data || !IsBelow(geomID, target.Model->ngeom))
		return false;
	WriteIf(outPosition, ToVec3(target.Data->geom_xpos + 3 * geomID));
	WriteIf(outRotation, ToQuat(target.Data->geom_xmat + 9 * geomID));
	return true;
}

} // namespace Vorna::InternalCalls
