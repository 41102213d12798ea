using System;
using Vorna;
using Vorna.Tests;
using static Tests.Table;

namespace Tests
{
	// Tables of set-and-read-back rows, run in order: each row sets a value, then the getter must
	// answer the stored value (the value itself unless the row says otherwise).
	static class Table
	{
		public static void Rows(params Action[] rows)
		{
			foreach (Action row in rows)
				row();
		}

		public static Action Row(float value, Action<float> set, Func<float> get, string name)
		{
			return Stored(value, value, set, get, name);
		}

		public static Action Stored(float value, float stored, Action<float> set, Func<float> get, string name)
		{
			return () => { set(value); Check.Equal(stored, get(), name); };
		}

		public static Action Read(float expected, Func<float> get, string name)
		{
			return () => Check.Equal(expected, get(), name);
		}
	}

	// Sets and reads back every field of the light, camera, sprite, tile and text components of its
	// own entity in OnCreate; the native test then looks at the components.
	public class ComponentFields : Entity
	{
		public ulong TextHash;

		static void Same(Vector3 expected, Vector3 actual, string what)
		{
			Check.That(expected.X == actual.X && expected.Y == actual.Y && expected.Z == actual.Z, what);
		}

		static void Same(Vector4 expected, Vector4 actual, string what)
		{
			Check.That(expected.X == actual.X && expected.Y == actual.Y && expected.Z == actual.Z && expected.W == actual.W, what);
		}

		static void Same(Vector2 expected, Vector2 actual, string what)
		{
			Check.That(expected.X == actual.X && expected.Y == actual.Y, what);
		}

