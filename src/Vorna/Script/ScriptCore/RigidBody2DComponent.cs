namespace Vorna
{
	// The entity's 2D rigid body. Calls on the body act while the scene's Box2D world exists and do
	// nothing (answering 0) before; impulses and forces act only while BodyType is Dynamic.
	public class RigidBody2DComponent : Component
	{
		public RigidBodyType BodyType
		{
			get { return (RigidBodyType)InternalCalls.RigidBody2DComponent_GetBodyType(Entity.ID); }
			set { InternalCalls.RigidBody2DComponent_SetBodyType(Entity.ID, (int)value); }
		}

		public Vector2 Translation
		{
			get { Vector2 value = new Vector2(); InternalCalls.RigidBody2DComponent_GetTranslation(Entity.ID, out value); return value; }
			set { InternalCalls.RigidBody2DComponent_SetTranslation(Entity.ID, ref value); }
		}

		// Radians.
		public float Rotation
		{
			get { return InternalCalls.RigidBody2DComponent_GetRotation(Entity.ID); }
			set { InternalCalls.RigidBody2DComponent_SetRotation(Entity.ID, value); }
		}

		public float Mass
		{
			get { return InternalCalls.RigidBody2DComponent_GetMass(Entity.ID); }
			set { InternalCalls.RigidBody2DComponent_SetMass(Entity.ID, value); }
		}

		public Vector2 LinearVelocity
		{
			get { Vector2 value = new Vector2(); InternalCalls.RigidBody2DComponent_GetLinearVelocity(Entity.ID, out value); return value; }
			set { InternalCalls.RigidBody2DComponent_SetLinearVelocity(Entity.ID, ref value); }
		}

		public float GravityScale
		{
			get { return InternalCalls.RigidBody2DComponent_GetGravityScale(Entity.ID); }
			set { InternalCalls.RigidBody2DComponent_SetGravityScale(Entity.ID, value); }
		}

		// At a world point.
		public void ApplyLinearImpulse(Vector2 impulse, Vector2 point, bool wake = true) { InternalCalls.RigidBody2DComponent_ApplyLinearImpulse(Entity.ID, ref impulse, ref point, wake ? 1u : 0u); }
		public void ApplyAngularImpulse(float impulse, bool wake = true) { InternalCalls.RigidBody2DComponent_ApplyAngularImpulse(Entity.ID, impulse, wake ? 1u : 0u); }
		public void AddForce(Vector2 force, Vector2 point, bool wake = true) { InternalCalls.RigidBody2DComponent_AddForce(Entity.ID, ref force, ref point, wake ? 1u : 0u); }
		public void AddTorque(float torque, bool wake = true) { InternalCalls.RigidBody2DComponent_AddTorque(Entity.ID, torque, wake ? 1u : 0u); }
	}
}
