#include "Vorna/Math/Noise.h"
#include "Vorna/Math/NoiseGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vorna {

TEST(NoiseTest, SameSeedSameValuesOtherSeedOtherValues)
{
	const Noise a(42), b(42), c(43);
	int differing = 0;
	for (int i = 0; i < 200; i++)
	{
		const float x = float(i) * 13.7f - 900.0f;
		const float y = float(i) * -7.3f + 400.0f;
		EXPECT_EQ(a.Get(x, y), b.Get(x, y));
		differing += a.Get(x, y) != c.Get(x, y);
	}
	EXPECT_GT(differing, 150);
}

TEST(NoiseTest, FrequencyScalesTheInputOnly)
{
	Noise base(7), doubled(7);
	doubled.SetFrequency(base.GetFrequency() * 2.0f);
	for (float x : { -300.0f, 12.5f, 640.0f })
		EXPECT_FLOAT_EQ(doubled.Get(x, 40.0f), base.Get(2.0f * x, 80.0f));
}

TEST(NoiseTest, EveryTypeStaysWithinUnitRangeAndVaries)
{
	using Type = NoiseGenerator::NoiseType;
	for (Type type : { Type::Simplex, Type::SimplexFractal, Type::Perlin, Type::PerlinFractal })
	{
		NoiseGenerator generator(99);
		generator.SetNoiseType(type);
		generator.SetFrequency(0.37f);
		float low = 1.0f, high = -1.0f;
		for (int i = 0; i < 200; i++)
		{
			for (int j = 0; j < 200; j++)
			{
				const float value = generator.GetNoise(float(i), float(j));
				low = std::min(low, value);
				high = std::max(high, value);
			}
		}
		EXPECT_GE(low, -1.0f);
		EXPECT_LE(high, 1.0f);
		EXPECT_GT(high - low, 0.8f) << "noise that barely moves is not noise";
	}
}

TEST(NoiseTest, SharedPerlinMatchesAFreshGenerator)
{
	Noise::SetSeed(5);
	NoiseGenerator fresh(5);
	fresh.SetNoiseType(NoiseGenerator::NoiseType::Perlin);
	EXPECT_EQ(Noise::PerlinNoise(123.4f, -56.7f), fresh.GetNoise(123.4f, -56.7f));
	Noise::SetSeed(1337);
}

TEST(NoiseTest, HbaoJitterIsUnitRotationsAndAdvances)
{
	const std::array<glm::vec4, 16> first = Noise::HBAOJitter();
	for (const glm::vec4& entry : first)
	{
		EXPECT_NEAR(entry.x * entry.x + entry.y * entry.y, 1.0f, 1e-6f);
		const float angle = std::atan2(entry.y, entry.x);
		EXPECT_GE(angle, 0.0f);
		EXPECT_LT(angle, 3.1415927f / 4.0f + 1e-6f);
		EXPECT_GE(entry.z, 0.0f);
		EXPECT_LT(entry.z, 1.0f);
		EXPECT_EQ(entry.w, 0.0f);
	}
	EXPECT_NE(Noise::HBAOJitter()[0], first[0]);
}

} // namespace Vorna
