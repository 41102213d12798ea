using System;

namespace Vorna
{
	// A coherent 2D noise generator of its own (simplex noise; frequency 0.01, 3 octaves, lacunarity
	// 2 and gain 0.5 to start with). Dispose frees it; the engine refuses it afterwards. The static
	// members use one shared generator, independent of every Noise object.
	public sealed class Noise : IDisposable
	{
		private IntPtr m_Native;

		public Noise(int seed = 1337)
		{
			m_Native = InternalCalls.Noise_Constructor(seed);
		}

		// The factor applied to the coordinates.
		public float Frequency
		{
			get { return InternalCalls.Noise_GetFrequency(m_Native); }
			set { InternalCalls.Noise_SetFrequency(m_Native, value); }
		}

		public int FractalOctaves
		{
			get { return InternalCalls.Noise_GetFractalOctaves(m_Native); }
			set { InternalCalls.Noise_SetFractalOctaves(m_Native, value); }
		}

		public float FractalLacunarity
		{
			get { return InternalCalls.Noise_GetFractalLacunarity(m_Native); }
			set { InternalCalls.Noise_SetFractalLacunarity(m_Native, value); }
		}

		public float FractalGain
		{
			get { return InternalCalls.Noise_GetFractalGain(m_Native); }
			set { InternalCalls.Noise_SetFractalGain(m_Native, value); }
		}

		// The noise at (x, y), in [-1, 1].
		public float Get(float x, float y)
		{
			return InternalCalls.Noise_Get(m_Native, x, y);
		}

		public void Dispose()
		{
			if (m_Native == IntPtr.Zero)
				return;
			InternalCalls.Noise_Destructor(m_Native);
			m_Native = IntPtr.Zero;
		}

		// Seeds the shared generator (1337 at start-up); it keeps the seed between plays.
		public static void SetSeed(int seed)
		{
			InternalCalls.Noise_SetSeed(seed);
		}

		// Perlin noise of the shared generator at (x, y), in [-1, 1].
		public static float PerlinNoise(float x, float y)
		{
			return InternalCalls.Noise_Perlin(x, y);
		}
	}
}
