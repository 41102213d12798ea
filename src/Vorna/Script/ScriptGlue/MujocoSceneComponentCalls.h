#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The MujocoSceneComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

uint32_t MujocoSceneComponent_IsControlledManually(uint64_t entityID);
void MujocoSceneComponent_SetControlledManually(uint64_t entityID, uint32_t value);
float MujocoSceneComponent_GetActuator(uint64_t entityID);
void MujocoSceneComponent_Actuator_SetIK(uint64_t entityID);
void MujocoSceneComponent_Actuator_UsesIK(uint64_t entityID);
void MujocoSceneComponent_Actuator_SetValue(uint64_t entityID);
void MujocoSceneComponent_Actuator_GetValue(uint64_t entityID);
uint32_t MujocoSceneComponent_GetBodyID(uint64_t entityID);
void MujocoSceneComponent_GetPosition(uint64_t entityID, glm::vec3* outResult);
void MujocoSceneComponent_GetOrientation(uint64_t entityID, glm::quat* outResult);
void MujocoSceneComponent_GetVelocity(uint64_t entityID, glm::vec3* outResult);
void MujocoSceneComponent_GetAngularVelocity(uint64_t entityID, glm::vec3* outResult);
void MujocoSceneComponent_GetAxisVnToMj(uint64_t entityID, glm::vec3* outResult);
void MujocoSceneComponent_GetSceneTranslation(uint64_t entityID, glm::vec3* outResult);
uint32_t MujocoSceneComponent_GetFreeJointID(uint64_t entityID);
void MujocoSceneComponent_GetDefaultFreeJointPosition(uint64_t entityID, glm::vec3* outResult);
void MujocoSceneComponent_GetDefaultFreeJointQuaternion(uint64_t entityID, glm::quat* outResult);
uint32_t MujocoSceneComponent_GetJointID(uint64_t entityID);
int32_t MujocoSceneComponent_GetJointQposAdr(uint64_t entityID);
int32_t MujocoSceneComponent_GetJointQvelAdr(uint64_t entityID);
void MujocoSceneComponent_GetJointPosition(uint64_t entityID, glm::vec3* outResult);
void MujocoSceneComponent_GetJointPositions(uint64_t entityID, glm::vec3* outResult);
void MujocoSceneComponent_GetJointVelocity(uint64_t entityID, glm::vec3* outResult);
float MujocoSceneComponent_GetJointVelocities(uint64_t entityID);
void MujocoSceneComponent_WeldBody(uint64_t entityID);
void MujocoSceneComponent_UnweldBody(uint64_t entityID);
uint32_t MujocoSceneComponent_GetGeomID(uint64_t entityID);
uint32_t MujocoSceneComponent_IsGeomInContact(uint64_t entityID);
float MujocoSceneComponent_GetGeomContactForce(uint64_t entityID);
uint32_t MujocoSceneComponent_HasNonFootGroundContact(uint64_t entityID);
uint32_t MujocoSceneComponent_GetSiteID(uint64_t entityID);
void MujocoSceneComponent_GetSitePositionMj(uint64_t entityID, glm::vec3* outResult);
void MujocoSceneComponent_GetSiteLinearVelocityMj(uint64_t entityID, glm::vec3* outResult);
int32_t MujocoSceneComponent_GetModelNq(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNv(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNu(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNjnt(uint64_t entityID);
float MujocoSceneComponent_GetMujocoTime(uint64_t entityID);
Tessel::String MujocoSceneComponent_GetJointNameByIndex(uint64_t entityID);
Tessel::String MujocoSceneComponent_GetActuatorNameByIndex(uint64_t entityID);
float MujocoSceneComponent_GetFullQpos(uint64_t entityID);
float MujocoSceneComponent_GetFullQvel(uint64_t entityID);
float MujocoSceneComponent_GetFullCtrl(uint64_t entityID);
void MujocoSceneComponent_SetFullCtrl(uint64_t entityID, float value);
void MujocoSceneComponent_SetCtrlByIndex(uint64_t entityID, int32_t value);
Tessel::String MujocoSceneComponent_GetActuatorIndexByName(uint64_t entityID);
float MujocoSceneComponent_GetActuatorCtrlRange(uint64_t entityID);
uint32_t MujocoSceneComponent_GetActuatorTrnJointID(uint64_t entityID);
float MujocoSceneComponent_GetJointRange(uint64_t entityID);
int32_t MujocoSceneComponent_GetJointType(uint64_t entityID);
void MujocoSceneComponent_SetFullQpos(uint64_t entityID, float value);
void MujocoSceneComponent_SetQposByIndex(uint64_t entityID, int32_t value);
void MujocoSceneComponent_ReseedPolicyPDTargets(uint64_t entityID);
void MujocoSceneComponent_ResetToInitialState(uint64_t entityID);
float MujocoSceneComponent_GetActuatorGainPrms(uint64_t entityID);
uint32_t MujocoSceneComponent_IsActuatorClaimedByPolicy(uint64_t entityID);
void MujocoSceneComponent_SetActuatorGainPrms(uint64_t entityID, float value);
void MujocoSceneComponent_SetQfrcAppliedByDof(uint64_t entityID, float value);
int32_t MujocoSceneComponent_GetModelNbody(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNsite(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNgeom(uint64_t entityID);
Tessel::String MujocoSceneComponent_GetBodyNameByIndex(uint64_t entityID);
Tessel::String MujocoSceneComponent_GetSiteNameByIndex(uint64_t entityID);
Tessel::String MujocoSceneComponent_GetGeomNameByIndex(uint64_t entityID);
uint32_t MujocoSceneComponent_GetBodyParentID(uint64_t entityID);
uint32_t MujocoSceneComponent_GetBodyRootID(uint64_t entityID);
float MujocoSceneComponent_GetBodyMass(uint64_t entityID);
int32_t MujocoSceneComponent_GetBodyFreeJointIndex(uint64_t entityID);
float MujocoSceneComponent_GetBodyPoseMjFull(uint64_t entityID);
float MujocoSceneComponent_GetSiteDescriptor(uint64_t entityID);
float MujocoSceneComponent_GetSitePoseMjFull(uint64_t entityID);
float MujocoSceneComponent_GetGeomDescriptor(uint64_t entityID);
float MujocoSceneComponent_GetGeomPoseMj(uint64_t entityID);

} // namespace Vorna::InternalCalls
