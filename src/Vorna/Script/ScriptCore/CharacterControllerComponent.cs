namespace Vorna
{
	// Bits of what a character touched in its last step.
	[System.Flags]
	public enum CollisionFlags : int
	{
		None = 0,
		Sides = 1, // a contact normal with an X or Z part
		Below = 2, // standing on something
		Above = 4  // bumping into something overhead
	}

	// The entity's character controller. Calls on the controller act while the scene's physics
	// world holds one and do nothing (answering 0 or false) otherwise.
	public class CharacterControllerComponent : Component
	{
		public bool IsGravityEnabled
		{
			get { return InternalCalls.CharacterControllerComponent_GetIsGravityEnabled(Entity.ID); }
			set { InternalCalls.CharacterControllerComponent_SetIsGravityEnabled(Entity.ID, value ? 1u : 0u); }
		}

		// Degrees, kept within [0, 90].
		public float SlopeLimit
		{
			get { return InternalCalls.CharacterControllerComponent_GetSlopeLimit(Entity.ID); }
			set { InternalCalls.CharacterControllerComponent_SetSlopeLimit(Entity.ID, value); }
		}

		public float StepOffset
		{
			get { return InternalCalls.CharacterControllerComponent_GetStepOffset(Entity.ID); }
			set { InternalCalls.CharacterControllerComponent_SetStepOffset(Entity.ID, value); }
		}

		public void SetTranslation(Vector3 translation) { InternalCalls.CharacterControllerComponent_SetTranslation(Entity.ID, ref translation); }
		public void SetRotation(Quaternion rotation) { InternalCalls.CharacterControllerComponent_SetRotation(Entity.ID, ref rotation); }
		// Applied at the next physics step; ignored in the air unless the controller allows it.
		public void Move(Vector3 displacement) { InternalCalls.CharacterControllerComponent_Move(Entity.ID, ref displacement); }
		public void Rotate(Quaternion rotation) { InternalCalls.CharacterControllerComponent_Rotate(Entity.ID, ref rotation); }
		public void Jump(float jumpPower) { InternalCalls.CharacterControllerComponent_Jump(Entity.ID, jumpPower); }

		public Vector3 LinearVelocity
		{
			get { Vector3 velocity = new Vector3(); InternalCalls.CharacterControllerComponent_GetLinearVelocity(Entity.ID, out velocity); return velocity; }
			set { InternalCalls.CharacterControllerComponent_SetLinearVelocity(Entity.ID, ref value); }
		}

		public Vector3 AngularVelocity
		{
			get { Vector3 velocity = new Vector3(); InternalCalls.CharacterControllerComponent_GetAngularVelocity(Entity.ID, out velocity); return velocity; }
			set { InternalCalls.CharacterControllerComponent_SetAngularVelocity(Entity.ID, ref value); }
		}

		public bool IsGrounded { get { return InternalCalls.CharacterControllerComponent_IsGrounded(Entity.ID); } }
		public CollisionFlags CollisionFlags { get { return (CollisionFlags)InternalCalls.CharacterControllerComponent_GetCollisionFlags(Entity.ID); } }
	}
}
