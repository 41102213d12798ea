namespace Vorna
{
	// Post-processing settings of the main viewport's renderer, the one that shows the running
	// scene. Values are stored as given. Bloom is the scene's setting (the play copy during play);
	// the opacity returns to 1 when play stops, the others stay until changed. With no renderer the
	// getters answer a new renderer's values and the setters do nothing.
	public static class SceneRenderer
	{
		public static float Opacity
		{
			get { return InternalCalls.SceneRenderer_GetOpacity(); }
			set { InternalCalls.SceneRenderer_SetOpacity(value); }
		}

		public static class DepthOfField
		{
			public static bool Enabled
			{
				get { return InternalCalls.SceneRenderer_DepthOfField_IsEnabled(); }
				set { InternalCalls.SceneRenderer_DepthOfField_SetEnabled(value ? 1u : 0u); }
			}

			public static float FocusDistance
			{
				get { return InternalCalls.SceneRenderer_DepthOfField_GetFocusDistance(); }
				set { InternalCalls.SceneRenderer_DepthOfField_SetFocusDistance(value); }
			}

			public static float BlurSize
			{
				get { return InternalCalls.SceneRenderer_DepthOfField_GetBlurSize(); }
				set { InternalCalls.SceneRenderer_DepthOfField_SetBlurSize(value); }
			}
		}

		// Ground-truth ambient occlusion.
		public static class GTAO
		{
			public static float EffectRadius
			{
				get { return InternalCalls.SceneRenderer_GTAO_GetEffectRadius(); }
				set { InternalCalls.SceneRenderer_GTAO_SetEffectRadius(value); }
			}

			public static float EffectFalloffRange
			{
				get { return InternalCalls.SceneRenderer_GTAO_GetEffectFalloffRange(); }
				set { InternalCalls.SceneRenderer_GTAO_SetEffectFalloffRange(value); }
			}

			public static float RadiusMultiplier
			{
				get { return InternalCalls.SceneRenderer_GTAO_GetRadiusMultiplier(); }
				set { InternalCalls.SceneRenderer_GTAO_SetRadiusMultiplier(value); }
			}

			public static float DenoiseBlurBeta
			{
				get { return InternalCalls.SceneRenderer_GTAO_GetDenoiseBlurBeta(); }
				set { InternalCalls.SceneRenderer_GTAO_SetDenoiseBlurBeta(value); }
			}

			// Changing it re-creates the occlusion targets at the next frame.
			public static bool HalfRes
			{
				get { return InternalCalls.SceneRenderer_GTAO_GetHalfRes(); }
				set { InternalCalls.SceneRenderer_GTAO_SetHalfRes(value ? 1u : 0u); }
			}

			public static float SampleDistributionPower
			{
				get { return InternalCalls.SceneRenderer_GTAO_GetSampleDistributionPower(); }
				set { InternalCalls.SceneRenderer_GTAO_SetSampleDistributionPower(value); }
			}

			public static float ThinOccluderCompensation
			{
				get { return InternalCalls.SceneRenderer_GTAO_GetThinOccluderCompensation(); }
				set { InternalCalls.SceneRenderer_GTAO_SetThinOccluderCompensation(value); }
			}

			public static float DepthMIPSamplingOffset
			{
				get { return InternalCalls.SceneRenderer_GTAO_GetDepthMIPSamplingOffset(); }
				set { InternalCalls.SceneRenderer_GTAO_SetDepthMIPSamplingOffset(value); }
			}

			public static float ShadowTolerance
			{
				get { return InternalCalls.SceneRenderer_GTAO_GetShadowTolerance(); }
				set { InternalCalls.SceneRenderer_GTAO_SetShadowTolerance(value); }
			}
		}

		public static class Bloom
		{
			public static bool Enabled
			{
				get { return InternalCalls.SceneRenderer_Bloom_GetEnabled(); }
				set { InternalCalls.SceneRenderer_Bloom_SetEnabled(value ? 1u : 0u); }
			}

			public static float Threshold
			{
				get { return InternalCalls.SceneRenderer_Bloom_GetThreshold(); }
				set { InternalCalls.SceneRenderer_Bloom_SetThreshold(value); }
			}

			public static float Knee
			{
				get { return InternalCalls.SceneRenderer_Bloom_GetKnee(); }
				set { InternalCalls.SceneRenderer_Bloom_SetKnee(value); }
			}

			public static float UpsampleScale
			{
				get { return InternalCalls.SceneRenderer_Bloom_GetUpsampleScale(); }
				set { InternalCalls.SceneRenderer_Bloom_SetUpsampleScale(value); }
			}

			public static float Intensity
			{
				get { return InternalCalls.SceneRenderer_Bloom_GetIntensity(); }
				set { InternalCalls.SceneRenderer_Bloom_SetIntensity(value); }
			}

			public static float DirtIntensity
			{
				get { return InternalCalls.SceneRenderer_Bloom_GetDirtIntensity(); }
				set { InternalCalls.SceneRenderer_Bloom_SetDirtIntensity(value); }
			}
		}
	}
}
