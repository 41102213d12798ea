namespace Vorna
{
	// The light components' fields, stored as given: no clamping or unit conversion. A change shows
	// in the next rendered frame.
	public partial class DirectionalLightComponent
	{
		public Vector3 Radiance
		{
			get { Vector3 value; InternalCalls.DirectionalLightComponent_GetRadiance(Entity.ID, out value); return value; }
			set { InternalCalls.DirectionalLightComponent_SetRadiance(Entity.ID, ref value); }
		}

		public float Intensity
		{
			get { return InternalCalls.DirectionalLightComponent_GetIntensity(Entity.ID); }
			set { InternalCalls.DirectionalLightComponent_SetIntensity(Entity.ID, value); }
		}

		public bool CastShadows
		{
			get { return InternalCalls.DirectionalLightComponent_GetCastShadows(Entity.ID); }
			set { InternalCalls.DirectionalLightComponent_SetCastShadows(Entity.ID, value ? 1u : 0u); }
		}

		public bool SoftShadows
		{
			get { return InternalCalls.DirectionalLightComponent_GetSoftShadows(Entity.ID); }
			set { InternalCalls.DirectionalLightComponent_SetSoftShadows(Entity.ID, value ? 1u : 0u); }
		}

		public float LightSize
		{
			get { return InternalCalls.DirectionalLightComponent_GetLightSize(Entity.ID); }
			set { InternalCalls.DirectionalLightComponent_SetLightSize(Entity.ID, value); }
		}
	}

	public partial class PointLightComponent
	{
		public Vector3 Radiance
		{
			get { Vector3 value; InternalCalls.PointLightComponent_GetRadiance(Entity.ID, out value); return value; }
			set { InternalCalls.PointLightComponent_SetRadiance(Entity.ID, ref value); }
		}

		public float Intensity
		{
			get { return InternalCalls.PointLightComponent_GetIntensity(Entity.ID); }
			set { InternalCalls.PointLightComponent_SetIntensity(Entity.ID, value); }
		}

		public float Radius
		{
			get { return InternalCalls.PointLightComponent_GetRadius(Entity.ID); }
			set { InternalCalls.PointLightComponent_SetRadius(Entity.ID, value); }
		}

		public float Falloff
		{
			get { return InternalCalls.PointLightComponent_GetFalloff(Entity.ID); }
			set { InternalCalls.PointLightComponent_SetFalloff(Entity.ID, value); }
		}
	}

	public partial class SpotLightComponent
	{
		public Vector3 Radiance
		{
			get { Vector3 value; InternalCalls.SpotLightComponent_GetRadiance(Entity.ID, out value); return value; }
			set { InternalCalls.SpotLightComponent_SetRadiance(Entity.ID, ref value); }
		}

		public float Intensity
		{
			get { return InternalCalls.SpotLightComponent_GetIntensity(Entity.ID); }
			set { InternalCalls.SpotLightComponent_SetIntensity(Entity.ID, value); }
		}

		public float Range
		{
			get { return InternalCalls.SpotLightComponent_GetRange(Entity.ID); }
			set { InternalCalls.SpotLightComponent_SetRange(Entity.ID, value); }
		}

		// The cone angle, degrees.
		public float Angle
		{
			get { return InternalCalls.SpotLightComponent_GetAngle(Entity.ID); }
			set { InternalCalls.SpotLightComponent_SetAngle(Entity.ID, value); }
		}

		public float Falloff
		{
			get { return InternalCalls.SpotLightComponent_GetFalloff(Entity.ID); }
			set { InternalCalls.SpotLightComponent_SetFalloff(Entity.ID, value); }
		}

		public float AngleAttenuation
		{
			get { return InternalCalls.SpotLightComponent_GetAngleAttenuation(Entity.ID); }
			set { InternalCalls.SpotLightComponent_SetAngleAttenuation(Entity.ID, value); }
		}

		public bool CastsShadows
		{
			get { return InternalCalls.SpotLightComponent_GetCastsShadows(Entity.ID); }
			set { InternalCalls.SpotLightComponent_SetCastsShadows(Entity.ID, value ? 1u : 0u); }
		}

		public bool SoftShadows
		{
			get { return InternalCalls.SpotLightComponent_GetSoftShadows(Entity.ID); }
			set { InternalCalls.SpotLightComponent_SetSoftShadows(Entity.ID, value ? 1u : 0u); }
		}
	}

	// The sky light's intensity and the dynamic sky's parameters, which the sky is built from while
	// DynamicSky is on and no environment map is set.
	public partial class SkyLightComponent
	{
		public float Intensity
		{
			get { return InternalCalls.SkyLightComponent_GetIntensity(Entity.ID); }
			set { InternalCalls.SkyLightComponent_SetIntensity(Entity.ID, value); }
		}

		public float Turbidity
		{
			get { return InternalCalls.SkyLightComponent_GetTurbidity(Entity.ID); }
			set { InternalCalls.SkyLightComponent_SetTurbidity(Entity.ID, value); }
		}

		public float Azimuth
		{
			get { return InternalCalls.SkyLightComponent_GetAzimuth(Entity.ID); }
			set { InternalCalls.SkyLightComponent_SetAzimuth(Entity.ID, value); }
		}

		public float Inclination
		{
			get { return InternalCalls.SkyLightComponent_GetInclination(Entity.ID); }
			set { InternalCalls.SkyLightComponent_SetInclination(Entity.ID, value); }
		}
	}
}
