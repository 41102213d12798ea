#include "Vorna/Script/ScriptGlue/MujocoSceneComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool MujocoSceneComponent_IsControlledManually(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_IsControlledManually");
	return {};
}

void MujocoSceneComponent_SetControlledManually(uint64_t, uint32_t)
{
	ReportStandIn("MujocoSceneComponent_SetControlledManually");
}

uint32_t MujocoSceneComponent_GetActuator(uint64_t, Tessel::String)
{
	ReportStandIn("MujocoSceneComponent_GetActuator");
	return {};
}

void MujocoSceneComponent_Actuator_SetIK(uint64_t, uint32_t, uint32_t)
{
	ReportStandIn("MujocoSceneComponent_Actuator_SetIK");
}

bool MujocoSceneComponent_Actuator_UsesIK(uint64_t, uint32_t)
{
	ReportStandIn("MujocoSceneComponent_Actuator_UsesIK");
	return {};
}

void MujocoSceneComponent_Actuator_SetValue(uint64_t, uint32_t, double)
{
	ReportStandIn("MujocoSceneComponent_Actuator_SetValue");
}

double MujocoSceneComponent_Actuator_GetValue(uint64_t, uint32_t)
{
	ReportStandIn("MujocoSceneComponent_Actuator_GetValue");
	return {};
}

int32_t MujocoSceneComponent_GetBodyID(uint64_t, Tessel::String)
{
	ReportStandIn("MujocoSceneComponent_GetBodyID");
	return {};
}

void MujocoSceneComponent_GetPosition(uint64_t, int32_t, glm::vec3*)
{
	ReportStandIn("MujocoSceneComponent_GetPosition");
}

void MujocoSceneComponent_GetOrientation(uint64_t, int32_t, glm::quat*)
{
	ReportStandIn("MujocoSceneComponent_GetOrientation");
}

void MujocoSceneComponent_GetVelocity(uint64_t, int32_t, glm::vec3*)
{
	ReportStandIn("MujocoSceneComponent_GetVelocity");
}

void MujocoSceneComponent_GetAngularVelocity(uint64_t, int32_t, glm::vec3*)
{
	ReportStandIn("MujocoSceneComponent_GetAngularVelocity");
}

void MujocoSceneComponent_GetAxisVnToMj(uint64_t, const glm::vec3*, glm::vec3*)
{
	ReportStandIn("MujocoSceneComponent_GetAxisVnToMj");
}

void MujocoSceneComponent_GetSceneTranslation(uint64_t, glm::vec3*)
{
	ReportStandIn("MujocoSceneComponent_GetSceneTranslation");
}

int32_t MujocoSceneComponent_GetFreeJointID(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetFreeJointID");
	return {};
}

void MujocoSceneComponent_GetDefaultFreeJointPosition(uint64_t, int32_t, glm::vec3*)
{
	ReportStandIn("MujocoSceneComponent_GetDefaultFreeJointPosition");
}

void MujocoSceneComponent_GetDefaultFreeJointQuaternion(uint64_t, int32_t, glm::quat*)
{
	ReportStandIn("MujocoSceneComponent_GetDefaultFreeJointQuaternion");
}

int32_t MujocoSceneComponent_GetJointID(uint64_t, Tessel::String)
{
	ReportStandIn("MujocoSceneComponent_GetJointID");
	return {};
}

int32_t MujocoSceneComponent_GetJointQposAdr(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetJointQposAdr");
	return {};
}

int32_t MujocoSceneComponent_GetJointQvelAdr(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetJointQvelAdr");
	return {};
}

float MujocoSceneComponent_GetJointPosition(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetJointPosition");
	return {};
}

int32_t MujocoSceneComponent_GetJointPositions(uint64_t, int32_t, float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetJointPositions");
	return {};
}

float MujocoSceneComponent_GetJointVelocity(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetJointVelocity");
	return {};
}

int32_t MujocoSceneComponent_GetJointVelocities(uint64_t, int32_t, float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetJointVelocities");
	return {};
}

bool MujocoSceneComponent_WeldBody(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_WeldBody");
	return {};
}

void MujocoSceneComponent_UnweldBody(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_UnweldBody");
}

int32_t MujocoSceneComponent_GetGeomID(uint64_t, Tessel::String)
{
	ReportStandIn("MujocoSceneComponent_GetGeomID");
	return {};
}

bool MujocoSceneComponent_IsGeomInContact(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_IsGeomInContact");
	return {};
}

float MujocoSceneComponent_GetGeomContactForce(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetGeomContactForce");
	return {};
}

bool MujocoSceneComponent_HasNonFootGroundContact(uint64_t, const int32_t*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_HasNonFootGroundContact");
	return {};
}

int32_t MujocoSceneComponent_GetSiteID(uint64_t, Tessel::String)
{
	ReportStandIn("MujocoSceneComponent_GetSiteID");
	return {};
}

void MujocoSceneComponent_GetSitePositionMj(uint64_t, int32_t, glm::vec3*)
{
	ReportStandIn("MujocoSceneComponent_GetSitePositionMj");
}

void MujocoSceneComponent_GetSiteLinearVelocityMj(uint64_t, int32_t, glm::vec3*)
{
	ReportStandIn("MujocoSceneComponent_GetSiteLinearVelocityMj");
}

