using System;
using System.Runtime.InteropServices;
using Tessel.Managed;

namespace Vorna
{
	// A native set of robot agents and the environment that resets and drives them, for learning and
	// replay over many robots at once. Dispose frees it; the engine refuses it afterwards.
	public sealed class RobotManager : IDisposable
	{
		private IntPtr m_Native;

		public RobotManager(int agentCount)
		{
			m_Native = InternalCalls.RobotManager_Create(agentCount);
			AgentCount = agentCount;
		}

		public int AgentCount { get; private set; }
		public IntPtr NativeHandle { get { return m_Native; } }

		// Creates the environment (again) and registers every agent in it.
		public void Setup()
		{
			InternalCalls.RobotManager_Setup(m_Native);
		}

		public RobotAgent GetAgent(int index)
		{
			return new RobotAgent(this, index);
		}

		public void Dispose()
		{
			if (m_Native == IntPtr.Zero)
				return;
			InternalCalls.RobotManager_Destroy(m_Native);
			m_Native = IntPtr.Zero;
		}
	}

	// One agent of a manager, named by its index.
	public sealed class RobotAgent
	{
		private readonly RobotManager m_Manager;

		internal RobotAgent(RobotManager manager, int index)
		{
			m_Manager = manager;
			Index = index;
		}

		public int Index { get; private set; }

		// Resizes the observation and action buffers; kept values stay, new ones are 0.
		public void InitializeBuffers(int observationSize, int actionSize)
		{
			InternalCalls.RobotAgent_InitializeBuffers(m_Manager.NativeHandle, Index, observationSize, actionSize);
		}

		public bool IsPolicyLoaded
		{
			get { return InternalCalls.RobotAgent_IsPolicyLoaded(m_Manager.NativeHandle, Index); }
		}

		// A copy of the observation buffer.
		public float[] GetObservationBuffer()
		{
			NativeArray native = InternalCalls.RobotAgent_GetObservationBuffer(m_Manager.NativeHandle, Index);
			float[] values = new float[Math.Max(native.Length, 0)];
			if (native.Elements != IntPtr.Zero)
			{
				Marshal.Copy(native.Elements, values, 0, values.Length);
				Marshal.FreeHGlobal(native.Elements);
			}
			return values;
		}

		// Where this agent lives in the MuJoCo model: its base's free joint and, per controlled joint,
		// the actuator, qpos address and qvel address (parallel arrays), and its default joint values.
		public void SetJointHandles(uint freeJointId, int[] actuatorIds, uint[] qposAddresses, uint[] qvelAddresses, float[] defaultJointValues,
		                            uint auxIndexA = uint.MaxValue, uint auxIndexB = uint.MaxValue)
		{
			using (PinnedArray actuators = new PinnedArray(actuatorIds))
			using (PinnedArray qpos = new PinnedArray(qposAddresses))
			using (PinnedArray qvel = new PinnedArray(qvelAddresses))
			{
				int defaultCount = defaultJointValues == null ? 0 : defaultJointValues.Length;
				float[] defaults = defaultCount > 0 ? defaultJointValues : new float[1];
				InternalCalls.RobotAgent_SetJointHandles(m_Manager.NativeHandle, Index, freeJointId, auxIndexA, auxIndexB, actuators.Native, qpos.Native,
				                                         qvel.Native, ref defaults[0], defaultCount);
			}
		}

		// Loads the Parquet motion dataset as this agent's; null when the file cannot be read (the
		// agent keeps its earlier dataset).
		public MotionDataset LoadDataset(string path)
		{
			NativeString native = NativeString.New(path ?? string.Empty);
			int frames;
			try { frames = InternalCalls.CommandManager_SetupDataset(m_Manager.NativeHandle, Index, native); }
			finally { native.Free(); }
			return frames < 0 ? null : new MotionDataset(m_Manager, Index, frames);
		}
	}

	// The reference motion of one agent, read frame by frame in the world frame the dataset stores.
	public sealed class MotionDataset
	{
		private readonly RobotManager m_Manager;
		private readonly int m_Agent;

		internal MotionDataset(RobotManager manager, int agent, int frameCount)
		{
			m_Manager = manager;
			m_Agent = agent;
			FrameCount = frameCount;
		}

		public int FrameCount { get; private set; }

		public Vector3 GetBodyPosition(int frame, int body)
		{
			Vector3 value;
			InternalCalls.CommandManager_GetDatasetMotionPosW(m_Manager.NativeHandle, m_Agent, frame, body, out value);
			return value;
		}

		public Quaternion GetBodyRotation(int frame, int body)
		{
			Quaternion value;
			InternalCalls.CommandManager_GetDatasetMotionQuatW(m_Manager.NativeHandle, m_Agent, frame, body, out value);
			return value;
		}

		public Vector3 GetBodyLinearVelocity(int frame, int body)
		{
			Vector3 value;
			InternalCalls.CommandManager_GetDatasetMotionLinVelW(m_Manager.NativeHandle, m_Agent, frame, body, out value);
			return value;
		}

