namespace Vorna
{
	public enum CameraProjectionType
	{
		Perspective = 0,
		Orthographic = 1
	}

	// The entity's camera. Changes reach its projection the next time the scene renders through it;
	// the projection helpers use the matrices of that last render.
	public partial class CameraComponent
	{
		// Degrees; at least 0.001.
		public float VerticalFOV
		{
			get { return InternalCalls.CameraComponent_GetVerticalFOV(Entity.ID); }
			set { InternalCalls.CameraComponent_SetVerticalFOV(Entity.ID, value); }
		}

		public float PerspectiveNearClip
		{
			get { return InternalCalls.CameraComponent_GetPerspectiveNearClip(Entity.ID); }
			set { InternalCalls.CameraComponent_SetPerspectiveNearClip(Entity.ID, value); }
		}

		public float PerspectiveFarClip
		{
			get { return InternalCalls.CameraComponent_GetPerspectiveFarClip(Entity.ID); }
			set { InternalCalls.CameraComponent_SetPerspectiveFarClip(Entity.ID, value); }
		}

		public float OrthographicSize
		{
			get { return InternalCalls.CameraComponent_GetOrthographicSize(Entity.ID); }
			set { InternalCalls.CameraComponent_SetOrthographicSize(Entity.ID, value); }
		}

		public float OrthographicNearClip
		{
			get { return InternalCalls.CameraComponent_GetOrthographicNearClip(Entity.ID); }
			set { InternalCalls.CameraComponent_SetOrthographicNearClip(Entity.ID, value); }
		}

		public float OrthographicFarClip
		{
			get { return InternalCalls.CameraComponent_GetOrthographicFarClip(Entity.ID); }
			set { InternalCalls.CameraComponent_SetOrthographicFarClip(Entity.ID, value); }
		}

		public CameraProjectionType ProjectionType
		{
			get { return (CameraProjectionType)InternalCalls.CameraComponent_GetProjectionType(Entity.ID); }
			set { InternalCalls.CameraComponent_SetProjectionType(Entity.ID, (int)value); }
		}

		public bool Primary
		{
			get { return InternalCalls.CameraComponent_GetPrimary(Entity.ID); }
			set { InternalCalls.CameraComponent_SetPrimary(Entity.ID, value ? 1u : 0u); }
		}

		public void SetPerspective(float verticalFOV, float nearClip, float farClip) { InternalCalls.CameraComponent_SetPerspective(Entity.ID, verticalFOV, nearClip, farClip); }
		public void SetOrthographic(float size, float nearClip, float farClip) { InternalCalls.CameraComponent_SetOrthographic(Entity.ID, size, nearClip, farClip); }

		// The world point on the scene's viewport, in pixels from its corner (y up); zero when the
		// point has no projection.
		public Vector2 ToScreenSpace(Vector3 worldPosition)
		{
			Vector2 result;
			InternalCalls.CameraComponent_ToScreenSpace(Entity.ID, ref worldPosition, out result);
			return result;
		}

		// The unit world direction of the ray through a screen position; zero for a camera that was
		// never rendered.
		public Vector3 GetRayDirection(Vector2 screenPosition)
		{
			Vector3 result;
			InternalCalls.CameraComponent_GetRayDirection(Entity.ID, ref screenPosition, out result);
			return result;
		}
	}
}
