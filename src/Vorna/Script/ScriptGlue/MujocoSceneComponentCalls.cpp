// The MujocoSceneComponent calls of manual control, the scene asset's actuators, body kinematics,
// the frame helpers, free joints, joints, welds, geoms and contacts, and sites.
#include "Vorna/Script/ScriptGlue/MujocoSceneComponentCalls.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoActuator.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Script/ScriptGlue/MujocoSceneCallSupport.h"

#include <mujoco/mujoco.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <string>

namespace Vorna::InternalCalls {

using MujocoCalls::FindTarget;
using MujocoCalls::IsBelow;
using MujocoCalls::Target;

namespace {

// The scene asset's actuator at list position `actuatorID`; none when the asset does not load or
// does not list it (a copy: the asset may be unloaded while the caller holds it).
std::optional<MujocoActuator> FindAssetActuator(const MujocoSceneComponent& component, int32_t actuatorID)
{
	Ref<MujocoSceneAsset> asset = AssetManager::GetAsset<MujocoSceneAsset>(component.MujocoScene);
	if (!asset || actuatorID < 0)
		return std::nullopt;
	const MujocoActuator* actuator = asset->GetActuator(static_cast<uint32_t>(actuatorID));
	return actuator ? std::optional<MujocoActuator>(*actuator) : std::nullopt;
}

void ReportMissingActuator(int32_t actuatorID)
{
	VN_CORE_ERROR_TAG("ScriptEngine", "Could not find Mujoco Actuator with ID={}", actuatorID);
}

int32_t FindNamedId(std::string_view call, uint64_t entityID, int objectType, const Tessel::String& name)
{
	return MujocoCalls::FindNamedId(FindTarget(call, entityID).Model, objectType, name);
}

// Writes the body value the instance gives (MuJoCo or engine frame) unless there is no instance.
template<typename Value, typename MujocoGetter, typename EngineGetter>
void WriteBodyValue(std::string_view call, uint64_t entityID, uint32_t bodyID, Value* out, uint32_t engineFrame, MujocoGetter mujoco, EngineGetter engine)
{
	const Target target = FindTarget(call, entityID);
	if (!target.Instance || !out)
		return;
	*out = engineFrame != 0 ? (target.Instance->*engine)(bodyID) : (target.Instance->*mujoco)(bodyID);
}

// The positions a free joint starts from: keyframe 0 when the model has one, else qpos0.
const mjtNum* DefaultPositions(const mjModel* model)
{
	return model->nkey >= 1 && model->key_qpos ? model->key_qpos : model->qpos0;
}

// The qpos address of free joint `jointID` when its `span` coordinates lie inside qpos; -1 otherwise.
int64_t FreeJointAddress(const mjModel* model, uint32_t jointID, int span)
{
	if (!model || !IsBelow(jointID, model->njnt) || model->jnt_type[jointID] != mjJNT_FREE)
		return -1;
	const int64_t address = model->jnt_qposadr[jointID];
	return address >= 0 && address + span - 1 < model->nq ? address : -1;
}

// out[k] = values[indices[k]], or 0 where the index is not below `size`.
void GatherEntries(const mjtNum* values, int64_t size, const uint32_t* indices, int32_t count, float* out)
{
	for (int32_t k = 0; k < count; ++k)
		out[k] = IsBelow(indices[k], size) ? static_cast<float>(values[indices[k]]) : 0.0f;
}

} // namespace

bool MujocoSceneComponent_IsControlledManually(uint64_t entityID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Instance && target.Instance->IsJointStateBypassed();
}

void MujocoSceneComponent_SetControlledManually(uint64_t entityID, uint32_t manual)
{
	if (const Target target = FindTarget(__func__, entityID); target.Instance)
		target.Instance->SetJointStateBypass(manual != 0);
}

int32_t MujocoSceneComponent_GetActuator(uint64_t entityID, Tessel::String actuatorName)
{
	const Target target = FindTarget(__func__, entityID);
	if (!target.Component || !AssetManager::IsAssetHandleValid(target.Component->MujocoScene))
		return -1;
	Ref<MujocoSceneAsset> asset = AssetManager::GetAsset<MujocoSceneAsset>(target.Component->MujocoScene);
	if (!asset)
		return -1;
	const std::string name = actuatorName;
	const std::vector<MujocoActuator>& actuators = asset->GetActuators();
	const auto found = std::find_if(actuators.begin(), actuators.end(), [&name](const MujocoActuator& actuator) { return actuator.Name == name; });
	return found == actuators.end() ? -1 : static_cast<int32_t>(found - actuators.begin());
}

void MujocoSceneComponent_Actuator_SetIK(uint64_t entityID, int32_t actuatorID, uint32_t useIK)
{
	const Target target = FindTarget(__func__, entityID);
	if (!target.Component)
		return;
	if (const std::optional<MujocoActuator> actuator = FindAssetActuator(*target.Component, actuatorID))
		actuator->SetIK(useIK != 0, target.Component->Instance);
}

bool MujocoSceneComponent_Actuator_UsesIK(uint64_t entityID, int32_t actuatorID)
{
	const Target target = FindTarget(__func__, entityID);
	if (!target.Component)
		return false;
	const std::optional<MujocoActuator> actuator = FindAssetActuator(*target.Component, actuatorID);
	if (!actuator)
	{
		ReportMissingActuator(actuatorID);
		return false;
	}
	return actuator->UsesIK(target.Component->Instance);
}

void MujocoSceneComponent_Actuator_SetValue(uint64_t entityID, int32_t actuatorID, double value)
{
	const Target target = FindTarget(__func__, entityID);
	if (!target.Component)
		return;
	// SetValue checks the actuator's index against the instance's own nu.
	if (const std::optional<MujocoActuator> actuator = FindAssetActuator(*target.Component, actuatorID))
		actuator->SetValue(value, target.Component->Instance);
}

double MujocoSceneComponent_Actuator_GetValue(uint64_t entityID, int32_t actuatorID)
{
	const Target target = FindTarget(__func__, entityID);
	if (!target.Component)
		return 0.0;
	const std::optional<MujocoActuator> actuator = FindAssetActuator(*target.Component, actuatorID);
	if (!actuator)
	{
		ReportMissingActuator(actuatorID);
		return 0.0;
	}
	return actuator->GetValue(target.Component->Instance);
}

int32_t MujocoSceneComponent_GetBodyID(uint64_t entityID, Tessel::String bodyName)
{
	return FindNamedId(__func__, entityID, mjOBJ_BODY, bodyName);
}

void MujocoSceneComponent_GetPosition(uint64_t entityID, uint32_t bodyID, glm::vec3* outPosition, uint32_t engineFrame)
{
	WriteBodyValue(__func__, entityID, bodyID, outPosition, engineFrame, &MujocoSceneInstance::GetBodyPositionMj, &MujocoSceneInstance::GetBodyPosition);
}

void MujocoSceneComponent_GetOrientation(uint64_t entityID, uint32_t bodyID, glm::quat* outOrientation, uint32_t engineFrame)
{
	WriteBodyValue(__func__, entityID, bodyID, outOrientation, engineFrame, &MujocoSceneInstance::GetBodyOrientationMj,
	               &MujocoSceneInstance::GetBodyOrientation);
}

void MujocoSceneComponent_GetVelocity(uint64_t entityID, uint32_t bodyID, glm::vec3* outVelocity, uint32_t engineFrame)
{
	WriteBodyValue(__func__, entityID, bodyID, outVelocity, engineFrame, &MujocoSceneInstance::GetBodyLinearVelocityMj,
	               &MujocoSceneInstance::GetBodyLinearVelocity);
}

void MujocoSceneComponent_GetAngularVelocity(uint64_t entityID, uint32_t bodyID, glm::vec3* outVelocity, uint32_t engineFrame)
{
	WriteBodyValue(__func__, entityID, bodyID, outVelocity, engineFrame, &MujocoSceneInstance::GetBodyAngularVelocityMj,
	               &MujocoSceneInstance::GetBodyAngularVelocity);
}

void MujocoSceneComponent_GetAxisVnToMj(uint64_t entityID, glm::quat* outRotation)
{
	if (const Target target = FindTarget(__func__, entityID); target.Instance && outRotation)
		*outRotation = target.Instance->GetAxisVnToMj();
}

void MujocoSceneComponent_GetSceneTranslation(uint64_t entityID, glm::vec3* outTranslation)
{
	if (const Target target = FindTarget(__func__, entityID); target.Instance && outTranslation)
		*outTranslation = target.Instance->GetSimulationOffset();
}

int32_t MujocoSceneComponent_GetFreeJointID(uint64_t entityID)
{
	const Target target = FindTarget(__func__, entityID);
	if (!target.Model)
		return -1;
	const int* types = target.Model->jnt_type;
	const int* found = std::find(types, types + target.Model->njnt, int(mjJNT_FREE));
	return found == types + target.Model->njnt ? -1 : static_cast<int32_t>(found - types);
}

void MujocoSceneComponent_GetDefaultFreeJointPosition(uint64_t entityID, uint32_t jointID, glm::vec3* outPosition)
{
	const Target target = FindTarget(__func__, entityID);
	if (!outPosition)
		return;
	*outPosition = glm::vec3(0.0f);
	const int64_t address = FreeJointAddress(target.Model, jointID, 3);
	if (address < 0)
		return;
	const mjtNum* source = DefaultPositions(target.Model) + address;
	*outPosition = { float(source[0]), float(source[1]), float(source[2]) };
}

void MujocoSceneComponent_GetDefaultFreeJointQuaternion(uint64_t entityID, uint32_t jointID, glm::quat* outRotation)
{
	const Target target = FindTarget(__func__, entityID);
	if (!outRotation)
		return;
	*outRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
	const int64_t address = FreeJointAddress(target.Model, jointID, 7);
	if (address < 0)
		return;
	// MuJoCo keeps w, x, y, z after the three position coordinates; a zero quaternion normalises to
	// the identity.
	const mjtNum* source = DefaultPositions(target.Model) + address + 3;
	*outRotation = glm::normalize(glm::quat(float(source[0]), float(source[1]), float(source[2]), float(source[3])));
}

int32_t MujocoSceneComponent_GetJointID(uint64_t entityID, Tessel::String jointName)
{
	return FindNamedId(__func__, entityID, mjOBJ_JOINT, jointName);
}

int32_t MujocoSceneComponent_GetJointQposAdr(uint64_t entityID, uint32_t jointID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Model && IsBelow(jointID, target.Model->njnt) ? target.Model->jnt_qposadr[jointID] : -1;
}

int32_t MujocoSceneComponent_GetJointQvelAdr(uint64_t entityID, uint32_t jointID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Model && IsBelow(jointID, target.Model->njnt) ? target.Model->jnt_dofadr[jointID] : -1;
}

float MujocoSceneComponent_GetJointPosition(uint64_t entityID, uint32_t qposIndex)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Data && IsBelow(qposIndex, target.Model->nq) ? static_cast<float>(target.Data->qpos[qposIndex]) : 0.0f;
}

