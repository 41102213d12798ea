#include "Vorna/Scene/Components.h"

#include "SceneTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace Vorna {

using TestSupport::ExpectNear;

namespace {

constexpr float Pi = 3.14159265f;

struct SetRotationCase
{
	const char* Name;
	glm::vec3 PreviousEuler;
	glm::quat Rotation;
	glm::quat ExpectedRotation;
	glm::vec3 ExpectedEuler;
};

glm::quat AboutX(float angle) { return glm::angleAxis(angle, glm::vec3(1, 0, 0)); }
glm::quat AboutZ(float angle) { return glm::angleAxis(angle, glm::vec3(0, 0, 1)); }

} // namespace

TEST(TransformComponentTest, SetRotationNormalisesAndContinuesTheEulerAngles)
{
	const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
	const SetRotationCase cases[] = {
		{ "the zero quaternion becomes the identity", { 0, 0, 0 }, glm::quat(0, 0, 0, 0), identity, { 0, 0, 0 } },
		{ "a non-unit quaternion is normalised", { 0, 0, 0 }, AboutZ(0.5f) * 2.0f, AboutZ(0.5f), { 0, 0, 0.5f } },
		// -3 lies 0.283 rad from 3 once wrapped; the stored angle stays in [-pi, pi).
		{ "differences are measured after wrapping", { 3, 0, 0 }, AboutX(-3.0f), AboutX(-3.0f), { -3.0f, 0, 0 } },
		// Yaw beyond pi/2: the direct triple is (p - pi, pi - y, r - pi); the previous angles win.
		{ "the triple nearest to the previous angles wins", { 3.0f, 2.0f, 1.0f }, glm::quat(glm::vec3(3.0f, 2.0f, 1.0f)), glm::quat(glm::vec3(3.0f, 2.0f, 1.0f)), { 3.0f, 2.0f, 1.0f } },
	};

	for (const SetRotationCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		TransformComponent transform;
		transform.SetRotationEuler(c.PreviousEuler);
		transform.SetRotation(c.Rotation);
		EXPECT_NEAR(std::abs(glm::dot(transform.GetRotation(), c.ExpectedRotation)), 1.0f, 1e-6f);
		EXPECT_NEAR(glm::length(transform.GetRotation()), 1.0f, 1e-6f);
		ExpectNear(transform.GetRotationEuler(), c.ExpectedEuler);
	}
}

TEST(TransformComponentTest, EulerAnglesRoundTripThroughTheQuaternion)
{
	TransformComponent transform;
	const glm::vec3 euler(0.3f, -0.7f, 2.5f);
	transform.SetRotationEuler(euler);
	ExpectNear(glm::eulerAngles(transform.GetRotation()), euler);
	transform.SetRotation(transform.GetRotation());
	ExpectNear(transform.GetRotationEuler(), euler);
}

TEST(TransformComponentTest, MatricesComposeAndDecompose)
{
	TransformComponent transform;
	EXPECT_EQ(transform.GetTransform(), glm::mat4(1.0f));

	// Yaw 2.0 lies beyond pi/2, so the decomposition's direct triple differs from the angles set.
	const glm::quat rotation(glm::vec3(3.0f, 2.0f, 1.0f));
	const glm::mat4 matrix = glm::translate(glm::mat4(1.0f), glm::vec3(4, 5, 6)) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), glm::vec3(1, 2, 3));
	transform.SetTransform(matrix);
	ExpectNear(transform.Translation, { 4, 5, 6 });
	ExpectNear(transform.Scale, { 1, 2, 3 });
	EXPECT_NEAR(std::abs(glm::dot(transform.GetRotation(), rotation)), 1.0f, 1e-5f);
	ExpectNear(transform.GetRotationEuler(), { 3.0f - Pi, Pi - 2.0f, 1.0f - Pi });

	const glm::mat4 rebuilt = transform.GetTransform();
	for (int column = 0; column < 4; ++column)
		for (int row = 0; row < 4; ++row)
			EXPECT_NEAR(rebuilt[column][row], matrix[column][row], 1e-5f);
}

TEST(EntityDomainTest, NamesRoundTripAndUnknownValuesAreFatal)
{
	for (EntityDomain domain : { EntityDomain::Client, EntityDomain::Server, EntityDomain::Both })
		EXPECT_EQ(EntityDomainFromString(EntityDomainToString(domain)), domain);
	EXPECT_EQ(EntityDomainToString(EntityDomain::Server), "Server");
	EXPECT_FALSE(EntityDomainFromString("client").has_value());
	EXPECT_FALSE(EntityDomainFromString("").has_value());
	EXPECT_DEATH(EntityDomainToString(static_cast<EntityDomain>(3)), "Verify Failed");
}

} // namespace Vorna
