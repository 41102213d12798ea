namespace Vorna
{
	public partial class Entity
	{
		// The entity's transform; every entity has one.
		public TransformComponent Transform { get { return new TransformComponent { Entity = this }; } }
	}

	// Local values are relative to the parent, world values to the scene. Setting a pose moves the
	// entity's physics or MuJoCo body with it at once.
	public partial class TransformComponent
	{
		public Vector3 Translation
		{
			get { Vector3 value; InternalCalls.TransformComponent_GetTranslation(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetTranslation(Entity.ID, ref value); }
		}

		// Euler angles in radians, applied X, then Y, then Z.
		public Vector3 Rotation
		{
			get { Vector3 value; InternalCalls.TransformComponent_GetRotation(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetRotation(Entity.ID, ref value); }
		}

		public Quaternion RotationQuat
		{
			get { Quaternion value; InternalCalls.TransformComponent_GetRotationQuat(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetRotationQuat(Entity.ID, ref value); }
		}

		public Vector3 Scale
		{
			get { Vector3 value; InternalCalls.TransformComponent_GetScale(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetScale(Entity.ID, ref value); }
		}

		public Transform LocalTransform
		{
			get { Transform value; InternalCalls.TransformComponent_GetTransform(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetTransform(Entity.ID, ref value); }
		}

		public Matrix4 LocalMatrix
		{
			get { Matrix4 value; InternalCalls.TransformComponent_GetTransformMatrix(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetTransformMatrix(Entity.ID, ref value); }
		}

		public Transform WorldTransform
		{
			get { Transform value; InternalCalls.TransformComponent_GetWorldSpaceTransform(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetWorldSpaceTransform(Entity.ID, ref value); }
		}

		public Vector3 WorldTranslation
		{
			get { Vector3 value; InternalCalls.TransformComponent_GetWorldTranslation(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetWorldTranslation(Entity.ID, ref value); }
		}

		public Vector3 WorldRotation
		{
			get { Vector3 value; InternalCalls.TransformComponent_GetWorldRotation(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetWorldRotation(Entity.ID, ref value); }
		}

		public Quaternion WorldRotationQuat
		{
			get { Quaternion value; InternalCalls.TransformComponent_GetWorldRotationQuat(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetWorldRotationQuat(Entity.ID, ref value); }
		}

		public Vector3 WorldScale
		{
			get { Vector3 value; InternalCalls.TransformComponent_GetWorldScale(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetWorldScale(Entity.ID, ref value); }
		}

		public Matrix4 WorldMatrix
		{
			get { Matrix4 value; InternalCalls.TransformComponent_GetWorldTransformMatrix(Entity.ID, out value); return value; }
			set { InternalCalls.TransformComponent_SetWorldTransformMatrix(Entity.ID, ref value); }
		}
	}

	public partial struct Transform
	{
		public Transform(Vector3 translation, Vector3 rotation, Vector3 scale)
		{
			Translation = translation;
			Rotation = rotation;
			Scale = scale;
		}

		public static Transform Identity { get { return new Transform(new Vector3(), new Vector3(), new Vector3(1.0f, 1.0f, 1.0f)); } }

		// a applied after b: a point is moved by b first, then by a.
		public static Transform operator *(Transform a, Transform b)
		{
			Transform result = Identity;
			InternalCalls.Transform_Multiply(ref a, ref b, out result);
			return result;
		}

		// The identity when the transform has a zero scale (logged by the engine).
		public Transform Inverse()
		{
			Transform self = this;
			Transform result = Identity;
			InternalCalls.Transform_Inverse(ref self, out result);
			return result;
		}
	}
}
