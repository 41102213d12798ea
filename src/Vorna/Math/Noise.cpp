#include "Vorna/Math/Noise.h"

#include "Vorna/Math/NoiseGenerator.h"

#include <cmath>
#include <random>

namespace Vorna {

namespace {

NoiseGenerator s_SharedGenerator(1337);
std::minstd_rand s_JitterEngine(1337);

} // namespace

Noise::Noise(int seed)
	: m_Generator(std::make_unique<NoiseGenerator>(seed))
{
	m_Generator->CalculateFractalBounding();
	m_Generator->SetNoiseType(NoiseGenerator::NoiseType::Simplex);
}

Noise::~Noise() = default;

float Noise::GetFrequency() const { return m_Generator->GetFrequency(); }
void Noise::SetFrequency(float frequency) { m_Generator->SetFrequency(frequency); }
int Noise::GetFractalOctaves() const { return m_Generator->GetFractalOctaves(); }
float Noise::GetFractalLacunarity() const { return m_Generator->GetFractalLacunarity(); }
void Noise::SetFractalLacunarity(float lacunarity) { m_Generator->SetFractalLacunarity(lacunarity); }
float Noise::GetFractalGain() const { return m_Generator->GetFractalGain(); }

void Noise::SetFractalOctaves(int octaves)
{
	m_Generator->SetFractalOctaves(octaves);
	m_Generator->CalculateFractalBounding();
}

void Noise::SetFractalGain(float gain)
{
	m_Generator->SetFractalGain(gain);
	m_Generator->CalculateFractalBounding();
}

float Noise::Get(float x, float y) const
{
	return m_Generator->GetNoise(x, y);
}

void Noise::SetSeed(int seed)
{
	s_SharedGenerator.SetSeed(seed);
}

float Noise::PerlinNoise(float x, float y)
{
	s_SharedGenerator.SetNoiseType(NoiseGenerator::NoiseType::Perlin);
	return s_SharedGenerator.GetNoise(x, y);
}

std::array<glm::vec4, 16> Noise::HBAOJitter()
{
	static constexpr float TwoPi = 6.2831855f;
	static constexpr float Directions = 8.0f;
	std::uniform_real_distribution<float> uniform(0.0f, 1.0f);

	std::array<glm::vec4, 16> jitter;
	for (glm::vec4& entry : jitter)
	{
		const float u = uniform(s_JitterEngine);
		const float v = uniform(s_JitterEngine);
		const float angle = u * TwoPi / Directions;
		entry = glm::vec4(std::cos(angle), std::sin(angle), v, 0.0f);
	}
	return jitter;
}

} // namespace Vorna
