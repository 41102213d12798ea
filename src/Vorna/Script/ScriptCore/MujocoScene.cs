using System;
using Tessel.Managed;

namespace Vorna
{
	// The MuJoCo simulation of an entity's MujocoSceneComponent, read and driven directly.
	//
	// Values are in MuJoCo's frame (Z up) unless a method takes an engine-frame flag; there a MuJoCo
	// vector (x, y, z) reads as (x, z, -y) in the engine frame (Y up), rotated only: add
	// SceneTranslation for engine-scene positions. Ids are MuJoCo object ids (-1: none); joint
	// positions and velocities take qpos and dof indices (see GetJointQposAdr / GetJointQvelAdr).
	// Without a built simulation every member answers its default (0, false, -1, empty, identity).
	public class MujocoScene
	{
		public readonly ulong EntityID;

		public MujocoScene(Entity entity) { EntityID = entity.ID; }
		public MujocoScene(ulong entityID) { EntityID = entityID; }

		// While set, the scene's control law leaves the actuator controls to the script.
		public bool ControlledManually
		{
			get { return InternalCalls.MujocoSceneComponent_IsControlledManually(EntityID); }
			set { InternalCalls.MujocoSceneComponent_SetControlledManually(EntityID, value ? 1u : 0u); }
		}

		// --- The scene asset's actuators (ids are positions in the asset's list) ---

		public int GetActuator(string name) { return WithText(name, text => InternalCalls.MujocoSceneComponent_GetActuator(EntityID, text)); }
		public void SetActuatorUsesIK(int actuator, bool useIK) { InternalCalls.MujocoSceneComponent_Actuator_SetIK(EntityID, actuator, useIK ? 1u : 0u); }
		public bool ActuatorUsesIK(int actuator) { return InternalCalls.MujocoSceneComponent_Actuator_UsesIK(EntityID, actuator); }
		public void SetActuatorValue(int actuator, double value) { InternalCalls.MujocoSceneComponent_Actuator_SetValue(EntityID, actuator, value); }
		public double GetActuatorValue(int actuator) { return InternalCalls.MujocoSceneComponent_Actuator_GetValue(EntityID, actuator); }

		// --- Bodies ---

		public int GetBodyID(string name) { return WithText(name, text => InternalCalls.MujocoSceneComponent_GetBodyID(EntityID, text)); }

		public Vector3 GetPosition(uint body, bool engineFrame = false)
		{
			Vector3 value;
			InternalCalls.MujocoSceneComponent_GetPosition(EntityID, body, out value, engineFrame ? 1u : 0u);
			return value;
		}

		public Quaternion GetOrientation(uint body, bool engineFrame = false)
		{
			Quaternion value;
			InternalCalls.MujocoSceneComponent_GetOrientation(EntityID, body, out value, engineFrame ? 1u : 0u);
			return value;
		}

		public Vector3 GetVelocity(uint body, bool engineFrame = false)
		{
			Vector3 value;
			InternalCalls.MujocoSceneComponent_GetVelocity(EntityID, body, out value, engineFrame ? 1u : 0u);
			return value;
		}

		public Vector3 GetAngularVelocity(uint body, bool engineFrame = false)
		{
			Vector3 value;
			InternalCalls.MujocoSceneComponent_GetAngularVelocity(EntityID, body, out value, engineFrame ? 1u : 0u);
			return value;
		}

		// Turns engine-frame vectors into MuJoCo-frame ones.
		public Quaternion AxisVnToMj
		{
			get { Quaternion value; InternalCalls.MujocoSceneComponent_GetAxisVnToMj(EntityID, out value); return value; }
		}

		// Where the simulation's origin sits in the engine scene.
		public Vector3 SceneTranslation
		{
			get { Vector3 value; InternalCalls.MujocoSceneComponent_GetSceneTranslation(EntityID, out value); return value; }
		}

