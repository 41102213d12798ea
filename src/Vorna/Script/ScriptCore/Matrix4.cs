namespace Vorna
{
	public partial struct Matrix4
	{
		public static Matrix4 Identity
		{
			get
			{
				Matrix4 identity = new Matrix4();
				identity.D00 = identity.D11 = identity.D22 = identity.D33 = 1.0f;
				return identity;
			}
		}

		// The right-handed view matrix of an eye at `eye` looking at `target`. Not finite when the
		// eye is on the target or `up` is parallel to the view direction.
		public static Matrix4 LookAt(Vector3 eye, Vector3 target, Vector3 up)
		{
			Matrix4 result;
			InternalCalls.Matrix4_LookAt(ref eye, ref target, ref up, out result);
			return result;
		}

		// The inverse. A singular matrix (determinant 0) gives infinite or NaN elements; test the
		// result with float.IsInfinity / float.IsNaN where that can happen.
		public Matrix4 Inverse()
		{
			Matrix4 result;
			InternalCalls.Matrix4_Inverse(ref this, out result);
			return result;
		}

		// Replaces this matrix by its inverse (see Inverse for a singular matrix).
		public void Invert()
		{
			InternalCalls.Matrix4_Inverse(ref this, out this);
		}

		// x, y, z of this × (point, 1). Not divided by w: apply a projection's w yourself.
		public Vector3 MultiplyPoint(Vector3 point)
		{
			Vector3 result;
			InternalCalls.Matrix4_MultiplyPoint(ref this, ref point, out result);
			return result;
		}

		// x, y, z of this × (vector, 0): the translation does not apply.
		public Vector3 MultiplyVector(Vector3 vector)
		{
			Vector3 result;
			InternalCalls.Matrix4_MultiplyVector(ref this, ref vector, out result);
			return result;
		}
	}
}
