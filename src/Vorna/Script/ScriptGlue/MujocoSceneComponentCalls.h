#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The MujocoSceneComponent internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

bool MujocoSceneComponent_IsControlledManually(uint64_t entityID);
void MujocoSceneComponent_SetControlledManually(uint64_t entityID, uint32_t manual);
uint32_t MujocoSceneComponent_GetActuator(uint64_t entityID, Tessel::String actuatorName);
void MujocoSceneComponent_Actuator_SetIK(uint64_t entityID, uint32_t actuatorID, uint32_t useIK);
bool MujocoSceneComponent_Actuator_UsesIK(uint64_t entityID, uint32_t actuatorID);
void MujocoSceneComponent_Actuator_SetValue(uint64_t entityID, uint32_t actuatorID, double value);
double MujocoSceneComponent_Actuator_GetValue(uint64_t entityID, uint32_t actuatorID);
int32_t MujocoSceneComponent_GetBodyID(uint64_t entityID, Tessel::String bodyName);
void MujocoSceneComponent_GetPosition(uint64_t entityID, int32_t bodyID, glm::vec3* outPosition);
void MujocoSceneComponent_GetOrientation(uint64_t entityID, int32_t bodyID, glm::quat* outOrientation);
void MujocoSceneComponent_GetVelocity(uint64_t entityID, int32_t bodyID, glm::vec3* outVelocity);
void MujocoSceneComponent_GetAngularVelocity(uint64_t entityID, int32_t bodyID, glm::vec3* outVelocity);
void MujocoSceneComponent_GetAxisVnToMj(uint64_t entityID, const glm::vec3* axis, glm::vec3* outAxis);
void MujocoSceneComponent_GetSceneTranslation(uint64_t entityID, glm::vec3* outTranslation);
int32_t MujocoSceneComponent_GetFreeJointID(uint64_t entityID, int32_t bodyID);
void MujocoSceneComponent_GetDefaultFreeJointPosition(uint64_t entityID, int32_t jointID, glm::vec3* outPosition);
void MujocoSceneComponent_GetDefaultFreeJointQuaternion(uint64_t entityID, int32_t jointID, glm::quat* outRotation);
int32_t MujocoSceneComponent_GetJointID(uint64_t entityID, Tessel::String jointName);
int32_t MujocoSceneComponent_GetJointQposAdr(uint64_t entityID, int32_t jointID);
int32_t MujocoSceneComponent_GetJointQvelAdr(uint64_t entityID, int32_t jointID);
float MujocoSceneComponent_GetJointPosition(uint64_t entityID, int32_t jointID);
int32_t MujocoSceneComponent_GetJointPositions(uint64_t entityID, int32_t jointID, float* outValues, int32_t count);
float MujocoSceneComponent_GetJointVelocity(uint64_t entityID, int32_t jointID);
int32_t MujocoSceneComponent_GetJointVelocities(uint64_t entityID, int32_t jointID, float* outValues, int32_t count);
bool MujocoSceneComponent_WeldBody(uint64_t entityID, int32_t bodyID);
void MujocoSceneComponent_UnweldBody(uint64_t entityID, int32_t bodyID);
int32_t MujocoSceneComponent_GetGeomID(uint64_t entityID, Tessel::String geomName);
bool MujocoSceneComponent_IsGeomInContact(uint64_t entityID, int32_t geomID);
float MujocoSceneComponent_GetGeomContactForce(uint64_t entityID, int32_t geomID);
bool MujocoSceneComponent_HasNonFootGroundContact(uint64_t entityID, const int32_t* footGeomIDs, int32_t count);
int32_t MujocoSceneComponent_GetSiteID(uint64_t entityID, Tessel::String siteName);
void MujocoSceneComponent_GetSitePositionMj(uint64_t entityID, int32_t siteID, glm::vec3* outPosition);
void MujocoSceneComponent_GetSiteLinearVelocityMj(uint64_t entityID, int32_t siteID, glm::vec3* outVelocity);
int32_t MujocoSceneComponent_GetModelNq(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNv(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNu(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNjnt(uint64_t entityID);
double MujocoSceneComponent_GetMujocoTime(uint64_t entityID);
Tessel::String MujocoSceneComponent_GetJointNameByIndex(uint64_t entityID, int32_t index);
Tessel::String MujocoSceneComponent_GetActuatorNameByIndex(uint64_t entityID, int32_t index);
int32_t MujocoSceneComponent_GetFullQpos(uint64_t entityID, float* outValues, int32_t count);
int32_t MujocoSceneComponent_GetFullQvel(uint64_t entityID, float* outValues, int32_t count);
int32_t MujocoSceneComponent_GetFullCtrl(uint64_t entityID, float* outValues, int32_t count);
void MujocoSceneComponent_SetFullCtrl(uint64_t entityID, const float* values, int32_t count);
void MujocoSceneComponent_SetCtrlByIndex(uint64_t entityID, int32_t index, float value);
int32_t MujocoSceneComponent_GetActuatorIndexByName(uint64_t entityID, Tessel::String actuatorName);
bool MujocoSceneComponent_GetActuatorCtrlRange(uint64_t entityID, int32_t index, float* outMin, float* outMax);
int32_t MujocoSceneComponent_GetActuatorTrnJointID(uint64_t entityID, int32_t index);
bool MujocoSceneComponent_GetJointRange(uint64_t entityID, int32_t jointID, float* outMin, float* outMax);
int32_t MujocoSceneComponent_GetJointType(uint64_t entityID, int32_t jointID);
void MujocoSceneComponent_SetFullQpos(uint64_t entityID, const float* values, int32_t count);
void MujocoSceneComponent_SetQposByIndex(uint64_t entityID, int32_t index, float value);
void MujocoSceneComponent_ReseedPolicyPDTargets(uint64_t entityID);
void MujocoSceneComponent_ResetToInitialState(uint64_t entityID);
int32_t MujocoSceneComponent_GetActuatorGainPrms(uint64_t entityID, int32_t index, float* outValues, int32_t count);
bool MujocoSceneComponent_IsActuatorClaimedByPolicy(uint64_t entityID, int32_t index);
void MujocoSceneComponent_SetActuatorGainPrms(uint64_t entityID, int32_t index, const float* values, int32_t count);
void MujocoSceneComponent_SetQfrcAppliedByDof(uint64_t entityID, int32_t dof, float value);
int32_t MujocoSceneComponent_GetModelNbody(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNsite(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNgeom(uint64_t entityID);
Tessel::String MujocoSceneComponent_GetBodyNameByIndex(uint64_t entityID, int32_t index);
Tessel::String MujocoSceneComponent_GetSiteNameByIndex(uint64_t entityID, int32_t index);
Tessel::String MujocoSceneComponent_GetGeomNameByIndex(uint64_t entityID, int32_t index);
int32_t MujocoSceneComponent_GetBodyParentID(uint64_t entityID, int32_t bodyID);
int32_t MujocoSceneComponent_GetBodyRootID(uint64_t entityID, int32_t bodyID);
float MujocoSceneComponent_GetBodyMass(uint64_t entityID, int32_t bodyID);
int32_t MujocoSceneComponent_GetBodyFreeJointIndex(uint64_t entityID, int32_t bodyID);
bool MujocoSceneComponent_GetBodyPoseMjFull(uint64_t entityID, int32_t bodyID, float* outValues, int32_t count);
bool MujocoSceneComponent_GetSiteDescriptor(uint64_t entityID, int32_t siteID, uint32_t* outValues, int32_t count);
bool MujocoSceneComponent_GetSitePoseMjFull(uint64_t entityID, int32_t siteID, float* outValues, int32_t count);
bool MujocoSceneComponent_GetGeomDescriptor(uint64_t entityID, int32_t geomID, uint32_t* outValues, int32_t count);
bool MujocoSceneComponent_GetGeomPoseMj(uint64_t entityID, int32_t geomID, float* outValues, int32_t count);

} // namespace Vorna::InternalCalls