		public int GetBodyParentID(uint body) { return InternalCalls.MujocoSceneComponent_GetBodyParentID(EntityID, body); }
		public int GetBodyRootID(uint body) { return InternalCalls.MujocoSceneComponent_GetBodyRootID(EntityID, body); }
		public float GetBodyMass(uint body) { return InternalCalls.MujocoSceneComponent_GetBodyMass(EntityID, body); }
		public int GetBodyFreeJointIndex(uint body) { return InternalCalls.MujocoSceneComponent_GetBodyFreeJointIndex(EntityID, body); }

		public bool GetBodyPose(uint body, out Vector3 position, out Quaternion rotation, out Vector3 linearVelocity, out Vector3 angularVelocity)
		{
			return InternalCalls.MujocoSceneComponent_GetBodyPoseMjFull(EntityID, body, out position, out rotation, out linearVelocity, out angularVelocity);
		}

		// Places a body at once; with persist, also records the pose as the body's weld.
		public void WeldBody(uint body, Vector3 position, Quaternion rotation, bool persist = true)
		{
			InternalCalls.MujocoSceneComponent_WeldBody(EntityID, body, ref position, ref rotation, persist ? 1u : 0u);
		}

		public void UnweldBody(uint body) { InternalCalls.MujocoSceneComponent_UnweldBody(EntityID, body); }

		// --- Free joints and joints ---

		public int GetFreeJointID() { return InternalCalls.MujocoSceneComponent_GetFreeJointID(EntityID); }

		public Vector3 GetDefaultFreeJointPosition(uint joint)
		{
			Vector3 value;
			InternalCalls.MujocoSceneComponent_GetDefaultFreeJointPosition(EntityID, joint, out value);
			return value;
		}

		public Quaternion GetDefaultFreeJointQuaternion(uint joint)
		{
			Quaternion value;
			InternalCalls.MujocoSceneComponent_GetDefaultFreeJointQuaternion(EntityID, joint, out value);
			return value;
		}

		public int GetJointID(string name) { return WithText(name, text => InternalCalls.MujocoSceneComponent_GetJointID(EntityID, text)); }
		public int GetJointQposAdr(uint joint) { return InternalCalls.MujocoSceneComponent_GetJointQposAdr(EntityID, joint); }
		public int GetJointQvelAdr(uint joint) { return InternalCalls.MujocoSceneComponent_GetJointQvelAdr(EntityID, joint); }
		public int GetJointType(uint joint) { return InternalCalls.MujocoSceneComponent_GetJointType(EntityID, joint); }
		public float GetJointPosition(uint qposIndex) { return InternalCalls.MujocoSceneComponent_GetJointPosition(EntityID, qposIndex); }
		public float GetJointVelocity(uint dofIndex) { return InternalCalls.MujocoSceneComponent_GetJointVelocity(EntityID, dofIndex); }

		// values[k] = qpos[qposIndices[k]] (0 for an index past the model), for k below both lengths.
		public void GetJointPositions(uint[] qposIndices, float[] values)
		{
			int count = Math.Min(qposIndices.Length, values.Length);
			if (count > 0)
				InternalCalls.MujocoSceneComponent_GetJointPositions(EntityID, ref qposIndices[0], count, out values[0]);
		}

		public float[] GetJointPositions(uint[] qposIndices)
		{
			float[] values = new float[qposIndices.Length];
			GetJointPositions(qposIndices, values);
			return values;
		}

		public void GetJointVelocities(uint[] dofIndices, float[] values)
		{
			int count = Math.Min(dofIndices.Length, values.Length);
			if (count > 0)
				InternalCalls.MujocoSceneComponent_GetJointVelocities(EntityID, ref dofIndices[0], count, out values[0]);
		}

		public float[] GetJointVelocities(uint[] dofIndices)
		{
			float[] values = new float[dofIndices.Length];
			GetJointVelocities(dofIndices, values);
			return values;
		}

		// False when the joint has no limits; low and high are the stored range either way.
		public bool GetJointRange(uint joint, out float low, out float high)
		{
			return InternalCalls.MujocoSceneComponent_GetJointRange(EntityID, joint, out low, out high);
		}

		// --- Geoms, contacts and sites ---

