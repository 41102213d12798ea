#pragma once

#include <glm/vec4.hpp>

#include <array>
#include <memory>

namespace Vorna {

class NoiseGenerator;

// Coherent 2-D noise for scripts: objects with their own simplex generator and fractal settings,
// and a shared generator for one-off Perlin samples. Generators start with seed 1337, frequency
// 0.01, 3 octaves, lacunarity 2 and gain 0.5. Objects are independent; the shared generator and
// the jitter table's random engine are unguarded statics for the main thread.
class Noise
{
public:
	explicit Noise(int seed = 1337);
	~Noise();

	float GetFrequency() const;
	void SetFrequency(float frequency);
	int GetFractalOctaves() const;
	void SetFractalOctaves(int octaves);
	float GetFractalLacunarity() const;
	void SetFractalLacunarity(float lacunarity);
	float GetFractalGain() const;
	void SetFractalGain(float gain);

	// Simplex noise at (x, y), in [-1, 1].
	float Get(float x, float y) const;

	// Seed of the shared generator.
	static void SetSeed(int seed);
	// Perlin noise of the shared generator at (x, y), in [-1, 1].
	static float PerlinNoise(float x, float y);
	// 16 random (cos a, sin a, v, 0) rotations for horizon-based ambient occlusion, a in [0, π/4)
	// and v in [0, 1); the random engine carries over between calls.
	static std::array<glm::vec4, 16> HBAOJitter();

private:
	std::unique_ptr<NoiseGenerator> m_Generator;
};

} // namespace Vorna