		void OnCreate()
		{
			SkyLightComponent sky = GetComponent<SkyLightComponent>();
			Rows(Row(3.5f, v => sky.Intensity = v, () => sky.Intensity, "sky intensity"),
				Row(1.0f, v => sky.Turbidity = v, () => sky.Turbidity, "turbidity"),
				Row(0.25f, v => sky.Azimuth = v, () => sky.Azimuth, "azimuth"),
				Row(0.75f, v => sky.Inclination = v, () => sky.Inclination, "inclination"));

			SpotLightComponent spot = GetComponent<SpotLightComponent>();
			spot.Radiance = new Vector3(-1.0f, 0.5f, 2.0f);
			Same(new Vector3(-1.0f, 0.5f, 2.0f), spot.Radiance, "spot radiance");
			Rows(Row(7.0f, v => spot.Intensity = v, () => spot.Intensity, "spot intensity"),
				Row(12.0f, v => spot.Range = v, () => spot.Range, "spot range"),
				Row(170.0f, v => spot.Angle = v, () => spot.Angle, "spot angle"),
				Row(2.0f, v => spot.Falloff = v, () => spot.Falloff, "spot falloff"),
				Row(3.0f, v => spot.AngleAttenuation = v, () => spot.AngleAttenuation, "spot angle attenuation"));
			InternalCalls.SpotLightComponent_SetCastsShadows(ID, 2);
			InternalCalls.SpotLightComponent_SetSoftShadows(ID, 2);
			Check.That(spot.CastsShadows && spot.SoftShadows, "spot flags 2 read back as true");

			DirectionalLightComponent sun = GetComponent<DirectionalLightComponent>();
			sun.Radiance = new Vector3(0.9f, 0.8f, 0.7f);
			Same(new Vector3(0.9f, 0.8f, 0.7f), sun.Radiance, "sun radiance");
			Rows(Row(4.0f, v => sun.Intensity = v, () => sun.Intensity, "sun intensity"),
				Row(0.0f, v => sun.LightSize = v, () => sun.LightSize, "sun light size"));
			InternalCalls.DirectionalLightComponent_SetCastShadows(ID, 2);
			sun.SoftShadows = false;
			Check.That(sun.CastShadows && !sun.SoftShadows, "sun flags");

			PointLightComponent bulb = GetComponent<PointLightComponent>();
			bulb.Radiance = new Vector3(0.1f, 0.2f, 0.3f);
			Same(new Vector3(0.1f, 0.2f, 0.3f), bulb.Radiance, "bulb radiance");
			Rows(Row(6.0f, v => bulb.Intensity = v, () => bulb.Intensity, "bulb intensity"),
				Row(-1.0f, v => bulb.Radius = v, () => bulb.Radius, "bulb radius"),
				Row(0.5f, v => bulb.Falloff = v, () => bulb.Falloff, "bulb falloff"));

			CameraComponent camera = GetComponent<CameraComponent>();
			camera.SetPerspective(60.0f, 0.5f, 200.0f);
			Check.Equal(CameraProjectionType.Perspective, camera.ProjectionType, "SetPerspective leaves the component's type");
			Rows(Read(60.0f, () => camera.VerticalFOV, "perspective FOV"),
				Read(0.5f, () => camera.PerspectiveNearClip, "perspective near"),
				Read(200.0f, () => camera.PerspectiveFarClip, "perspective far"),
				Stored(0.0f, 0.001f, v => camera.VerticalFOV = v, () => camera.VerticalFOV, "FOV 0 stored as 0.001"),
				Stored(-5.0f, 0.001f, v => camera.VerticalFOV = v, () => camera.VerticalFOV, "negative FOV stored as 0.001"),
				Row(0.2f, v => camera.PerspectiveNearClip = v, () => camera.PerspectiveNearClip, "perspective near clip"),
				Row(300.0f, v => camera.PerspectiveFarClip = v, () => camera.PerspectiveFarClip, "perspective far clip"),
				Row(7.5f, v => camera.OrthographicSize = v, () => camera.OrthographicSize, "orthographic size"),
				Row(-1.0f, v => camera.OrthographicNearClip = v, () => camera.OrthographicNearClip, "orthographic near clip"),
				Row(50.0f, v => camera.OrthographicFarClip = v, () => camera.OrthographicFarClip, "orthographic far clip"));
			camera.ProjectionType = CameraProjectionType.Orthographic;
			Check.Equal(CameraProjectionType.Orthographic, camera.ProjectionType, "projection type");
			camera.Primary = false;
			Check.That(!camera.Primary, "primary off");
			InternalCalls.CameraComponent_SetPrimary(ID, 2);
			Check.That(camera.Primary, "primary flag 2 reads back true");

			SpriteRendererComponent sprite = GetComponent<SpriteRendererComponent>();
			sprite.Color = new Vector4(0.1f, 0.2f, 0.3f, 0.4f);
			Same(new Vector4(0.1f, 0.2f, 0.3f, 0.4f), sprite.Color, "sprite colour");
			Rows(Row(-2.0f, v => sprite.TilingFactor = v, () => sprite.TilingFactor, "tiling factor"));
			sprite.UVStart = new Vector2(0.75f, 0.5f);
			sprite.UVEnd = new Vector2(0.25f, 0.0f);
			Same(new Vector2(0.75f, 0.5f), sprite.UVStart, "UV start beyond the end");
			Same(new Vector2(0.25f, 0.0f), sprite.UVEnd, "UV end");

			TileRendererComponent tiles = GetComponent<TileRendererComponent>();
			tiles.Width = 4;
			tiles.Height = 3;
			byte[] ids = new byte[12];
			for (int i = 0; i < ids.Length; i++)
				ids[i] = (byte)(i + 1);
			tiles.MaterialIDs = ids;
			tiles.Width = 5;
			byte[] grown = tiles.MaterialIDs;
			Check.Equal(15, grown.Length, "5 x 3 tiles");
			for (int i = 0; i < 15; i++)
				Check.Equal(i < 12 ? (byte)(i + 1) : (byte)0, grown[i], "tile " + i + " after the resize");
			tiles.Width = 4;
			tiles.MaterialIDs = new byte[] { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 };
			byte[] padded = tiles.MaterialIDs;
			Check.That(padded.Length == 12 && padded[9] == 9 && padded[10] == 0 && padded[11] == 0, "10 IDs into 12: the last two are 0");
			tiles.MaterialIDs = new byte[] { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
			byte[] cut = tiles.MaterialIDs;
			Check.That(cut.Length == 12 && cut[11] == 12, "14 IDs into 12: the first 12 are kept");
			tiles.Height = 0xFFFFFFFF; // 4 x (2^32 - 1) tiles: refused
			Check.Equal(3u, tiles.Height, "a grid past the tile cap is refused");
			Check.Equal(12, tiles.MaterialIDs.Length, "the refused grid keeps its IDs");

			TextComponent text = GetComponent<TextComponent>();
			text.Text = "Grüße, ロボット 🤖";
			Check.Equal("Grüße, ロボット 🤖", text.Text, "text");
			TextHash = text.TextHash;
			text.Color = new Vector4(1.0f, 0.5f, 0.25f, 0.0f);
			Same(new Vector4(1.0f, 0.5f, 0.25f, 0.0f), text.Color, "text colour");
			Check.Report("ComponentFields done");
		}
	}