void MujocoSceneComponent_GetJointPositions(uint64_t entityID, const uint32_t* qposIndices, int32_t count, float* outValues)
{
	const Target target = FindTarget(__func__, entityID);
	if (target.Data && qposIndices && outValues)
		GatherEntries(target.Data->qpos, target.Model->nq, qposIndices, count, outValues);
}

float MujocoSceneComponent_GetJointVelocity(uint64_t entityID, uint32_t dofIndex)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Data && IsBelow(dofIndex, target.Model->nv) ? static_cast<float>(target.Data->qvel[dofIndex]) : 0.0f;
}

void MujocoSceneComponent_GetJointVelocities(uint64_t entityID, const uint32_t* dofIndices, int32_t count, float* outValues)
{
	const Target target = FindTarget(__func__, entityID);
	if (target.Data && dofIndices && outValues)
		GatherEntries(target.Data->qvel, target.Model->nv, dofIndices, count, outValues);
}

void MujocoSceneComponent_WeldBody(uint64_t entityID, uint32_t bodyID, const glm::vec3* position, const glm::quat* rotation, uint32_t persist)
{
	const Target target = FindTarget(__func__, entityID);
	// The id is checked here, where a bad one is the script's quiet default, not the bridge's error.
	if (!target.Data || !position || !rotation || !IsBelow(bodyID, target.Model->nbody))
		return;
	target.Instance->WeldBody(bodyID, *position, *rotation, persist != 0);
}