int32_t MujocoSceneComponent_GetModelNq(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_GetModelNq");
	return {};
}

int32_t MujocoSceneComponent_GetModelNv(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_GetModelNv");
	return {};
}

int32_t MujocoSceneComponent_GetModelNu(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_GetModelNu");
	return {};
}

int32_t MujocoSceneComponent_GetModelNjnt(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_GetModelNjnt");
	return {};
}

double MujocoSceneComponent_GetMujocoTime(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_GetMujocoTime");
	return {};
}

Tessel::String MujocoSceneComponent_GetJointNameByIndex(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetJointNameByIndex");
	return {};
}

Tessel::String MujocoSceneComponent_GetActuatorNameByIndex(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetActuatorNameByIndex");
	return {};
}

int32_t MujocoSceneComponent_GetFullQpos(uint64_t, float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetFullQpos");
	return {};
}

int32_t MujocoSceneComponent_GetFullQvel(uint64_t, float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetFullQvel");
	return {};
}

int32_t MujocoSceneComponent_GetFullCtrl(uint64_t, float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetFullCtrl");
	return {};
}

void MujocoSceneComponent_SetFullCtrl(uint64_t, const float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_SetFullCtrl");
}

void MujocoSceneComponent_SetCtrlByIndex(uint64_t, int32_t, float)
{
	ReportStandIn("MujocoSceneComponent_SetCtrlByIndex");
}

int32_t MujocoSceneComponent_GetActuatorIndexByName(uint64_t, Tessel::String)
{
	ReportStandIn("MujocoSceneComponent_GetActuatorIndexByName");
	return {};
}

bool MujocoSceneComponent_GetActuatorCtrlRange(uint64_t, int32_t, float*, float*)
{
	ReportStandIn("MujocoSceneComponent_GetActuatorCtrlRange");
	return {};
}

int32_t MujocoSceneComponent_GetActuatorTrnJointID(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetActuatorTrnJointID");
	return {};
}

bool MujocoSceneComponent_GetJointRange(uint64_t, int32_t, float*, float*)
{
	ReportStandIn("MujocoSceneComponent_GetJointRange");
	return {};
}

int32_t MujocoSceneComponent_GetJointType(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetJointType");
	return {};
}

void MujocoSceneComponent_SetFullQpos(uint64_t, const float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_SetFullQpos");
}

void MujocoSceneComponent_SetQposByIndex(uint64_t, int32_t, float)
{
	ReportStandIn("MujocoSceneComponent_SetQposByIndex");
}

void MujocoSceneComponent_ReseedPolicyPDTargets(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_ReseedPolicyPDTargets");
}

void MujocoSceneComponent_ResetToInitialState(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_ResetToInitialState");
}

int32_t MujocoSceneComponent_GetActuatorGainPrms(uint64_t, int32_t, float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetActuatorGainPrms");
	return {};
}

bool MujocoSceneComponent_IsActuatorClaimedByPolicy(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_IsActuatorClaimedByPolicy");
	return {};
}

void MujocoSceneComponent_SetActuatorGainPrms(uint64_t, int32_t, const float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_SetActuatorGainPrms");
}

void MujocoSceneComponent_SetQfrcAppliedByDof(uint64_t, int32_t, float)
{
	ReportStandIn("MujocoSceneComponent_SetQfrcAppliedByDof");
}

int32_t MujocoSceneComponent_GetModelNbody(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_GetModelNbody");
	return {};
}

int32_t MujocoSceneComponent_GetModelNsite(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_GetModelNsite");
	return {};
}

int32_t MujocoSceneComponent_GetModelNgeom(uint64_t)
{
	ReportStandIn("MujocoSceneComponent_GetModelNgeom");
	return {};
}

Tessel::String MujocoSceneComponent_GetBodyNameByIndex(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetBodyNameByIndex");
	return {};
}

Tessel::String MujocoSceneComponent_GetSiteNameByIndex(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetSiteNameByIndex");
	return {};
}

Tessel::String MujocoSceneComponent_GetGeomNameByIndex(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetGeomNameByIndex");
	return {};
}

int32_t MujocoSceneComponent_GetBodyParentID(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetBodyParentID");
	return {};
}

int32_t MujocoSceneComponent_GetBodyRootID(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetBodyRootID");
	return {};
}

float MujocoSceneComponent_GetBodyMass(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetBodyMass");
	return {};
}

int32_t MujocoSceneComponent_GetBodyFreeJointIndex(uint64_t, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetBodyFreeJointIndex");
	return {};
}

bool MujocoSceneComponent_GetBodyPoseMjFull(uint64_t, int32_t, float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetBodyPoseMjFull");
	return {};
}

bool MujocoSceneComponent_GetSiteDescriptor(uint64_t, int32_t, uint32_t*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetSiteDescriptor");
	return {};
}

bool MujocoSceneComponent_GetSitePoseMjFull(uint64_t, int32_t, float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetSitePoseMjFull");
	return {};
}

bool MujocoSceneComponent_GetGeomDescriptor(uint64_t, int32_t, uint32_t*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetGeomDescriptor");
	return {};
}

bool MujocoSceneComponent_GetGeomPoseMj(uint64_t, int32_t, float*, int32_t)
{
	ReportStandIn("MujocoSceneComponent_GetGeomPoseMj");
	return {};
}

} // namespace Vorna::InternalCalls
