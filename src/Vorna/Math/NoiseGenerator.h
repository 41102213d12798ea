#pragma once

#include <cstdint>

namespace Vorna {

// Coherent 2-D gradient noise, simplex or Perlin, optionally summed over fractal octaves
// (fractional Brownian motion). Deterministic: the same seed and settings give the same values
// on every machine. Values lie in [-1, 1]. Not locked: one thread at a time.
class NoiseGenerator
{
public:
	enum class NoiseType : uint8_t
	{
		Simplex,
		SimplexFractal,
		Perlin,
		PerlinFractal
	};

	explicit NoiseGenerator(int seed = 1337) : m_Seed(seed) { CalculateFractalBounding(); }

	void SetSeed(int seed) { m_Seed = seed; }
	int GetSeed() const { return m_Seed; }
	// The frequency scales the input coordinates before sampling.
	void SetFrequency(float frequency) { m_Frequency = frequency; }
	float GetFrequency() const { return m_Frequency; }
	void SetNoiseType(NoiseType type) { m_Type = type; }
	NoiseType GetNoiseType() const { return m_Type; }

	// Fractal settings, used by the fractal noise types. Call CalculateFractalBounding after
	// changing octaves or gain so the sum stays within [-1, 1].
	void SetFractalOctaves(int octaves) { m_Octaves = octaves; }
	int GetFractalOctaves() const { return m_Octaves; }
	void SetFractalLacunarity(float lacunarity) { m_Lacunarity = lacunarity; }
	float GetFractalLacunarity() const { return m_Lacunarity; }
	void SetFractalGain(float gain) { m_Gain = gain; }
	float GetFractalGain() const { return m_Gain; }
	void CalculateFractalBounding();

	// The noise at (x, y).
	float GetNoise(float x, float y) const;

private:
	float SingleOctave(int seed, float x, float y) const;
	float Fractal(float x, float y) const;

	int m_Seed;
	float m_Frequency = 0.01f;
	NoiseType m_Type = NoiseType::Simplex;
	int m_Octaves = 3;
	float m_Lacunarity = 2.0f;
	float m_Gain = 0.5f;
	float m_FractalBounding = 1.0f;
};

} // namespace Vorna