void MujocoSceneComponent_UnweldBody(uint64_t entityID, uint32_t bodyID)
{
	if (const Target target = FindTarget(__func__, entityID); target.Instance)
		target.Instance->UnweldBody(bodyID);
}

int32_t MujocoSceneComponent_GetGeomID(uint64_t entityID, Tessel::String geomName)
{
	return FindNamedId(__func__, entityID, mjOBJ_GEOM, geomName);
}

bool MujocoSceneComponent_IsGeomInContact(uint64_t entityID, uint32_t geomID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Instance && target.Instance->IsGeomInContact(geomID);
}

float MujocoSceneComponent_GetGeomContactForce(uint64_t entityID, uint32_t geomID)
{
	const Target target = FindTarget(__func__, entityID);
	return target.Instance ? target.Instance->GetGeomContactForce(geomID) : 0.0f;
}

bool MujocoSceneComponent_HasNonFootGroundContact(uint64_t entityID, const uint32_t* footGeomIDs, int32_t count)
{
	const Target target = FindTarget(__func__, entityID);
	if (!target.Data)
		return false;
	if (count <= 0)
		return target.Instance->HasNonFootGroundContact({});
	if (!footGeomIDs)
		return false;
	return target.Instance->HasNonFootGroundContact(std::span<const uint32_t>(footGeomIDs, static_cast<size_t>(count)));
}

int32_t MujocoSceneComponent_GetSiteID(uint64_t entityID, Tessel::String siteName)
{
	return FindNamedId(__func__, entityID, mjOBJ_SITE, siteName);
}

void MujocoSceneComponent_GetSitePositionMj(uint64_t entityID, uint32_t siteID, glm::vec3* outPosition)
{
	const Target target = FindTarget(__func__, entityID);
	if (outPosition)
		*outPosition = target.Instance ? target.Instance->GetSitePositionMj(siteID) : glm::vec3(0.0f);
}

void MujocoSceneComponent_GetSiteLinearVelocityMj(uint64_t entityID, uint32_t siteID, glm::vec3* outVelocity)
{
	const Target target = FindTarget(__func__, entityID);
	if (outVelocity)
		*outVelocity = target.Instance ? target.Instance->GetSiteLinearVelocityMj(siteID) : glm::vec3(0.0f);
}

} // namespace Vorna::InternalCalls
