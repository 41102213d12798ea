#include "Vorna/Physics/Mujoco/MujocoPose.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace Vorna {

namespace {

constexpr float Tolerance = 1e-6f;
const glm::quat MujocoToEngine(0.70710677f, -0.70710677f, 0.0f, 0.0f); // -90 degrees about X

// MuJoCo's row-major layout of a rotation matrix.
std::array<double, 9> RowMajor(const glm::mat3& m)
{
	std::array<double, 9> rows{};
	for (int row = 0; row < 3; ++row)
		for (int column = 0; column < 3; ++column)
			rows[size_t(3 * row + column)] = m[column][row];
	return rows;
}

void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected)
{
	// q and -q are the same rotation.
	EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, Tolerance) << "actual (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ")";
	EXPECT_NEAR(glm::length(actual), 1.0f, Tolerance);
}

} // namespace

TEST(MujocoPoseTest, QuarterTurnAboutMujocoUpBecomesAKnownEngineRotation)
{
	// 90 degrees about MuJoCo's Z: worked by hand, frame (w -c, x -c) times body (w c, z c), c = sqrt(1/2).
	const std::array<double, 9> turn = { 0, -1, 0, 1, 0, 0, 0, 0, 1 };
	const std::array<double, 3> position = { 1, 2, 3 };
	const EnginePose pose = Utils::PosRotFromMujoco(position.data(), turn.data(), MujocoToEngine, { 10, 0, 0 });

	EXPECT_NEAR(pose.Rotation.w, 0.5f, Tolerance);
	EXPECT_NEAR(pose.Rotation.x, -0.5f, Tolerance);
	EXPECT_NEAR(pose.Rotation.y, 0.5f, Tolerance);
	EXPECT_NEAR(pose.Rotation.z, 0.5f, Tolerance);
	// MuJoCo (x, y, z) is the engine's (x, z, -y), then offset.
	EXPECT_NEAR(pose.Position.x, 11.0f, Tolerance);
	EXPECT_NEAR(pose.Position.y, 3.0f, Tolerance);
	EXPECT_NEAR(pose.Position.z, -2.0f, Tolerance);
}

TEST(MujocoPoseTest, EveryBranchOfTheMatrixConversionMatchesGlm)
{
	const glm::vec3 skew = glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f));
	const struct
	{
		const char* Name;
		float Angle;
		glm::vec3 Axis;
	} cases[] = {
		{ "identity", 0.0f, { 0, 0, 1 } },        { "half turn about X", 3.14159265f, { 1, 0, 0 } },
		{ "half turn about Y", 3.14159265f, { 0, 1, 0 } }, { "half turn about Z", 3.14159265f, { 0, 0, 1 } },
		{ "skew axis", 2.1f, skew },               { "near half turn, skew", 3.0f, skew },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const glm::quat body = glm::angleAxis(c.Angle, c.Axis);
		const std::array<double, 9> matrix = RowMajor(glm::mat3_cast(body));
		ExpectSameRotation(Utils::QuatFromMujocoMatrix(matrix.data()), body);

		const std::array<double, 3> origin = { 0, 0, 0 };
		const glm::quat extra = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
		ExpectSameRotation(Utils::PosRotFromMujoco(origin.data(), matrix.data(), MujocoToEngine, {}, true, false, extra).Rotation,
		                   MujocoToEngine * body * glm::conjugate(extra));
		ExpectSameRotation(Utils::PosRotFromMujoco(origin.data(), matrix.data(), MujocoToEngine, {}, true, true, extra).Rotation, MujocoToEngine * body);
	}
}

TEST(MujocoPoseTest, ADegenerateMatrixGivesNoRotation)
{
	const std::array<double, 9> zero{};
	const glm::quat q = Utils::QuatFromMujocoMatrix(zero.data());
	EXPECT_EQ(q, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace Vorna