		public Vector3 GetBodyAngularVelocity(int frame, int body)
		{
			Vector3 value;
			InternalCalls.CommandManager_GetDatasetMotionAngVelW(m_Manager.NativeHandle, m_Agent, frame, body, out value);
			return value;
		}

		// Fills the start of `values` with the frame's joint positions (at most its length).
		public void GetJointPositions(int frame, float[] values)
		{
			if (values != null && values.Length > 0)
				InternalCalls.CommandManager_GetDatasetMotionJointPos(m_Manager.NativeHandle, m_Agent, frame, out values[0], values.Length);
		}

		public void GetJointVelocities(int frame, float[] values)
		{
			if (values != null && values.Length > 0)
				InternalCalls.CommandManager_GetDatasetMotionJointVel(m_Manager.NativeHandle, m_Agent, frame, out values[0], values.Length);
		}
	}

	// An ONNX network loaded under a name, run on whole batches of observation rows.
	public sealed class PolicyNetwork
	{
		private PolicyNetwork(string name) { Name = name; }

		public string Name { get; private set; }

		// Loads the network (a name loaded before keeps its network); null when it does not load.
		public static PolicyNetwork Load(string name, string path, int observationSize, int actionSize)
		{
			NativeString nativeName = NativeString.New(name ?? string.Empty);
			NativeString nativePath = NativeString.New(path ?? string.Empty);
			try
			{
				return InternalCalls.Policy_Load(nativeName, nativePath, observationSize, actionSize) ? new PolicyNetwork(name) : null;
			}
			finally
			{
				nativeName.Free();
				nativePath.Free();
			}
		}

		// Runs `batch` rows of `observations` into `actions`; refused, with an error in the console,
		// when either array is too short for the batch.
		public void BatchInference(float[] observations, float[] actions, int batch)
		{
			int observationsLength = observations == null ? 0 : observations.Length;
			int actionsLength = actions == null ? 0 : actions.Length;
			// An empty array still needs an element to lend; its length of 0 keeps the engine off it.
			float[] observed = observationsLength > 0 ? observations : new float[1];
			float[] acted = actionsLength > 0 ? actions : new float[1];
			NativeString nativeName = NativeString.New(Name);
			try { InternalCalls.Policy_BatchInference(nativeName, ref observed[0], observationsLength, out acted[0], actionsLength, batch); }
			finally { nativeName.Free(); }
		}
	}

	// The agents of a manager inside the MuJoCo scene of one entity.
	public sealed class RobotEnv
	{
		private readonly Entity m_MujocoScene;
		private readonly RobotManager m_Manager;

		public RobotEnv(Entity mujocoScene, RobotManager manager)
		{
			m_MujocoScene = mujocoScene;
			m_Manager = manager;
		}

		// Resets the listed agents (all agents below agentCount without a list) from element e of the
		// base arrays (engine frame) and jointCounts[e] joint values from jointOffsets[e]. A request
		// any entry of which does not fit the arrays or the model is refused whole.
		public void Reset(Vector3[] positions, Quaternion[] rotations, Vector3[] linearVelocities, Vector3[] angularVelocities, float[] jointPositions,
		                  float[] jointVelocities, int[] jointCounts, int[] jointOffsets, int agentCount, int[] agentIndices = null)
		{
			using (PinnedArray p = new PinnedArray(positions))
			using (PinnedArray r = new PinnedArray(rotations))
			using (PinnedArray l = new PinnedArray(linearVelocities))
			using (PinnedArray a = new PinnedArray(angularVelocities))
			using (PinnedArray jp = new PinnedArray(jointPositions))
			using (PinnedArray jv = new PinnedArray(jointVelocities))
			using (PinnedArray counts = new PinnedArray(jointCounts))
			using (PinnedArray offsets = new PinnedArray(jointOffsets))
			using (PinnedArray list = new PinnedArray(agentIndices))
			{
				InternalCalls.RobotEnv_Reset(m_MujocoScene.ID, m_Manager.NativeHandle, p.Native, r.Native, l.Native, a.Native, jp.Native, jv.Native,
				                             counts.Native, offsets.Native, agentCount, list.Native);
			}
		}

		// Sets each listed actuator's control (clamped to a limited actuator's range).
		public void ApplyControls(int[] actuatorIds, float[] values)
		{
			using (PinnedArray ids = new PinnedArray(actuatorIds))
			using (PinnedArray controls = new PinnedArray(values))
			{
				InternalCalls.RobotEnv_ApplyControls(m_MujocoScene.ID, m_Manager.NativeHandle, ids.Native, controls.Native);
			}
		}
	}

	// An array lent to a native call without a copy: pinned until disposed, with its own length.
	internal struct PinnedArray : IDisposable
	{
		private GCHandle m_Pin;
		public NativeArray Native;

		public PinnedArray(Array data)
		{
			m_Pin = default(GCHandle);
			Native = new NativeArray();
			if (data == null || data.Length == 0)
				return;
			m_Pin = GCHandle.Alloc(data, GCHandleType.Pinned);
			Native.Elements = m_Pin.AddrOfPinnedObject();
			Native.Length = data.Length;
		}

		public void Dispose()
		{
			if (m_Pin.IsAllocated)
				m_Pin.Free();
		}
	}
}
