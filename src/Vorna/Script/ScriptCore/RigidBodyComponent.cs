using Tessel.Managed;

namespace Vorna
{
	// How a force acts on a dynamic body.
	public enum ForceMode : int
	{
		Force = 0,          // added to the force of the next physics step (N)
		Impulse = 1,        // velocity changes by force / mass at once (N·s)
		VelocityChange = 2, // velocity changes by the vector at once, whatever the mass (m/s)
		Acceleration = 3    // force × mass added for the next step (m/s²)
	}

	[System.Flags]
	public enum ActorAxis : int
	{
		None = 0,
		TranslationX = 1 << 0,
		TranslationY = 1 << 1,
		TranslationZ = 1 << 2,
		RotationX = 1 << 3,
		RotationY = 1 << 4,
		RotationZ = 1 << 5
	}

	public enum FalloffMode : int
	{
		Constant = 0, // full strength inside the radius
		Linear = 1    // strength × (1 − distance / radius)
	}

	public enum RigidBodyType : int
	{
		Static = 0,
		Dynamic = 1,
		Kinematic = 2
	}

	// The entity's 3D rigid body. Calls on the body act on the live body of a playing scene and do
	// nothing (answering 0 or false) outside play; drag, layer and body type read the component.
	public class RigidBodyComponent : Component
	{
		public void AddForce(Vector3 force, ForceMode mode = ForceMode.Force) { InternalCalls.RigidBodyComponent_AddForce(Entity.ID, ref force, (int)mode); }
		public void AddForceAtLocation(Vector3 force, Vector3 location, ForceMode mode = ForceMode.Force) { InternalCalls.RigidBodyComponent_AddForceAtLocation(Entity.ID, ref force, ref location, (int)mode); }
		public void AddTorque(Vector3 torque, ForceMode mode = ForceMode.Force) { InternalCalls.RigidBodyComponent_AddTorque(Entity.ID, ref torque, (int)mode); }
		public void AddRadialImpulse(Vector3 origin, float radius, float strength, FalloffMode falloff = FalloffMode.Constant, bool velocityChange = false)
		{
			InternalCalls.RigidBodyComponent_AddRadialImpulse(Entity.ID, ref origin, radius, strength, (int)falloff, velocityChange ? 1u : 0u);
		}

		// Outside play the vector keeps what it held.
		public void GetLinearVelocity(ref Vector3 velocity) { InternalCalls.RigidBodyComponent_GetLinearVelocity(Entity.ID, out velocity); }

		public Vector3 LinearVelocity
		{
			get { Vector3 velocity = new Vector3(); InternalCalls.RigidBodyComponent_GetLinearVelocity(Entity.ID, out velocity); return velocity; }
			set { InternalCalls.RigidBodyComponent_SetLinearVelocity(Entity.ID, ref value); }
		}

		public Vector3 AngularVelocity
		{
			get { Vector3 velocity = new Vector3(); InternalCalls.RigidBodyComponent_GetAngularVelocity(Entity.ID, out velocity); return velocity; }
			set { InternalCalls.RigidBodyComponent_SetAngularVelocity(Entity.ID, ref value); }
		}

		public float MaxLinearVelocity
		{
			get { return InternalCalls.RigidBodyComponent_GetMaxLinearVelocity(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetMaxLinearVelocity(Entity.ID, value); }
		}

		public float MaxAngularVelocity
		{
			get { return InternalCalls.RigidBodyComponent_GetMaxAngularVelocity(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetMaxAngularVelocity(Entity.ID, value); }
		}

		public float LinearDrag
		{
			get { return InternalCalls.RigidBodyComponent_GetLinearDrag(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetLinearDrag(Entity.ID, value); }
		}

		public float AngularDrag
		{
			get { return InternalCalls.RigidBodyComponent_GetAngularDrag(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetAngularDrag(Entity.ID, value); }
		}

		// Turns a kinematic body by axis × angle (radians).
		public void Rotate(Vector3 rotation) { InternalCalls.RigidBodyComponent_Rotate(Entity.ID, ref rotation); }

		// Moves a kinematic body to the pose (rotation as Euler angles in radians) over `seconds`.
		public void MoveKinematic(Vector3 targetPosition, Vector3 targetRotation, float seconds)
		{
			InternalCalls.RigidBodyComponent_MoveKinematic(Entity.ID, ref targetPosition, ref targetRotation, seconds);
		}

		public uint Layer
		{
			get { return InternalCalls.RigidBodyComponent_GetLayer(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetLayer(Entity.ID, value); }
		}

		// Null when the layer id names no layer.
		public string LayerName
		{
			get { return InternalCalls.RigidBodyComponent_GetLayerName(Entity.ID).Take(); }
			set
			{
				NativeString name = NativeString.New(value);
				try { InternalCalls.RigidBodyComponent_SetLayerByName(Entity.ID, name); }
				finally { name.Free(); }
			}
		}

		public float Mass
		{
			get { return InternalCalls.RigidBodyComponent_GetMass(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetMass(Entity.ID, value); }
		}

		public RigidBodyType BodyType
		{
			get { return (RigidBodyType)InternalCalls.RigidBodyComponent_GetBodyType(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetBodyType(Entity.ID, (int)value); }
		}

		public bool IsTrigger
		{
			get { return InternalCalls.RigidBodyComponent_IsTrigger(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetTrigger(Entity.ID, value ? 1u : 0u); }
		}

		public void SetAxisLock(ActorAxis axis, bool locked, bool forceWake = false)
		{
			InternalCalls.RigidBodyComponent_SetAxisLock(Entity.ID, (int)axis, locked ? 1u : 0u, forceWake ? 1u : 0u);
		}

		// True when any of the given axes is locked.
		public bool IsAxisLocked(ActorAxis axis) { return InternalCalls.RigidBodyComponent_IsAxisLocked(Entity.ID, (int)axis); }
		public ActorAxis LockedAxes { get { return (ActorAxis)InternalCalls.RigidBodyComponent_GetLockedAxes(Entity.ID); } }

		public bool IsSleeping
		{
			get { return InternalCalls.RigidBodyComponent_IsSleeping(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetIsSleeping(Entity.ID, value ? 1u : 0u); }
		}

		public bool IsGravityEnabled
		{
			get { return InternalCalls.RigidBodyComponent_IsGravityEnabled(Entity.ID); }
			set { InternalCalls.RigidBodyComponent_SetIsGravityEnabled(Entity.ID, value ? 1u : 0u); }
		}
	}
}
