using Tessel.Managed;

namespace Vorna
{
	public partial class RobotControllerComponent
	{
		public RobotController Controller { get { return new RobotController(Entity); } }
	}

	// Steers an entity's robot controller while the scene runs: the live motion graph's inputs
	// (addressed by the hash of the input's name, Identifier.Get), the policy slots as stored, and
	// the live policy runtime behind a slot. Mistakes are logged by the engine and answered with
	// defaults.
	public class RobotController
	{
		public readonly ulong EntityID;

		public RobotController(Entity entity) { EntityID = entity.ID; }

		// --- Motion graph -------------------------------------------------------------------------
		public bool GetInputBool(uint inputId) { return InternalCalls.RobotControllerComponent_GetInputBool(EntityID, inputId) != 0; }
		public void SetInputBool(uint inputId, bool value) { InternalCalls.RobotControllerComponent_SetInputBool(EntityID, inputId, value ? 1u : 0u); }
		public int GetInputInt(uint inputId) { return InternalCalls.RobotControllerComponent_GetInputInt(EntityID, inputId); }
		public void SetInputInt(uint inputId, int value) { InternalCalls.RobotControllerComponent_SetInputInt(EntityID, inputId, value); }
		public float GetInputFloat(uint inputId) { return InternalCalls.RobotControllerComponent_GetInputFloat(EntityID, inputId); }
		public void SetInputFloat(uint inputId, float value) { InternalCalls.RobotControllerComponent_SetInputFloat(EntityID, inputId, value); }

		public Vector3 GetInputVector3(uint inputId)
		{
			Vector3 value;
			InternalCalls.RobotControllerComponent_GetInputVector3(EntityID, inputId, out value);
			return value;
		}

		public void SetInputVector3(uint inputId, Vector3 value) { InternalCalls.RobotControllerComponent_SetInputVector3(EntityID, inputId, ref value); }
		public void SetInputTrigger(uint inputId) { InternalCalls.RobotControllerComponent_SetInputTrigger(EntityID, inputId); }

		public bool MotionGraphActive
		{
			get { return InternalCalls.RobotControllerComponent_IsMotionGraphActive(EntityID) != 0; }
			set { InternalCalls.RobotControllerComponent_SetMotionGraphActive(EntityID, value ? 1u : 0u); }
		}

		// --- Policy slots as stored ---------------------------------------------------------------
		public bool IsPolicyActive(uint slotId) { return InternalCalls.RobotControllerComponent_IsPolicyActive(EntityID, slotId) != 0; }
		public void SetPolicyActive(uint slotId, bool active) { InternalCalls.RobotControllerComponent_SetPolicyActive(EntityID, slotId, active ? 1u : 0u); }

		// Joint names separated by line feeds; empty pieces are skipped.
		public void SetPolicyDrivenJoints(uint slotId, string jointNames)
		{
			NativeString text = NativeString.New(jointNames ?? "");
			InternalCalls.RobotControllerComponent_SetPolicyDrivenJoints(EntityID, slotId, text);
			text.Free();
		}

		public void SetPolicyDrivenJoints(uint slotId, string[] jointNames) { SetPolicyDrivenJoints(slotId, string.Join("\n", jointNames ?? new string[0])); }

		public void SetPolicyDescriptor(uint slotId, string path)
		{
			NativeString text = NativeString.New(path ?? "");
			InternalCalls.RobotControllerComponent_SetPolicyDescriptor(EntityID, slotId, text);
			text.Free();
		}

		public void SetPolicyClampObservation(uint slotId, bool clamp) { InternalCalls.RobotControllerComponent_SetPolicyClampObservation(EntityID, slotId, clamp ? 1u : 0u); }
		public void SetPolicyPriority(uint slotId, int priority) { InternalCalls.RobotControllerComponent_SetPolicyPriority(EntityID, slotId, priority); }

		// --- Live policy runtime ------------------------------------------------------------------
		// Command ids are 1-based positions in the descriptor's command list.
		public void SetPolicyFloat(uint slotId, uint commandId, float value) { InternalCalls.RobotControllerComponent_SetPolicyFloat(EntityID, slotId, commandId, value); }
		public void SetPolicyBool(uint slotId, uint commandId, bool value) { InternalCalls.RobotControllerComponent_SetPolicyBool(EntityID, slotId, commandId, value ? 1u : 0u); }
		public float GetPolicyFloat(uint slotId, uint commandId) { return InternalCalls.RobotControllerComponent_GetPolicyFloat(EntityID, slotId, commandId); }
		public bool GetPolicyBool(uint slotId, uint commandId) { return InternalCalls.RobotControllerComponent_GetPolicyBool(EntityID, slotId, commandId) != 0; }

		// Five values a joint, in order: Kp, Kd, effort limit, action scale, default position.
		public void SetPolicyGains(uint slotId, string[] jointNames, float[] gains)
		{
			NativeString text = NativeString.New(string.Join("\n", jointNames ?? new string[0]));
			float[] data = gains ?? new float[0];
			float none = 0.0f;
			if (data.Length > 0)
				InternalCalls.RobotControllerComponent_SetPolicyGains(EntityID, slotId, text, ref data[0], data.Length);
			else
				InternalCalls.RobotControllerComponent_SetPolicyGains(EntityID, slotId, text, ref none, 0);
			text.Free();
		}

		public void ClearPolicyGains(uint slotId) { InternalCalls.RobotControllerComponent_ClearPolicyGains(EntityID, slotId); }

		// The base pose in the MuJoCo frame (x, y, yaw) and the engine frame (x, z, yaw); false
		// while the slot has no ready runtime.
		public bool GetPolicyBasePose(uint slotId, out float x, out float y, out float yaw, out float xVn, out float zVn, out float yawVn)
		{
			return InternalCalls.RobotControllerComponent_GetPolicyBasePose(EntityID, slotId, out x, out y, out yaw, out xVn, out zVn, out yawVn) != 0;
		}

		public int GetPolicyLastActionSize(uint slotId) { return InternalCalls.RobotControllerComponent_GetPolicyLastActionSize(EntityID, slotId); }

		// Copies at most `buffer.Length` values; returns how many.
		public int GetPolicyLastAction(uint slotId, float[] buffer)
		{
			if (buffer == null || buffer.Length == 0)
				return 0;
			return InternalCalls.RobotControllerComponent_GetPolicyLastAction(EntityID, slotId, out buffer[0], buffer.Length);
		}

		public float[] GetPolicyLastAction(uint slotId)
		{
			float[] action = new float[System.Math.Max(0, GetPolicyLastActionSize(slotId))];
			int count = GetPolicyLastAction(slotId, action);
			if (count == action.Length)
				return action;
			float[] shorter = new float[System.Math.Max(0, count)];
			System.Array.Copy(action, shorter, shorter.Length);
			return shorter;
		}

		// Replaces the network's output at the next tick (for good when `persistent`); true when the
		// length matches the policy's joints.
		public bool SetPolicyAction(uint slotId, float[] action, bool persistent = false)
		{
			if (action == null || action.Length == 0)
				return false;
			return InternalCalls.RobotControllerComponent_SetPolicyAction(EntityID, slotId, ref action[0], action.Length, persistent ? 1u : 0u) == action.Length;
		}

		public void ClearPolicyAction(uint slotId) { InternalCalls.RobotControllerComponent_ClearPolicyAction(EntityID, slotId); }

		// One JSON object describing every slot and its live runtime; "{}" without a controller.
		public string GetPolicySlotsSummaryJSON() { return InternalCalls.RobotControllerComponent_GetPolicySlotsSummaryJSON(EntityID).Take(); }
	}
}
