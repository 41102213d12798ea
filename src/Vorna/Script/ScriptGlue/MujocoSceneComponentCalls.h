#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The MujocoSceneComponent internal calls: a script's direct reach into the MuJoCo model and data
// of the live MujocoSceneInstance on an entity. Main thread, inside the scene's step phases.
//
// Shared rules. The entity must have a MujocoSceneComponent; a stale UUID or a missing component is
// reported once per call name and entity per play run and the call answers its default. Without an
// instance, model or data (as a call needs) the call answers its default quietly. Indices are
// unsigned and valid below the model's matching count (its low 32 bits); returned ids are -1 for
// none. Model and data doubles leave as floats rounded once. Names ending in Mj, and calls without
// a frame flag, are in MuJoCo's frame (Z up); a nonzero frame flag turns the value into the engine
// frame (Y up): a MuJoCo vector (x, y, z) becomes (x, z, -y), an orientation q becomes A q, with no
// scene offset added. Quaternions cross as x, y, z, w. A null output pointer is nothing written, a
// null input pointer nothing done; arrays hold `count` (or `capacity`) elements.
namespace Vorna::InternalCalls {

// The instance's manual-control flag (the control law writes no control while set); false without an instance.
bool MujocoSceneComponent_IsControlledManually(uint64_t entityID);
void MujocoSceneComponent_SetControlledManually(uint64_t entityID, uint32_t manual);
// Position in the scene asset's actuator list of the first actuator named exactly `actuatorName`; -1
// for none or an asset that does not load. Needs no instance.
int32_t MujocoSceneComponent_GetActuator(uint64_t entityID, Tessel::String actuatorName);
// The asset actuator `actuatorID` (a list position): its inverse-kinematics switch and its control.
// An actuator the asset does not list is logged under "ScriptEngine" by the getters, which answer
// false and 0; the setters then do nothing.
void MujocoSceneComponent_Actuator_SetIK(uint64_t entityID, int32_t actuatorID, uint32_t useIK);
bool MujocoSceneComponent_Actuator_UsesIK(uint64_t entityID, int32_t actuatorID);
void MujocoSceneComponent_Actuator_SetValue(uint64_t entityID, int32_t actuatorID, double value);
double MujocoSceneComponent_Actuator_GetValue(uint64_t entityID, int32_t actuatorID);
// Body id of the name (exact case); -1 for none.
int32_t MujocoSceneComponent_GetBodyID(uint64_t entityID, Tessel::String bodyName);
// Body frame pose and velocities in world axes. Untouched without an instance; with one, the
// default (zero, identity) for an invalid id or without model and data.
void MujocoSceneComponent_GetPosition(uint64_t entityID, uint32_t bodyID, glm::vec3* outPosition, uint32_t engineFrame);
void MujocoSceneComponent_GetOrientation(uint64_t entityID, uint32_t bodyID, glm::quat* outOrientation, uint32_t engineFrame);
void MujocoSceneComponent_GetVelocity(uint64_t entityID, uint32_t bodyID, glm::vec3* outVelocity, uint32_t engineFrame);
void MujocoSceneComponent_GetAngularVelocity(uint64_t entityID, uint32_t bodyID, glm::vec3* outVelocity, uint32_t engineFrame);
// The engine-to-MuJoCo rotation and the scene translation (engine frame); untouched without an instance.
void MujocoSceneComponent_GetAxisVnToMj(uint64_t entityID, glm::quat* outRotation);
void MujocoSceneComponent_GetSceneTranslation(uint64_t entityID, glm::vec3* outTranslation);
// The lowest free joint id; -1 for none.
int32_t MujocoSceneComponent_GetFreeJointID(uint64_t entityID);
// The free joint's starting pose (keyframe 0, else qpos0); zero or identity when it has none.
void MujocoSceneComponent_GetDefaultFreeJointPosition(uint64_t entityID, uint32_t jointID, glm::vec3* outPosition);
void MujocoSceneComponent_GetDefaultFreeJointQuaternion(uint64_t entityID, uint32_t jointID, glm::quat* outRotation);
int32_t MujocoSceneComponent_GetJointID(uint64_t entityID, Tessel::String jointName);
// The joint's first qpos and dof index; -1 for an invalid joint.
int32_t MujocoSceneComponent_GetJointQposAdr(uint64_t entityID, uint32_t jointID);
int32_t MujocoSceneComponent_GetJointQvelAdr(uint64_t entityID, uint32_t jointID);
// qpos / qvel by index; 0 for an invalid index. The array forms write out[k] for each of the
// `count` indices (0 for an invalid one) and nothing for count < 1.
float MujocoSceneComponent_GetJointPosition(uint64_t entityID, uint32_t qposIndex);
void MujocoSceneComponent_GetJointPositions(uint64_t entityID, const uint32_t* qposIndices, int32_t count, float* outValues);
float MujocoSceneComponent_GetJointVelocity(uint64_t entityID, uint32_t dofIndex);
void MujocoSceneComponent_GetJointVelocities(uint64_t entityID, const uint32_t* dofIndices, int32_t count, float* outValues);
// Places the body at once (MuJoCo frame); with `persist`, also records the pose in the instance's
// welded-body table. Unweld drops the record and leaves the body where it is.
void MujocoSceneComponent_WeldBody(uint64_t entityID, uint32_t bodyID, const glm::vec3* position, const glm::quat* rotation, uint32_t persist);
void MujocoSceneComponent_UnweldBody(uint64_t entityID, uint32_t bodyID);
int32_t MujocoSceneComponent_GetGeomID(uint64_t entityID, Tessel::String geomName);
bool MujocoSceneComponent_IsGeomInContact(uint64_t entityID, uint32_t geomID);
// Sum of |constraint force| over the normal and friction rows of the geom's contacts (N).
float MujocoSceneComponent_GetGeomContactForce(uint64_t entityID, uint32_t geomID);
// True when a geom not among the `count` foot geoms touches a world geom.
bool MujocoSceneComponent_HasNonFootGroundContact(uint64_t entityID, const uint32_t* footGeomIDs, int32_t count);
int32_t MujocoSceneComponent_GetSiteID(uint64_t entityID, Tessel::String siteName);
// Site position and linear velocity; zero for an invalid id and also without an instance.
void MujocoSceneComponent_GetSitePositionMj(uint64_t entityID, uint32_t siteID, glm::vec3* outPosition);
void MujocoSceneComponent_GetSiteLinearVelocityMj(uint64_t entityID, uint32_t siteID, glm::vec3* outVelocity);
// Model sizes; 0 without a model. Simulation time in seconds; 0 without data.
int32_t MujocoSceneComponent_GetModelNq(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNv(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNu(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNjnt(uint64_t entityID);
double MujocoSceneComponent_GetMujocoTime(uint64_t entityID);
// Names by id; empty for an unnamed object or an invalid id. The caller owns the text.
Tessel::String MujocoSceneComponent_GetJointNameByIndex(uint64_t entityID, uint32_t jointID);
Tessel::String MujocoSceneComponent_GetActuatorNameByIndex(uint64_t entityID, uint32_t actuatorID);
// Whole state arrays: copy n = min(capacity or count, model size) values and return n; 0 for a
// null pointer or without model and data; a negative count comes back unchanged, copying nothing.
int32_t MujocoSceneComponent_GetFullQpos(uint64_t entityID, float* outValues, int32_t capacity);
int32_t MujocoSceneComponent_GetFullQvel(uint64_t entityID, float* outValues, int32_t capacity);
int32_t MujocoSceneComponent_GetFullCtrl(uint64_t entityID, float* outValues, int32_t capacity);
int32_t MujocoSceneComponent_SetFullCtrl(uint64_t entityID, const float* values, int32_t count);
// ctrl[actuatorID] = value; false, writing nothing, for an invalid index.
bool MujocoSceneComponent_SetCtrlByIndex(uint64_t entityID, uint32_t actuatorID, float value);
// Actuator id of the name in the instance's model; -1 for none.
int32_t MujocoSceneComponent_GetActuatorIndexByName(uint64_t entityID, Tessel::String actuatorName);
// Zeros, then the stored range; true when the actuator (joint) is limited.
bool MujocoSceneComponent_GetActuatorCtrlRange(uint64_t entityID, uint32_t actuatorID, float* outLow, float* outHigh);
// The joint a joint-transmission actuator drives; -1 otherwise.
int32_t MujocoSceneComponent_GetActuatorTrnJointID(uint64_t entityID, uint32_t actuatorID);
bool MujocoSceneComponent_GetJointRange(uint64_t entityID, uint32_t jointID, float* outLow, float* outHigh);
// 0 free, 1 ball, 2 slide, 3 hinge; -1 for an invalid joint.
int32_t MujocoSceneComponent_GetJointType(uint64_t entityID, uint32_t jointID);
int32_t MujocoSceneComponent_SetFullQpos(uint64_t entityID, const float* values, int32_t count);
bool MujocoSceneComponent_SetQposByIndex(uint64_t entityID, uint32_t qposIndex, float value);
// Sets every active policy's PD targets to the current joint positions.
void MujocoSceneComponent_ReseedPolicyPDTargets(uint64_t entityID);
// Keyframe 0 (else qpos0 at rest), derived quantities recomputed, policies reseeded; `keep` keeps
// the simulation time and the run's actuator gains.
void MujocoSceneComponent_ResetToInitialState(uint64_t entityID, uint32_t keep);
// Zeros, then the model's gainprm[0] and biasprm[0] of the actuator; false for an invalid id.
bool MujocoSceneComponent_GetActuatorGainPrms(uint64_t entityID, uint32_t actuatorID, float* outGain, float* outBias);
bool MujocoSceneComponent_IsActuatorClaimedByPolicy(uint64_t entityID, uint32_t actuatorID);
// Sets gainprm[0] and biasprm[0] (kept aside while a policy drives the actuator's joint).
bool MujocoSceneComponent_SetActuatorGainPrms(uint64_t entityID, uint32_t actuatorID, float gain, float bias);
bool MujocoSceneComponent_SetQfrcAppliedByDof(uint64_t entityID, uint32_t dofIndex, float value);
int32_t MujocoSceneComponent_GetModelNbody(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNsite(uint64_t entityID);
int32_t MujocoSceneComponent_GetModelNgeom(uint64_t entityID);
Tessel::String MujocoSceneComponent_GetBodyNameByIndex(uint64_t entityID, uint32_t bodyID);
Tessel::String MujocoSceneComponent_GetSiteNameByIndex(uint64_t entityID, uint32_t siteID);
Tessel::String MujocoSceneComponent_GetGeomNameByIndex(uint64_t entityID, uint32_t geomID);
// The body tree; -1 for an invalid body (and the world body's parent). Mass in kg, 0 when invalid.
int32_t MujocoSceneComponent_GetBodyParentID(uint64_t entityID, uint32_t bodyID);
int32_t MujocoSceneComponent_GetBodyRootID(uint64_t entityID, uint32_t bodyID);
float MujocoSceneComponent_GetBodyMass(uint64_t entityID, uint32_t bodyID);
int32_t MujocoSceneComponent_GetBodyFreeJointIndex(uint64_t entityID, uint32_t bodyID);
// Records through separate pointers, each of which may be null. Each writes its defaults first
// (zero vectors, identity rotations, -1 ids and types, 0 contact bits) and returns false when the
// id, model or data is missing.
bool MujocoSceneComponent_GetBodyPoseMjFull(uint64_t entityID, uint32_t bodyID, glm::vec3* outPosition, glm::quat* outRotation, glm::vec3* outLinearVelocity, glm::vec3* outAngularVelocity);
bool MujocoSceneComponent_GetSiteDescriptor(uint64_t entityID, uint32_t siteID, int32_t* outBodyID, int32_t* outType, glm::vec3* outSize);
bool MujocoSceneComponent_GetSitePoseMjFull(uint64_t entityID, uint32_t siteID, glm::vec3* outPosition, glm::quat* outRotation, glm::vec3* outLinearVelocity);
bool MujocoSceneComponent_GetGeomDescriptor(uint64_t entityID, uint32_t geomID, int32_t* outBodyID, int32_t* outType, int32_t* outGroup, int32_t* outContype, int32_t* outConaffinity, glm::vec3* outSize);
bool MujocoSceneComponent_GetGeomPoseMj(uint64_t entityID, uint32_t geomID, glm::vec3* outPosition, glm::quat* outRotation);

} // namespace Vorna::InternalCalls