	// Post-processing through the static SceneRenderer class: values set in OnCreate and read back;
	// a bloom threshold and an opacity set there are checked by the native test across frames and
	// the end of play.
	public class RendererSettings : Entity
	{
		public float ThresholdSeen;

		void OnCreate()
		{
			Rows(Row(-0.5f, v => SceneRenderer.Opacity = v, () => SceneRenderer.Opacity, "negative opacity"),
				Row(0.5f, v => SceneRenderer.Opacity = v, () => SceneRenderer.Opacity, "opacity"),
				Row(-3.0f, v => SceneRenderer.DepthOfField.FocusDistance = v, () => SceneRenderer.DepthOfField.FocusDistance, "negative focus distance"),
				Row(25.0f, v => SceneRenderer.DepthOfField.BlurSize = v, () => SceneRenderer.DepthOfField.BlurSize, "blur size above 20"),
				Row(0.7f, v => SceneRenderer.GTAO.EffectRadius = v, () => SceneRenderer.GTAO.EffectRadius, "GTAO radius"),
				Row(0.3f, v => SceneRenderer.GTAO.EffectFalloffRange = v, () => SceneRenderer.GTAO.EffectFalloffRange, "GTAO falloff range"),
				Row(2.0f, v => SceneRenderer.GTAO.RadiusMultiplier = v, () => SceneRenderer.GTAO.RadiusMultiplier, "GTAO radius multiplier"),
				Row(1.5f, v => SceneRenderer.GTAO.DenoiseBlurBeta = v, () => SceneRenderer.GTAO.DenoiseBlurBeta, "GTAO denoise blur beta"),
				Row(3.0f, v => SceneRenderer.GTAO.SampleDistributionPower = v, () => SceneRenderer.GTAO.SampleDistributionPower, "GTAO sample distribution power"),
				Row(0.4f, v => SceneRenderer.GTAO.ThinOccluderCompensation = v, () => SceneRenderer.GTAO.ThinOccluderCompensation, "GTAO thin occluder compensation"),
				Row(5.0f, v => SceneRenderer.GTAO.DepthMIPSamplingOffset = v, () => SceneRenderer.GTAO.DepthMIPSamplingOffset, "GTAO depth MIP sampling offset"),
				Row(0.25f, v => SceneRenderer.GTAO.ShadowTolerance = v, () => SceneRenderer.GTAO.ShadowTolerance, "GTAO shadow tolerance"),
				Row(0.2f, v => SceneRenderer.Bloom.Knee = v, () => SceneRenderer.Bloom.Knee, "bloom knee"),
				Row(0.8f, v => SceneRenderer.Bloom.UpsampleScale = v, () => SceneRenderer.Bloom.UpsampleScale, "bloom upsample scale"),
				Row(2.5f, v => SceneRenderer.Bloom.Intensity = v, () => SceneRenderer.Bloom.Intensity, "bloom intensity"),
				Row(0.0f, v => SceneRenderer.Bloom.DirtIntensity = v, () => SceneRenderer.Bloom.DirtIntensity, "bloom dirt intensity"),
				Row(3.0f, v => SceneRenderer.Bloom.Threshold = v, () => SceneRenderer.Bloom.Threshold, "bloom threshold"));
			InternalCalls.SceneRenderer_DepthOfField_SetEnabled(2);
			Check.That(SceneRenderer.DepthOfField.Enabled, "depth of field flag 2 reads back true");
			SceneRenderer.GTAO.HalfRes = true;
			Check.That(SceneRenderer.GTAO.HalfRes, "GTAO half resolution");
			SceneRenderer.Bloom.Enabled = false;
			Check.That(!SceneRenderer.Bloom.Enabled, "bloom off");
			Check.Report("RendererSettings done");
		}

		void OnUpdate(float timestep)
		{
			ThresholdSeen = SceneRenderer.Bloom.Threshold;
		}
	}
}