		public int GetGeomID(string name) { return WithText(name, text => InternalCalls.MujocoSceneComponent_GetGeomID(EntityID, text)); }
		public bool IsGeomInContact(uint geom) { return InternalCalls.MujocoSceneComponent_IsGeomInContact(EntityID, geom); }
		public float GetGeomContactForce(uint geom) { return InternalCalls.MujocoSceneComponent_GetGeomContactForce(EntityID, geom); }

		// True when a geom other than the feet touches the ground (with no feet: any geom).
		public bool HasNonFootGroundContact(uint[] footGeoms)
		{
			if (footGeoms == null || footGeoms.Length == 0)
			{
				uint none = 0;
				return InternalCalls.MujocoSceneComponent_HasNonFootGroundContact(EntityID, ref none, 0);
			}
			return InternalCalls.MujocoSceneComponent_HasNonFootGroundContact(EntityID, ref footGeoms[0], footGeoms.Length);
		}

		public bool GetGeomDescriptor(uint geom, out int body, out int type, out int group, out int contype, out int conaffinity, out Vector3 size)
		{
			return InternalCalls.MujocoSceneComponent_GetGeomDescriptor(EntityID, geom, out body, out type, out group, out contype, out conaffinity, out size);
		}

		public bool GetGeomPose(uint geom, out Vector3 position, out Quaternion rotation)
		{
			return InternalCalls.MujocoSceneComponent_GetGeomPoseMj(EntityID, geom, out position, out rotation);
		}

		public int GetSiteID(string name) { return WithText(name, text => InternalCalls.MujocoSceneComponent_GetSiteID(EntityID, text)); }

		public Vector3 GetSitePosition(uint site)
		{
			Vector3 value;
			InternalCalls.MujocoSceneComponent_GetSitePositionMj(EntityID, site, out value);
			return value;
		}

		public Vector3 GetSiteLinearVelocity(uint site)
		{
			Vector3 value;
			InternalCalls.MujocoSceneComponent_GetSiteLinearVelocityMj(EntityID, site, out value);
			return value;
		}

		public bool GetSiteDescriptor(uint site, out int body, out int type, out Vector3 size)
		{
			return InternalCalls.MujocoSceneComponent_GetSiteDescriptor(EntityID, site, out body, out type, out size);
		}

		public bool GetSitePose(uint site, out Vector3 position, out Quaternion rotation, out Vector3 linearVelocity)
		{
			return InternalCalls.MujocoSceneComponent_GetSitePoseMjFull(EntityID, site, out position, out rotation, out linearVelocity);
		}

		// --- Model sizes, time and names ---

		public int Nq { get { return InternalCalls.MujocoSceneComponent_GetModelNq(EntityID); } }
		public int Nv { get { return InternalCalls.MujocoSceneComponent_GetModelNv(EntityID); } }
		public int Nu { get { return InternalCalls.MujocoSceneComponent_GetModelNu(EntityID); } }
		public int Njnt { get { return InternalCalls.MujocoSceneComponent_GetModelNjnt(EntityID); } }
		public int Nbody { get { return InternalCalls.MujocoSceneComponent_GetModelNbody(EntityID); } }
		public int Nsite { get { return InternalCalls.MujocoSceneComponent_GetModelNsite(EntityID); } }
		public int Ngeom { get { return InternalCalls.MujocoSceneComponent_GetModelNgeom(EntityID); } }
		// Simulated time in seconds.
		public double Time { get { return InternalCalls.MujocoSceneComponent_GetMujocoTime(EntityID); } }

		public string GetJointName(uint joint) { return InternalCalls.MujocoSceneComponent_GetJointNameByIndex(EntityID, joint).Take(); }
		public string GetActuatorName(uint actuator) { return InternalCalls.MujocoSceneComponent_GetActuatorNameByIndex(EntityID, actuator).Take(); }
		public string GetBodyName(uint body) { return InternalCalls.MujocoSceneComponent_GetBodyNameByIndex(EntityID, body).Take(); }
		public string GetSiteName(uint site) { return InternalCalls.MujocoSceneComponent_GetSiteNameByIndex(EntityID, site).Take(); }
		public string GetGeomName(uint geom) { return InternalCalls.MujocoSceneComponent_GetGeomNameByIndex(EntityID, geom).Take(); }

