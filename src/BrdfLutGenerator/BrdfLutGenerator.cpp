// Writes the renderer's BRDF lookup table for image-based lighting: the split-sum integration of
// the GGX specular BRDF with Smith visibility. Column x is the cosine between normal and view
// direction, row y the roughness, both (i + 0.5) / Size; red is the scale and green the bias that
// turn the surface's F0 into its directional albedo (F0 * red + green). Blue 0, alpha opaque.
//
//   BrdfLutGenerator <output.png>

#include "BuildImages/GeneratedPng.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int Size = 256;
constexpr uint32_t SampleCount = 256;
constexpr float Pi = 3.14159265358979f;

struct Vec3
{
	float X, Y, Z;
};

float Dot(const Vec3& a, const Vec3& b)
{
	return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

// The i-th of n points of the Hammersley set: i / n and the radical inverse of i in base 2.
void Hammersley(uint32_t i, uint32_t n, float& u, float& v)
{
	uint32_t bits = i;
	bits = (bits << 16u) | (bits >> 16u);
	bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
	bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
	bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
	bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
	u = float(i) / float(n);
	v = float(bits) * 2.3283064365386963e-10f;
}

// A half vector around +Z distributed as GGX's normal distribution for the roughness.
Vec3 ImportanceSampleGGX(float u, float v, float roughness)
{
	const float a = roughness * roughness;
	const float phi = 2.0f * Pi * u;
	const float cosTheta = std::sqrt((1.0f - v) / (1.0f + (a * a - 1.0f) * v));
	const float sinTheta = std::sqrt(1.0f - cosTheta * cosTheta);
	return { sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta };
}

// Smith's shadowing-masking with Schlick's approximation, k = roughness^2 / 2 (the lighting form).
float GeometrySmith(float nDotV, float nDotL, float roughness)
{
	const float k = roughness * roughness / 2.0f;
	return (nDotV / (nDotV * (1.0f - k) + k)) * (nDotL / (nDotL * (1.0f - k) + k));
}

void Integrate(float nDotV, float roughness, float& scale, float& bias)
{
	const Vec3 view{ std::sqrt(1.0f - nDotV * nDotV), 0.0f, nDotV };
	scale = bias = 0.0f;
	for (uint32_t i = 0; i < SampleCount; ++i)
	{
		float u = 0.0f, v = 0.0f;
		Hammersley(i, SampleCount, u, v);
		const Vec3 half = ImportanceSampleGGX(u, v, roughness);
		const float vDotH = Dot(view, half);
		const Vec3 light{ 2.0f * vDotH * half.X - view.X, 2.0f * vDotH * half.Y - view.Y, 2.0f * vDotH * half.Z - view.Z };
		const float nDotL = light.Z;
		if (nDotL <= 0.0f)
			continue;
		const float nDotH = std::max(half.Z, 0.0f);
		const float visibility = GeometrySmith(nDotV, nDotL, roughness) * std::max(vDotH, 0.0f) / (nDotH * nDotV);
		const float fresnel = std::pow(1.0f - std::max(vDotH, 0.0f), 5.0f);
		scale += (1.0f - fresnel) * visibility;
		bias += fresnel * visibility;
	}
	scale /= float(SampleCount);
	bias /= float(SampleCount);
}

uint8_t ToByte(float value)
{
	return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

int main(int argc, char** argv)
{
	return BuildImages::WriteGeneratedPng(argc, argv, "BrdfLutGenerator", Size, [](int x, int y, uint8_t* pixel) {
		float scale = 0.0f, bias = 0.0f;
		Integrate((float(x) + 0.5f) / Size, (float(y) + 0.5f) / Size, scale, bias);
		pixel[0] = ToByte(scale);
		pixel[1] = ToByte(bias);
		pixel[2] = 0;
		pixel[3] = 255;
	});
}
