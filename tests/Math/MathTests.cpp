#include "Vorna/Math/Math.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <random>

namespace Vorna {

namespace {

void ExpectNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance)
{
	for (int c = 0; c < 4; c++)
	{
		for (int r = 0; r < 4; r++)
			EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "column " << c << " row " << r;
	}
}

// Same rotation: q and -q are one rotation.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, float tolerance)
{
	EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, tolerance);
}

glm::quat AxisAngle(float angle, const glm::vec3& axis)
{
	return glm::angleAxis(angle, glm::normalize(axis));
}

} // namespace

TEST(MathTest, DecomposeThenComposeGivesBackRandomTransforms)
{
	std::mt19937 random(1234);
	std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
	std::uniform_real_distribution<float> scale(0.05f, 8.0f);
	std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
	std::uniform_real_distribution<float> angle(-3.14f, 3.14f);
	for (int i = 0; i < 500; i++)
	{
		const glm::vec3 translation(coordinate(random), coordinate(random), coordinate(random));
		const glm::quat rotation = AxisAngle(angle(random), glm::vec3(unit(random), unit(random), unit(random)) + glm::vec3(0.0f, 0.0f, 1e-3f));
		const glm::vec3 scales(scale(random), scale(random), scale(random));
		const glm::mat4 m = glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scales);

		glm::vec3 t, s;
		glm::quat r;
		ASSERT_TRUE(Math::DecomposeTransform(m, t, r, s));
		ExpectSameRotation(r, rotation, 1e-4f);
		EXPECT_NEAR(glm::length(s - scales), 0.0f, 1e-3f);
		ExpectNear(Math::ComposeTransform(t, r, s), m, 2e-3f);
	}
}

TEST(MathTest, DecomposeEdgeCases)
{
	glm::vec3 t(7.0f), s(7.0f);
	glm::quat r(0.0f, 1.0f, 0.0f, 0.0f);
	glm::mat4 projective(1.0f);
	projective[3][3] = 0.0f;
	EXPECT_FALSE(Math::DecomposeTransform(projective, t, r, s));
	EXPECT_EQ(t, glm::vec3(7.0f));

	ASSERT_TRUE(Math::DecomposeTransform(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)), t, r, s));
	EXPECT_EQ(t, glm::vec3(1, 2, 3));
	EXPECT_EQ(s, glm::vec3(1.0f));
	ExpectSameRotation(r, glm::quat(1, 0, 0, 0), 1e-6f);

	ASSERT_TRUE(Math::DecomposeTransform(glm::scale(glm::mat4(1.0f), glm::vec3(2, 0, 3)), t, r, s));
	EXPECT_EQ(s, glm::vec3(2, 0, 3));

	EXPECT_EQ(Math::Scale(glm::vec3(3, 4, 0), 10.0f), glm::vec3(6, 8, 0));
	EXPECT_EQ(Math::Scale(glm::vec3(0.0f), 10.0f), glm::vec3(0.0f));
}

TEST(MathTest, PolarRotationFindsTheRotationOfAScaledMatrix)
{
	const glm::quat rotation = AxisAngle(0.7f, glm::vec3(1, 2, 3));
	ExpectSameRotation(Math::PolarRotation(2.0f * glm::mat3_cast(rotation)), rotation, 1e-5f);
	const glm::mat3 mirror = glm::mat3(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
	EXPECT_EQ(Math::PolarRotation(mirror), glm::quat(1, 0, 0, 0));
	EXPECT_EQ(Math::PolarRotation(glm::mat3(0.0f)), glm::quat(1, 0, 0, 0));
}

TEST(MathTest, MedianTransformAveragesInOneHemisphere)
{
	EXPECT_EQ(Math::MedianTransform({}), glm::mat4(1.0f));

	const glm::quat q = AxisAngle(1.2f, glm::vec3(0, 1, 0));
	const glm::mat4 one = Math::ComposeTransform(glm::vec3(1, 2, 3), q, glm::vec3(2.0f));
	ExpectNear(Math::MedianTransform(std::span(&one, 1)), one, 1e-5f);

	// The same rotation written as -q must not cancel q out.
	const glm::mat4 pair[] = { Math::ComposeTransform(glm::vec3(0.0f), q, glm::vec3(1.0f)), Math::ComposeTransform(glm::vec3(2.0f), -q, glm::vec3(3.0f)) };
	ExpectNear(Math::MedianTransform(pair), Math::ComposeTransform(glm::vec3(1.0f), q, glm::vec3(2.0f)), 1e-5f);
}

TEST(MathTest, ContinuousEulerContinuesFromThePreviousAngles)
{
	const glm::vec3 past = Math::ContinuousEuler(AxisAngle(0.1f, glm::vec3(0, 0, 1)), glm::vec3(0.0f, 0.0f, 6.2f), 0.0f);
	EXPECT_NEAR(past.z, 6.2f + (0.1f - (6.2f - 6.2831855f)), 1e-5f);
	EXPECT_NEAR(past.z, 6.3832f, 1e-4f);
	EXPECT_NEAR(past.x, 0.0f, 1e-6f);

	const glm::vec3 still = Math::ContinuousEuler(AxisAngle(0.105f, glm::vec3(1, 0, 0)), glm::vec3(0.1f, 0.0f, 0.0f), 0.01f);
	EXPECT_EQ(still.x, 0.1f) << "a change below the threshold leaves the angle";

	const glm::vec3 plain = Math::ContinuousEuler(AxisAngle(0.3f, glm::vec3(0, 1, 0)), glm::vec3(0.0f), 0.0f);
	EXPECT_NEAR(plain.y, 0.3f, 1e-5f);
	EXPECT_FALSE(std::signbit(plain.x));

	// Whatever triple is chosen, it is the same rotation.
	const glm::quat tilted = glm::quat(glm::vec3(2.8f, 0.4f, -2.9f));
	const glm::vec3 euler = Math::ContinuousEuler(tilted, glm::vec3(-3.5f, 0.4f, 3.4f), 0.0f);
	ExpectSameRotation(glm::quat(euler), tilted, 1e-5f);
}

} // namespace Vorna