		// --- Whole state arrays and single entries (MuJoCo actuator ids) ---

		// Copies min(values.Length, model size) entries; returns how many.
		public int GetQpos(float[] values) { return values.Length == 0 ? 0 : InternalCalls.MujocoSceneComponent_GetFullQpos(EntityID, out values[0], values.Length); }
		public int GetQvel(float[] values) { return values.Length == 0 ? 0 : InternalCalls.MujocoSceneComponent_GetFullQvel(EntityID, out values[0], values.Length); }
		public int GetCtrl(float[] values) { return values.Length == 0 ? 0 : InternalCalls.MujocoSceneComponent_GetFullCtrl(EntityID, out values[0], values.Length); }
		public int SetQpos(float[] values) { return values.Length == 0 ? 0 : InternalCalls.MujocoSceneComponent_SetFullQpos(EntityID, ref values[0], values.Length); }
		public int SetCtrl(float[] values) { return values.Length == 0 ? 0 : InternalCalls.MujocoSceneComponent_SetFullCtrl(EntityID, ref values[0], values.Length); }

		public float[] GetQpos() { float[] values = new float[Math.Max(Nq, 0)]; GetQpos(values); return values; }
		public float[] GetQvel() { float[] values = new float[Math.Max(Nv, 0)]; GetQvel(values); return values; }
		public float[] GetCtrl() { float[] values = new float[Math.Max(Nu, 0)]; GetCtrl(values); return values; }

		public bool SetCtrl(uint actuator, float value) { return InternalCalls.MujocoSceneComponent_SetCtrlByIndex(EntityID, actuator, value); }
		public bool SetQpos(uint qposIndex, float value) { return InternalCalls.MujocoSceneComponent_SetQposByIndex(EntityID, qposIndex, value); }
		public bool SetQfrcApplied(uint dofIndex, float value) { return InternalCalls.MujocoSceneComponent_SetQfrcAppliedByDof(EntityID, dofIndex, value); }

		// --- Actuator parameters, gains and policies ---

		public int GetActuatorIndex(string name) { return WithText(name, text => InternalCalls.MujocoSceneComponent_GetActuatorIndexByName(EntityID, text)); }

		public bool GetActuatorCtrlRange(uint actuator, out float low, out float high)
		{
			return InternalCalls.MujocoSceneComponent_GetActuatorCtrlRange(EntityID, actuator, out low, out high);
		}

		public int GetActuatorTrnJointID(uint actuator) { return InternalCalls.MujocoSceneComponent_GetActuatorTrnJointID(EntityID, actuator); }

		public bool GetActuatorGains(uint actuator, out float gain, out float bias)
		{
			return InternalCalls.MujocoSceneComponent_GetActuatorGainPrms(EntityID, actuator, out gain, out bias);
		}

		public bool SetActuatorGains(uint actuator, float gain, float bias) { return InternalCalls.MujocoSceneComponent_SetActuatorGainPrms(EntityID, actuator, gain, bias); }
		public bool IsActuatorClaimedByPolicy(uint actuator) { return InternalCalls.MujocoSceneComponent_IsActuatorClaimedByPolicy(EntityID, actuator); }

		// --- Resets ---

		// Back to the model's first keyframe (else its reference pose, at rest); keepTime carries
		// the simulation clock over.
		public void ResetToInitialState(bool keepTime = false) { InternalCalls.MujocoSceneComponent_ResetToInitialState(EntityID, keepTime ? 1u : 0u); }
		public void ReseedPolicyPDTargets() { InternalCalls.MujocoSceneComponent_ReseedPolicyPDTargets(EntityID); }

		// Hands `name` to a call as native text and frees it afterwards.
		static int WithText(string name, Func<NativeString, int> call)
		{
			NativeString text = NativeString.New(name);
			try
			{
				return call(text);
			}
			finally
			{
				text.Free();
			}
		}
	}
}
