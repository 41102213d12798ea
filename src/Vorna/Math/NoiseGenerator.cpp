#include "Vorna/Math/NoiseGenerator.h"

#include <cmath>

namespace Vorna {

namespace {

// Integer hash of a lattice point; wraps in unsigned arithmetic so it is the same everywhere.
uint32_t HashPoint(int seed, int32_t x, int32_t y)
{
	uint32_t h = uint32_t(seed) * 0x9E3779B1u;
	h ^= uint32_t(x) * 0x85EBCA77u;
	h ^= uint32_t(y) * 0xC2B2AE3Du;
	h ^= h >> 15;
	h *= 0x2C1B3C6Du;
	h ^= h >> 12;
	h *= 0x297A2D39u;
	h ^= h >> 15;
	return h;
}

// Dot product of (dx, dy) with one of eight gradient directions picked by the hash.
float Gradient(uint32_t hash, float dx, float dy)
{
	static constexpr float Directions[8][2] = { { 1, 1 }, { -1, 1 }, { 1, -1 }, { -1, -1 }, { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
	const float* direction = Directions[hash & 7];
	return direction[0] * dx + direction[1] * dy;
}

float Quintic(float t)
{
	return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Lerp(float a, float b, float t)
{
	return a + t * (b - a);
}

float Perlin(int seed, float x, float y)
{
	const float fx = std::floor(x);
	const float fy = std::floor(y);
	const int32_t x0 = int32_t(fx);
	const int32_t y0 = int32_t(fy);
	const float dx = x - fx;
	const float dy = y - fy;
	const float u = Quintic(dx);
	const float v = Quintic(dy);

	const float n00 = Gradient(HashPoint(seed, x0, y0), dx, dy);
	const float n10 = Gradient(HashPoint(seed, x0 + 1, y0), dx - 1.0f, dy);
	const float n01 = Gradient(HashPoint(seed, x0, y0 + 1), dx, dy - 1.0f);
	const float n11 = Gradient(HashPoint(seed, x0 + 1, y0 + 1), dx - 1.0f, dy - 1.0f);
	return Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

float Simplex(int seed, float x, float y)
{
	const float F2 = 0.5f * (std::sqrt(3.0f) - 1.0f);
	const float G2 = (3.0f - std::sqrt(3.0f)) / 6.0f;

	// The cell of the skewed grid that holds the point, and the point's offset from its corner.
	const float skew = (x + y) * F2;
	const int32_t i = int32_t(std::floor(x + skew));
	const int32_t j = int32_t(std::floor(y + skew));
	const float unskew = float(i + j) * G2;
	const float x0 = x - (float(i) - unskew);
	const float y0 = y - (float(j) - unskew);

	// Which of the cell's two triangles: its middle corner is one step along x or along y.
	const int32_t i1 = x0 > y0 ? 1 : 0;
	const int32_t j1 = 1 - i1;
	const float x1 = x0 - float(i1) + G2;
	const float y1 = y0 - float(j1) + G2;
	const float x2 = x0 - 1.0f + 2.0f * G2;
	const float y2 = y0 - 1.0f + 2.0f * G2;

	auto corner = [seed](int32_t ci, int32_t cj, float cx, float cy) {
		const float falloff = 0.5f - cx * cx - cy * cy;
		if (falloff <= 0.0f)
			return 0.0f;
		const float f2 = falloff * falloff;
		return f2 * f2 * Gradient(HashPoint(seed, ci, cj), cx, cy);
	};
	// 70 brings the sum of the three corners to [-1, 1].
	return 70.0f * (corner(i, j, x0, y0) + corner(i + i1, j + j1, x1, y1) + corner(i + 1, j + 1, x2, y2));
}

} // namespace

void NoiseGenerator::CalculateFractalBounding()
{
	float amplitude = m_Gain;
	float sum = 1.0f;
	for (int octave = 1; octave < m_Octaves; octave++)
	{
		sum += amplitude;
		amplitude *= m_Gain;
	}
	m_FractalBounding = 1.0f / sum;
}

float NoiseGenerator::SingleOctave(int seed, float x, float y) const
{
	const bool simplex = m_Type == NoiseType::Simplex || m_Type == NoiseType::SimplexFractal;
	return simplex ? Simplex(seed, x, y) : Perlin(seed, x, y);
}

float NoiseGenerator::Fractal(float x, float y) const
{
	float sum = 0.0f;
	float amplitude = 1.0f;
	for (int octave = 0; octave < m_Octaves; octave++)
	{
		// Each octave has its own seed, so octaves do not line up on the lattice.
		sum += SingleOctave(m_Seed + octave, x, y) * amplitude;
		x *= m_Lacunarity;
		y *= m_Lacunarity;
		amplitude *= m_Gain;
	}
	return sum * m_FractalBounding;
}

float NoiseGenerator::GetNoise(float x, float y) const
{
	x *= m_Frequency;
	y *= m_Frequency;
	if (m_Type == NoiseType::SimplexFractal || m_Type == NoiseType::PerlinFractal)
		return Fractal(x, y);
	return SingleOctave(m_Seed, x, y);
}

} // namespace Vorna
